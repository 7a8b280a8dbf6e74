// The control port's reset: after any change, the emulator answers like a fresh one.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "emulador.hpp"
#include "fixture.hpp"

using json = nlohmann::json;

namespace {

// Seeded times are relative to the moment of seeding, and up-times grow: both are
// masked so two emulators seeded a moment apart compare equal.
void mascarar_tempos(json& v) {
  // Only whole strings of the form date, "T", time to the second and an optional "Z" match. A
  // timestamp with fractional seconds or an offset does not match and is compared as is.
  static const std::regex instante(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ?$)");
  if (v.is_object()) {
    for (auto& [k, filho] : v.items()) {
      // The keys "uptime" and "inicio_ms" are masked whatever their type, so a number there is
      // replaced too. Every other value is walked recursively.
      if (k == "uptime" || k == "inicio_ms")
        filho = "<tempo>";
      else
        mascarar_tempos(filho);
    }
  } else if (v.is_array()) {
    // Arrays are walked element by element, so timestamps nested inside lists are masked as well.
    for (auto& filho : v) mascarar_tempos(filho);
  } else if (v.is_string() && std::regex_match(v.get<std::string>(), instante)) {
    v = "<tempo>";
  }
}

// Each path is fetched with GET and stored in the snapshot under its own text, query string
// included. Two equal entries would collapse into one key.
const char* const kLeituras[] = {
    "/auth/me",
    "/dashboard/assinaturas",
    "/dashboard/assinaturas/sub-robux/runtime-settings",
    "/dashboard/assinaturas/sub-robux/suporte",
    "/dashboard/assinaturas/sub-robux/bot/versoes",
    "/dashboard/assinaturas/sub-oauth/servidor/status",
    "/dashboard/assinaturas/sub-oauth/oauth",
    "/dashboard/assinaturas/sub-vendas/tickets?limit=50",
    "/dashboard/assinaturas/sub-vendas/paineis",
    "/dashboard/sub-robux/kd/settings",
    "/dashboard/sub-robux/kd/saude",
    "/dashboard/sub-robux/kd/termos",
    "/dashboard/sub-robux/kd/pedidos?tipo=robux",
    "/dashboard/sub-robux/kd/comandos?limit=25",
    "/dashboard/sub-vendas/kora-store/config",
    "/dashboard/sub-vendas/kora-store/bloqueados",
    "/dashboard/sub-vendas/kora-store/catalogo",
    "/dashboard/sub-vendas/kora-store/produtos/prod-1/estoque",
    "/dashboard/sub-vendas/kora-store/paineis/painel-vip/regras",
    "/dashboard/ia/avisos?limit=20",
    "/dashboard/ia/memorias",
    "/dashboard/faturas",
    "/app-pc/latest.json",
    "/app-pc/pacotes/app.bin",
};

class Redefinir : public emu_teste::BaseEmulador {
 protected:
  Redefinir() : BaseEmulador(50) {}

  // What an emulator answers to the reads above, as `token` (times masked).
  static json fotografia(httplib::Client& api, const std::string& token) {
    json foto = json::object();
    for (const auto* caminho : kLeituras) {
      auto r = api.Get(caminho, {{"Authorization", "Bearer " + token}});
      // A request with no answer is recorded as the string "sem resposta" rather than failing. The
      // comparison then still shows which path went unanswered.
      if (!r) {
        foto[caminho] = "sem resposta";
        continue;
      }
      // A body that is not JSON, such as a package file, is kept as its raw text so its bytes are
      // compared too.
      auto corpo = json::parse(r->body, nullptr, false);
      if (corpo.is_discarded()) corpo = r->body;
      mascarar_tempos(corpo);
      // Status and masked body are stored together, so two snapshots are equal only when both
      // match for every path.
      foto[caminho] = {{"status", r->status}, {"corpo", corpo}};
    }
    return foto;
  }

  // Changes every kind of state the control port and the API can change.
  void mexer_em_tudo() {
    pedir("PATCH", "/dashboard/sub-robux/kd/settings", {{"precoPorMil", 99}});
    pedir("PUT", "/dashboard/sub-robux/kd/termos", {{"ativo", true}, {"texto", "Sem reembolso."}});
    pedir("PATCH", "/dashboard/assinaturas/sub-robux/runtime-settings", {{"timezone_name", "UTC"}});
    pedir("PUT", "/dashboard/assinaturas/sub-oauth/oauth", {{"enabled", false}});
    pedir("POST", "/dashboard/assinaturas/sub-oauth/servidor/iniciar");
    pedir("POST", "/dashboard/assinaturas/sub-robux/servidor/atualizar");
    pedir("POST", "/dashboard/ia/avisos/lidos", {{"ids", {"aviso-1"}}});
    pedir("POST", "/dashboard/sub-vendas/kora-store/comandos",
          {{"acao", "bloquear_cliente"}, {"clienteId", "320000000000000101"}});
    pedir("POST", "/dashboard/sub-robux/kd/comandos", {{"acao", "aprovar_pedido"}, {"numero", "1044"}});
    pedir("POST", "/dashboard/sub-vendas/kora-store/produtos/prod-1/estoque/itens", {{"itens", {"novo"}}});
    pedir("DELETE", "/dashboard/sub-vendas/kora-store/produtos/prod-3");
    pedir("PATCH", "/dashboard/sub-vendas/kora-store/paineis/painel-vip/regras", {{"repostar", true}});
    pedir("POST", "/dashboard/assinaturas/sub-vendas/paineis/painel-vip/comandos",
          {{"acao", "publicar"}, {"parametro", {{"canal_id", "960000000000000002"}}}});
    pedir("POST", "/auth/step-up/solicitar", {{"subscriptionId", "sub-robux"}, {"purpose", "teste:protegido"}});
    // Sent with an Idempotency-Key, so a stored key is also among the state the reset has to drop.
    pedir("POST", "/dashboard/assinaturas/sub-robux/renovar", {{"meses", 1}}, {{"Idempotency-Key", "k-1"}});
    // From here on the control port changes state the API cannot reach: seeded documents, bot
    // behaviour, step-up and login switches, the manifest, package files and forced responses.
    controle("/controle/documento",
             {{"escopo", "sub-robux"}, {"chave", "kd-saude"}, {"corpo", {{"cookieValido", false}}}});
    controle("/controle/assinatura", {{"id", "sub-robux"}, {"mudanca", {{"guild", {{"bot_status", "offline"}}}}}});
    controle("/controle/venda", {{"assinatura", "sub-robux"}, {"tipo", "robux"}});
    controle("/controle/aviso-ia", {{"titulo", "Outro aviso"}});
    controle("/controle/bot", {{"assinatura", "sub-robux"}, {"modo", "offline"}, {"atraso_ms", 60000}});
    controle("/controle/step-up", {{"dispensar", true}});
    controle("/controle/login-automatico", {{"ativo", true}, {"conta", "conta-2"}});
    controle("/controle/ia", {{"final", "erro"}});
    controle("/controle/manifesto", {{"version", "9.9.9"}, {"platforms", json::object()}});
    // Checked directly because it sends a raw byte body with PUT, not JSON. The test later expects
    // this file to answer 404.
    ASSERT_EQ(ctl_->Put("/controle/pacotes/app.bin", "bytes", "application/octet-stream")->status, 200);
    controle("/controle/pacotes/sem-tamanho", {{"ativo", true}});
    controle("/controle/guardar", {{"caminho", "/dashboard/faturas"}});
    // Forces 503 on /auth/me. The snapshot later needs /auth/me to answer like a fresh emulator,
    // which shows the forcing was cleared.
    controle("/controle/forcar", {{"caminho", "/auth/me"}, {"status", 503}, {"vezes", 0}});
  }
};

TEST_F(Redefinir, VoltaAoEstadoDeUmEmuladorNovo) {
  mexer_em_tudo();
  // Kept before the reset so the old session can be tried after it.
  const auto token_velho = token_;
  controle("/controle/redefinir", json::object());

  // Sessions went with the data; the log and the last step-up code too.
  auto velho = api_->Get("/auth/me", {{"Authorization", "Bearer " + token_velho}});
  ASSERT_TRUE(velho);
  EXPECT_EQ(velho->status, 401);
  // The reset also drops the last step-up code, so asking for it answers 404.
  EXPECT_EQ(ctl_->Get("/controle/step-up/ultimo-codigo")->status, 404);
  ASSERT_EQ(ctl_->Delete("/controle/requisicoes")->status, 200);

  // A second emulator started in this process is the reference. Whatever it answers defines
  // "fresh", so the test needs no hand-written expected values.
  emu::Opcoes o;
  o.atraso_bot_ms = 50;
  emu::Emulador novo(o);
  novo.iniciar();
  httplib::Client api_novo("127.0.0.1", novo.porta());
  httplib::Client ctl_novo("127.0.0.1", novo.porta_controle());
  const auto token_novo = json::parse(ctl_novo.Post("/controle/token", "{}", "application/json")->body)["token"];
  // The fixture's token is replaced because the reset removed the session it named.
  token_ = controle("/controle/token", json::object())["token"];

  // Whole snapshots are compared at once. Timestamps and up-times, which differ between the two
  // emulators, were masked by fotografia.
  EXPECT_EQ(fotografia(*api_, token_), fotografia(api_novo, token_novo));

  // Switches: the browser sign-in asks again, codes are e-mailed, AI answers, bots run commands.
  const std::string login = "/auth/discord/login?app_porta=50000&app_desafio=" + std::string(43, 'a');
  // Both emulators must give the same status for the login with a 43-character challenge, and that
  // status must be 200.
  EXPECT_EQ(api_->Get(login)->status, api_novo.Get(login)->status);
  EXPECT_EQ(api_->Get(login)->status, 200);
  auto desafio = pedir("POST", "/auth/step-up/solicitar", {{"subscriptionId", "sub-robux"}, {"purpose", "x:y"}});
  // mexer_em_tudo had turned dispensing on, yet after the reset a code is asked for again.
  EXPECT_EQ(desafio.corpo["data"]["dispensado"], false);
  // The path handed to /controle/guardar answers 200 again.
  EXPECT_EQ(pedir("GET", "/dashboard/faturas").status, 200);
  auto comando = pedir("POST", "/dashboard/sub-robux/kd/comandos", {{"acao", "aprovar_pedido"}, {"numero", "1044"}});
  // Command ids restart at cmd-1, even though one command was created before the reset.
  EXPECT_EQ(comando.corpo["data"]["id"], "cmd-1");
  json feito;
  // Polls up to 100 times at 30 ms intervals, about 3 s in all, until the newest command leaves
  // "pendente". The bot had been set offline before the reset, so reaching "executado" shows it
  // runs again.
  for (int i = 0; i < 100 && (feito.is_null() || feito["status"] == "pendente"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    feito = pedir("GET", "/dashboard/sub-robux/kd/comandos?limit=1").corpo["data"][0];
  }
  EXPECT_EQ(feito["status"], "executado");
  const auto pacote = api_->Get("/app-pc/pacotes/app.bin");
  // The package uploaded before the reset is gone.
  EXPECT_EQ(pacote->status, 404);
  novo.parar();
}

TEST_F(Redefinir, ReiniciarComSementeVaziaDeixaSoAsContas) {
  mexer_em_tudo();
  controle("/controle/reiniciar", {{"semente", "vazia"}});
  token_ = controle("/controle/token", json::object())["token"];
  auto lista = pedir("GET", "/dashboard/assinaturas");
  EXPECT_EQ(lista.status, 200);
  // After the restart with the empty seed, the subscription list comes back as an empty array.
  EXPECT_EQ(lista.corpo["data"], json::array());
  // The seeded account is still there, and /auth/me answers its username.
  EXPECT_EQ(pedir("GET", "/auth/me").corpo["data"]["username"], "dono_demo");
  // The reset keeps the start-up seed, not the last one asked for.
  controle("/controle/redefinir", json::object());
  token_ = controle("/controle/token", json::object())["token"];
  // 10 is the subscription count after the reset, so the reset used the start-up seed, not the
  // empty one asked for last.
  EXPECT_EQ(pedir("GET", "/dashboard/assinaturas").corpo["data"].size(), 10u);
}

TEST_F(Redefinir, PadraoDeUmRegistroVemDoProprioEmulador) {
  auto r = ctl_->Get("/controle/padrao?chave=versoes");
  ASSERT_EQ(r->status, 200);
  // The control port's default for a key equals emu::documento_padrao called in-process.
  EXPECT_EQ(json::parse(r->body)["documento"], emu::documento_padrao("versoes"));
  // A bot nobody wrote to answers exactly that record, plus its version.
  auto lido = pedir("GET", "/dashboard/assinaturas/sub-vendas/bot/versoes").corpo["data"];
  // The answer carries an extra "version" field that the default record lacks, so it is removed
  // before comparing.
  lido.erase("version");
  EXPECT_EQ(lido, emu::documento_padrao("versoes"));
  // An unknown key answers 404 rather than an empty document.
  EXPECT_EQ(ctl_->Get("/controle/padrao?chave=nada")->status, 404);
}

}  // namespace
