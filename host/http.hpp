#pragma once
// The one shared HTTP client (libcurl). Connections, DNS and TLS sessions are
// shared across threads. The user agent and the compiled-in CA bundle are set on
// every request. Nothing here ever logs headers: the Authorization value is secret.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "resultado.hpp"

namespace kora {

struct PedidoHttp {
  std::string metodo = "GET";  // sent as given
  std::string url;
  std::vector<std::pair<std::string, std::string>> cabecalhos;  // name as spelled, value
  std::optional<std::string> corpo;                             // none: no body
  std::chrono::milliseconds limite{90000};                      // whole exchange
  // Redirects are followed hop by hop (at most 10), each target checked before
  // anything is sent to it: by `redirecionamento_permitido` when set, otherwise
  // only within the origin of `url` (same scheme, host and port). A redirect that
  // is not followed is the reply itself, with its status and body. Headers and
  // body go to the first origin only: a hop elsewhere carries neither.
  bool seguir_redirecionamentos = true;
  std::function<bool(std::string_view destino)> redirecionamento_permitido;
  // Called once when the status line and headers are in, before any body piece.
  std::function<void(long status, std::string_view tipo_conteudo, std::optional<std::int64_t> tamanho)> ao_cabecalhos;
  // When set, body pieces go here (and are not kept); return false to abort.
  std::function<bool(std::string_view pedaco)> ao_receber;
};

struct RespostaHttp {
  bool recebeu_cabecalhos = false;  // false: no reply at all (network, TLS, timeout, bad URL)
  bool completo = false;            // the whole body was read
  std::string erro;                 // transport error text when something failed
  long status = 0;
  std::string tipo_conteudo;            // Content-Type as received (may be empty)
  std::optional<std::int64_t> tamanho;  // announced Content-Length
  std::string corpo;                    // when ao_receber is not set
};

// Whether two absolute URLs share scheme, host and port (default ports filled in).
bool mesma_origem(std::string_view a, std::string_view b);

class ClienteHttp {
 public:
  static Resultado<std::shared_ptr<ClienteHttp>> criar(std::string agente_usuario);
  virtual ~ClienteHttp() = default;
  // Blocking; safe to call from many threads at once.
  virtual RespostaHttp executar(const PedidoHttp& pedido) = 0;
};

}  // namespace kora
