# Signed self-update (minisign signatures checked with libsodium).
file(GLOB KORA_ATUALIZACAO_FONTES CONFIGURE_DEPENDS atualizacao*.cpp minisign*.cpp)
add_library(kora_atualizacao STATIC ${KORA_ATUALIZACAO_FONTES})
target_link_libraries(kora_atualizacao PUBLIC kora_nucleo PkgConfig::SODIUM)
kora_testes(atualizacao)

# The update-signing public key the shipped program trusts (a build setting).
# Placeholder until the updates work lands.
file(WRITE ${KORA_GERADO}/chave_oficial.cpp "extern const char kChavePublicaAtualizacao[];\nconst char kChavePublicaAtualizacao[] = \"\";\n")
add_library(kora_chave_oficial STATIC ${KORA_GERADO}/chave_oficial.cpp)
