#pragma once
// The desktop app's start-up (no mode flag): single instance, tray, window
// `main` with the packed UI and the command surface.
#include "ativos.hpp"

namespace kora {

// The packed files the window serves (the real UI; test builds link another table).
const TabelaAtivos& pacote_da_janela();

// Runs the desktop app until the tray's "Sair"; answers the process exit code.
int rodar_app(int argc, char** argv);

}  // namespace kora
