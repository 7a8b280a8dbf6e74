#pragma once
// Signed self-update from the manifest "/app-pc/latest.json" on the site origin.
#include <nlohmann/json.hpp>

#include "estado.hpp"
#include "eventos.hpp"
#include "resultado.hpp"

namespace kora {

// InfoAtualizacao {versao, notas} or null when nothing newer is offered.
Resultado<nlohmann::json> verificar_atualizacao(const Estado& estado);
// null when nothing newer; otherwise installs and re-executes (does not return on success).
Resultado<nlohmann::json> instalar_atualizacao(const Estado& estado, const Emissor& emitir);

}  // namespace kora
