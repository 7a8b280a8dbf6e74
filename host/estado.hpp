#pragma once
// The host's one shared state. Built once at start-up; only the atomics change
// afterwards, so every thread may read it without locks.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "resultado.hpp"

namespace kora {

inline constexpr std::string_view kNomeProduto = "Kora Dudi";
inline constexpr std::string_view kVersao = "0.8.53";
inline constexpr std::string_view kAgenteUsuario = "RezuViriDesktop/0.8.53";
inline constexpr std::string_view kIdAplicacao = "br.com.koradudi.desktop";

// Built-in service origins, used when KORA_API_ORIGIN / KORA_SITE_ORIGIN are unset.
inline constexpr std::string_view kOrigemApiPadrao = "https://api.koradudi.com.br";
inline constexpr std::string_view kOrigemSitePadrao = "https://koradudi.com.br";

class ClienteHttp;

struct Estado {
  std::string origem_api;   // scheme://host[:port], no trailing slash
  std::string origem_site;  // same form
  std::shared_ptr<ClienteHttp> cliente_http;
  // Shared with the sign-in's waiting thread; seq_cst exchanges only.
  std::shared_ptr<std::atomic<bool>> login_cancelado = std::make_shared<std::atomic<bool>>(false);
};

// Checks an origin: https, or plain http for loopback hosts only (127.0.0.0/8,
// localhost, [::1]); strips one trailing slash. Failure text names the variable.
Resultado<std::string> validar_origem(std::string_view origem, std::string_view nome_variavel);

// Reads both origins from the environment (defaults above) and builds the HTTP
// client. Failure texts: "cliente HTTP: …" or the origin's own text.
Resultado<std::shared_ptr<Estado>> criar_estado();

}  // namespace kora
