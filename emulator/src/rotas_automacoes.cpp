// Automations of a subscription (/dashboard/assinaturas/{a}/automacoes) and the demo's
// automation and blocked-bank data. The read is a stored-record route (rotas_assinaturas.cpp);
// the write here upserts one automation by kind.
#include <algorithm>
#include <array>
#include <string_view>

#include "areas.hpp"
#include "emulador.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

constexpr std::array<std::string_view, 4> kTipos = {"welcome", "auto_react", "controle_pings", "calculadora"};

void rotas_automacoes(Servidor& srv, Emulador& em) {
  srv.Put(
      padrao_de_rota(Escopo::assinatura, "/automacoes"), [&em](const httplib::Request& req, httplib::Response& res) {
        auto corpo = ler_objeto(req, res);
        if (!corpo) return;
        const auto kind = texto_ou(*corpo, "kind");
        if (std::find(kTipos.begin(), kTipos.end(), kind) == kTipos.end())
          return falhar(res, 400, "AUTOMACAO_INVALIDA", "Automação desconhecida.");
        if (!corpo->contains("enabled") || !(*corpo)["enabled"].is_boolean())
          return falhar(res, 400, "AUTOMACAO_INVALIDA", "Diga se a automação fica ligada.");
        if (!corpo->contains("config") || !(*corpo)["config"].is_object())
          return falhar(res, 400, "AUTOMACAO_INVALIDA", "Faltaram as configurações.");
        const std::string a = req.matches[1];
        const json item = {{"kind", kind}, {"enabled", (*corpo)["enabled"]}, {"config", (*corpo)["config"]}};
        std::lock_guard trava(em.banco.trava());
        auto d = em.documentos.ler(a, "automacoes", documento_padrao("automacoes"));
        d.erase("version");
        auto& itens = d["itens"];
        if (!itens.is_array()) itens = json::array();
        auto it = std::find_if(itens.begin(), itens.end(), [&](const json& x) { return x.value("kind", "") == kind; });
        if (it == itens.end())
          itens.push_back(item);
        else
          *it = item;
        em.documentos.por(a, "automacoes", d);
        responder(res, itens);
      });
}

// The Pix catalogue of banks an owner may refuse.
json catalogo_bancos() {
  return json::array({{{"ispb", "18236120"}, {"nome", "Nu Pagamentos"}},
                      {{"ispb", "00000000"}, {"nome", "Banco do Brasil"}},
                      {{"ispb", "60701190"}, {"nome", "Itaú Unibanco"}},
                      {{"ispb", "60746948"}, {"nome", "Bradesco"}},
                      {{"ispb", "90400888"}, {"nome", "Santander"}},
                      {{"ispb", "00360305"}, {"nome", "Caixa Econômica Federal"}},
                      {{"ispb", "00416968"}, {"nome", "Banco Inter"}},
                      {{"ispb", "22896431"}, {"nome", "PicPay"}},
                      {{"ispb", "10573521"}, {"nome", "Mercado Pago"}}});
}

// Every active bot gets the full bank catalogue; the ticket bot has a welcome saved before
// formats existed (plain text, no `formato`) and the store bot refuses one bank already.
void semear_automacoes(Emulador& em, Semente semente) {
  if (semente != Semente::demo) return;
  auto linhas = em.banco.consultar(
      "SELECT id FROM assinaturas WHERE json_extract(corpo, '$.assinatura.status') = 'ativa' ORDER BY ordem, id", {});
  for (const auto& l : linhas) {
    const auto a = l["id"].get<std::string>();
    em.documentos.por(a, "bancos-bloqueados",
                      {{"bloqueados", a == "sub-vendas" ? json::array({"22896431"}) : json::array()},
                       {"catalogo", catalogo_bancos()}});
  }
  em.documentos.por(
      "sub-tickets", "automacoes",
      {{"itens",
        json::array({{{"kind", "welcome"},
                      {"enabled", true},
                      {"config",
                       {{"channel_id", "960000000000000001"}, {"message", "Oi {user}, bem-vindo ao {server}!"}}}}})}});
}

}  // namespace

Area area_automacoes() { return {"automacoes", rotas_automacoes, {}, semear_automacoes}; }

}  // namespace emu
