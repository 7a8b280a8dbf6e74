# The kora-dudi executable: start-up, window and its web view.
file(GLOB KORA_APP_FONTES CONFIGURE_DEPENDS main.cpp janela*.cpp)
add_executable(kora-dudi ${KORA_APP_FONTES})
target_link_libraries(kora-dudi PRIVATE kora_comandos kora_chave_oficial)

# Desktop smoke test: the same program serving a small fixture page instead of
# the real UI, driven under the test display by tests/desktop/fumaca.py.
set(KORA_DESKTOP_TESTES ${CMAKE_CURRENT_SOURCE_DIR}/../tests/desktop)
file(GLOB KORA_PAGINA_DESKTOP CONFIGURE_DEPENDS ${KORA_DESKTOP_TESTES}/pagina/*)
add_custom_command(OUTPUT ${KORA_GERADO}/pacote_pagina_desktop.cpp
  COMMAND empacotar ${KORA_DESKTOP_TESTES}/pagina ${KORA_GERADO}/pacote_pagina_desktop.cpp kPacotePaginaDesktop
  DEPENDS empacotar ${KORA_PAGINA_DESKTOP} VERBATIM)
set(KORA_APP_TESTE_FONTES ${KORA_APP_FONTES})
list(FILTER KORA_APP_TESTE_FONTES EXCLUDE REGEX "janela_pacote\\.cpp$")
add_executable(kora-dudi-pagina-teste ${KORA_APP_TESTE_FONTES} ${KORA_DESKTOP_TESTES}/pacote_pagina.cpp
  ${KORA_GERADO}/pacote_pagina_desktop.cpp)
target_include_directories(kora-dudi-pagina-teste PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(kora-dudi-pagina-teste PRIVATE kora_comandos kora_chave_oficial)

pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
add_executable(kora-teste-fechar ${KORA_DESKTOP_TESTES}/fechar_janela.cpp)
target_link_libraries(kora-teste-fechar PRIVATE PkgConfig::X11)

add_test(NAME desktop_fumaca COMMAND python3 ${KORA_DESKTOP_TESTES}/fumaca.py ${CMAKE_BINARY_DIR}/bin)
# Serial: it clicks and takes screenshots on the shared test display.
set_tests_properties(desktop_fumaca PROPERTIES LABELS desktop TIMEOUT 300 SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)

# The real window, signed in against the emulator and hidden in the tray, shows
# the notices watcher's "Bot fora do ar" on the desktop. Waits for a 60 s cycle.
add_test(NAME desktop_avisos_janela COMMAND python3 ${KORA_DESKTOP_TESTES}/avisos_janela.py ${CMAKE_BINARY_DIR}/bin)
set_tests_properties(desktop_avisos_janela PROPERTIES LABELS desktop TIMEOUT 480 SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)

# Start-up benchmark baseline: a bare WebKitGTK window (bench/arranque.sh).
add_executable(janela-nua EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/../bench/janela_nua.cpp)
target_link_libraries(janela-nua PRIVATE PkgConfig::GTK PkgConfig::WEBKIT)
