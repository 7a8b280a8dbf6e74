// Power actions, support visits, problem reports and bot updates through real loopback HTTP.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "emulador.hpp"
#include "fixture.hpp"

using json = nlohmann::json;

namespace {

class EnergiaESuporte : public emu_teste::BaseEmulador {
 protected:
  // With a bot delay of 100 ms, the tests' 260 ms sleeps clear one power step and two sleeps clear
  // the bot's later step.
  EnergiaESuporte() : BaseEmulador(100) {}  // power actions take effect after 200 ms

  json status(const std::string& a) {
    // Returns the "data" member of the bot's server status.
    return pedir("GET", "/dashboard/assinaturas/" + a + "/servidor/status").corpo["data"];
  }
  json guild(const std::string& a) {
    // Scans the subscription list for the entry whose assinatura.id equals `a` and returns its
    // guild, or null when none matches.
    const auto lista = pedir("GET", "/dashboard/assinaturas").corpo;
    for (const auto& s : lista["data"])
      if (s["assinatura"]["id"] == a) return s["guild"];
    return nullptr;
  }
  static void dormir(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

TEST_F(EnergiaESuporte, LigarSoValeDepoisDeUmInstanteEOBotEntraDepois) {
  EXPECT_EQ(status("sub-oauth")["running"], false);
  EXPECT_EQ(status("sub-oauth")["uptime"], 0);
  ASSERT_EQ(pedir("POST", "/dashboard/assinaturas/sub-oauth/servidor/iniciar").status, 200);
  // Accepted, not yet carried out: the client's wait has something to wait for.
  EXPECT_EQ(status("sub-oauth")["running"], false);
  dormir(260);
  const auto s = status("sub-oauth");
  EXPECT_EQ(s["running"], true);
  EXPECT_GE(s["uptime"].get<int>(), 1);
  EXPECT_LT(s["uptime"].get<int>(), 120);
  EXPECT_EQ(guild("sub-oauth")["square_last_status"], "running");
  EXPECT_NE(guild("sub-oauth")["bot_status"], "online");
  dormir(260);
  EXPECT_EQ(guild("sub-oauth")["bot_status"], "online");
}

TEST_F(EnergiaESuporte, ReiniciarMantemOUptimeAntigoAteAcontecerEDesligarPara) {
  const auto antes = status("sub-robux")["uptime"].get<int>();
  // The seeded bot has been up about three hours; 3*3600-5 = 10795 allows a few seconds of slack.
  EXPECT_GT(antes, 3 * 3600 - 5);
  ASSERT_EQ(pedir("POST", "/dashboard/assinaturas/sub-robux/servidor/reiniciar").status, 200);
  // A pending restart keeps the old uptime rather than resetting it at once.
  EXPECT_GE(status("sub-robux")["uptime"].get<int>(), antes);
  dormir(260);
  EXPECT_EQ(status("sub-robux")["running"], true);
  EXPECT_LT(status("sub-robux")["uptime"].get<int>(), 120);

  ASSERT_EQ(pedir("POST", "/dashboard/assinaturas/sub-robux/servidor/parar").status, 200);
  // Stop is also delayed: the server reports running until the delay passes, then running false
  // and the bot offline.
  EXPECT_EQ(status("sub-robux")["running"], true);
  dormir(260);
  EXPECT_EQ(status("sub-robux")["running"], false);
  EXPECT_EQ(guild("sub-robux")["bot_status"], "offline");
  // Power actions on sub-equipe are refused with 403.
  EXPECT_EQ(pedir("POST", "/dashboard/assinaturas/sub-equipe/servidor/iniciar").status, 403);
}

TEST_F(EnergiaESuporte, QuatroAcessosDoSuporteDoMaisNovoProMaisVelho) {
  const auto acessos = pedir("GET", "/dashboard/assinaturas/sub-robux/suporte").corpo["data"]["acessos"];
  ASSERT_EQ(acessos.size(), 4u);
  EXPECT_EQ(acessos[0]["id"], "acesso-4");
  // Newest first: acesso-4 leads and the second visit's timestamp compares earlier as a string.
  EXPECT_LT(acessos[1]["em"].get<std::string>(), acessos[0]["em"].get<std::string>());
  // Timestamps without a zone, as the service sends them.
  EXPECT_NE(acessos[0]["em"].get<std::string>().back(), 'Z');
  EXPECT_TRUE(pedir("GET", "/dashboard/assinaturas/sub-vendas/suporte").corpo["data"]["acessos"].empty());
}

TEST_F(EnergiaESuporte, RelatoContaCaracteresDepoisDeAparar) {
  const std::string rota = "/dashboard/assinaturas/sub-robux/relatos";
  const struct {
    json texto;
    int status;
  } casos[] = {{"  ação  ", 400},
               {"ações", 200},
               {" abcde ", 200},
               {"", 400},
               {42, 400},
               {std::string(4000, 'x'), 200},
               {std::string(4001, 'x'), 400}};
  for (const auto& c : casos) {
    const auto r = pedir("POST", rota, {{"texto", c.texto}, {"pagina", "Início › Início"}, {"app_versao", "0.8.53"}});
    EXPECT_EQ(r.status, c.status) << c.texto.dump().substr(0, 40);
  }
}

TEST_F(EnergiaESuporte, AtualizarMarcaAVersaoMaisNovaComoInstalada) {
  const json antigo = {{"versoes", json::array({{{"versao", "3.3.0"}, {"instalada", false}, {"mais_nova", true}},
                                                {{"versao", "3.2.0"}, {"instalada", true}, {"mais_nova", false}}})},
                       {"mais_nova", "3.3.0"},
                       {"instalada", "3.2.0"},
                       {"atualizado", false},
                       {"correcoes_novas", true},
                       {"provisionado", true},
                       {"pode_atualizar", true}};
  auto r =
      ctl_->Post("/controle/documento", json{{"escopo", "sub-robux"}, {"chave", "versoes"}, {"corpo", antigo}}.dump(),
                 "application/json");
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200) << r->body;
  EXPECT_EQ(pedir("POST", "/dashboard/assinaturas/sub-equipe/servidor/atualizar").status, 403);
  ASSERT_EQ(pedir("POST", "/dashboard/assinaturas/sub-robux/servidor/atualizar").status, 200);
  const auto v = pedir("GET", "/dashboard/assinaturas/sub-robux/bot/versoes").corpo["data"];
  // After updating, the newest version is the installed one, atualizado turns true,
  // correcoes_novas turns false, and the per-version flags swap.
  EXPECT_EQ(v["instalada"], "3.3.0");
  EXPECT_EQ(v["atualizado"], true);
  EXPECT_EQ(v["correcoes_novas"], false);
  EXPECT_EQ(v["versoes"][0]["instalada"], true);
  EXPECT_EQ(v["versoes"][1]["instalada"], false);

  // A bot with no stored record updates from the default history, keeping it.
  ASSERT_EQ(pedir("POST", "/dashboard/assinaturas/sub-vendas/servidor/atualizar").status, 200);
  const auto padrao = pedir("GET", "/dashboard/assinaturas/sub-vendas/bot/versoes").corpo["data"];
  ASSERT_TRUE(padrao["versoes"].is_array());
  EXPECT_FALSE(padrao["versoes"].empty());
  // sub-vendas has no seeded record; its default history stays non-empty and ends with instalada
  // equal to mais_nova.
  EXPECT_EQ(padrao["instalada"], padrao["mais_nova"]);
}

}  // namespace
