# Browser sign-in with PKCE over a loopback listener.
file(GLOB KORA_SESSAO_FONTES CONFIGURE_DEPENDS sessao*.cpp)
add_library(kora_sessao STATIC ${KORA_SESSAO_FONTES})
target_link_libraries(kora_sessao PUBLIC kora_nucleo PkgConfig::SODIUM)
kora_testes(sessao)
