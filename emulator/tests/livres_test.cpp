// Automations and the free-message libraries, through real loopback HTTP.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "fixture.hpp"

using json = nlohmann::json;

namespace {

// Fixture for automations and the free-message libraries, with the base fixture built with 50.
class Livres : public emu_teste::BaseEmulador {
 protected:
  Livres() : BaseEmulador(50) {}
};

// Automations are keyed by kind. Two PUTs of "calculadora" leave one entry holding the later
// value, enabled false, and an unknown kind is 400.
TEST_F(Livres, AutomacaoGravaPorTipoSemDuplicar) {
  const std::string base = "/dashboard/assinaturas/sub-robux/automacoes";
  for (bool ligada : {true, false}) {
    auto r = pedir("PUT", base, {{"kind", "calculadora"}, {"enabled", ligada}, {"config", {{"robux_minimo", 5}}}});
    ASSERT_EQ(r.status, 200) << r.bruto;
  }
  const auto itens = pedir("GET", base).corpo["data"];
  ASSERT_EQ(itens.size(), 1u) << itens;
  // The second write (false) replaced the first instead of adding an entry.
  EXPECT_EQ(itens[0]["enabled"], false);
  EXPECT_EQ(pedir("PUT", base, {{"kind", "outra"}, {"enabled", true}, {"config", json::object()}}).status, 400);
}

// The seeded welcome automation on sub-tickets has no "formato" in its config.
TEST_F(Livres, BoasVindasAntigaNaoTemFormato) {
  const auto itens = pedir("GET", "/dashboard/assinaturas/sub-tickets/automacoes").corpo["data"];
  ASSERT_EQ(itens.size(), 1u);
  EXPECT_FALSE(itens[0]["config"].contains("formato"));
}

// Both message libraries: a new message gets an id, a stale version is refused, delete takes ?version=.
TEST_F(Livres, MensagensGravamApagamERecusamVersaoVelha) {
  // The same checks run against both libraries, the store one and the subscription one.
  for (const std::string base :
       {"/dashboard/sub-robux/kd/mensagens-personalizadas", "/dashboard/assinaturas/sub-tickets/mensagens-livres"}) {
    const auto v1 = pedir("GET", base).corpo["data"]["version"];
    // An empty id marks a new message, and the server assigns the id.
    auto r = pedir("PUT", base, {{"version", v1}, {"mensagem", {{"id", ""}, {"nome", "Regras"}}}});
    ASSERT_EQ(r.status, 200) << base << r.bruto;
    const auto id = r.corpo["data"]["mensagens"][0]["id"].get<std::string>();
    EXPECT_FALSE(id.empty());
    // v1 went stale with the write above, so this update is refused with 409.
    EXPECT_EQ(pedir("PUT", base, {{"version", v1}, {"mensagem", {{"id", id}, {"nome", "X"}}}}).status, 409);
    const auto v2 = pedir("GET", base).corpo["data"]["version"].get<int>();
    // The delete takes its version in the query. One below the current version is 409; the current
    // version deletes with 200.
    EXPECT_EQ(pedir("DELETE", base + "/" + id + "?version=" + std::to_string(v2 - 1)).status, 409);
    EXPECT_EQ(pedir("DELETE", base + "/" + id + "?version=" + std::to_string(v2)).status, 200);
    // The one message added is gone again, so the list is empty.
    EXPECT_TRUE(pedir("GET", base).corpo["data"]["mensagens"].empty());
  }
}

// Publishing with no channel is not an HTTP error: it answers 200 with ok false and an error text.
// Once a channel is set, the publish succeeds and records the posted message id.
TEST_F(Livres, RobuxPublicarSemCanalRespondeOkFalsoComErro) {
  const std::string base = "/dashboard/sub-robux/kd/mensagens-personalizadas";
  auto r = pedir("PUT", base, {{"mensagem", {{"id", ""}, {"nome", "A"}, {"canalId", nullptr}}}});
  const auto id = r.corpo["data"]["mensagens"][0]["id"].get<std::string>();
  auto p = pedir("POST", base + "/" + id + "/publicar", json::object());
  ASSERT_EQ(p.status, 200);
  EXPECT_EQ(p.corpo["data"]["ok"], false);
  EXPECT_TRUE(p.corpo["data"]["erro"].is_string());
  // Saving the same id with a channel id updates that message in place.
  pedir("PUT", base, {{"mensagem", {{"id", id}, {"nome", "A"}, {"canalId", "960000000000000001"}}}});
  p = pedir("POST", base + "/" + id + "/publicar", json::object());
  EXPECT_EQ(p.corpo["data"]["ok"], true);
  // A successful publish stores the Discord message id on the message.
  EXPECT_TRUE(pedir("GET", base).corpo["data"]["mensagens"][0]["mensagemId"].is_string());
}

// A store embed is published through the command queue: the POST returns a command id, the bot
// runs it, and the embed gets a publication time.
TEST_F(Livres, LojaPublicaPelaFilaEOBotMarcaOEmbed) {
  const std::string base = "/dashboard/sub-vendas/kora-store/embeds";
  auto lista = pedir("GET", base).corpo["data"];
  bool especial = false;
  // At least one seeded embed carries the papelEspecial marker.
  for (const auto& e : lista["embeds"]) especial = especial || e.contains("papelEspecial");
  EXPECT_TRUE(especial);
  auto v = lista["version"];
  auto novo = pedir("POST", base, {{"version", v}, {"nome", "Aviso"}, {"tipo", "normal"}, {"conteudo", "Oi"}});
  ASSERT_EQ(novo.status, 200) << novo.bruto;
  const auto id = novo.corpo["data"]["embed"]["id"].get<std::string>();
  // v is stale after the create, so an edit with it is 409.
  EXPECT_EQ(pedir("PUT", base + "/" + id, {{"version", v}, {"nome", "Velho"}}).status, 409);
  v = pedir("GET", base).corpo["data"]["version"];
  auto pub = pedir("POST", base + "/" + id + "/publicar", {{"version", v}, {"canalId", "960000000000000001"}});
  ASSERT_EQ(pub.status, 200) << pub.bruto;
  // The publish answers with the id of the queued command, not of the embed.
  const auto comando = pub.corpo["data"]["id"];
  json estado;
  // Polls for up to 100 × 20 ms = 2 s until the newest command leaves "pendente"; the first entry
  // of the listing is taken as the one just queued.
  for (int i = 0; i < 100; ++i) {
    estado = pedir("GET", "/dashboard/sub-vendas/kora-store/comandos?limit=5").corpo["data"][0];
    if (estado["status"] != "pendente") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(estado["id"], comando);
  EXPECT_EQ(estado["status"], "executado") << estado;
  const auto publicado = pedir("GET", base).corpo;
  // Only the published embed is checked; the others keep whatever publicadoEm they had.
  for (const auto& e : publicado["data"]["embeds"]) {
    if (e["id"] == id) {
      EXPECT_TRUE(e["publicadoEm"].is_string()) << e;
    }
  }
}

}  // namespace
