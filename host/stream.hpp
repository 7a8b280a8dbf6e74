#pragma once
// Streaming bridge: POSTs, reads a server-sent event stream and forwards each
// data line as an `api-stream` event while it arrives.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "estado.hpp"
#include "eventos.hpp"
#include "ponte.hpp"
#include "resultado.hpp"

namespace kora {

bool canal_valido(std::string_view canal);

// Whether a reply's Content-Type (none when the header is missing) marks an event stream.
bool eh_fluxo_eventos(const std::optional<std::string>& tipo_conteudo);

// Appends bytes decoded as UTF-8 to saida, each maximal invalid subpart replaced by
// U+FFFD. With resto, a trailing sequence that could still be completed is moved
// there instead of being replaced, so the next piece can finish it.
void decodificar_com_substituicao(std::string_view bytes, std::string& saida, std::string* resto);

// The most an unfinished event may hold before the stream is given up.
inline constexpr std::size_t kMaxEventoPendente = 16 * 1024 * 1024;
inline constexpr std::string_view kEventoGrandeDemais = "Um evento da Kora passou do limite de 16 MB.";

// Splits an event stream into events as pieces arrive: events end at "\n\n" only;
// each "data:" line of an event is trimmed and parsed as JSON on its own; lines
// that do not parse (or nest too deep) are skipped. Only the unfinished tail is
// kept, and each piece is searched once: the time is linear in the stream's size.
class DivisorEventos {
 public:
  explicit DivisorEventos(std::size_t limite = kMaxEventoPendente) : limite_(limite) {}

  // Values of the data lines of every event completed by this piece, in order.
  std::vector<nlohmann::json> receber(std::string_view pedaco);
  // True once an unfinished event grew past the limit; nothing more is delivered.
  bool estourou() const { return estourou_; }

 private:
  std::size_t limite_;
  bool estourou_ = false;
  std::string incompleto_;  // bytes of a UTF-8 character cut by the piece boundary
  std::string buffer_;      // decoded text after the last complete event
  std::size_t busca_ = 0;   // where the separator search resumes in buffer_
};

Resultado<RespostaApi> api_stream(const Estado& estado, std::string_view caminho, const nlohmann::json* corpo,
                                  std::string_view canal, const Emissor& emitir);

}  // namespace kora
