#pragma once
// Streaming bridge: POSTs, reads a server-sent event stream and forwards each
// data line as an `api-stream` event while it arrives.
#include <nlohmann/json.hpp>
#include <string_view>

#include "estado.hpp"
#include "eventos.hpp"
#include "ponte.hpp"
#include "resultado.hpp"

namespace kora {

bool canal_valido(std::string_view canal);

Resultado<RespostaApi> api_stream(const Estado& estado, std::string_view caminho, const nlohmann::json* corpo,
                                  std::string_view canal, const Emissor& emitir);

}  // namespace kora
