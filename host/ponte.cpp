/*
 * Sends one service request from the UI to the API origin held in Estado and returns its status
 * and JSON body. The method, path and extra headers are all checked first, so a refused request
 * sends nothing. The bearer token goes in before the caller's headers, and a JSON body adds its
 * Content-Type. The reply arrives in pieces through ao_receber and is held in memory up to
 * kMaxCorpoResposta. A reply with no headers counts as no connection, and an incomplete body
 * becomes null. api differs from enviar_requisicao only in reading the saved token itself.
 */
#include "ponte.hpp"

#include <array>

#include "cofre.hpp"
#include "http.hpp"
#include "json_limites.hpp"

namespace kora {

namespace {

// Compared case-sensitively, so "get" is refused.
constexpr std::array<std::string_view, 5> kMetodos = {"GET", "POST", "PUT", "PATCH", "DELETE"};
constexpr std::chrono::milliseconds kLimiteApi{90000};

}  // namespace

nlohmann::json ler_corpo_json(std::string_view corpo) {
  // Nesting depth is checked before parsing, so deeply nested input never reaches the parser. With
  // exceptions off, malformed JSON comes back as a discarded value instead of throwing.
  if (corpo.empty() || !profundidade_json_aceitavel(corpo)) return nullptr;
  auto valor = nlohmann::json::parse(corpo, nullptr, false);
  if (valor.is_discarded()) return nullptr;
  return valor;
}

Resultado<RespostaApi> enviar_requisicao(const Estado& estado, const std::optional<std::string>& token,
                                         std::string_view metodo, std::string_view caminho, const nlohmann::json* corpo,
                                         const Cabecalhos* cabecalhos) {
  if (!caminho_valido(caminho)) return Falha{"caminho inválido"};
  bool metodo_ok = false;
  for (auto m : kMetodos) metodo_ok = metodo_ok || m == metodo;
  if (!metodo_ok) return Falha{"método inválido"};

  PedidoHttp pedido;
  pedido.metodo = std::string(metodo);
  pedido.url = estado.origem_api + std::string(caminho);
  pedido.limite = kLimiteApi;
  // The caller cannot add or override Authorization, because cabecalho_permitido admits only two
  // other names.
  if (token) pedido.cabecalhos.emplace_back("Authorization", "Bearer " + *token);
  if (cabecalhos != nullptr) {
    for (const auto& [nome, valor] : *cabecalhos) {
      // One bad header refuses the whole request.
      if (!cabecalho_permitido(nome)) return Falha{"cabeçalho não permitido"};
      if (!valor_cabecalho_valido(valor)) return Falha{"cabeçalho inválido"};
      pedido.cabecalhos.emplace_back(nome, valor);
    }
  }
  // A JSON null is treated like no body: no payload and no Content-Type.
  if (corpo != nullptr && !corpo->is_null()) {
    // With the replace handler, invalid UTF-8 inside strings becomes U+FFFD instead of throwing
    // during dump.
    pedido.corpo = corpo->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    pedido.cabecalhos.emplace_back("Content-Type", "application/json");
  }

  std::string recebido;
  bool grande_demais = false;
  pedido.ao_receber = [&](std::string_view pedaco) {
    // Written as a subtraction so the sum cannot overflow. recebido never exceeds the limit, so
    // the subtraction cannot wrap either. With 10 bytes of room left, a 20-byte piece sets
    // grande_demais and returns false.
    if (pedaco.size() > kMaxCorpoResposta - recebido.size()) {
      grande_demais = true;
      return false;
    }
    recebido.append(pedaco);
    return true;
  };

  if (!estado.cliente_http) return Falha{"SEM_CONEXAO"};
  RespostaHttp resposta = estado.cliente_http->executar(pedido);
  if (!resposta.recebeu_cabecalhos) return Falha{"SEM_CONEXAO"};
  // Checked only after the connection test, so a lost connection still reports SEM_CONEXAO.
  if (grande_demais) return Falha{std::string(kRespostaGrandeDemais)};

  RespostaApi r;
  r.status = resposta.status;
  // An incomplete body keeps the status but gives a null corpo rather than partial JSON.
  r.corpo = resposta.completo ? ler_corpo_json(recebido) : nlohmann::json(nullptr);
  return r;
}

Resultado<RespostaApi> api(const Estado& estado, std::string_view metodo, std::string_view caminho,
                           const nlohmann::json* corpo, const Cabecalhos* cabecalhos) {
  return enviar_requisicao(estado, ler_token(), metodo, caminho, corpo, cabecalhos);
}

}  // namespace kora
