#pragma once
// The window stack (GTK, WebKit, the tray: janela_app.cpp and the platform
// backend) as a shared module carried inside the kora-dudi executable itself.
// Only the desktop app loads it, so the window-less modes (--invocar, --servir)
// start without the ~190 libraries it pulls in, and the program stays a single
// file: the signed self-update replaces exactly that file.

namespace kora {

// Loads the module from memory and runs the desktop app (rodar_app) from it.
int rodar_app_do_modulo(int argc, char** argv);

}  // namespace kora

// The module's entry point (modulo_janela_entrada.cpp), looked up by name.
inline constexpr const char* kEntradaModuloJanela = "kora_modulo_janela_rodar_app";
