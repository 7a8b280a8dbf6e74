# Shared state, HTTP client, request and stream bridges, vault.
set(KORA_CA_ORIGEM /etc/ssl/certs/ca-certificates.crt CACHE FILEPATH "CA bundle compiled into the host")
add_custom_command(OUTPUT ${KORA_GERADO}/ca_bundle.cpp
  COMMAND embutir ${KORA_CA_ORIGEM} ${KORA_GERADO}/ca_bundle.cpp kora_ca_bundle
  DEPENDS embutir ${KORA_CA_ORIGEM} VERBATIM)
file(GLOB KORA_NUCLEO_FONTES CONFIGURE_DEPENDS
  estado*.cpp http*.cpp json*.cpp ponte*.cpp stream*.cpp cofre*.cpp)
add_library(kora_nucleo STATIC ${KORA_NUCLEO_FONTES} ${KORA_GERADO}/ca_bundle.cpp)
target_include_directories(kora_nucleo PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(kora_nucleo PUBLIC nlohmann_json::nlohmann_json PkgConfig::CURL PkgConfig::SECRET Threads::Threads)
kora_testes(nucleo PkgConfig::HTTPLIB)

# Optional libFuzzer target (needs clang); not part of the default build.
find_program(KORA_CLANGXX clang++)
if(KORA_CLANGXX)
  add_custom_target(fuzz_nucleo
    COMMAND ${KORA_CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
      -I${CMAKE_CURRENT_SOURCE_DIR}
      ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_nucleo.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ponte_texto.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/stream_divisor.cpp ${CMAKE_CURRENT_SOURCE_DIR}/json_limites.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/atualizacao_manifesto.cpp ${CMAKE_CURRENT_SOURCE_DIR}/sessao_retorno.cpp
      -lcurl -o ${CMAKE_BINARY_DIR}/bin/fuzz_nucleo
    SOURCES fuzz/fuzz_nucleo.cpp VERBATIM)
endif()
