// The store catalogue, stock items, store panels and their rules, through real loopback HTTP.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "fixture.hpp"

using json = nlohmann::json;

namespace {

// Store routes of sub-vendas.
const std::string kLoja = "/dashboard/sub-vendas/kora-store";
// Panel routes of sub-vendas.
const std::string kPaineis = "/dashboard/assinaturas/sub-vendas/paineis";
// Channel id that the seed gives as the posted channel of the first panel, used as the target of
// publish commands.
const std::string kVendas = "960000000000000002";

// Fixture for the catalogue, stock and panels of sub-vendas. Most helpers read state back over
// HTTP, while ultimo_comando reads the emulator's queue directly.
class LojaCatalogo : public emu_teste::BaseEmulador {
 protected:
  LojaCatalogo() : BaseEmulador(50) {}

  // EXPECT rather than ASSERT, so a failed read returns the data of the error body and the test
  // goes on.
  json catalogo(const std::string& loja = kLoja) {
    auto r = pedir("GET", loja + "/catalogo");
    EXPECT_EQ(r.status, 200) << r.bruto;
    return r.corpo["data"];
  }
  // Every versioned catalogue write sends this number, and an accepted write raises it by one.
  std::int64_t versao() { return catalogo()["version"].get<std::int64_t>(); }
  // Linear search by id; a missing product is null, which is_object() checks catch.
  static json produto(const json& cat, const std::string& id) {
    for (const auto& p : cat["produtos"])
      if (p["id"] == id) return p;
    return nullptr;
  }
  // The token argument lets a read be made as another account, as the owner check does with
  // conta-2.
  json estoque(const std::string& caminho, const std::string& token = "") {
    auto r = pedir("GET", caminho, nullptr, {}, token);
    EXPECT_EQ(r.status, 200) << r.bruto;
    return r.corpo["data"];
  }
  // Finds a panel in the panels list by id, or returns null once it has been deleted.
  json painel(const std::string& id) {
    const auto lista = pedir("GET", kPaineis).corpo["data"];
    for (const auto& p : lista)
      if (p["id"] == id) return p;
    return nullptr;
  }
  // Polls until `pronto` holds (the bot runs commands 50 ms after they are queued).
  static bool esperar(const std::function<bool()>& pronto) {
    // At most 200 × 20 ms, about 4 s, before giving up.
    for (int i = 0; i < 200; ++i) {
      if (pronto()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // The newest command on the named queue of sub-vendas, read straight from the emulator's queue.
  json ultimo_comando(const std::string& fila) { return em_->fila.recentes("sub-vendas", fila, 1)[0]; }
};

// Checks the seeded catalogue: each product's stock, delivery type, stock mode, the variation
// prices and stock, and the order of each panel.
TEST_F(LojaCatalogo, SementeTemCadaEstoqueEntregaEVersao) {
  const auto cat = catalogo();
  struct Caso {
    const char* id;
    json estoque;
    const char* tipo;
    const char* modo;
  };
  // A null estoqueAtual marks a product that does not count stock.
  const Caso casos[] = {
      {"prod-1", 12, "texto", "itens"},    // items counted from the stock, 3 more delivered
      {"prod-2", 3, "texto", "contador"},  // fixed text
      {"prod-3", 0, "texto", "itens"},     // sold out, history only
      {"prod-4", 5, "cargo", "contador"},  // role
      {"prod-6", nullptr, "manual", "contador"}, {"prod-7", nullptr, "arquivo", "contador"},
  };
  for (const auto& c : casos) {
    const auto p = produto(cat, c.id);
    ASSERT_TRUE(p.is_object()) << c.id;
    EXPECT_EQ(p["estoqueAtual"], c.estoque) << c.id;
    EXPECT_EQ(p["tipoEntrega"], c.tipo) << c.id;
    EXPECT_EQ(p["modoEstoque"], c.modo) << c.id;
    // Products without variations carry no minimum price.
    EXPECT_FALSE(p.contains("precoMinimoCentavos")) << c.id;
  }
  EXPECT_EQ(produto(cat, "prod-6")["ativo"], false);

  // Versions: the inactive one's lower-priority price is left out of the minimum; its
  // 520-item version reads its count from the stock.
  const auto gift = produto(cat, "prod-5");
  ASSERT_EQ(gift["variacoes"].size(), 3u);
  // 2190 is the lowest price among the active variations.
  EXPECT_EQ(gift["precoMinimoCentavos"], 2190);
  EXPECT_EQ(gift["variacoes"][0]["estoqueAtual"], 520);
  EXPECT_TRUE(gift["variacoes"][1]["estoqueAtual"].is_null());
  EXPECT_EQ(gift["variacoes"][2]["ativo"], false);

  // Panels: the main one lists five products in order, the VIP one exactly one.
  std::vector<std::pair<std::int64_t, std::string>> loja, vip;
  // Collects (order, id) pairs per panel; sorting by the order gives the panel's display order.
  for (const auto& p : cat["produtos"]) {
    if (p["painelOrdem"].contains("painel-loja")) loja.emplace_back(p["painelOrdem"]["painel-loja"], p["id"]);
    if (p["painelOrdem"].contains("painel-vip")) vip.emplace_back(p["painelOrdem"]["painel-vip"], p["id"]);
  }
  std::sort(loja.begin(), loja.end());
  ASSERT_EQ(loja.size(), 5u);
  EXPECT_EQ(loja[0].second, "prod-1");
  EXPECT_EQ(loja[4].second, "prod-6");
  ASSERT_EQ(vip.size(), 1u);
  EXPECT_EQ(vip[0].second, "prod-4");
}

// Lists the three seeded panels, with the store's two cart panels ahead of one ticket panel, and
// reads their rules.
TEST_F(LojaCatalogo, PaineisDaLojaAoLadoDeUmDeTicket) {
  const auto lista = pedir("GET", kPaineis).corpo["data"];
  ASSERT_EQ(lista.size(), 3u);
  EXPECT_EQ(lista[0]["tipo"], "carrinho");
  EXPECT_EQ(lista[0]["mensagem_id"].is_string(), true);
  // Only the first cart panel is posted, in the kVendas channel; the second has no message.
  EXPECT_EQ(lista[0]["publicado_canal_id"], kVendas);
  EXPECT_EQ(lista[1]["tipo"], "carrinho");
  EXPECT_TRUE(lista[1]["mensagem_id"].is_null());
  EXPECT_EQ(lista[2]["tipo"], "ticket");

  // Rules: `repostar` absent on the main panel (counts as true), older settings in use.
  const auto loja = pedir("GET", kLoja + "/paineis/painel-loja/regras").corpo["data"];
  // repostar is left out of the main panel's rules when unset.
  EXPECT_FALSE(loja["regras"].contains("repostar"));
  EXPECT_EQ(loja["regras"]["adicionais_ids"].size(), 3u);
  const auto vip = pedir("GET", kLoja + "/paineis/painel-vip/regras").corpo["data"];
  EXPECT_EQ(vip["regras"]["pos_pagamento"], "atendimento");
  EXPECT_EQ(vip["regras"]["repostar"], false);
  // A ticket panel has no store rules, so 404.
  EXPECT_EQ(pedir("GET", kLoja + "/paineis/painel-ticket/regras").status, 404);
}

// Every catalogue write: a stale version is refused with 409 and changes nothing, a
// malformed one is 400, the current one saves and answers the next version.
TEST_F(LojaCatalogo, CadaEscritaDoCatalogoConfereAVersao) {
  // Each write is described by functions of the version, so the same table can send a stale
  // number, a malformed "x1" and the current number through a body or a query.
  struct Escrita {
    const char* nome;
    const char* metodo;
    std::function<std::string(const json& v)> caminho;  // DELETEs carry the version in the query
    std::function<json(const json& v)> corpo;
  };
  // Copies the fixed body and stamps the given version into it.
  auto com = [](json corpo) {
    return [corpo](const json& v) {
      auto c = corpo;
      c["version"] = v;
      return c;
    };
  };
  // Path with no version, for writes that carry it in the body.
  auto fixo = [](std::string c) { return [c](const json&) { return c; }; };
  // DELETEs send no body.
  auto sem_corpo = [](const json&) { return json(nullptr); };
  // Adds version to the query with '?' or '&' as needed. For example, ".../itens?usados=true" with
  // 7 gives ".../itens?usados=true&version=7". A string such as "x1" is inserted raw, without JSON
  // quotes.
  auto na_consulta = [](std::string c) {
    return [c](const json& v) {
      return c + (c.find('?') == std::string::npos ? "?" : "&") +
             "version=" + (v.is_string() ? v.get<std::string>() : v.dump());
    };
  };
  const std::vector<Escrita> escritas = {
      {"criar produto", "POST", fixo(kLoja + "/produtos"),
       com({{"nome", "Novo"}, {"precoCentavos", 500}, {"tipoEntrega", "manual"}, {"modoEstoque", "contador"}})},
      {"salvar produto", "PUT", fixo(kLoja + "/produtos/prod-2"), com({{"precoCentavos", 1090}})},
      {"apagar produto", "DELETE", na_consulta(kLoja + "/produtos/prod-7"), sem_corpo},
      {"pôr itens", "POST", fixo(kLoja + "/produtos/prod-1/estoque/itens"), com({{"itens", {"a", "b"}}})},
      // it-15: the newest seeded item of prod-1 on sub-vendas (seeded first), not delivered.
      {"tirar item", "DELETE", na_consulta(kLoja + "/produtos/prod-1/estoque/itens/it-15"), sem_corpo},
      {"apagar entregues", "DELETE", na_consulta(kLoja + "/produtos/prod-1/estoque/itens?usados=true"), sem_corpo},
      {"produtos do painel", "PUT", fixo(kLoja + "/paineis/painel-vip/produtos"),
       com({{"produtoIds", {"prod-2", "prod-4"}}})},
      {"visual no painel", "PUT", fixo(kLoja + "/paineis/painel-loja/produtos/prod-2/visual"),
       com({{"nome", "Moedas"}, {"emoji", nullptr}, {"descricao", nullptr}})},
  };
  // Each accepted write raises the version, so each iteration reads a fresh one. The order
  // matters: it-15 must still exist when "tirar item" runs.
  for (const auto& e : escritas) {
    SCOPED_TRACE(e.nome);
    const auto antes = catalogo();
    const json v = antes["version"];
    // v − 1 is the version just before the current one, the stale case.
    auto velha = pedir(e.metodo, e.caminho(v.get<std::int64_t>() - 1), e.corpo(v.get<std::int64_t>() - 1));
    EXPECT_EQ(velha.status, 409) << velha.bruto;
    EXPECT_EQ(velha.corpo["error"]["code"], "VERSAO_DESATUALIZADA");
    auto torta = pedir(e.metodo, e.caminho("x1"), e.corpo("x1"));
    EXPECT_EQ(torta.status, 400) << torta.bruto;
    EXPECT_EQ(torta.corpo["error"]["code"], "VERSAO_INVALIDA");
    // The whole catalogue JSON is compared, so neither refused write may have changed anything,
    // not even the version.
    EXPECT_EQ(catalogo(), antes);
    // The stock listing moves with the catalogue too.
    EXPECT_EQ(estoque(kLoja + "/produtos/prod-1/estoque")["version"], v);

    // Sent with the version as read, the write is accepted and answers the next number.
    auto certa = pedir(e.metodo, e.caminho(v), e.corpo(v));
    ASSERT_EQ(certa.status, 200) << certa.bruto;
    EXPECT_EQ(certa.corpo["data"]["version"], v.get<std::int64_t>() + 1);
    EXPECT_EQ(versao(), v.get<std::int64_t>() + 1);
  }
}

// Creating returns the new product with a trimmed name and empty panel and discount lists. Each
// malformed body is refused with 400.
TEST_F(LojaCatalogo, CriarDevolveOIdEOProdutoComAsEscolhasPadrao) {
  const auto v = versao();
  auto r = pedir("POST", kLoja + "/produtos",
                 {{"version", v},
                  {"apelido", "camiseta-x1y2"},
                  {"nome", "  Camiseta  "},
                  {"precoCentavos", 3990},
                  {"tipoEntrega", "manual"},
                  {"modoEstoque", "contador"},
                  {"estoqueAtual", nullptr},
                  {"maxPorCarrinho", 1},
                  {"cargoEntregaId", nullptr},
                  {"emoji", nullptr},
                  {"ativo", true},
                  {"ordem", 0},
                  {"descricao", ""},
                  {"temVariacoes", false}});
  ASSERT_EQ(r.status, 200) << r.bruto;
  // The id comes from the response and is then looked up in a fresh catalogue read.
  const auto id = r.corpo["data"]["produto"]["id"].get<std::string>();
  const auto p = produto(catalogo(), id);
  ASSERT_TRUE(p.is_object());
  EXPECT_EQ(p["nome"], "Camiseta");
  EXPECT_EQ(p["painelIds"], json::array());
  EXPECT_EQ(p["descontosQtd"], json::array());

  struct Recusa {
    const char* nome;
    json corpo;
  };
  // Refused bodies, each with one problem. "P" and " p " count as the same name once trimmed and
  // case is ignored. Two discount tiers may not share a min, and 91% is over the allowed discount.
  const Recusa recusas[] = {
      {"sem nome", {{"nome", "  "}, {"precoCentavos", 100}}},
      {"preço zero", {{"nome", "A"}, {"precoCentavos", 0}}},
      {"entrega desconhecida", {{"nome", "A"}, {"precoCentavos", 100}, {"tipoEntrega", "pombo"}}},
      {"cargo sem cargo", {{"nome", "A"}, {"precoCentavos", 100}, {"tipoEntrega", "cargo"}}},
      {"versões sem versão", {{"nome", "A"}, {"temVariacoes", true}, {"variacoes", json::array()}}},
      {"versões de mesmo nome",
       {{"nome", "A"},
        {"temVariacoes", true},
        {"variacoes", {{{"nome", "P"}, {"precoCentavos", 1}}, {{"nome", " p "}, {"precoCentavos", 2}}}}}},
      {"faixas repetidas",
       {{"nome", "A"}, {"precoCentavos", 100}, {"descontosQtd", {{{"min", 2}, {"pct", 5}}, {{"min", 2}, {"pct", 6}}}}}},
      {"desconto de 91%", {{"nome", "A"}, {"precoCentavos", 100}, {"descontosQtd", {{{"min", 2}, {"pct", 91}}}}}},
      {"nome com 101 caracteres", {{"nome", std::string(101, 'a')}, {"precoCentavos", 100}}},
  };
  for (const auto& c : recusas) {
    auto corpo = c.corpo;
    // Each body gets the current version, so only its listed problem can be the reason for the
    // 400.
    corpo["version"] = versao();
    auto recusa = pedir("POST", kLoja + "/produtos", corpo);
    EXPECT_EQ(recusa.status, 400) << c.nome << ": " << recusa.bruto;
  }
}

// Delivery text is write-only: it is stored and kept across saves that leave it out, but never
// appears in a response or catalogue read, for the owner or the team.
TEST_F(LojaCatalogo, TextoEntregueFicaGuardadoENuncaVolta) {
  const auto v = versao();
  // v + 1 on the next save, since this write raises the version by one.
  auto r = pedir("PUT", kLoja + "/produtos/prod-2",
                 {{"version", v}, {"conteudoEntrega", "segredo-novo-123"}, {"precoCentavos", 990}});
  ASSERT_EQ(r.status, 200) << r.bruto;
  // A later save without the text keeps it.
  r = pedir("PUT", kLoja + "/produtos/prod-2", {{"version", v + 1}, {"nome", "Moedas 1000"}});
  ASSERT_EQ(r.status, 200) << r.bruto;
  EXPECT_EQ(r.bruto.find("segredo-novo-123"), std::string::npos);
  EXPECT_EQ(r.bruto.find("conteudoEntrega"), std::string::npos);

  // Neither the owner's store nor the team member's view of sub-equipe may leak the delivery field
  // or the seeded delivery texts.
  for (const auto* loja : {"/dashboard/sub-vendas/kora-store", "/dashboard/sub-equipe/kora-store"}) {
    const auto bruto = pedir("GET", std::string(loja) + "/catalogo").bruto;
    EXPECT_EQ(bruto.find("conteudoEntrega"), std::string::npos) << loja;
    EXPECT_EQ(bruto.find("MOEDAS-1000-DEMO"), std::string::npos) << loja;
    EXPECT_EQ(bruto.find("GIFT-100-DEMO"), std::string::npos) << loja;
  }
  // The stored document, read straight from the emulator, still holds the text and the later name
  // change.
  const auto guardado = em_->documentos.ler("sub-vendas", "ks-catalogo", nullptr);
  EXPECT_EQ(produto(guardado, "prod-2")["conteudoEntrega"], "segredo-novo-123");
  EXPECT_EQ(produto(guardado, "prod-2")["nome"], "Moedas 1000");
}

// A team member sees the 15 stock items masked, while the owner, read with conta-2's token, sees
// them in full with the same item ids.
TEST_F(LojaCatalogo, EquipeVeOEstoqueMascaradoEODonoVeInteiro) {
  const std::string caminho = "/dashboard/sub-equipe/kora-store/produtos/prod-1/estoque";
  const auto membro = estoque(caminho);  // conta-1 is a team member of sub-equipe
  EXPECT_EQ(membro["mascarado"], true);
  ASSERT_EQ(membro["itens"].size(), 15u);
  for (const auto& i : membro["itens"]) {
    const auto c = i["conteudo"].get<std::string>();
    EXPECT_EQ(c.find("contas.demo"), std::string::npos) << c;
    // Masked contents keep a run of bullets in place of the account part.
    EXPECT_NE(c.find("••••••"), std::string::npos) << c;
  }
  // The control port issues a token for conta-2, the owner.
  const auto dono_token = controle("/controle/token", {{"conta", "conta-2"}})["token"].get<std::string>();
  const auto dono = estoque(caminho, dono_token);
  EXPECT_EQ(dono["mascarado"], false);
  // The owner sees the newest item first, in plain text.
  EXPECT_EQ(dono["itens"][0]["conteudo"], "premium@contas.demo:senha-0015");
  // Same ids either way: a member can still remove an item.
  EXPECT_EQ(dono["itens"][0]["id"], membro["itens"][0]["id"]);
}

// Listings show at most 500 items, newest undelivered first, with truncado and the delivered
// count. The gift variation holds 550 items, 520 free and 30 delivered, so only 500 are listed.
TEST_F(LojaCatalogo, ListagemDoEstoqueCortaEm500) {
  struct Caso {
    std::string caminho;
    std::size_t itens;
    bool truncado;
    int usados;
  };
  // prod-1 has 12 free and 3 delivered, 15 listed; prod-3 has 2, both delivered.
  const Caso casos[] = {
      {kLoja + "/produtos/prod-5/estoque?variacao_id=var-gift-20", 500, true, 30},
      {kLoja + "/produtos/prod-1/estoque", 15, false, 3},
      {kLoja + "/produtos/prod-3/estoque", 2, false, 2},
  };
  for (const auto& c : casos) {
    const auto e = estoque(c.caminho);
    EXPECT_EQ(e["itens"].size(), c.itens) << c.caminho;
    EXPECT_EQ(e["truncado"], c.truncado) << c.caminho;
    EXPECT_EQ(e["usados"], c.usados) << c.caminho;
    EXPECT_EQ(e["mascarado"], false) << c.caminho;
  }
  // Newest first: the 500 listed are the undelivered ones added last.
  const auto gift = estoque(kLoja + "/produtos/prod-5/estoque?variacao_id=var-gift-20");
  // The newest free item of the variation heads the list.
  EXPECT_EQ(gift["itens"][0]["conteudo"], "GIFT-20-0550");
  EXPECT_EQ(gift["itens"][0]["usado"], false);
  const auto prod1 = estoque(kLoja + "/produtos/prod-1/estoque");
  // Delivered items come after the free ones and carry a delivery time.
  EXPECT_EQ(prod1["itens"][14]["usado"], true);
  EXPECT_TRUE(prod1["itens"][14]["usadoEm"].is_string());

  struct Erro {
    std::string caminho;
    int status;
  };
  // A product with variations needs variacao_id, so 400 without one. A variation that belongs to
  // another product is 404, like an unknown one.
  const Erro erros[] = {
      {kLoja + "/produtos/prod-5/estoque", 400},                       // which version?
      {kLoja + "/produtos/prod-5/estoque?variacao_id=var-nada", 404},  // no such version
      {kLoja + "/produtos/prod-1/estoque?variacao_id=var-gift-20", 404},
      {kLoja + "/produtos/prod-nada/estoque", 404},
  };
  for (const auto& e : erros) EXPECT_EQ(pedir("GET", e.caminho).status, e.status) << e.caminho;
}

// A stock POST takes 1 to 2000 items; refused batches write nothing and leave the version as it
// was.
TEST_F(LojaCatalogo, AdicionaAte2000ItensPorVez) {
  auto lista = [](std::size_t n) {
    json itens = json::array();
    for (std::size_t i = 0; i < n; ++i) itens.push_back("item-" + std::to_string(i));
    return itens;
  };
  struct Caso {
    std::size_t quantos;
    int status;
    const char* mensagem;
  };
  // Each refused case also checks its exact error message.
  const Caso casos[] = {
      {2001, 400, "Mande no máximo 2000 por vez."},
      {0, 400, "Cole pelo menos um item."},
      {2000, 200, nullptr},
  };
  for (const auto& c : casos) {
    const auto v = versao();
    auto r = pedir("POST", kLoja + "/produtos/prod-1/estoque/itens", {{"version", v}, {"itens", lista(c.quantos)}});
    EXPECT_EQ(r.status, c.status) << c.quantos << ": " << r.bruto;
    if (c.mensagem) {
      EXPECT_EQ(r.corpo["error"]["message"], c.mensagem);
      // Refused batches must not raise the version.
      EXPECT_EQ(versao(), v) << "nothing written for " << c.quantos;
    }
  }
  // 12 seeded free items + 2000 = 2012.
  EXPECT_EQ(produto(catalogo(), "prod-1")["estoqueAtual"], 2012);
  // Blank items are refused, and a version's stock goes to that version only.
  EXPECT_EQ(
      pedir("POST", kLoja + "/produtos/prod-1/estoque/itens", {{"version", versao()}, {"itens", {"ok", "  "}}}).status,
      400);
  // With variacaoId the items go to that variation only: 520 + 1 = 521.
  auto r = pedir("POST", kLoja + "/produtos/prod-5/estoque/itens",
                 {{"version", versao()}, {"variacaoId", "var-gift-20"}, {"itens", {"GIFT-NOVO"}}});
  ASSERT_EQ(r.status, 200) << r.bruto;
  EXPECT_EQ(produto(catalogo(), "prod-5")["variacoes"][0]["estoqueAtual"], 521);
}

// Single free items can be removed once. Delivered items leave only with the ?usados=true clear,
// and a clear of all free stock is refused.
TEST_F(LojaCatalogo, RemoverItemEApagarEntregues) {
  // Index 0 is the newest free item, index 14 the oldest delivered one (see the listing order
  // above).
  const auto antes = estoque(kLoja + "/produtos/prod-1/estoque");
  const auto livre = antes["itens"][0]["id"].get<std::string>();
  const auto entregue = antes["itens"][14]["id"].get<std::string>();
  // resto ends in '?' or '&' so that version joins the query; each delete reads the current
  // version first.
  auto apagar = [&](const std::string& resto) {
    return pedir("DELETE", kLoja + "/produtos/prod-1/estoque/itens" + resto + "version=" + std::to_string(versao()));
  };
  EXPECT_EQ(apagar("/" + livre + "?").status, 200);
  EXPECT_EQ(apagar("/" + livre + "?").status, 404);     // gone already
  EXPECT_EQ(apagar("/" + entregue + "?").status, 404);  // history leaves only with the clear below
  // Without usados=true a bulk delete is refused with 400.
  EXPECT_EQ(apagar("?").status, 400);                   // clearing undelivered stock at once is refused
  // 12 − 1 removed = 11 free items.
  EXPECT_EQ(produto(catalogo(), "prod-1")["estoqueAtual"], 11);

  // Clearing history removes the 3 delivered items and keeps the 11 free ones.
  EXPECT_EQ(apagar("?usados=true&").status, 200);
  const auto depois = estoque(kLoja + "/produtos/prod-1/estoque");
  EXPECT_EQ(depois["usados"], 0);
  EXPECT_EQ(depois["itens"].size(), 11u);
}

// While the bot has a stock command still queued, changing the delivery or stock mode is blocked
// with 423. Other edits pass, and once the bot runs the command the change is accepted.
TEST_F(LojaCatalogo, MudarOEstoqueEsperaOBotAplicarOQueFoiPosto) {
  // Offline, the command queued by the item POST stays pending.
  controle("/controle/bot", {{"assinatura", "sub-vendas"}, {"modo", "offline"}});
  ASSERT_EQ(
      pedir("POST", kLoja + "/produtos/prod-1/estoque/itens", {{"version", versao()}, {"itens", {"novo"}}}).status,
      200);
  auto trocar = [&] {
    return pedir("PUT", kLoja + "/produtos/prod-1",
                 {{"version", versao()}, {"tipoEntrega", "manual"}, {"modoEstoque", "contador"}});
  };
  // The delivery and mode change is refused while the stock command waits.
  auto r = trocar();
  EXPECT_EQ(r.status, 423) << r.bruto;
  EXPECT_EQ(r.corpo["error"]["code"], "ESTOQUE_AGUARDANDO_BOT");
  // Other edits of the product go through meanwhile.
  EXPECT_EQ(pedir("PUT", kLoja + "/produtos/prod-1", {{"version", versao()}, {"precoCentavos", 2090}}).status, 200);

  // Back online, the test waits for the stock queue's newest command to run.
  controle("/controle/bot", {{"assinatura", "sub-vendas"}, {"modo", "online"}});
  ASSERT_TRUE(esperar([&] { return ultimo_comando("kora-store-estoque")["status"] == "executado"; }));
  // With the command run, the same change is now accepted.
  r = trocar();
  EXPECT_EQ(r.status, 200) << r.bruto;
  // The items stay stored while the unit counts by hand.
  EXPECT_EQ(estoque(kLoja + "/produtos/prod-1/estoque")["itens"].size(), 16u);
}

// Saving variations keeps those sent with their id, stock included, creates those without an id,
// and drops those left out. An id that does not exist is 404.
TEST_F(LojaCatalogo, SalvarVersoesMantemAsGuardadasECriaAsNovas) {
  const auto gift = produto(catalogo(), "prod-5");
  json variacoes = gift["variacoes"];
  // Index 2 is the inactive variation; leaving it out of the list removes it.
  variacoes.erase(2);  // the inactive one goes
  variacoes[1]["nome"] = "R$ 50 (promo)";
  // A variation with no id is created and gets one.
  variacoes.push_back(
      {{"nome", "R$ 200"}, {"precoCentavos", 20990}, {"tipoEntrega", "manual"}, {"modoEstoque", "contador"}});
  auto r = pedir("PUT", kLoja + "/produtos/prod-5",
                 {{"version", versao()}, {"temVariacoes", true}, {"variacoes", variacoes}});
  ASSERT_EQ(r.status, 200) << r.bruto;
  const auto depois = produto(catalogo(), "prod-5");
  ASSERT_EQ(depois["variacoes"].size(), 3u);
  EXPECT_EQ(depois["variacoes"][0]["id"], "var-gift-20");
  EXPECT_EQ(depois["variacoes"][0]["estoqueAtual"], 520);
  EXPECT_EQ(depois["variacoes"][1]["nome"], "R$ 50 (promo)");
  EXPECT_TRUE(depois["variacoes"][2]["id"].is_string());
  // The minimum is still 2190: the new variation costs more.
  EXPECT_EQ(depois["precoMinimoCentavos"], 2190);

  variacoes = depois["variacoes"];
  // A made-up id among the variations is refused with 404.
  variacoes[0]["id"] = "var-inventada";
  r = pedir("PUT", kLoja + "/produtos/prod-5", {{"version", versao()}, {"variacoes", variacoes}});
  EXPECT_EQ(r.status, 404) << r.bruto;
}

// The panel list PUT sets membership and order from the array position. Products left out lose
// their place and look in that panel only. A per-panel look overrides the product's own, and three
// nulls remove it.
TEST_F(LojaCatalogo, ListaDoPainelEVisualPorPainel) {
  auto por = [&](const std::string& painel, const json& ids) {
    return pedir("PUT", kLoja + "/paineis/" + painel + "/produtos", {{"version", versao()}, {"produtoIds", ids}});
  };
  ASSERT_EQ(por("painel-loja", {"prod-3", "prod-1"}).status, 200);
  auto cat = catalogo();
  // Array position becomes the order: prod-3 first (0), prod-1 second (1).
  EXPECT_EQ(produto(cat, "prod-3")["painelOrdem"]["painel-loja"], 0);
  EXPECT_EQ(produto(cat, "prod-1")["painelOrdem"]["painel-loja"], 1);
  // Left out of the list: out of the panel, its look there dropped; other panels untouched.
  EXPECT_EQ(produto(cat, "prod-2")["painelIds"], json::array());
  // prod-2 was left out, so its order and look in painel-loja are gone, and it ends up with no
  // panels at all.
  EXPECT_FALSE(produto(cat, "prod-2")["painelOrdem"].contains("painel-loja"));
  // prod-4 stays in the VIP panel, which this write did not touch.
  EXPECT_EQ(produto(cat, "prod-4")["painelIds"], json::array({"painel-vip"}));
  // A product that stays keeps its look in the panel.
  EXPECT_TRUE(produto(cat, "prod-1")["painelVisual"].contains("painel-loja"));

  struct Erro {
    const char* painel;
    json ids;
    int status;
  };
  // A repeated id or a malformed id is 400; an unknown product, the ticket panel or an unknown
  // panel is 404.
  const Erro erros[] = {
      {"painel-loja", {"prod-1", "prod-1"}, 400}, {"painel-loja", {"prod-nada"}, 404}, {"painel-loja", {"../x"}, 400},
      {"painel-ticket", {"prod-1"}, 404},         {"painel-nada", {"prod-1"}, 404},
  };
  for (const auto& e : erros) EXPECT_EQ(por(e.painel, e.ids).status, e.status) << e.ids;

  auto visual = [&](const std::string& produto_id, json corpo) {
    corpo["version"] = versao();
    return pedir("PUT", kLoja + "/paineis/painel-loja/produtos/" + produto_id + "/visual", corpo);
  };
  // Names are trimmed; a null emoji or description keeps the product's own value for that field.
  ASSERT_EQ(visual("prod-1", {{"nome", " Premium "}, {"emoji", "🔥"}, {"descricao", nullptr}}).status, 200);
  EXPECT_EQ(produto(catalogo(), "prod-1")["painelVisual"]["painel-loja"],
            json({{"nome", "Premium"}, {"emoji", "🔥"}, {"descricao", nullptr}}));
  // Three nulls: back to the product's own look.
  ASSERT_EQ(visual("prod-1", {{"nome", nullptr}, {"emoji", nullptr}, {"descricao", nullptr}}).status, 200);
  // Three nulls leave nothing to override, so the panel's entry is removed.
  EXPECT_FALSE(produto(catalogo(), "prod-1")["painelVisual"].contains("painel-loja"));
  // A 61-character description is over the limit.
  EXPECT_EQ(visual("prod-1", {{"descricao", std::string(61, 'x')}}).status, 400);
  // After the list PUT above, painel-loja holds only prod-3 and prod-1, so prod-4 cannot get a
  // look there.
  EXPECT_EQ(visual("prod-4", {{"nome", "VIP"}}).status, 400);  // not in this panel
}

// Panel rules carry their own version, separate from the catalogue. A PATCH changes only the
// fields it sends, and invalid or unknown fields are refused.
TEST_F(LojaCatalogo, RegrasTemVersaoPropriaEMudamSoOEnviado) {
  const std::string caminho = kLoja + "/paineis/painel-vip/regras";
  const auto antes = pedir("GET", caminho).corpo["data"];
  const auto v = antes["version"].get<std::int64_t>();
  const auto versao_catalogo = versao();

  // A null clears the cart expiry and leaves the other rules as they were.
  auto r = pedir("PATCH", caminho, {{"version", v}, {"carrinho_expira_min", nullptr}});
  ASSERT_EQ(r.status, 200) << r.bruto;
  const auto depois = pedir("GET", caminho).corpo["data"];
  EXPECT_EQ(depois["version"], v + 1);
  EXPECT_TRUE(depois["regras"]["carrinho_expira_min"].is_null());
  EXPECT_EQ(depois["regras"]["pos_pagamento"], "atendimento");
  // The catalogue version did not move.
  EXPECT_EQ(versao(), versao_catalogo);  // rules are not the catalogue

  struct Caso {
    json corpo;
    int status;
  };
  // After the first PATCH, v is stale and v + 1 is current. Refused PATCHes do not raise it, so
  // each case uses v + 1. 10080 is accepted and 10081 refused.
  const Caso casos[] = {
      {{{"version", v}, {"repostar", true}}, 409},
      {{{"version", v + 1}, {"carrinho_expira_min", 10081}}, 400},
      {{{"version", v + 1}, {"pagamento_expira_min", 0}}, 400},
      {{{"version", v + 1}, {"pos_pagamento", "email"}}, 400},
      {{{"version", v + 1}, {"canal_logs_id", "123"}}, 400},
      {{{"version", v + 1}, {"inventada", true}}, 400},
      {{{"version", v + 1}, {"carrinho_expira_min", 10080}, {"adicionais_ids", json::array()}}, 200},
  };
  for (const auto& c : casos) EXPECT_EQ(pedir("PATCH", caminho, c.corpo).status, c.status) << c.corpo;
  // The last case was the only accepted one, so its value is what remains.
  EXPECT_EQ(pedir("GET", caminho).corpo["data"]["regras"]["carrinho_expira_min"], 10080);
}

// Panel commands go through the bot's queue: publish, update and unpublish change the panel once
// they run. Offline they wait, refusing makes them fail, and a category channel or an unposted
// panel fails too.
TEST_F(LojaCatalogo, BotPostaAtualizaETiraOPainelSegundoOModo) {
  const std::string fila = kPaineis + "/painel-vip/comandos";
  auto publicar = [&](const std::string& canal) {
    return pedir("POST", fila, {{"acao", "publicar"}, {"parametro", {{"canal_id", canal}}}});
  };
  // The POST only queues the command; its status starts as "pendente".
  auto r = publicar(kVendas);
  ASSERT_EQ(r.status, 200) << r.bruto;
  EXPECT_EQ(r.corpo["data"]["status"], "pendente");
  // The bot, not the request, sets the message id once it runs the command.
  ASSERT_TRUE(esperar([&] { return painel("painel-vip")["mensagem_id"].is_string(); }));
  EXPECT_EQ(painel("painel-vip")["publicado_canal_id"], kVendas);

  ASSERT_EQ(pedir("POST", fila, {{"acao", "atualizar"}, {"parametro", nullptr}}).status, 200);
  // The queue for a panel is named "paineis:" plus the panel id.
  ASSERT_TRUE(esperar([&] { return ultimo_comando("paineis:painel-vip")["status"] == "executado"; }));
  ASSERT_EQ(pedir("POST", fila, {{"acao", "despublicar"}, {"parametro", nullptr}}).status, 200);
  ASSERT_TRUE(esperar([&] { return painel("painel-vip")["mensagem_id"].is_null(); }));
  EXPECT_TRUE(painel("painel-vip")["publicado_canal_id"].is_null());

  // Offline: the command waits; refusing: it fails and the panel stays as it was.
  controle("/controle/bot", {{"assinatura", "sub-vendas"}, {"modo", "offline"}});
  ASSERT_EQ(publicar(kVendas).status, 200);
  // Long enough for an online bot to have run the command, so "pendente" shows it is waiting.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(ultimo_comando("paineis:painel-vip")["status"], "pendente");
  EXPECT_TRUE(painel("painel-vip")["mensagem_id"].is_null());
  controle("/controle/bot", {{"assinatura", "sub-vendas"}, {"modo", "recusando"}});
  // Switching to refusing makes the waiting command fail, with the panel left unposted.
  ASSERT_TRUE(esperar([&] { return ultimo_comando("paineis:painel-vip")["status"] == "falhou"; }));
  EXPECT_TRUE(painel("painel-vip")["mensagem_id"].is_null());

  // A category is not a place to post; updating a panel that is not posted fails.
  controle("/controle/bot", {{"assinatura", "sub-vendas"}, {"modo", "online"}});
  // Per the test's note, this id is a category, and the bot fails the publish.
  ASSERT_EQ(publicar("960000000000000004").status, 200);
  ASSERT_TRUE(esperar([&] { return ultimo_comando("paineis:painel-vip")["status"] != "pendente"; }));
  EXPECT_EQ(ultimo_comando("paineis:painel-vip")["status"], "falhou");
  ASSERT_EQ(pedir("POST", fila, {{"acao", "atualizar"}, {"parametro", nullptr}}).status, 200);
  ASSERT_TRUE(esperar([&] { return ultimo_comando("paineis:painel-vip")["status"] != "pendente"; }));
  // After the failed publish the panel is not posted, so the update fails with this message.
  EXPECT_EQ(ultimo_comando("paineis:painel-vip")["erro"], "O painel não está no Discord.");

  struct Recusa {
    std::string caminho;
    json corpo;
    int status;
  };
  // publish needs a numeric canal_id; an unknown action is 400 and an unknown panel 404.
  const Recusa recusas[] = {
      {fila, {{"acao", "publicar"}, {"parametro", nullptr}}, 400},
      {fila, {{"acao", "publicar"}, {"parametro", {{"canal_id", "vendas"}}}}, 400},
      {fila, {{"acao", "apagar_tudo"}}, 400},
      {kPaineis + "/painel-nada/comandos", {{"acao", "atualizar"}}, 404},
  };
  for (const auto& c : recusas) EXPECT_EQ(pedir("POST", c.caminho, c.corpo).status, c.status) << c.corpo;
}

// Creates a cart panel, edits it and checks the field rules. Deleting the main panel strips it
// from every product in one catalogue write and drops its rules.
TEST_F(LojaCatalogo, CriarMudarEApagarUmPainel) {
  auto r = pedir("POST", kPaineis,
                 {{"tipo", "carrinho"},
                  {"nome", "ofertas-a1b2"},
                  {"embed_titulo", "Ofertas"},
                  {"embed_emoji", "🔥"},
                  {"embed_descricao", "Escolha o produto abaixo."},
                  {"botao_texto", "🛒 Comprar"}});
  ASSERT_EQ(r.status, 200) << r.bruto;
  const auto id = r.corpo["data"]["id"].get<std::string>();
  // A new panel is not posted yet.
  EXPECT_TRUE(r.corpo["data"]["mensagem_id"].is_null());

  // The PATCH sends mensagem_id too, which is ignored (see below).
  ASSERT_EQ(pedir("PATCH", kPaineis + "/" + id,
                  {{"embed_titulo", "Ofertas da semana"}, {"embed_rodape", nullptr}, {"mensagem_id", "123"}})
                .status,
            200);
  auto p = painel(id);
  EXPECT_EQ(p["embed_titulo"], "Ofertas da semana");
  EXPECT_TRUE(p["mensagem_id"].is_null());  // the bot's to set, not a body's

  struct Recusa {
    json corpo;
  };
  // Refused fields: a 257-character title, an unknown button style, a colour given as a word, a
  // non-numeric channel id, 16 blocks and a javascript: URL.
  const Recusa recusas[] = {
      {{{"embed_titulo", std::string(257, 'a')}}},
      {{{"botao_estilo", "roxo"}}},
      {{{"embed_cor", "verde"}}},
      {{{"canal_destino_id", "canal"}}},
      {{{"blocos", json(std::vector<json>(16, json::object()))}}},
      {{{"thumbnail_url", "javascript:alert(1)"}}},
  };
  for (const auto& c : recusas) EXPECT_EQ(pedir("PATCH", kPaineis + "/" + id, c.corpo).status, 400) << c.corpo;

  // Deleting the main panel takes it out of its products (one catalogue write) and drops its rules.
  const auto v = versao();
  // painel-loja is the seeded main panel, not the one created above.
  ASSERT_EQ(pedir("DELETE", kPaineis + "/painel-loja").status, 200);
  EXPECT_TRUE(painel("painel-loja").is_null());
  const auto cat = catalogo();
  // Stripping the panel from all its products costs exactly one catalogue version.
  EXPECT_EQ(cat["version"], v + 1);
  for (const auto& prod : cat["produtos"]) {
    EXPECT_FALSE(prod["painelOrdem"].contains("painel-loja")) << prod["id"];
    EXPECT_FALSE(prod["painelVisual"].contains("painel-loja")) << prod["id"];
  }
  EXPECT_EQ(pedir("GET", kLoja + "/paineis/painel-loja/regras").status, 404);
  // A second delete finds nothing.
  EXPECT_EQ(pedir("DELETE", kPaineis + "/painel-loja").status, 404);
  // The ticket panel is untouched.
  EXPECT_TRUE(painel("painel-ticket").is_object());
}

// The store config has its own version. Turning reposting on alone is a versioned write, and other
// config fields keep their values.
TEST_F(LojaCatalogo, RepostarSozinhoEhGravadoComVersao) {
  const auto cfg = pedir("GET", kLoja + "/config").corpo["data"];
  const auto v = cfg["version"].get<std::int64_t>();
  // One below the current version is refused.
  EXPECT_EQ(pedir("PUT", kLoja + "/config", {{"version", v - 1}, {"repostagem_ativo", true}}).status, 409);
  auto r = pedir("PUT", kLoja + "/config", {{"version", v}, {"repostagem_ativo", true}});
  ASSERT_EQ(r.status, 200) << r.bruto;
  const auto depois = pedir("GET", kLoja + "/config").corpo["data"];
  EXPECT_EQ(depois["config"]["repostagem_ativo"], true);
  // The default cart expiry of 30 minutes survives a write that did not send it.
  EXPECT_EQ(depois["config"]["carrinho_expira_min_padrao"], 30);
}

}  // namespace
