/*
 * Checks the relative path first, then asks the platform to open the site origin joined with that
 * path.
 */
#include "links.hpp"

#include <string>

#include "estado.hpp"
#include "ponte.hpp"

namespace kora {

Resultado<void> abrir_no_navegador(const Estado& estado, Plataforma& p, std::string_view caminho) {
  if (!caminho_valido(caminho)) return Falha{"caminho inválido"};
  if (!p.abrir_url(estado.origem_site + std::string(caminho))) return Falha{std::string(kNavegadorFalhou)};
  return {};
}

}  // namespace kora
