# Command dispatcher, shell conveniences (zoom, theme, notifications, links),
# the packed UI table and the window-less modes (--invocar, --servir).
set(KORA_UI_DIST ${PROJECT_SOURCE_DIR}/ui/dist CACHE PATH "Built UI to pack into the host")
file(GLOB_RECURSE KORA_UI_ARQUIVOS CONFIGURE_DEPENDS ${KORA_UI_DIST}/*)
add_custom_command(OUTPUT ${KORA_GERADO}/pacote_ui.cpp
  COMMAND empacotar ${KORA_UI_DIST} ${KORA_GERADO}/pacote_ui.cpp
  DEPENDS empacotar ${KORA_UI_ARQUIVOS} VERBATIM)
file(GLOB KORA_COMANDOS_FONTES CONFIGURE_DEPENDS comandos*.cpp zoom*.cpp ativos*.cpp invocar*.cpp servir*.cpp)
add_library(kora_comandos STATIC ${KORA_COMANDOS_FONTES} ${KORA_GERADO}/pacote_ui.cpp)
target_link_libraries(kora_comandos PUBLIC kora_nucleo kora_plataforma kora_sessao kora_atualizacao
  PkgConfig::BROTLIDEC PkgConfig::HTTPLIB)
kora_testes(comandos)
