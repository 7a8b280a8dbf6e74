// Store bot (/dashboard/{assinatura}/kora-store/...).
#include <algorithm>
#include <map>

#include "areas.hpp"
#include "emulador.hpp"
#include "pix.hpp"
#include "resposta.hpp"

namespace emu {

// Returns the carts of signature `a` as a JSON array; the best-sellers route reads each cart's
// `status`, `aberto_em` and `itens` from it.
json carrinhos_de(Emulador& em, const std::string& a);

namespace {

// Builds a route pattern under the store-bot scope; each handler below reads the signature from
// the pattern's first capture, `req.matches[1]`.
std::string rota(const std::string& resto) { return padrao_de_rota(Escopo::bot_store, resto); }

void rotas_kora_store(Servidor& srv, Emulador& em) {
  // Sums sold quantity and revenue per product over the counted carts of the last `dias` days,
  // then lists the products with the most units sold first.
  srv.Get(rota("/mais-vendidos"), [&em](const httplib::Request& req, httplib::Response& res) {
    const int dias = inteiro_param(req, "dias", 30, 1, 3650);
    // The cutoff is now minus `dias` whole days in seconds, so `dias` = 30 goes back 2,592,000
    // seconds; each cart's `aberto_em` is compared with it as text.
    const auto desde = agora_iso(-86400LL * dias);
    // Running totals for one product key; `nome` keeps the name of the last item seen under that
    // key.
    struct Soma {
      std::string nome;
      int quantidade = 0;
      std::int64_t centavos = 0;
    };
    std::map<std::string, Soma> somas;
    for (const auto& c : carrinhos_de(em, req.matches[1])) {
      const auto status = c["status"].get<std::string>();
      // Only paid, delivered and closed carts count, so open, awaiting-payment, expired and
      // refund-failed carts are skipped. With the demo carts and 30 days, carts 301, 302 and 305
      // count.
      if ((status != "pago" && status != "entregue" && status != "fechado") ||
          c["aberto_em"].get<std::string>() < desde)
        continue;
      for (const auto& item : c["itens"]) {
        // The key is `produtoId`, then the item's name, then "?", so items with neither id nor
        // name all merge under "?".
        auto& s = somas[item.value("produtoId", item.value("nome", std::string("?")))];
        s.nome = item.value("nome", std::string());
        s.quantidade += item.value("quantidade", 1);
        // Revenue is unit cents times quantity, with quantity 1 when absent. In the demo, prod-2
        // gets carts 302 and 305: quantity 2 and 990 × 1 + 990 × 1 = 1980 cents.
        s.centavos += item.value("valorCentavos", std::int64_t{0}) * item.value("quantidade", 1);
      }
    }
    json produtos = json::array();
    for (const auto& [id, s] : somas)
      produtos.push_back(
          {{"produtoId", id}, {"nome", s.nome}, {"quantidade", s.quantidade}, {"valorCentavos", s.centavos}});
    // `std::sort` is not stable, so products with equal quantities come out in no fixed order,
    // even though the map yields them in id order.
    std::sort(produtos.begin(), produtos.end(),
              [](const json& x, const json& y) { return x["quantidade"].get<int>() > y["quantidade"].get<int>(); });
    responder(res, {{"produtos", produtos}, {"dias", dias}});
  });

  // Queues a bot command given as `{acao, ...}`. Refunding an order first requires a step-up
  // confirmation bound to the cart id.
  srv.Post(rota("/comandos"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const auto acao = texto_ou(*corpo, "acao");
    if (acao.empty()) return falhar(res, 400, "ACAO_INVALIDA", "Diga qual ação o bot deve fazer.");
    const std::string a = req.matches[1];
    if (acao == "reembolsar_pedido") {
      // `carrinhoId` may be absent or not a string. Non-strings are turned into JSON text, so an
      // absent id makes the step-up scope "reembolso-carrinho:null".
      const auto& id = corpo->contains("carrinhoId") ? (*corpo)["carrinhoId"] : json(nullptr);
      const auto texto_id = id.is_string() ? id.get<std::string>() : id.dump();
      // When `exigir` returns false the handler stops here and nothing is queued.
      if (!em.stepup.exigir(req, res, em.conta_exigida(req), a, "pedido:reembolsar", "reembolso-carrinho:" + texto_id))
        return;
    }
    // A retry under the same Idempotency-Key gets the first record, not a second command.
    compra_idempotente(em, req, res,
                       [&](const std::string&) { responder(res, em.fila.enfileirar(a, "kora-store", *corpo)); });
  });
  // Lists this signature's recent commands on the "kora-store" queue, with `limit` between 1 and
  // 100 and 25 when absent.
  srv.Get(rota("/comandos"), [&em](const httplib::Request& req, httplib::Response& res) {
    responder(res, em.fila.recentes(req.matches[1], "kora-store", inteiro_param(req, "limit", 25, 1, 100)));
  });
}

// Default bodies for the store's stored records, each given with its path under the store scope
// and its record key. The entry for `ks-config` starts at `aplicado_version` 1 with an empty
// config.
std::vector<RotaDocumento> documentos_kora_store() {
  const json vazio = json::array();
  const auto ks = Escopo::bot_store;
  return {
      // The settings write lives in rotas_loja_checkout.cpp (the bot applies it after its delay).
      {ks, "/config", "ks-config", {{"aplicado_version", 1}, {"config", json::object()}}},
      {ks, "/mensagens", "ks-mensagens", {{"mensagens", json::object()}}},
      {ks, "/canais/eventos", "ks-canais-eventos", {{"eventos", vazio}}},  // PUT in rotas_textos.cpp
      {ks, "/cupons", "ks-cupons", {{"cupons", vazio}}},
      {ks, "/recuperar", "ks-recuperar", {{"ativo", false}, {"motivos", vazio}, {"faixas", vazio}}},
      {ks, "/recuperar/resultados", "ks-recuperar-res", {{"recuperadas", 0}, {"valor", 0}, {"motivos", vazio}}},
      {ks, "/embeds", "ks-embeds", {{"embeds", vazio}}},
      {ks, "/cargos-gasto", "ks-cargos-gasto", {{"cargos_gasto", vazio}}},
      {ks, "/bloqueados", "kora-store-bloqueados", {{"bloqueados", vazio}}},
  };
}

// Seeds one cart with a single item of quantity 1. Its id is "{a}-car-{n}". It was opened `ha_s`
// seconds ago and last updated 300 seconds later. The buyer name cycles by `n % 5 + 1`, so n = 301
// gives "comprador2".
void carrinho(Emulador& em, const std::string& a, int n, const std::string& status, int centavos,
              const std::string& produto, const std::string& produto_id, std::int64_t ha_s) {
  const std::string id = a + "-car-" + std::to_string(n);
  json c = {{"id", id},
            {"ticket_local_id", n},
            {"painel_id", "painel-loja"},
            {"autor_nome", "comprador" + std::to_string(n % 5 + 1)},
            {"autor_discord_id", "3200000000000000" + std::to_string(100 + n % 5)},
            {"autor_avatar_url", nullptr},
            {"assumido_por_nome", nullptr},
            {"itens", json::array({{{"quantidade", 1},
                                    {"nome", produto},
                                    {"produtoId", produto_id},
                                    {"variacao", nullptr},
                                    {"valorCentavos", centavos}}})},
            {"valor_centavos", centavos},
            {"status", status},
            {"tipo", "carrinho"},
            {"aberto_em", agora_iso(-ha_s)},
            {"atualizado_em", agora_iso(-ha_s + 300)},
            {"canal_nome", "carrinho-" + std::to_string(n)},
            {"eventos", json::array({{{"tipo", "aberto"}, {"extra", nullptr}, {"em", agora_iso(-ha_s)}}})}};
  // `aberto_em` is stored both in its own column and inside the JSON body, next to the signature
  // and local ticket number.
  em.banco.executar("INSERT INTO carrinhos (id, assinatura, ticket_local_id, aberto_em, corpo) VALUES (?, ?, ?, ?, ?)",
                    {id, a, n, c["aberto_em"], c.dump()});
}

// Every active store bot: settings and six carts in different states (products: rotas_loja_catalogo.cpp).
void semear_kora_store(Emulador& em, Semente semente) {
  // Only the demo seed creates store data; every other seed leaves the store empty.
  if (semente != Semente::demo) return;
  auto& d = em.documentos;
  // Fetched once, so the Robux check inside the loop is a plain search of this list.
  const auto robux = assinaturas_ativas_com(em, "sis-robux");
  for (const auto& a : assinaturas_ativas_com(em, "sis-vendas")) {
    d.por(a, "ks-config",
          {{"aplicado_version", 1},
           {"abertura_modo_efetivo", "botao"},
           {"config",
            {{"sistema_vendas_ativo", true},
             {"botao_duvida_ativo", true},
             {"termos_ativo", false},
             {"termos_texto", ""},
             {"termos_modo", "botao"},
             {"repostagem_ativo", false},
             {"comandos_publicos", true},
             {"abertura_modo", "botao"},
             {"carrinho_expira_min_padrao", 30},
             {"pagamento_expira_min_padrao", 15}}}});
    // A store without the Robux system has no bank set up yet.
    if (std::find(robux.begin(), robux.end(), a) == robux.end())
      d.por(a, "kd-pagamento", {{"bancoAtivo", nullptr}, {"bancos", json::array()}});
    // One hour in seconds. The carts are opened 1 h, 2 h, 15 min, 6 min, 30 h and 50 h ago, so all
    // of them fall inside the default 30-day window.
    const std::int64_t h = 3600;
    carrinho(em, a, 301, "entregue", 1990, "Conta Premium 30 dias", "prod-1", h);
    carrinho(em, a, 302, "pago", 990, "Pacote de Moedas 1000", "prod-2", 2 * h);
    carrinho(em, a, 303, "aguardando_pagamento", 4990, "Chave de Ativação", "prod-3", h / 4);
    carrinho(em, a, 304, "aberto", 1990, "Conta Premium 30 dias", "prod-1", h / 10);
    carrinho(em, a, 305, "entregue", 990, "Pacote de Moedas 1000", "prod-2", 30 * h);
    carrinho(em, a, 306, "expirado", 1990, "Conta Premium 30 dias", "prod-1", 50 * h);
    // Only the signature "sub-vendas" gets the failed-refund cart 307 and a stored recovery
    // result.
    if (a == "sub-vendas") {
      // A refund the bot could not make, and sales the recovery brought back.
      carrinho(em, a, 307, "reembolso_falhou", 990, "Pacote de Moedas 1000", "prod-2", 5 * h);
      d.por(a, "ks-recuperar-res", {{"recuperadas", 1}, {"valor", 19.9}, {"motivos", json::array()}});
    }
  }
}

}  // namespace

// Bundles the store area: its name, its route registration, its default records and its seeding.
Area area_kora_store() { return {"kora-store", rotas_kora_store, documentos_kora_store(), semear_kora_store}; }

}  // namespace emu
