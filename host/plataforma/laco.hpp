#pragma once
// The desktop's event loop, which the desktop app runs on its main thread.
// iniciar, rodar and encerrar are called on that thread; no_laco and the
// signal hook may be used from any thread.
#include <functional>
#include <string>

namespace kora::laco {

// Connects to the display under the app's name; false when there is none.
bool iniciar(int& argc, char**& argv);
// Runs until encerrar().
void rodar();
void encerrar();
// Runs f on the loop's thread, later (never inline).
void no_laco(std::function<void()> f);
// SIGINT and SIGTERM run f on the loop's thread instead of ending the process.
void ao_pedir_encerramento(std::function<void()> f);

// The working directory as the desktop reports it ($PWD when it names the same folder).
std::string pasta_atual();

}  // namespace kora::laco
