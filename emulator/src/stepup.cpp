/*
 * Runs the e-mailed step-up confirmations through two store tables. solicitar writes either a
 * waiver row into stepup_tokens or a challenge row into stepup_desafios that holds the digest of a
 * six-digit code. confirmar checks a code against its challenge, counts wrong tries, marks the
 * challenge used and inserts a one-time token that is stored only as its SHA-256. exigir finds an
 * unused token or waiver that matches the action and marks it used. Store work holds
 * banco_.trava(), and the last code sent is kept in ultimo_ under trava_ for ultimo and esquecer.
 */
#include "stepup.hpp"

#include "cripto.hpp"
#include "resposta.hpp"

namespace emu {

namespace {
// 600000 ms for a code; tokens and waivers get 300000 ms from the moment they are inserted.
constexpr std::int64_t kValidadeCodigoMs = 10 * 60 * 1000;
constexpr std::int64_t kValidadeTokenMs = 5 * 60 * 1000;
// confirmar refuses once tentativas reaches this, so after five wrong codes even the right one is
// answered STEP_UP_INVALIDO.
constexpr int kMaxTentativas = 5;
}  // namespace

std::string mascarar_email(const std::string& email) {
  const auto arroba = email.find('@');
  if (arroba == std::string::npos || arroba == 0) return "***";
  return email.substr(0, 1) + "***" + email.substr(arroba);
}

bool GuardaStepUp::exigir(const httplib::Request& req, httplib::Response& res, const std::string& conta,
                          const std::string& assinatura, const std::string& purpose,
                          const std::optional<std::string>& contexto) {
  const std::string hash_contexto = contexto ? sha256_hex(*contexto) : "";
  const std::string mensagem = "Confirme com o código enviado pro seu e-mail.";
  // Always writes the 428 body and returns false, so exigir can end with `return negar(...)`.
  auto negar = [&](const std::string& texto) {
    res.status = 428;
    json erro = {{"code", "STEP_UP_NECESSARIO"},
                 {"message", texto},
                 {"subscriptionId", assinatura},
                 {"purpose", purpose},
                 {"details", json::object()}};
    res.set_content(json{{"error", erro}}.dump(), "application/json; charset=utf-8");
    return false;
  };
  // An empty header (the client's answer to a waived confirmation) never reaches the
  // handler, so a missing token also looks for a waiver.
  const auto token = req.get_header_value("X-Step-Up-Token");
  // The lookup and the UPDATE that consumes the row both run while this lock is held.
  std::lock_guard trava(banco_.trava());
  // Without a context the action accepts any confirmation made for this purpose.
  const std::string filtro_contexto = contexto ? " AND context_hash = ?" : "";
  // Parameters follow the placeholders in order. The token digest is pushed before the context
  // digest because filtro_contexto is appended last in both queries.
  std::vector<json> p = {conta, assinatura, purpose, agora_ms()};
  std::string sql;
  // Waiver rows carry dispensa = 1 and a random hash no client holds, so they are matched without
  // comparing a hash. LIMIT 1 consumes just one of several matching waivers.
  if (token.empty()) {
    sql =
        "SELECT hash FROM stepup_tokens WHERE dispensa = 1 AND usado = 0 AND conta = ? AND assinatura = ? AND "
        "purpose = ? AND expira > ?" +
        filtro_contexto + " LIMIT 1";
  } else {
    sql =
        "SELECT hash FROM stepup_tokens WHERE dispensa = 0 AND usado = 0 AND conta = ? AND assinatura = ? AND "
        "purpose = ? AND expira > ? AND hash = ?" +
        filtro_contexto;
    p.push_back(sha256_hex(token));
  }
  if (contexto) p.push_back(hash_contexto);
  // When no row matches, an empty header gets the plain prompt and a token that matched nothing
  // gets the "not valid or already used" text.
  auto linha = banco_.um(sql, p);
  if (linha.is_null())
    return negar(token.empty() ? mensagem : "Essa confirmação não vale pra esta ação ou já foi usada. Tente de novo.");
  banco_.executar("UPDATE stepup_tokens SET usado = 1 WHERE hash = ?", {linha["hash"]});
  return true;
}

GuardaStepUp::Desafio GuardaStepUp::solicitar(const std::string& conta, const std::string& assinatura,
                                              const std::string& purpose, const std::string& context_hash,
                                              const std::string& email, bool dispensar) {
  std::lock_guard trava(banco_.trava());
  // A waiver is issued without any code or challenge and returns an empty Desafio.
  if (dispensar) {
    banco_.executar(
        "INSERT INTO stepup_tokens (hash, conta, assinatura, purpose, context_hash, expira, usado, dispensa) "
        "VALUES (?, ?, ?, ?, ?, ?, 0, 1)",
        {sha256_hex(aleatorio_url(32)), conta, assinatura, purpose, context_hash, agora_ms() + kValidadeTokenMs});
    return {};
  }
  Desafio d{aleatorio_url(18), mascarar_email(email), codigo_seis_digitos()};
  banco_.executar(
      "INSERT INTO stepup_desafios (id, conta, assinatura, purpose, context_hash, codigo, expira, tentativas, usado) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0)",
      // Only the code's digest is stored; the plain code goes out by e-mail (and to the control port).
      {d.challenge_id, conta, assinatura, purpose, context_hash, sha256_hex(d.codigo), agora_ms() + kValidadeCodigoMs});
  // Taken while the store lock is still held, so the lock order here is store first, then trava_.
  std::lock_guard t(trava_);
  ultimo_ = {
      {"codigo", d.codigo}, {"challengeId", d.challenge_id}, {"conta", conta}, {"subscriptionId", assinatura},
      {"purpose", purpose}, {"contextHash", context_hash},   {"email", email}, {"emailMascarado", d.email_mascarado}};
  return d;
}

GuardaStepUp::Confirmacao GuardaStepUp::confirmar(const std::string& conta, const std::string& challenge_id,
                                                  const std::string& codigo) {
  std::lock_guard trava(banco_.trava());
  // Matching on conta as well means a challenge id from another account is answered as
  // STEP_UP_INVALIDO.
  auto d = banco_.um("SELECT * FROM stepup_desafios WHERE id = ? AND conta = ?", {challenge_id, conta});
  // Used or exhausted challenges are refused before expiry is checked. Only a wrong code that gets
  // this far raises tentativas.
  if (d.is_null() || d["usado"].get<std::int64_t>() != 0 || d["tentativas"].get<std::int64_t>() >= kMaxTentativas)
    return {"", "STEP_UP_INVALIDO", "Esse código não vale mais. Peça um novo."};
  if (d["expira"].get<std::int64_t>() <= agora_ms()) return {"", "STEP_UP_EXPIRADO", "O código expirou. Peça um novo."};
  if (d["codigo"].get<std::string>() != sha256_hex(codigo)) {
    banco_.executar("UPDATE stepup_desafios SET tentativas = tentativas + 1 WHERE id = ?", {challenge_id});
    return {"", "STEP_UP_CODIGO_ERRADO", "Código errado. Confira o e-mail e tente de novo."};
  }
  banco_.executar("UPDATE stepup_desafios SET usado = 1 WHERE id = ?", {challenge_id});
  const auto token = aleatorio_url(32);
  banco_.executar(
      "INSERT INTO stepup_tokens (hash, conta, assinatura, purpose, context_hash, expira, usado, dispensa) "
      "VALUES (?, ?, ?, ?, ?, ?, 0, 0)",
      {sha256_hex(token), conta, d["assinatura"], d["purpose"], d["context_hash"], agora_ms() + kValidadeTokenMs});
  // The plain token leaves here once and cannot be recovered from the store.
  return {token, "", ""};
}

json GuardaStepUp::ultimo() const {
  std::lock_guard t(trava_);
  return ultimo_;
}

void GuardaStepUp::esquecer() {
  std::lock_guard t(trava_);
  ultimo_ = nullptr;
}

}  // namespace emu
