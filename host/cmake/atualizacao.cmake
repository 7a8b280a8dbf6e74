# Signed self-update (minisign signatures checked with libsodium).
file(GLOB KORA_ATUALIZACAO_FONTES CONFIGURE_DEPENDS atualizacao*.cpp minisign*.cpp)
add_library(kora_atualizacao STATIC ${KORA_ATUALIZACAO_FONTES})
target_link_libraries(kora_atualizacao PUBLIC kora_nucleo PkgConfig::SODIUM)
kora_testes(atualizacao)
