// E-mailed code confirmation for guarded actions.
#include "areas.hpp"
#include "emulador.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

// Accepts exactly 64 characters drawn only from 0-9 and a-f. Uppercase hex or any other length
// fails.
bool hex_minusculo_64(const std::string& s) {
  return s.size() == 64 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

void rotas_stepup(Servidor& srv, Emulador& em) {
  srv.Post("/auth/step-up/solicitar", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const auto conta = em.conta_exigida(req);
    const auto assinatura = texto_ou(*corpo, "subscriptionId");
    const auto purpose = texto_ou(*corpo, "purpose");
    // `purpose` is required, while `subscriptionId` may be empty, which selects the caller's own
    // address below.
    if (purpose.empty()) return falhar(res, 400, "PEDIDO_INVALIDO", "Faltou dizer qual ação confirmar.");
    std::string context_hash;
    // `contextHash` is optional: if it is absent or null, the hash stays empty. Any other value
    // must pass the 64-character lowercase hex check or the request fails with 400.
    if (corpo->contains("contextHash") && !(*corpo)["contextHash"].is_null()) {
      context_hash = texto_ou(*corpo, "contextHash");
      if (!hex_minusculo_64(context_hash))
        return falhar(res, 400, "PEDIDO_INVALIDO", "O resumo da ação veio num formato inválido.");
    }
    json email;
    // When a subscription is named, the caller must have access to it and the code is mailed to
    // the subscription owner. Otherwise the code goes to the caller's own profile email.
    if (!assinatura.empty()) {
      if (!em.acesso(conta, assinatura))
        return falhar(res, 404, "ASSINATURA_NAO_ENCONTRADA", "Não achei esse bot na sua conta.");
      // The code goes to the bot owner's address.
      auto dono =
          em.banco.um("SELECT c.email FROM assinaturas a JOIN contas c ON c.id = a.dono WHERE a.id = ?", {assinatura});
      // If the join finds no row, `email` stays null and the request falls into the SEM_EMAIL
      // answer below.
      if (dono.is_object()) email = dono["email"];
    } else {
      email = em.perfil(conta)["email"];
    }
    // Without an address there is nowhere to send the code.
    if (!email.is_string() || email.get<std::string>().empty())
      return falhar(res, 400, "SEM_EMAIL", "A conta não tem e-mail pra receber o código.");
    const std::string email_destino = email.get<std::string>();
    bool dispensar;
    {
      // The waiver flag is read under the control lock. It is still passed to `solicitar`, but
      // when it is set the answer carries only `dispensado: true`, with no challenge id.
      std::lock_guard t(em.controle.trava);
      dispensar = em.controle.stepup_dispensar;
    }
    auto d = em.stepup.solicitar(conta, assinatura, purpose, context_hash, email_destino, dispensar);
    if (dispensar) return responder(res, {{"dispensado", true}});
    responder(res, {{"dispensado", false}, {"challengeId", d.challenge_id}, {"emailMascarado", d.email_mascarado}});
  });

  srv.Post("/auth/step-up/confirmar", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const auto challenge = texto_ou(*corpo, "challengeId");
    // Takes `codigo`, and `code` is the fallback default for it.
    auto codigo = texto_ou(*corpo, "codigo", texto_ou(*corpo, "code"));
    // The code must be exactly six ASCII digits. "012345" passes, while "12345" and "12a456" are
    // rejected before `confirmar` is called.
    if (challenge.empty() || codigo.size() != 6 || codigo.find_first_not_of("0123456789") != std::string::npos)
      return falhar(res, 400, "PEDIDO_INVALIDO", "Digite os 6 números do código.");
    auto c = em.stepup.confirmar(em.conta_exigida(req), challenge, codigo);
    // An empty token means confirmation failed; the error code and message come from `confirmar`.
    if (c.token.empty()) return falhar(res, 400, c.codigo_erro, c.mensagem);
    responder(res, {{"token", c.token}});
  });
}

}  // namespace

Area area_stepup() { return {"stepup", rotas_stepup, {}, nullptr}; }

}  // namespace emu
