/*
 * Maps the page's theme text to a Tema, falling back to the system.
 */
#include "tema.hpp"

namespace kora {

Tema tema_de(std::string_view texto) {
  if (texto == "claro") return Tema::claro;
  if (texto == "escuro") return Tema::escuro;
  return Tema::sistema;
}

}  // namespace kora
