// "Sign out everywhere" is guarded by the e-mailed code of the account itself.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

#include "emulador.hpp"
#include "fixture.hpp"

using json = nlohmann::json;

namespace {

class SairDeTodos : public emu_teste::BaseEmulador {
 protected:
  // The session the tests start with is for conta-1, the account whose own code the tests below
  // expect.
  SairDeTodos() : BaseEmulador(std::nullopt, "conta-1") {}

  int eu() {
    auto r = api_->Get("/auth/me", {{"Authorization", "Bearer " + token_}});
    // 0 stands for no response at all, so it never equals 200 or 401 by chance.
    return r ? r->status : 0;
  }

  // Asks for a code for `assinatura` and answers it; gives the one-time token.
  std::string confirmar(const std::string& assinatura) {
    // An empty assinatura asks for a code for the account itself rather than for a subscription.
    auto p = pedir("POST", "/auth/step-up/solicitar",
                   {{"subscriptionId", assinatura}, {"purpose", "conta:revogar_sessoes"}});
    EXPECT_EQ(p.status, 200);
    // The code is read back from the control port, which keeps the last one issued, instead of
    // from an e-mail.
    auto ultimo = json::parse(ctl_->Get("/controle/step-up/ultimo-codigo")->body);
    auto c = pedir("POST", "/auth/step-up/confirmar",
                   {{"challengeId", p.corpo["data"]["challengeId"]}, {"codigo", ultimo["codigo"]}});
    EXPECT_EQ(c.status, 200);
    // nlohmann's get<std::string> throws when the confirmation carried no string token, which
    // fails the test there.
    return c.corpo["data"]["token"].get<std::string>();
  }
};

TEST_F(SairDeTodos, PedeOCodigoDaPropriaConta) {
  auto primeira = pedir("POST", "/auth/logout", json::object());
  ASSERT_EQ(primeira.status, 428);
  const auto erro = primeira.corpo["error"];
  EXPECT_EQ(erro["code"], "STEP_UP_NECESSARIO");
  EXPECT_EQ(erro["purpose"], "conta:revogar_sessoes");
  ASSERT_TRUE(erro["subscriptionId"].is_string());
  // subscriptionId must be present as a string and empty, telling the client to ask for the
  // account's own code.
  EXPECT_EQ(erro["subscriptionId"], "");
  EXPECT_EQ(eu(), 200) << "nothing was revoked without the code";

  // conta-1 is a team member of sub-equipe (owned by conta-2): the account's code
  // goes to its own address, not to a bot owner's.
  auto p = pedir("POST", "/auth/step-up/solicitar", {{"subscriptionId", ""}, {"purpose", "conta:revogar_sessoes"}});
  ASSERT_EQ(p.status, 200);
  // Only the first letter of the local part is kept: "dono@…" is shown as "d***@…".
  EXPECT_EQ(p.corpo["data"]["emailMascarado"], "d***@demo.koradudi.com.br");
  auto ultimo = json::parse(ctl_->Get("/controle/step-up/ultimo-codigo")->body);
  EXPECT_EQ(ultimo["email"], "dono@demo.koradudi.com.br");
  EXPECT_EQ(ultimo["conta"], "conta-1");
  EXPECT_EQ(ultimo["subscriptionId"], "");
}

TEST_F(SairDeTodos, TokenDaContaDerrubaTodasAsSessoes) {
  // A second session of the same account shows that logout revokes every session, not just the
  // caller's.
  const std::string outra = controle("/controle/token", {{"conta", "conta-1"}})["token"];
  const auto token = confirmar("");
  auto r = pedir("POST", "/auth/logout", json::object(), {{"X-Step-Up-Token", token}});
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(eu(), 401);
  auto da_outra = api_->Get("/auth/me", {{"Authorization", "Bearer " + outra}});
  ASSERT_TRUE(da_outra);
  EXPECT_EQ(da_outra->status, 401);
}

TEST_F(SairDeTodos, TokenDeUmBotNaoVale) {
  // A code confirmed for a subscription is refused for the account-level purpose, even though the
  // purpose string is the same.
  const auto token = confirmar("sub-robux");
  EXPECT_EQ(pedir("POST", "/auth/logout", json::object(), {{"X-Step-Up-Token", token}}).status, 428);
  EXPECT_EQ(eu(), 200);
}

TEST_F(SairDeTodos, TokenDeOutraContaNaoVale) {
  const std::string minha = token_;
  // The code is earned while signed in as conta-2, then offered by conta-1's session. The 428
  // shows the token is tied to the account that confirmed it.
  token_ = controle("/controle/token", {{"conta", "conta-2"}})["token"];
  const auto token = confirmar("");
  token_ = minha;
  EXPECT_EQ(pedir("POST", "/auth/logout", json::object(), {{"X-Step-Up-Token", token}}).status, 428);
  EXPECT_EQ(eu(), 200);
}

TEST_F(SairDeTodos, DispensaValeUmaVez) {
  controle("/controle/step-up", {{"dispensar", true}});
  auto p = pedir("POST", "/auth/step-up/solicitar", {{"subscriptionId", ""}, {"purpose", "conta:revogar_sessoes"}});
  EXPECT_EQ(p.corpo["data"]["dispensado"], true);
  // With dispensing on, logout accepts an empty step-up token, and every session is revoked
  // afterwards.
  EXPECT_EQ(pedir("POST", "/auth/logout", json::object(), {{"X-Step-Up-Token", ""}}).status, 200);
  EXPECT_EQ(eu(), 401);
}

}  // namespace

namespace {

TEST_F(SairDeTodos, ContaSemEmailRecebeErroClaro) {
  // Clears conta-1's e-mail with SQL, so the request for a code finds no address and answers 400
  // SEM_EMAIL.
  em_->banco.executar("UPDATE contas SET email = NULL WHERE id = ?", {"conta-1"});
  auto p = pedir("POST", "/auth/step-up/solicitar", {{"subscriptionId", ""}, {"purpose", "conta:revogar_sessoes"}});
  EXPECT_EQ(p.status, 400);
  EXPECT_EQ(p.corpo["error"]["code"], "SEM_EMAIL");
}

}  // namespace
