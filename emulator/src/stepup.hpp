#pragma once

#include <httplib.h>

#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "banco.hpp"

namespace emu {

using json = nlohmann::json;

// E-mailed six-digit confirmations for actions that move money or secrets.
// A confirmed code yields a one-time token bound to (account, subscription,
// purpose, SHA-256 of the action's context); a guarded route consumes it.
class GuardaStepUp {
 public:
  explicit GuardaStepUp(Banco& banco) : banco_(banco) {}

  // Gate for a route: true when the request carries a valid one-time token for this
  // action; otherwise answers 428 STEP_UP_NECESSARIO and gives false.
  // `contexto` is the action's context text (e.g. "reembolso:123"), or nullopt when none.
  bool exigir(const httplib::Request& req, httplib::Response& res, const std::string& conta,
              const std::string& assinatura, const std::string& purpose,
              const std::optional<std::string>& contexto = std::nullopt);

  struct Desafio {
    std::string challenge_id;
    std::string email_mascarado;
    std::string codigo;
  };
  // Creates a challenge and "sends" its code; when `dispensar` is set, grants a waiver instead.
  Desafio solicitar(const std::string& conta, const std::string& assinatura, const std::string& purpose,
                    const std::string& context_hash, const std::string& email, bool dispensar);
  // Outcome of a code: the token, or a failure code + message.
  struct Confirmacao {
    std::string token;
    std::string codigo_erro;
    std::string mensagem;
  };
  Confirmacao confirmar(const std::string& conta, const std::string& challenge_id, const std::string& codigo);
  json ultimo() const;
  // Forgets the last code sent (the challenges themselves live in the store).
  void esquecer();

 private:
  Banco& banco_;
  mutable std::mutex trava_;
  json ultimo_ = nullptr;
};

std::string mascarar_email(const std::string& email);

}  // namespace emu
