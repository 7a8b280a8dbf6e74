// The server template: save, copy from the bot's server, and the build in small steps.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "fixture.hpp"

using json = nlohmann::json;

namespace {

const std::string kBase = "/dashboard/assinaturas/sub-oauth/oauth/servidor";

// canal builds a channel with no topic that inherits visibility and is not read-only. painel marks
// the panel channel whose created id the build reports.
json canal(const std::string& id, const std::string& nome, const std::string& tipo, bool painel = false) {
  return {{"id", id},
          {"nome", nome},
          {"tipo", tipo},
          {"topico", nullptr},
          {"herda", true},
          {"cargos_que_veem", nullptr},
          {"so_leitura", false},
          {"painel", painel}};
}

// An administrator role the bot cannot create, a role, a panel channel and a category with two channels.
json modelo() {
  // Six items in all: two roles, one loose channel, one category and its two channels. Staff's id
  // nadm is the one the build test expects to fail.
  return {{"versao", 1},
          {"cargos", json::array({{{"id", "nadm"}, {"nome", "Staff"}, {"permissoes", "8"}},
                                  {{"id", "nver"}, {"nome", "Verificado"}, {"permissoes", "0"}}})},
          {"sem_categoria", json::array({canal("npainel", "Verifique Se", "texto", true)})},
          {"categorias",
           json::array(
               {{{"id", "ncat"},
                 {"nome", "LOJA"},
                 {"cargos_que_veem", nullptr},
                 {"so_leitura", false},
                 {"canais", json::array({canal("nc1", "vitrine", "texto"), canal("nc2", "Atendimento", "voz")})}}})}};
}

class Modelo : public emu_teste::BaseEmulador {};

TEST_F(Modelo, GuardaERecusaForaDoFormato) {
  EXPECT_TRUE(pedir("GET", kBase).corpo["data"]["modelo"].is_null());
  // Each variant breaks one rule: a 101-character role name, an empty channel name, the unknown
  // type midia, a 1025-character topic, and a body holding only an empty cargos array.
  auto longo = modelo();
  longo["cargos"][1]["nome"] = std::string(101, 'a');
  auto sem_nome = modelo();
  sem_nome["categorias"][0]["canais"][0]["nome"] = "";
  auto tipo = modelo();
  tipo["sem_categoria"][0]["tipo"] = "midia";
  auto topico = modelo();
  topico["sem_categoria"][0]["topico"] = std::string(1025, 't');
  for (const auto& ruim : {longo, sem_nome, tipo, topico, json{{"cargos", json::array()}}})
    EXPECT_EQ(pedir("PUT", kBase, ruim).status, 400) << ruim.dump().substr(0, 80);
  const auto r = pedir("PUT", kBase, modelo());
  ASSERT_EQ(r.status, 200) << r.bruto;
  EXPECT_EQ(pedir("GET", kBase).corpo["data"]["modelo"]["categorias"][0]["nome"], "LOJA");
}

TEST_F(Modelo, CopiaDeixaOForumDeFora) {
  // The copy reports one skipped item and returns two categories, the second with two channels.
  const auto r = pedir("POST", kBase + "/copiar", json::object());
  ASSERT_EQ(r.status, 200) << r.bruto;
  const auto d = r.corpo["data"];
  EXPECT_EQ(d["pulados"], 1);
  ASSERT_EQ(d["modelo"]["categorias"].size(), 2u);
  EXPECT_EQ(d["modelo"]["categorias"][1]["canais"].size(), 2u);
  // Copying does not store: only saving does.
  EXPECT_TRUE(pedir("GET", kBase).corpo["data"]["modelo"].is_null());
}

// The client's loop against the real routes: a rate-limited call, an item that fails until it is
// skipped, the panel channel's id, and a second build that finds nothing to create.
TEST_F(Modelo, MontaAosPoucosPulandoOQueFalhou) {
  ASSERT_EQ(pedir("PUT", kBase, modelo()).status, 200);
  // The control document makes the next montar call come back rate limited once, with a wait of 2.
  controle("/controle/documento",
           {{"escopo", "sub-oauth"}, {"chave", "oauth-servidor-limite"}, {"corpo", {{"vezes", 1}, {"espera", 2}}}});
  auto primeira = pedir("POST", kBase + "/montar", {{"pular", json::array()}}).corpo["data"];
  EXPECT_EQ(primeira["rate_limited"], true);
  EXPECT_EQ(primeira["espera"], 2);
  EXPECT_EQ(primeira["criados"], 0);

  json pular = json::array();
  int criados = 0, chamadas = 0;
  json painel = nullptr;
  // Failed ids are fed back through pular so later calls skip them. The loop sums created items,
  // keeps the panel id when one arrives, stops when faltam reaches 0, and fails after nine calls.
  for (;;) {
    ASSERT_LT(++chamadas, 10);
    const auto d = pedir("POST", kBase + "/montar", {{"pular", pular}}).corpo["data"];
    ASSERT_EQ(d["rate_limited"], false) << d;
    criados += d["criados"].get<int>();
    for (const auto& f : d["falhas"]) pular.push_back(f["id"]);
    if (!d["canal_painel_id"].is_null()) painel = d["canal_painel_id"];
    if (d["faltam"] == 0) break;
  }
  // 5 is the six template items minus nadm, which fails and is skipped.
  EXPECT_EQ(criados, 5);
  EXPECT_EQ(pular, json::array({"nadm"}));
  ASSERT_TRUE(painel.is_string());
  EXPECT_EQ(painel.get<std::string>().size(), 18u);

  // A second build creates nothing; without pular, nadm fails again. With pular, nothing is left,
  // and a pular that is not an array is refused.
  const auto de_novo = pedir("POST", kBase + "/montar", {{"pular", json::array()}}).corpo["data"];
  EXPECT_EQ(de_novo["criados"], 0);
  EXPECT_EQ(de_novo["falhas"].size(), 1u) << "the administrator role still cannot be made";
  const auto pulando = pedir("POST", kBase + "/montar", {{"pular", pular}}).corpo["data"];
  EXPECT_EQ(pulando["criados"], 0);
  EXPECT_EQ(pulando["faltam"], 0);
  EXPECT_EQ(pedir("POST", kBase + "/montar", {{"pular", "x"}}).status, 400);
}

}  // namespace
