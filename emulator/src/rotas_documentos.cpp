// Screens whose data is one stored record per bot (or per account): read it, write it
// back with its version. The table keeps every such path in one place.
#include "emulador.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

// Registers a GET route for each stored record listed in a table, optionally adds a PUT or PATCH,
// and adds a few routes that return a record's "itens" array bare. Each row names a scope, a path,
// the record key and the default the record starts from. padrao_rota turns scope and path into a
// route pattern, and the scope decides whose record is read: the captured bot or subscription id,
// or "conta:" plus the signed-in account. Writes merge the body into the stored record and answer
// with the merged record or a conflict. documento_padrao gives other code the same defaults by
// key.
enum class Escopo { bot_kd, bot_store, assinatura, conta };

// One stored-record route: chave is the record's key and padrao is the default the record is read
// with.
struct Rota {
  Escopo escopo;
  const char* caminho;
  const char* chave;
  json padrao;
  // An empty string registers only the GET, "PUT" registers a PUT, and any other non-empty value
  // registers a PATCH.
  const char* escrita;  // "", "PUT" or "PATCH"
};

// Bot and subscription scopes add one capture group for the id, read later as matches[1]; the
// account scope has none. Example: bot_kd with "/estoque" gives "/dashboard/([^/]+)/kd/estoque".
std::string padrao_rota(Escopo e, const char* caminho) {
  switch (e) {
    case Escopo::bot_kd:
      return std::string(R"(/dashboard/([^/]+)/kd)") + caminho;
    case Escopo::bot_store:
      return std::string(R"(/dashboard/([^/]+)/kora-store)") + caminho;
    case Escopo::assinatura:
      return std::string(R"(/dashboard/assinaturas/([^/]+))") + caminho;
    case Escopo::conta:
      return std::string("/dashboard") + caminho;
  }
  // Reached only for a value outside the four enumerators; the path is then used without a prefix.
  return caminho;
}

// Builds the table afresh on every call, and documento_padrao walks it again for each lookup.
std::vector<Rota> tabela() {
  // Shared empty-array default for every list-shaped record.
  const json vazio = json::array();
  // Default channels and roles for a subscription that has none stored.
  const json canais = json::array({{{"id", "960000000000000001"}, {"nome", "geral"}, {"tipo", "texto"}},
                                   {{"id", "960000000000000002"}, {"nome", "vendas"}, {"tipo", "texto"}},
                                   {{"id", "960000000000000003"}, {"nome", "logs"}, {"tipo", "texto"}},
                                   {{"id", "960000000000000004"}, {"nome", "Pedidos"}, {"tipo", "categoria"}}});
  const json cargos = json::array(
      {{{"id", "950000000000000001"}, {"nome", "Verificado"}, {"posicao", 3}, {"managed", false}, {"cor", "#2ecc71"}},
       {{"id", "950000000000000002"}, {"nome", "Cliente"}, {"posicao", 2}, {"managed", false}, {"cor", "#1298db"}},
       {{"id", "950000000000000003"}, {"nome", "Equipe"}, {"posicao", 4}, {"managed", false}}});
  // Keys are stored names, not paths: "/catalogo" and "/loja/jogos" share "kd-catalogo" and so
  // read one record, while the bot_kd and bot_store rows keep separate keys for the same paths.
  return {
      {Escopo::bot_kd,
       "/estoque",
       "kd-estoque",
       {{"contaNick", "KoraEstoque"}, {"contaAvatar", nullptr}, {"diasDeVenda", 12}},
       ""},
      {Escopo::bot_kd,
       "/grupo",
       "kd-grupo",
       {{"config",
         {{"grupoId", nullptr},
          {"precoGrupoPorMil", 32.0},
          {"maxRobuxPorPayout", 10000},
          {"maxRobuxPorDia", 100000},
          {"maxRobuxPorClienteDia", 20000},
          {"maxPayoutsPorHora", 30}}},
        {"status", {{"grupoId", nullptr}, {"grupoNome", nullptr}, {"permissaoPayout", false}, {"mensagem", nullptr}}}},
       ""},
      {Escopo::bot_kd, "/termos", "kd-termos", {{"ativo", false}, {"texto", ""}}, "PUT"},
      {Escopo::bot_kd, "/mensagens", "kd-mensagens", {{"mensagens", json::object()}}, ""},
      {Escopo::bot_kd, "/canais/eventos", "kd-canais-eventos", {{"eventos", vazio}}, "PUT"},
      {Escopo::bot_kd,
       "/canais/estrutura-pedidos",
       "kd-estrutura-pedidos",
       {{"modo", "canais"},
        {"categoriaId", nullptr},
        {"categoriaPagosId", nullptr},
        {"formatoNome", "pedido-{numero}"},
        {"fecharAposMin", 60},
        {"canalThreadsId", nullptr},
        {"formatoNomeThread", "pedido-{numero}"}},
       "PATCH"},
      {Escopo::bot_kd, "/promocoes/descontos", "kd-descontos", {{"descontos", vazio}}, "PUT"},
      {Escopo::bot_kd, "/catalogo", "kd-catalogo", {{"jogos", vazio}}, ""},
      {Escopo::bot_kd, "/loja/jogos", "kd-catalogo", {{"jogos", vazio}}, ""},
      {Escopo::bot_kd, "/recuperar", "kd-recuperar", {{"ativo", false}, {"motivos", vazio}, {"faixas", vazio}}, ""},
      {Escopo::bot_kd,
       "/recuperar/resultados",
       "kd-recuperar-res",
       {{"recuperadas", 0}, {"valor", 0}, {"motivos", vazio}},
       ""},
      {Escopo::bot_kd, "/mensagens-personalizadas", "kd-mensagens-personalizadas", {{"mensagens", vazio}}, ""},
      {Escopo::bot_kd, "/logs", "kd-logs", {{"eventos", vazio}}, ""},
      {Escopo::bot_kd, "/bloqueados", "kd-bloqueados", {{"bloqueados", vazio}}, ""},
      {Escopo::bot_store, "/mensagens", "ks-mensagens", {{"mensagens", json::object()}}, ""},
      {Escopo::bot_store, "/canais/eventos", "ks-canais-eventos", {{"eventos", vazio}}, "PUT"},
      {Escopo::bot_store, "/cupons", "ks-cupons", {{"cupons", vazio}}, ""},
      {Escopo::bot_store, "/recuperar", "ks-recuperar", {{"ativo", false}, {"motivos", vazio}, {"faixas", vazio}}, ""},
      {Escopo::bot_store,
       "/recuperar/resultados",
       "ks-recuperar-res",
       {{"recuperadas", 0}, {"valor", 0}, {"motivos", vazio}},
       ""},
      {Escopo::bot_store, "/embeds", "ks-embeds", {{"embeds", vazio}}, ""},
      {Escopo::bot_store, "/cargos-gasto", "ks-cargos-gasto", {{"cargos_gasto", vazio}}, ""},
      {Escopo::bot_store, "/logs", "ks-logs", {{"eventos", vazio}}, ""},
      {Escopo::bot_store, "/bloqueados", "kora-store-bloqueados", {{"bloqueados", vazio}}, ""},
      {Escopo::assinatura, "/canais", "canais", {{"canais", canais}}, ""},
      {Escopo::assinatura, "/cargos", "cargos", {{"cargos", cargos}}, ""},
      {Escopo::assinatura,
       "/bancos-bloqueados",
       "bancos-bloqueados",
       {{"bloqueados", vazio},
        {"catalogo", json::array({{{"ispb", "18236120"}, {"nome", "Nu Pagamentos"}},
                                  {{"ispb", "00000000"}, {"nome", "Banco do Brasil"}}})}},
       "PUT"},
      {Escopo::assinatura, "/comandos", "comandos-barra", {{"grupos", vazio}, {"desativados", vazio}}, "PUT"},
      {Escopo::assinatura, "/confianca", "confianca", {{"persons", vazio}}, ""},
      {Escopo::assinatura, "/moderadores", "moderadores", {{"persons", vazio}}, ""},
      {Escopo::assinatura, "/mensagens-livres", "mensagens-livres", {{"mensagens", vazio}}, ""},
      {Escopo::assinatura,
       "/termos-ticket",
       "termos-ticket",
       {{"ativo", false}, {"mensagem", nullptr}, {"texto", ""}},
       "PUT"},
      {Escopo::assinatura,
       "/bot/versoes",
       "versoes",
       // Newest first; a bot stays on the newest until the seed or a test stores another state.
       {{"versoes",
         json::array({{{"versao", "3.2.0"},
                       {"data", "2026-11-20"},
                       {"titulo", "Carrinho mais rápido"},
                       {"novidades", json::array({"Carrinho abre mais rápido.", "Cupom aparece no resumo do pedido."})},
                       {"instalada", true},
                       {"mais_nova", true}},
                      {{"versao", "3.1.0"},
                       {"data", "2026-10-02"},
                       {"titulo", "Cupons por produto"},
                       {"novidades", json::array({"Cupom pode valer só pra alguns produtos."})},
                       {"instalada", false},
                       {"mais_nova", false}},
                      {{"versao", "3.0.0"},
                       {"data", "2026-08-15"},
                       {"titulo", "Painéis novos"},
                       {"novidades", json::array({"Painéis com botões e menus.", "Logs de pedidos por canal."})},
                       {"instalada", false},
                       {"mais_nova", false}}})},
        {"mais_nova", "3.2.0"},
        {"instalada", "3.2.0"},
        {"atualizado", true},
        {"correcoes_novas", false},
        {"provisionado", true},
        {"pode_atualizar", true}},
       ""},
      {Escopo::assinatura, "/ia/ferramentas", "ia-ferramentas", {{"grupos", vazio}, {"desativadas", vazio}}, ""},
      {Escopo::assinatura,
       "/oauth/atividade",
       "oauth-atividade",
       {{"ultimos_7", 0}, {"total", 0}, {"dias", vazio}},
       ""},
      {Escopo::assinatura,
       "/oauth/membros",
       "oauth-membros",
       {{"itens", vazio},
        {"total", 0},
        {"por_pagina", 50},
        {"contagens", {{"todos", 0}, {"ativos", 0}, {"revogados", 0}}}},
       ""},
      {Escopo::assinatura, "/oauth/servidor", "oauth-servidor", {{"modelo", nullptr}}, ""},
      {Escopo::assinatura,
       "/convite",
       "convite",
       {{"invite_url", "https://discord.com/oauth2/authorize?client_id=1180000000000000101&scope=bot"}},
       ""},
      {Escopo::conta, "/ia/chaves", "ia-chaves", {{"lista", vazio}, {"limite", 5}, {"pode_remover", true}}, ""},
      {Escopo::conta, "/ia/memorias", "ia-memorias", {{"memorias", vazio}, {"limite", 30}}, ""},
      {Escopo::conta,
       "/ia/plano-conta",
       "ia-plano-conta",
       {{"atual", nullptr}, {"proximo", nullptr}, {"dozi", vazio}},
       ""},
  };
}

}  // namespace

// Returns the default of the first row with that key, or an empty object for a key that no row
// has; the two "kd-catalogo" rows carry the same default, so row order does not change the result.
json documento_padrao(const std::string& chave) {
  for (auto& r : tabela())
    if (chave == r.chave) return r.padrao;
  return json::object();
}

void rotas_documentos(httplib::Server& srv, Emulador& em) {
  // tabela() returns a temporary that lives only for this loop, so each handler copies the key and
  // default instead of pointing into the row.
  for (auto& r : tabela()) {
    const auto padrao = padrao_rota(r.escopo, r.caminho);
    const bool por_conta = r.escopo == Escopo::conta;
    // The scope is worked out per request: account rows use "conta:" plus conta_exigida, the
    // others the id captured by the pattern. em is held by reference, so the Emulador must outlive
    // the server.
    auto escopo_de = [&em, por_conta](const httplib::Request& req) {
      return por_conta ? "conta:" + em.conta_exigida(req) : req.matches[1].str();
    };
    srv.Get(padrao, [&em, escopo_de, chave = std::string(r.chave), valor = r.padrao](const httplib::Request& req,
                                                                                     httplib::Response& res) {
      responder(res, em.documentos.ler(escopo_de(req), chave, valor));
    });
    // Rows with no write method stop here, after their GET.
    if (std::string(r.escrita).empty()) continue;
    auto gravar = [&em, escopo_de, chave = std::string(r.chave), valor = r.padrao](const httplib::Request& req,
                                                                                   httplib::Response& res) {
      auto corpo = ler_objeto(req, res);
      if (!corpo) return;
      // The body is merged into the stored record (Modo::mesclar); a write that the store flags as
      // a conflict gets the conflict reply instead of the record.
      auto g = em.documentos.gravar(escopo_de(req), chave, valor, *corpo, Documentos::Modo::mesclar);
      if (g.conflito) return responder_conflito(res);
      responder(res, g.documento);
    };
    // One handler serves either verb; only the registration differs.
    if (std::string(r.escrita) == "PUT")
      srv.Put(padrao, gravar);
    else
      srv.Patch(padrao, gravar);
  }

  // Collections served as plain arrays.
  const struct {
    const char* padrao;
    const char* chave;
  } listas[] = {{R"(/dashboard/assinaturas/([^/]+)/paineis)", "paineis"},
                {R"(/dashboard/assinaturas/([^/]+)/emojis)", "emojis"},
                {R"(/dashboard/assinaturas/([^/]+)/automacoes)", "automacoes"},
                {R"(/dashboard/assinaturas/([^/]+)/ia/faq)", "ia-faq"}};
  // Each collection is kept as a record with an "itens" array, and the route answers with that
  // array alone, [] by default.
  for (const auto& l : listas) {
    srv.Get(l.padrao, [&em, chave = std::string(l.chave)](const httplib::Request& req, httplib::Response& res) {
      // Unlike the table rows, these always use the subscription id from the pattern, never the
      // account.
      auto d = em.documentos.ler(req.matches[1], chave, {{"itens", json::array()}});
      responder(res, d["itens"]);
    });
  }
  // Always an empty array; nothing is read from storage.
  srv.Get("/dashboard/ia/planos/pedidos",
          [](const httplib::Request&, httplib::Response& res) { responder(res, json::array()); });
}

}  // namespace emu
