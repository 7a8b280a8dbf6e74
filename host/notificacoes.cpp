#include "notificacoes.hpp"

namespace kora {

std::string primeiros_caracteres(std::string_view texto, std::size_t maximo) {
  std::size_t contados = 0;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    // Every byte that is not a UTF-8 continuation byte starts a character.
    if ((static_cast<unsigned char>(texto[i]) & 0xC0) != 0x80) {
      if (contados == maximo) return std::string(texto.substr(0, i));
      ++contados;
    }
  }
  return std::string(texto);
}

Resultado<void> notificar(Plataforma& p, std::string_view titulo, std::string_view corpo) {
  return p.notificar(primeiros_caracteres(titulo, kMaxTituloNotificacao),
                     primeiros_caracteres(corpo, kMaxCorpoNotificacao));
}

}  // namespace kora
