// AI plans, packages, custom-plan proposals and usage, through real loopback HTTP.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fixture.hpp"

using json = nlohmann::json;

namespace {

class IaPlanos : public emu_teste::BaseEmulador {
 protected:
  // Idempotency-Key header. Reusing a key with the same body returns the first answer.
  httplib::Headers chave(const std::string& k) { return {{"Idempotency-Key", k}}; }
  // Marks as paid, through the control port, the order whose order_id is in a purchase answer.
  void pagar(const json& pedido) { controle("/controle/pagar", {{"order_id", pedido["data"]["order_id"]}}); }
  json uso(const std::string& a) { return pedir("GET", "/dashboard/assinaturas/" + a + "/ia/uso").corpo["data"]; }
  json plano_conta() { return pedir("GET", "/dashboard/ia/plano-conta").corpo["data"]; }
  json bot(const std::string& id) {
    // Kept whole: a loop over a member of the temporary answer would read freed memory.
    const auto lista = pedir("GET", "/dashboard/assinaturas").corpo;
    for (const auto& a : lista["data"])
      if (a["assinatura"]["id"] == id) return a;
    return nullptr;
  }
  // Seeds a proposal of conta-1's request, on the account route or the bot route.
  void proposta(const std::string& rota) {
    // Seeds ped-1 in the "proposto" state for sub-robux and sub-vendas, proposing 30000 messages
    // at 199.9 on route `rota`.
    controle("/controle/documento",
             {{"escopo", "conta:conta-1"},
              {"chave", "ia-planos-pedidos"},
              {"corpo",
               {{"itens", json::array({{{"id", "ped-1"},
                                        {"status", "proposto"},
                                        {"loja", "Robux Barato"},
                                        {"assinatura_id", "sub-robux"},
                                        {"bots", {"sub-robux", "sub-vendas"}},
                                        {"rota", rota},
                                        {"proposta", {{"mensagens", 30000}, {"preco_brl", 199.9}}}}})}}}});
  }
};

TEST_F(IaPlanos, CompraInvalidaERespondida400) {
  struct Caso {
    const char* caminho;
    json corpo;
  };
  const std::vector<Caso> casos = {
      {"/dashboard/ia/plano-conta", {{"plano", "ia-incluido"}}},
      {"/dashboard/ia/plano-conta", {{"plano", "ia-nada"}}},
      {"/dashboard/ia/plano-conta", {{"plano", "ia-turbo"}}},  // not on sale
      {"/dashboard/ia/plano-conta", {{"plano", "ia-escala"}, {"pedido_id", "ped-x"}}},
      {"/dashboard/assinaturas/sub-robux/motor-ia/trocar", {{"motor_slug", "ia-escala"}}},
      {"/dashboard/assinaturas/sub-robux/motor-ia/trocar", {{"motor_slug", "ia-incluido"}}},  // already on it
      {"/dashboard/assinaturas/sub-robux/ia/recarga", {{"valor", 10.99}}},   // the charged price, not the balance
      {"/dashboard/assinaturas/sub-tickets/ia/recarga", {{"valor", 10.0}}},  // no options for this bot
  };
  for (const auto& c : casos) {
    // The key is derived from each body, so no case replays another case's stored answer.
    auto r = pedir("POST", c.caminho, c.corpo, chave("k-" + c.corpo.dump()));
    EXPECT_EQ(r.status, 400) << c.caminho << " " << c.corpo.dump() << " " << r.bruto;
  }
  EXPECT_EQ(pedir("POST", "/dashboard/assinaturas/sub-equipe/ia/recarga", {{"valor", 10.0}}).status, 403);
}

TEST_F(IaPlanos, PlanoDaContaPagoRenovaDepoisDoFim) {
  auto r = pedir("POST", "/dashboard/ia/plano-conta", {{"plano", "ia-basica"}}, chave("c1"));
  ASSERT_EQ(r.status, 200) << r.bruto;
  // ia-basica charges 29.9, and repeating key c1 with the same body returns the identical answer.
  EXPECT_DOUBLE_EQ(r.corpo["data"]["valor"].get<double>(), 29.9);
  EXPECT_EQ(pedir("POST", "/dashboard/ia/plano-conta", {{"plano", "ia-basica"}}, chave("c1")).corpo, r.corpo);
  EXPECT_TRUE(plano_conta()["atual"].is_null()) << "nothing before the PIX is paid";
  pagar(r.corpo);
  auto p = plano_conta();
  EXPECT_EQ(p["atual"]["plano"], "ia-basica");
  // Only after payment does the plan become current, with 1000 messages left.
  EXPECT_EQ(p["atual"]["restantes"], 1000);
  const auto fim = p["atual"]["fim"].get<std::string>();

  // A second ia-basica bought while one is current is queued as proximo: the current end date
  // stays put and the queued one ends later.
  pagar(pedir("POST", "/dashboard/ia/plano-conta", {{"plano", "ia-basica"}}, chave("c2")).corpo);
  p = plano_conta();
  EXPECT_EQ(p["atual"]["fim"], fim);
  ASSERT_TRUE(p["proximo"].is_object());
  EXPECT_GT(p["proximo"]["fim"].get<std::string>(), fim);

  pagar(pedir("POST", "/dashboard/ia/plano-conta", {{"plano", "ia-pro"}}, chave("c3")).corpo);
  p = plano_conta();
  EXPECT_EQ(p["atual"]["plano"], "ia-pro");
  // An ia-pro purchase becomes current at once rather than being queued.
  EXPECT_EQ(p["atual"]["restantes"], 6000) << "the messages left of the old plan come along";

  auto d = pedir("PUT", "/dashboard/ia/plano-conta/dozi", {{"bots", {"sub-vendas"}}});
  ASSERT_EQ(d.status, 200) << d.bruto;
  int ligados = 0;
  const auto plano = plano_conta();
  // Counts the account plan's bots with ligado true; after choosing sub-vendas exactly one is on.
  // Choosing sub-equipe is refused with 400.
  for (const auto& b : plano["dozi"]) ligados += b["ligado"].get<bool>() ? 1 : 0;
  EXPECT_EQ(ligados, 1);
  EXPECT_EQ(pedir("PUT", "/dashboard/ia/plano-conta/dozi", {{"bots", {"sub-equipe"}}}).status, 400);
}

TEST_F(IaPlanos, PlanoDoBotPacoteEVoltaProGratis) {
  auto r = pedir("POST", "/dashboard/assinaturas/sub-robux/motor-ia/trocar", {{"motor_slug", "ia-pro"}}, chave("m1"));
  ASSERT_EQ(r.status, 200) << r.bruto;
  pagar(r.corpo);
  auto u = uso("sub-robux");
  EXPECT_EQ(u["mensagens"]["plano"]["nome"], "Kora IA · Pro");
  EXPECT_EQ(u["mensagens"]["limite"], 5000);
  // The switch to ia-pro sets a 5000 limit, and the bot list reports the same limit.
  EXPECT_EQ(u["mensagens"]["usadas"], 16) << "the messages used this cycle stay used";
  EXPECT_EQ(bot("sub-robux")["ia_mensagens"]["limite"], 5000);

  auto rec = pedir("POST", "/dashboard/assinaturas/sub-robux/ia/recarga", {{"valor", 10.0}}, chave("r1"));
  ASSERT_EQ(rec.status, 200) << rec.bruto;
  // A 10.0 recharge is charged 10.99; once paid it adds 500 messages.
  EXPECT_DOUBLE_EQ(rec.corpo["data"]["valor"].get<double>(), 10.99);
  pagar(rec.corpo);
  EXPECT_EQ(uso("sub-robux")["mensagens"]["recarga"], 500);

  auto gratis =
      pedir("POST", "/dashboard/assinaturas/sub-robux/motor-ia/trocar", {{"motor_slug", "ia-incluido"}}, chave("m2"));
  ASSERT_EQ(gratis.status, 200) << gratis.bruto;
  // Switching back to ia-incluido comes back already "pago" and drops the limit to 100.
  EXPECT_EQ(gratis.corpo["data"]["status"], "pago");
  EXPECT_EQ(uso("sub-robux")["mensagens"]["limite"], 100);

  auto antiga = uso("sub-tickets");
  // sub-tickets has no message plan: mensagens is null, with a BRL limit of 10.0 and no recharge
  // options.
  EXPECT_TRUE(antiga["mensagens"].is_null());
  EXPECT_DOUBLE_EQ(antiga["limite_brl"].get<double>(), 10.0);
  EXPECT_TRUE(antiga["recarga_opcoes"].empty());
}

TEST_F(IaPlanos, PropostaSegueARotaDoPedido) {
  struct Caso {
    const char* rota;
    bool conta;
  };
  for (const Caso c : {Caso{"conta", true}, Caso{"bot", false}}) {
    // ped-1 is seeded again before each iteration, then accepted on the route the proposal names.
    proposta(c.rota);
    auto a = pedir("POST", "/dashboard/ia/planos/pedidos/ped-1/aceitar", {{"assinatura_id", "sub-robux"}});
    ASSERT_EQ(a.status, 200) << a.bruto;
    const auto passo = a.corpo["data"]["proximo_passo"];
    EXPECT_EQ(passo["pedido_id"], "ped-1");
    if (c.conta) {
      EXPECT_EQ(passo["rota"], "/dashboard/ia/plano-conta");
      auto compra = pedir("POST", passo["rota"].get<std::string>(),
                          {{"plano", "ia-escala"}, {"pedido_id", "ped-1"}, {"bots", passo["dozi"]}}, chave("e1"));
      ASSERT_EQ(compra.status, 200) << compra.bruto;
      EXPECT_DOUBLE_EQ(compra.corpo["data"]["valor"].get<double>(), 199.9);
      pagar(compra.corpo);
      EXPECT_EQ(plano_conta()["atual"]["plano"], "ia-escala");
      EXPECT_EQ(plano_conta()["dozi"].size(), 2u);
    } else {
      EXPECT_EQ(passo["rota"], "/dashboard/assinaturas/sub-robux/motor-ia/trocar");
      auto compra = pedir("POST", passo["rota"].get<std::string>(), {{"motor_slug", "ia-escala"}}, chave("e2"));
      ASSERT_EQ(compra.status, 200) << compra.bruto;
      pagar(compra.corpo);
      // On the bot route the paid ia-escala takes the proposal's 30000-message limit.
      EXPECT_EQ(uso("sub-robux")["mensagens"]["limite"], 30000);
    }
  }
}

TEST_F(IaPlanos, PedidoPersonalizadoUmDeCadaVez) {
  const json corpo = {{"bots", {"sub-robux"}},          {"loja", "Robux Barato"}, {"servidor", "Robux Barato"},
                      {"servidor_link", nullptr},       {"membros", 2000},        {"online_dia", nullptr},
                      {"mensagens_desejadas", nullptr}, {"observacao", nullptr}};
  auto r = pedir("POST", "/dashboard/ia/planos/pedidos", corpo);
  ASSERT_EQ(r.status, 201) << r.bruto;
  EXPECT_EQ(r.corpo["data"]["status"], "aberto");
  // A second request while one is open gets 409.
  EXPECT_EQ(pedir("POST", "/dashboard/ia/planos/pedidos", corpo).status, 409);
  auto lista = pedir("GET", "/dashboard/ia/planos/pedidos").corpo["data"];
  ASSERT_EQ(lista.size(), 1u);
  const auto id = lista[0]["id"].get<std::string>();
  // An open request with no proposal cannot be accepted (400). Once refused, a new request can be
  // opened.
  EXPECT_EQ(pedir("POST", "/dashboard/ia/planos/pedidos/" + id + "/aceitar", json::object()).status, 400);
  EXPECT_EQ(pedir("POST", "/dashboard/ia/planos/pedidos/" + id + "/recusar").status, 200);
  EXPECT_EQ(pedir("POST", "/dashboard/ia/planos/pedidos", corpo).status, 201);

  json ruim = corpo;
  // A member count of 1234567890 is refused with 400.
  ruim["membros"] = 1234567890;
  EXPECT_EQ(pedir("POST", "/dashboard/ia/planos/pedidos", ruim).status, 400);
}

}  // namespace
