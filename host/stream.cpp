/*
 * Sends a POST to the API and, when the reply is an event stream, forwards each parsed data value
 * as it arrives, wrapped with the caller's channel. The header callback decides once whether the
 * reply is a stream. The body callback then either buffers a plain body up to the response size
 * cap or feeds each piece to a DivisorEventos. Once the transfer ends, the result carries the
 * status and either the parsed whole body or the last streamed value.
 */
#include "stream.hpp"

#include <chrono>

#include "cofre.hpp"
#include "http.hpp"

namespace kora {

namespace {

// Passed as the request's limit: 240000 ms is four minutes.
constexpr std::chrono::milliseconds kLimiteStream{240000};
constexpr std::string_view kTipoFluxo = "text/event-stream";

}  // namespace

Resultado<RespostaApi> api_stream(const Estado& estado, std::string_view caminho, const nlohmann::json* corpo,
                                  std::string_view canal, const Emissor& emitir) {
  if (!caminho_valido(caminho)) return Falha{"caminho inválido"};
  if (!canal_valido(canal)) return Falha{"canal inválido"};

  PedidoHttp pedido;
  pedido.metodo = "POST";
  pedido.url = estado.origem_api + std::string(caminho);
  pedido.limite = kLimiteStream;
  pedido.cabecalhos.emplace_back("Accept", std::string(kTipoFluxo));
  if (auto token = ler_token()) pedido.cabecalhos.emplace_back("Authorization", "Bearer " + *token);
  if (corpo != nullptr && !corpo->is_null()) {
    pedido.corpo = corpo->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    pedido.cabecalhos.emplace_back("Content-Type", "application/json");
  }

  bool fluxo = false;
  std::string corpo_inteiro;
  DivisorEventos divisor;
  nlohmann::json ultimo = nullptr;
  const std::string canal_texto(canal);

  // Decided once the headers are in, before any body piece is handed over.
  pedido.ao_cabecalhos = [&](long, std::string_view tipo, std::optional<std::int64_t>) {
    fluxo = eh_fluxo_eventos(tipo.empty() ? std::nullopt : std::optional<std::string>(tipo));
  };
  bool grande_demais = false;
  pedido.ao_receber = [&](std::string_view pedaco) {
    if (!fluxo) {
      // Compared as the room left rather than as a sum of sizes, so the check cannot overflow. The
      // refusal is recorded in grande_demais so the result can name its cause.
      if (pedaco.size() > kMaxCorpoResposta - corpo_inteiro.size()) {
        grande_demais = true;
        return false;
      }
      corpo_inteiro.append(pedaco);
      return true;
    }
    for (auto& valor : divisor.receber(pedaco)) {
      nlohmann::json payload = {{"canal", canal_texto}, {"dado", valor}};
      if (emitir) emitir(kEventoApiStream, payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
      // Only the last value is kept; it becomes the response body once a complete stream ends.
      ultimo = std::move(valor);
    }
    return !divisor.estourou();
  };

  if (!estado.cliente_http) return Falha{"SEM_CONEXAO"};
  RespostaHttp resposta = estado.cliente_http->executar(pedido);
  if (!resposta.recebeu_cabecalhos) return Falha{"SEM_CONEXAO"};
  if (grande_demais) return Falha{std::string(kRespostaGrandeDemais)};
  if (divisor.estourou()) return Falha{std::string(kEventoGrandeDemais)};
  RespostaApi r;
  r.status = resposta.status;
  if (!fluxo) {
    r.corpo = resposta.completo ? ler_corpo_json(corpo_inteiro) : nlohmann::json(nullptr);
    return r;
  }
  // A stream that does not complete fails even if some values were already emitted.
  if (!resposta.completo) return Falha{"SEM_CONEXAO"};
  r.corpo = std::move(ultimo);
  return r;
}

}  // namespace kora
