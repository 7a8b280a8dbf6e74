# Signed self-update (minisign signatures checked with libsodium).
file(GLOB KORA_ATUALIZACAO_FONTES CONFIGURE_DEPENDS atualizacao*.cpp minisign*.cpp)
add_library(kora_atualizacao STATIC ${KORA_ATUALIZACAO_FONTES})
target_link_libraries(kora_atualizacao PUBLIC kora_nucleo PkgConfig::SODIUM)

# kAutoAtualizacao, one small library per flavour: a program whose target
# property KORA_SEM_AUTOATUALIZACAO is true links the one without self-update.
add_library(kora_com_autoatualizacao STATIC modo_atualizacao.cpp)
add_library(kora_sem_autoatualizacao STATIC modo_atualizacao.cpp)
target_compile_definitions(kora_sem_autoatualizacao PRIVATE KORA_SEM_AUTOATUALIZACAO)
target_link_libraries(kora_atualizacao PUBLIC
  $<IF:$<BOOL:$<TARGET_PROPERTY:KORA_SEM_AUTOATUALIZACAO>>,kora_sem_autoatualizacao,kora_com_autoatualizacao>)

# The trusted update key is a build setting compiled into the program as the
# standard Base64 of the minisign .pub file; nothing at run time changes it.
# A release is signed with the matching secret key (kept off the repository):
#   minisign -S -s <secret key> -m kora-dudi
# and the manifest's platforms.linux-x86_64.signature holds the text of the
# resulting .minisig file, as is or Base64-encoded.
# Key libraries are OBJECT libraries so the symbol is always linked in, whatever
# the order of the static libraries on the link line.
set(KORA_CHAVE_ATUALIZACAO ${CMAKE_CURRENT_SOURCE_DIR}/chave-atualizacao.pub
  CACHE FILEPATH "minisign public key (.pub) trusted for updates")
find_program(KORA_MINISIGN minisign REQUIRED)
find_program(KORA_BASE64 base64 REQUIRED)
set(KORA_CHAVE_SCRIPT ${KORA_GERADO}/chave_cpp.sh)
file(WRITE ${KORA_CHAVE_SCRIPT} [=[
set -eu
# $1: base64 tool, $2: .pub file, $3: C++ file to write
chave=$("$1" -w0 "$2")
printf 'extern const char kChavePublicaAtualizacao[];\nconst char kChavePublicaAtualizacao[] = "%s";\n' "$chave" > "$3"
]=])

add_custom_command(OUTPUT ${KORA_GERADO}/chave_oficial.cpp
  COMMAND sh ${KORA_CHAVE_SCRIPT} ${KORA_BASE64} ${KORA_CHAVE_ATUALIZACAO} ${KORA_GERADO}/chave_oficial.cpp
  DEPENDS ${KORA_CHAVE_ATUALIZACAO} ${KORA_CHAVE_SCRIPT} VERBATIM)
add_library(kora_chave_oficial OBJECT ${KORA_GERADO}/chave_oficial.cpp)

# A throwaway key pair for tests, made once per build directory. Its secret half
# stays in the build directory and signs test packages.
set(KORA_CHAVE_TESTE_PUB ${KORA_GERADO}/chave-teste.pub)
set(KORA_CHAVE_TESTE_SEC ${KORA_GERADO}/chave-teste.key)
add_custom_command(OUTPUT ${KORA_CHAVE_TESTE_PUB} ${KORA_CHAVE_TESTE_SEC}
  COMMAND ${KORA_MINISIGN} -G -W -f -p ${KORA_CHAVE_TESTE_PUB} -s ${KORA_CHAVE_TESTE_SEC}
  VERBATIM)
add_custom_command(OUTPUT ${KORA_GERADO}/chave_teste.cpp
  COMMAND sh ${KORA_CHAVE_SCRIPT} ${KORA_BASE64} ${KORA_CHAVE_TESTE_PUB} ${KORA_GERADO}/chave_teste.cpp
  DEPENDS ${KORA_CHAVE_TESTE_PUB} ${KORA_CHAVE_SCRIPT} VERBATIM)
add_library(kora_chave_teste OBJECT ${KORA_GERADO}/chave_teste.cpp)

kora_testes(atualizacao kora_chave_teste)
if(TARGET teste_atualizacao)
  target_compile_definitions(teste_atualizacao PRIVATE
    KORA_MINISIGN="${KORA_MINISIGN}"
    KORA_CHAVE_TESTE_PUB="${KORA_CHAVE_TESTE_PUB}"
    KORA_CHAVE_TESTE_SEC="${KORA_CHAVE_TESTE_SEC}")
  target_link_libraries(teste_atualizacao PRIVATE PkgConfig::HTTPLIB)
endif()

# The host built exactly like kora-dudi but trusting the test key, so the whole
# install path (download, check, replace, re-exec) can be exercised for real.
file(GLOB KORA_APP_FONTES_TESTE CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/janela*.cpp)
add_executable(kora-dudi-teste-atualizacao ${KORA_APP_FONTES_TESTE})
target_link_libraries(kora-dudi-teste-atualizacao PRIVATE kora_comandos kora_chave_teste)
# The same without self-update, as the system-wide package is built.
add_executable(kora-dudi-teste-sem-atualizacao ${KORA_APP_FONTES_TESTE})
target_link_libraries(kora-dudi-teste-sem-atualizacao PRIVATE kora_comandos kora_chave_teste)
set_target_properties(kora-dudi-teste-sem-atualizacao PROPERTIES KORA_SEM_AUTOATUALIZACAO ON)

# Other test programs that link the update code (through the command surface)
# get the test key too; they are defined after this fragment, hence deferred.
function(kora_chave_para_testes)
  get_property(alvos DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(alvo IN LISTS alvos)
    if(alvo MATCHES "^teste_" AND NOT alvo MATCHES "^teste_atualizacao")
      target_link_libraries(${alvo} PRIVATE kora_chave_teste)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL kora_chave_para_testes)

# Whole-program tests: tests/atualizacao/ drives kora-dudi-teste-atualizacao.
set(KORA_TESTES_ATUALIZACAO ${CMAKE_CURRENT_SOURCE_DIR}/../tests/atualizacao)
file(GLOB KORA_TESTES_ATUALIZACAO_FONTES CONFIGURE_DEPENDS ${KORA_TESTES_ATUALIZACAO}/*.cpp)
if(KORA_TESTES_ATUALIZACAO_FONTES)
  add_executable(teste_atualizacao_programa ${KORA_TESTES_ATUALIZACAO_FONTES})
  target_link_libraries(teste_atualizacao_programa PRIVATE GTest::gtest_main nlohmann_json::nlohmann_json
    PkgConfig::HTTPLIB PkgConfig::SODIUM Threads::Threads)
  target_compile_definitions(teste_atualizacao_programa PRIVATE
    KORA_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    KORA_MINISIGN="${KORA_MINISIGN}"
    KORA_CHAVE_TESTE_SEC="${KORA_CHAVE_TESTE_SEC}")
  add_dependencies(teste_atualizacao_programa kora-dudi-teste-atualizacao kora-dudi-teste-sem-atualizacao)
  gtest_discover_tests(teste_atualizacao_programa DISCOVERY_MODE PRE_TEST PROPERTIES LABELS host)
  # The tests talk to the service emulator, which is defined after host/.
  function(kora_atualizacao_emulador)
    if(TARGET kora-emulator)
      add_dependencies(teste_atualizacao_programa kora-emulator)
    endif()
  endfunction()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL kora_atualizacao_emulador)
endif()
