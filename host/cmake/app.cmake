# The kora-dudi executable: start-up, window and its web view.
#
# The shipped program is one file in two parts: the executable holds the command
# surface and the window-less modes, linked without GTK or WebKit; the window
# stack (main window, tray, the platform backend) is a shared module built from
# the same sources and carried inside it (modulo_janela.hpp), loaded only when
# the desktop app starts.
file(GLOB KORA_JANELA_FONTES CONFIGURE_DEPENDS janela*.cpp)
set(KORA_APP_FONTES main.cpp ${KORA_JANELA_FONTES})
add_library(kora_modulo_janela MODULE ${KORA_JANELA_FONTES} modulo_janela_entrada.cpp ${KORA_PLATAFORMA_FONTES}
  ${KORA_GERADO}/icone_kora.cpp)
set_target_properties(kora_modulo_janela PROPERTIES PREFIX "" OUTPUT_NAME kora-dudi-janela)
# The icon source is generated for kora_plataforma; let that target make it first.
add_dependencies(kora_modulo_janela kora_plataforma)
target_include_directories(kora_modulo_janela PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
# The toolkit and header-only parts; the host's own symbols come from the executable.
target_link_libraries(kora_modulo_janela PRIVATE PkgConfig::GTK PkgConfig::WEBKIT PkgConfig::NOTIFY
  PkgConfig::DBUSMENU nlohmann_json::nlohmann_json Threads::Threads)

# Stripped, then placed into the executable's read-only data by the assembler.
add_custom_command(OUTPUT ${KORA_GERADO}/kora-dudi-janela.so
  COMMAND ${CMAKE_OBJCOPY} --strip-debug $<TARGET_FILE:kora_modulo_janela> ${KORA_GERADO}/kora-dudi-janela.so
  DEPENDS kora_modulo_janela VERBATIM)
file(WRITE ${KORA_GERADO}/modulo_janela_dados.cpp.in
  "// Generated: the window module's bytes (see host/modulo_janela.hpp).\n"
  "asm(\".section .rodata\\n.balign 64\\n.globl kora_modulo_janela_inicio\\n.hidden kora_modulo_janela_inicio\\n\"\n"
  "    \"kora_modulo_janela_inicio:\\n.incbin \\\"@KORA_MODULO@\\\"\\n.globl kora_modulo_janela_fim\\n\"\n"
  "    \".hidden kora_modulo_janela_fim\\nkora_modulo_janela_fim:\\n.previous\\n\");\n")
set(KORA_MODULO ${KORA_GERADO}/kora-dudi-janela.so)
configure_file(${KORA_GERADO}/modulo_janela_dados.cpp.in ${KORA_GERADO}/modulo_janela_dados.cpp @ONLY)
set_source_files_properties(${KORA_GERADO}/modulo_janela_dados.cpp PROPERTIES OBJECT_DEPENDS ${KORA_MODULO})

add_executable(kora-dudi main.cpp modulo_janela.cpp ${KORA_GERADO}/modulo_janela_dados.cpp)
target_compile_definitions(kora-dudi PRIVATE KORA_JANELA_EM_MODULO)
target_link_libraries(kora-dudi PRIVATE kora_comandos kora_chave_oficial ${CMAKE_DL_LIBS})
# The module resolves the host's symbols against the executable (-rdynamic);
# --as-needed drops the toolkit libraries the window-less code never calls.
set_target_properties(kora-dudi PROPERTIES ENABLE_EXPORTS ON)
target_link_options(kora-dudi PRIVATE -Wl,--as-needed)
if(NOT KORA_AUTOATUALIZACAO)
  set_target_properties(kora-dudi PROPERTIES KORA_SEM_AUTOATUALIZACAO ON)
endif()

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
