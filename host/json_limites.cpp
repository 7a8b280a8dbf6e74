/*
 * Walks the text once, tracking whether it is inside a quoted string and whether the last
 * character was a backslash, so brackets inside strings and escaped quotes never change the depth
 * count.
 */
#include "json_limites.hpp"

namespace kora {

bool profundidade_json_aceitavel(std::string_view texto, std::size_t limite) {
  std::size_t profundidade = 0;
  bool em_texto = false;
  bool escapado = false;
  for (const char c : texto) {
    if (em_texto) {
      if (escapado) {
        escapado = false;
      } else if (c == '\\') {
        escapado = true;
      } else if (c == '"') {
        em_texto = false;
      }
      continue;
    }
    if (c == '"') {
      em_texto = true;
    } else if (c == '[' || c == '{') {
      if (++profundidade > limite) return false;
    } else if ((c == ']' || c == '}') && profundidade > 0) {
      --profundidade;
    }
  }
  return true;
}

}  // namespace kora
