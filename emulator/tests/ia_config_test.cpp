// AI settings: the bot's AI members of `personalizar`, own keys (tested, masked), memories,
// ready answers and the tool grid following the disallowed list.
#include <string>
#include <vector>

#include "fixture.hpp"

namespace {

using emu_teste::BaseEmulador;
using json = nlohmann::json;

class IaConfig : public BaseEmulador {};

json regra(const std::string& canal, bool ativo = true) {
  // One responder_canal rule for channel `canal`, active by default, triggered by "todas".
  return {{"tipo", "responder_canal"}, {"canal_id", canal}, {"ativo", ativo}, {"permissoes", {{"gatilho", "todas"}}}};
}

TEST_F(IaConfig, PersonalizarConfereCamposDaIa) {
  json vinte_e_uma = json::array();
  // 21 rules with distinct channel ids (suffixes 10 through 30), so only their count can get them
  // refused.
  for (int i = 0; i < 21; ++i) vinte_e_uma.push_back(regra("9600000000000001" + std::to_string(10 + i)));
  struct Caso {
    const char* nome;
    const char* assinatura;
    json corpo;
    int status;
  };
  // Refused: 21 rules, two rules on one channel even when one is inactive, the unknown trigger
  // "sempre", 2001-character instructions and 11 nunca_dizer entries. ia_coadmin gets 403 on
  // sub-equipe but 200 from the owner.
  for (const auto& c : std::vector<Caso>{
           {"21 rules", "sub-vendas", {{"ia_atuacoes", vinte_e_uma}}, 400},
           {"two rules, one channel",
            "sub-vendas",
            {{"ia_atuacoes", {regra("960000000000000001"), regra("960000000000000001", false)}}},
            400},
           {"unknown trigger",
            "sub-vendas",
            {{"ia_atuacoes",
              {{{"tipo", "responder_canal"},
                {"canal_id", "960000000000000001"},
                {"ativo", true},
                {"permissoes", {{"gatilho", "sempre"}}}}}}},
            400},
           {"instructions over 2000", "sub-vendas", {{"ia_instrucoes", std::string(2001, 'x')}}, 400},
           {"11 forbidden topics",
            "sub-vendas",
            {{"ia_conteudo", {{"estilo", {{"nunca_dizer", std::vector<std::string>(11, "x")}}}}}},
            400},
           {"co-admins on a team member's bot", "sub-equipe", {{"ia_coadmin", true}}, 403},
           {"co-admins by the owner", "sub-vendas", {{"ia_coadmin", true}}, 200},
       }) {
    auto r = pedir("PATCH", std::string("/dashboard/assinaturas/") + c.assinatura + "/personalizar", c.corpo);
    EXPECT_EQ(r.status, c.status) << c.nome << " " << r.bruto;
  }
  // A refused write changed nothing.
  auto lista = pedir("GET", "/dashboard/assinaturas").corpo["data"];
  for (const auto& a : lista)
    if (a["assinatura"]["id"] == "sub-vendas") {
      // None of the refused writes stored rules on sub-vendas, and the accepted ia_coadmin write
      // did not add them either.
      EXPECT_FALSE(a["bot"].contains("ia_atuacoes"));
    }
}

TEST_F(IaConfig, RegrasGanhamIdEGradeSegueDesativadas) {
  auto r = pedir("PATCH", "/dashboard/assinaturas/sub-robux/personalizar",
                 {{"ia_atuacoes", {regra("960000000000000001")}}, {"ia_ferramentas_desativadas", {"montar_grafico"}}});
  ASSERT_EQ(r.status, 200) << r.bruto;
  const auto& regras = r.corpo["data"]["ia_atuacoes"];
  ASSERT_EQ(regras.size(), 1u);
  const auto id = regras[0]["id"].get<std::string>();
  EXPECT_FALSE(id.empty());
  // Sent back with its id, the rule keeps it.
  auto de_novo = pedir("PATCH", "/dashboard/assinaturas/sub-robux/personalizar", {{"ia_atuacoes", regras}});
  EXPECT_EQ(de_novo.corpo["data"]["ia_atuacoes"][0]["id"], id);
  auto grade = pedir("GET", "/dashboard/assinaturas/sub-robux/ia/ferramentas").corpo["data"];
  // The tool grid reports the disabled list as written and has at least two groups.
  EXPECT_EQ(grade["desativadas"], json::array({"montar_grafico"}));
  EXPECT_GE(grade["grupos"].size(), 2u);
}

TEST_F(IaConfig, ChaveTestadaGuardaSoOFinal) {
  struct Caso {
    json corpo;
    int status;
    const char* codigo;
  };
  for (const auto& c : std::vector<Caso>{
           {{{"chave", std::string(19, 'k')}, {"rotulo", nullptr}, {"provedor", "gemini"}}, 400, "IA_CHAVE_RECUSADA"},
           {{{"chave", "ruim-" + std::string(20, 'k')}, {"rotulo", nullptr}, {"provedor", "gemini"}},
            400,
            "IA_CHAVE_RECUSADA"},
           {{{"chave", std::string(24, 'k')}, {"rotulo", nullptr}, {"provedor", "openai"}}, 400, "PEDIDO_INVALIDO"},
           {{{"chave", std::string(20, 'k') + "WXYZ"}, {"rotulo", "Minha"}, {"provedor", "anthropic"}}, 201, ""},
       }) {
    auto r = pedir("POST", "/dashboard/ia/chaves", c.corpo);
    EXPECT_EQ(r.status, c.status) << r.bruto;
    if (c.status != 201) {
      EXPECT_EQ(r.corpo["error"]["code"], c.codigo);
    }
    // No answer, whether refused or accepted, may echo ten of the key's 'k' characters.
    EXPECT_EQ(r.bruto.find("kkkkkkkkkk"), std::string::npos) << "the key came back";
  }
  auto lista = pedir("GET", "/dashboard/ia/chaves").corpo["data"];
  ASSERT_EQ(lista["lista"].size(), 1u);
  // The listing exposes only the key's last four characters as sufixo.
  EXPECT_EQ(lista["lista"][0]["sufixo"], "WXYZ");
  EXPECT_EQ(lista.dump().find("kkkk"), std::string::npos);
  auto log = ctl_->Get("/controle/requisicoes");
  ASSERT_TRUE(log);
  EXPECT_EQ(log->body.find("kkkkkkkkkk"), std::string::npos) << "the request log holds a key";
  const auto id = lista["lista"][0]["id"].get<std::string>();
  EXPECT_EQ(pedir("DELETE", "/dashboard/ia/chaves/" + id).status, 200);
  EXPECT_TRUE(pedir("GET", "/dashboard/ia/chaves").corpo["data"]["lista"].empty());
}

TEST_F(IaConfig, MemoriasERespostasProntasComLimites) {
  // Memories of 2 and of 201 characters are refused.
  EXPECT_EQ(pedir("POST", "/dashboard/ia/memorias", {{"texto", "ab"}}).status, 400);
  EXPECT_EQ(pedir("POST", "/dashboard/ia/memorias", {{"texto", std::string(201, 'm')}}).status, 400);
  // Sets conta-1's memory limit to 1 with an empty list, so the first memory is accepted and the
  // second refused.
  controle(
      "/controle/documento",
      {{"escopo", "conta:conta-1"}, {"chave", "ia-memorias"}, {"corpo", {{"memorias", json::array()}, {"limite", 1}}}});
  EXPECT_EQ(pedir("POST", "/dashboard/ia/memorias", {{"texto", "prefiro reais"}}).status, 201);
  EXPECT_EQ(pedir("POST", "/dashboard/ia/memorias", {{"texto", "outra coisa"}}).status, 400);

  struct Caso {
    json item;
    int status;
  };
  // A two-character question and a blank answer are refused. " Pix? " / " Sim " is accepted and
  // stored trimmed, with ativo false and an id.
  for (const auto& c : std::vector<Caso>{{{{"pergunta", "ok"}, {"resposta", "r"}, {"ativo", true}}, 400},
                                         {{{"pergunta", "Pix?"}, {"resposta", " "}, {"ativo", true}}, 400},
                                         {{{"pergunta", " Pix? "}, {"resposta", " Sim "}, {"ativo", false}}, 200}}) {
    auto r = pedir("PUT", "/dashboard/assinaturas/sub-vendas/ia/faq", {{"itens", {c.item}}});
    EXPECT_EQ(r.status, c.status) << r.bruto;
  }
  auto faq = pedir("GET", "/dashboard/assinaturas/sub-vendas/ia/faq").corpo["data"];
  ASSERT_EQ(faq.size(), 1u);
  EXPECT_EQ(faq[0]["pergunta"], "Pix?");
  EXPECT_EQ(faq[0]["ativo"], false);
  EXPECT_TRUE(faq[0]["id"].is_string());
}

}  // namespace
