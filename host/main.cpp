// kora-dudi: the desktop app, or one of the window-less modes.
#include <string>
#include <vector>

#include "janela.hpp"
#include "modos.hpp"
#include "modulo_janela.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "--invocar") {
    return kora::rodar_invocar(std::vector<std::string>(args.begin() + 1, args.end()));
  }
  if (!args.empty() && args[0] == "--servir") {
    return kora::rodar_servir(args.size() > 1 ? args[1] : std::string());
  }
#ifdef KORA_JANELA_EM_MODULO
  // The shipped program: the window stack is loaded only now.
  return kora::rodar_app_do_modulo(argc, argv);
#else
  return kora::rodar_app(argc, argv);
#endif
}
