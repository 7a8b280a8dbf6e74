#pragma once
// Browser sign-in: PKCE (S256) with a one-shot loopback listener.
#include <atomic>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "estado.hpp"
#include "resultado.hpp"

namespace kora {

class Plataforma;
struct RespostaApi;

// Answers the service's `user` value. Runs for up to 30 minutes: call it off the UI thread.
Resultado<nlohmann::json> entrar(const Estado& estado, std::string_view provedor, Plataforma& plataforma);
void cancelar_login(const Estado& estado);

namespace login {

inline constexpr std::string_view kProvedorInvalido = "provedor inválido";
inline constexpr std::string_view kCancelado = "Login cancelado.";
inline constexpr std::string_view kDemorou = "O login demorou demais. Tente de novo.";
inline constexpr std::string_view kNaoConcluido = "O login não foi concluído no navegador. Tente de novo.";
inline constexpr std::string_view kRespostaInesperada = "A Kora não respondeu como esperado. Tente de novo.";

// 48 random bytes, URL-safe Base64 without padding: 64 characters.
std::string novo_verificador();
// URL-safe Base64 (no padding) of SHA-256 over the verifier's ASCII: 43 characters.
std::string desafio(std::string_view verificador);

// Form decoding: "+" is a space, %XX escapes, invalid UTF-8 replaced by U+FFFD.
std::string decodificar_formulario(std::string_view texto);
// Replaces every invalid UTF-8 sequence with U+FFFD.
std::string utf8_tolerante(std::string_view bytes);

// origem_api + "/auth/{provedor}/login?app_porta=…&app_desafio=…"; failure: the URL parser's text.
Resultado<std::string> endereco_login(std::string_view origem_api, std::string_view provedor, int porta,
                                      std::string_view desafio);

// The TCP listener on 127.0.0.1; closed when this object goes away.
class Ouvinte {
 public:
  // Bound to 127.0.0.1 port 0, backlog 128. Failure: the system's error text.
  static Resultado<std::unique_ptr<Ouvinte>> abrir();
  ~Ouvinte();
  Ouvinte(const Ouvinte&) = delete;
  Ouvinte& operator=(const Ouvinte&) = delete;

  int porta() const { return porta_; }
  int descritor() const { return fd_; }

 private:
  Ouvinte(int fd, int porta) : fd_(fd), porta_(porta) {}
  int fd_;
  int porta_;
};

// How long a sign-in waits for the browser (30 minutes in the shipped program).
std::chrono::seconds limite_espera();

// Waits for the browser's GET /retorno. Value: the one-time code, or none when the
// browser came back without one. Failure: cancel, time limit or a socket error.
Resultado<std::optional<std::string>> aguardar_retorno(Ouvinte& ouvinte,
                                                       const std::shared_ptr<std::atomic<bool>>& cancelado,
                                                       std::chrono::seconds limite = limite_espera());

// The exchange reply's `data` (null when absent), or the service's error message.
Resultado<nlohmann::json> ler_dados_resposta(const RespostaApi& resposta);

// The listener's two replies, byte for byte.
std::string_view pagina_nao_encontrada();
std::string_view pagina_pronto();

}  // namespace login
}  // namespace kora
