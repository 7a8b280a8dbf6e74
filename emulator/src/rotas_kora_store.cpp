// Store bot (/dashboard/{assinatura}/kora-store/...).
#include <algorithm>
#include <map>

#include "emulador.hpp"
#include "resposta.hpp"

namespace emu {

json carrinhos_de(Emulador& em, const std::string& a);

namespace {

const char* const kBase = R"(/dashboard/([^/]+)/kora-store)";

std::string rota(const std::string& resto) { return std::string(kBase) + resto; }

}  // namespace

void rotas_kora_store(httplib::Server& srv, Emulador& em) {
  srv.Get(rota("/config"), [&em](const httplib::Request& req, httplib::Response& res) {
    responder(res,
              em.documentos.ler(req.matches[1], "ks-config", {{"aplicado_version", 1}, {"config", json::object()}}));
  });
  srv.Put(rota("/config"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    auto r = em.documentos.gravar(req.matches[1], "ks-config", {{"aplicado_version", 1}, {"config", json::object()}},
                                  *corpo, Documentos::Modo::mesclar, "version", "config");
    if (r.conflito) return responder_conflito(res);
    responder(res, r.documento);
  });

  srv.Get(rota("/catalogo"), [&em](const httplib::Request& req, httplib::Response& res) {
    responder(res, em.documentos.ler(req.matches[1], "ks-catalogo", {{"produtos", json::array()}}));
  });

  srv.Get(rota("/mais-vendidos"), [&em](const httplib::Request& req, httplib::Response& res) {
    const int dias = inteiro_param(req, "dias", 30, 1, 3650);
    const auto desde = agora_iso(-86400LL * dias);
    struct Soma {
      std::string nome;
      int quantidade = 0;
      std::int64_t centavos = 0;
    };
    std::map<std::string, Soma> somas;
    for (const auto& c : carrinhos_de(em, req.matches[1])) {
      const auto status = c["status"].get<std::string>();
      if ((status != "pago" && status != "entregue" && status != "fechado") ||
          c["aberto_em"].get<std::string>() < desde)
        continue;
      for (const auto& item : c["itens"]) {
        auto& s = somas[item.value("produtoId", item.value("nome", std::string("?")))];
        s.nome = item.value("nome", std::string());
        s.quantidade += item.value("quantidade", 1);
        s.centavos += item.value("valorCentavos", std::int64_t{0}) * item.value("quantidade", 1);
      }
    }
    json produtos = json::array();
    for (const auto& [id, s] : somas)
      produtos.push_back(
          {{"produtoId", id}, {"nome", s.nome}, {"quantidade", s.quantidade}, {"valorCentavos", s.centavos}});
    std::sort(produtos.begin(), produtos.end(),
              [](const json& x, const json& y) { return x["quantidade"].get<int>() > y["quantidade"].get<int>(); });
    responder(res, {{"produtos", produtos}, {"dias", dias}});
  });

  srv.Post(rota("/comandos"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const auto acao = texto_ou(*corpo, "acao");
    if (acao.empty()) return falhar(res, 400, "ACAO_INVALIDA", "Diga qual ação o bot deve fazer.");
    const std::string a = req.matches[1];
    if (acao == "reembolsar_pedido") {
      const auto& id = corpo->contains("carrinhoId") ? (*corpo)["carrinhoId"] : json(nullptr);
      const auto texto_id = id.is_string() ? id.get<std::string>() : id.dump();
      if (!em.stepup.exigir(req, res, em.conta_exigida(req), a, "pedido:reembolsar", "reembolso-carrinho:" + texto_id))
        return;
    }
    responder(res, em.fila.enfileirar(a, "kora-store", *corpo));
  });
  srv.Get(rota("/comandos"), [&em](const httplib::Request& req, httplib::Response& res) {
    responder(res, em.fila.recentes(req.matches[1], "kora-store", inteiro_param(req, "limit", 25, 1, 100)));
  });
}

}  // namespace emu
