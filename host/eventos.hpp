#pragma once
// Host → page events. An emitter may be called from any thread; each transport
// (web view, --invocar, --servir) delivers events in the order they were emitted.
#include <functional>
#include <string>
#include <string_view>

namespace kora {

inline constexpr std::string_view kEventoApiStream = "api-stream";
inline constexpr std::string_view kEventoAtualizacao = "atualizacao-progresso";

// evento: event name; payload_json: the payload already serialised as JSON.
using Emissor = std::function<void(std::string_view evento, const std::string& payload_json)>;

}  // namespace kora
