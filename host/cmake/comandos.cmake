# Command dispatcher, shell conveniences (zoom, theme, notifications, links),
# the packed UI table and the window-less modes (--invocar, --servir).
set(KORA_UI_DIST ${PROJECT_SOURCE_DIR}/ui/dist CACHE PATH "Built UI to pack into the host")
# Built file names carry content hashes, so the pack depends on index.html (which
# names them all) rather than on a glob of assets that goes stale when the UI is
# rebuilt. The glob re-checks at build time, so a build tree configured before the
# first UI build picks the page up once it appears.
file(GLOB KORA_UI_ENTRADA CONFIGURE_DEPENDS ${KORA_UI_DIST}/index.html)
add_custom_command(OUTPUT ${KORA_GERADO}/pacote_ui.cpp
  COMMAND empacotar ${KORA_UI_DIST} ${KORA_GERADO}/pacote_ui.cpp kPacoteUi
  DEPENDS empacotar ${KORA_UI_ENTRADA} VERBATIM)
file(GLOB KORA_COMANDOS_FONTES CONFIGURE_DEPENDS comandos*.cpp zoom*.cpp tema*.cpp notificacoes*.cpp links*.cpp
  ativos*.cpp invocar*.cpp servir*.cpp)
add_library(kora_comandos STATIC ${KORA_COMANDOS_FONTES} ${KORA_GERADO}/pacote_ui.cpp)
target_link_libraries(kora_comandos PUBLIC kora_nucleo kora_plataforma kora_sessao kora_atualizacao
  PkgConfig::BROTLIDEC PkgConfig::HTTPLIB PkgConfig::SODIUM)
kora_testes(comandos)

if(TARGET teste_comandos)
  # A small second pack from test fixtures exercises the lookup rules without
  # depending on what the real UI build contains.
  set(KORA_FIXTURA_ATIVOS ${CMAKE_CURRENT_SOURCE_DIR}/tests/comandos_ativos)
  file(GLOB_RECURSE KORA_FIXTURA_ARQUIVOS CONFIGURE_DEPENDS ${KORA_FIXTURA_ATIVOS}/*)
  add_custom_command(OUTPUT ${KORA_GERADO}/pacote_teste.cpp
    COMMAND empacotar ${KORA_FIXTURA_ATIVOS} ${KORA_GERADO}/pacote_teste.cpp kPacoteTeste
    DEPENDS empacotar ${KORA_FIXTURA_ARQUIVOS} VERBATIM)
  target_sources(teste_comandos PRIVATE ${KORA_GERADO}/pacote_teste.cpp)
  target_compile_definitions(teste_comandos PRIVATE KORA_FIXTURA_ATIVOS="${KORA_FIXTURA_ATIVOS}")
  # The mode tests run the real executable.
  add_dependencies(teste_comandos kora-dudi)
endif()
