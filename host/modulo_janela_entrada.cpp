// The window module's one exported entry (see modulo_janela.hpp); everything it
// uses from the command surface resolves against the executable that loaded it.
#include "janela.hpp"
#include "modulo_janela.hpp"

extern "C" __attribute__((visibility("default"))) int kora_modulo_janela_rodar_app(int argc, char** argv) {
  return kora::rodar_app(argc, argv);
}
