# Browser sign-in with PKCE over a loopback listener.
file(GLOB KORA_SESSAO_FONTES CONFIGURE_DEPENDS sessao*.cpp)
add_library(kora_sessao STATIC ${KORA_SESSAO_FONTES})
target_link_libraries(kora_sessao PUBLIC kora_nucleo PkgConfig::SODIUM)

# The same sources with a 3-second sign-in limit, for the tests only: the shipped
# program has no way to shorten the 30 minutes.
add_library(kora_sessao_teste STATIC EXCLUDE_FROM_ALL ${KORA_SESSAO_FONTES})
target_link_libraries(kora_sessao_teste PUBLIC kora_nucleo PkgConfig::SODIUM)
target_compile_definitions(kora_sessao_teste PRIVATE KORA_LIMITE_LOGIN_S=3)

file(GLOB KORA_SESSAO_TESTES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/sessao_*.cpp)
if(KORA_SESSAO_TESTES)
  add_executable(teste_sessao ${KORA_SESSAO_TESTES})
  target_link_libraries(teste_sessao PRIVATE kora_sessao_teste GTest::gtest_main GTest::gmock PkgConfig::HTTPLIB)
  target_compile_definitions(teste_sessao PRIVATE KORA_BIN_DIR="${CMAKE_BINARY_DIR}/bin" KORA_LIMITE_LOGIN_S=3)
  # Some of these write the test keyring's one session entry.
  gtest_discover_tests(teste_sessao DISCOVERY_MODE PRE_TEST PROPERTIES LABELS host RESOURCE_LOCK cofre)
endif()

# Sign-in through a fake default browser against the emulator (needs the
# session bus and keyring of tests/inner.sh; skipped without them).
add_test(NAME sessao_navegador_padrao
  COMMAND sh ${PROJECT_SOURCE_DIR}/tests/sessao/entrar_navegador.sh ${CMAKE_BINARY_DIR}/bin)
set_tests_properties(sessao_navegador_padrao PROPERTIES
  LABELS desktop SKIP_RETURN_CODE 77 TIMEOUT 180 RESOURCE_LOCK cofre)
