// Billing: sign-up checkout, renewals and add-ons paid by PIX, and the invoices they write.
#include <ctime>

#include "areas.hpp"
#include "emulador.hpp"
#include "pix.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

// Seconds in a day, used with the second-resolution timestamps in seeding.
constexpr std::int64_t kDia = 86400;

// Builds route patterns in the subscription scope. The handlers below read the subscription id
// from req.matches[1].
std::string rota(const std::string& resto) { return padrao_de_rota(Escopo::assinatura, resto); }

// The subscription record of `a` (null when gone).
json assinatura_de(Emulador& em, const std::string& a) {
  // The corpo column holds JSON text, which is parsed on every call.
  auto l = em.banco.um("SELECT corpo FROM assinaturas WHERE id = ?", {a});
  return l.is_null() ? json(nullptr) : json::parse(l["corpo"].get<std::string>());
}

// Returns null when `a` is not an object (the gone case of assinatura_de) or when the bot has no
// nome_bot.
json nome_do_bot(const json& a) { return a.is_object() ? a["bot"].value("nome_bot", json(nullptr)) : json(nullptr); }

void rotas_cobranca(Servidor& srv, Emulador& em) {
  // Pays a configuration from /configurador: the pending subscription and its invoice
  // are written together, and the order is the answer.
  srv.Post("/checkout", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    // An empty id skips the lookup and falls into the 404 below.
    const auto cfg = texto_ou(*corpo, "bot_config_id");
    compra_idempotente(em, req, res, [&](const std::string& conta) {
      auto c = cfg.empty() ? json(nullptr) : em.documentos.ler("conta:" + conta, cfg, nullptr);
      // Anything other than an object containing sistemas is treated as not found. This includes
      // other documents stored in the same account scope.
      if (!c.is_object() || !c.contains("sistemas"))
        return falhar(res, 404, "CONFIG_NAO_ENCONTRADA", "Não achei essa configuração.");
      const auto periodo = texto_ou(c, "periodicidade", "mensal");
      const bool anual = periodo == "anual";
      // Uses the total frozen by /configurador. A document without it is charged 0.0.
      const double mensal = c.value("total_mensal", 0.0);
      const auto nome = texto_ou(c, "nome_bot", "Meu bot");
      std::vector<std::string> sistemas;
      // Only string slugs pass no_catalogo in /configurador, so get<std::string> sees strings for
      // documents that route wrote.
      for (const auto& s : c["sistemas"]) sistemas.push_back(s.get<std::string>());
      const auto id = "sub-" + std::to_string(agora_ms());
      auto a = registro_assinatura(id, "pendente", nome, sistemas, mensal, nullptr);
      a["assinatura"]["created_at"] = agora_iso();
      a["assinatura"]["periodicidade"] = periodo;
      a["bot"]["features"]["adicionais"] = c.value("adicionais", json::array());
      em.banco.transacao([&] {
        // COALESCE turns the NULL from an empty table into 0, so the first subscription gets ordem
        // 1 and each later one gets the current maximum plus one. The value is read and inserted
        // inside the same transaction.
        const auto ordem = em.banco.um("SELECT COALESCE(MAX(ordem), 0) + 1 AS n FROM assinaturas")["n"];
        em.banco.executar("INSERT INTO assinaturas (id, dono, ordem, corpo) VALUES (?, ?, ?, ?)",
                          {id, conta, ordem, a.dump()});
        NovaFatura f;
        f.conta = conta;
        // An annual plan is charged ten monthly totals for the year: 39.9 becomes 399.
        f.valor = anual ? mensal * 10 : mensal;
        f.descricao = std::string("Novo bot · ") + (anual ? "anual" : "mensal");
        f.subscription_id = id;
        f.nome_bot = nome;
        f.compra = {{"tipo", "assinatura"}};
        // The response is written inside the transaction, from the order that criar_pedido_pix
        // returns.
        responder(res, criar_pedido_pix(em, f));
      });
    });
  });

  srv.Get(R"(/checkout/([^/]+))", [&em](const httplib::Request& req, httplib::Response& res) {
    // Runs the automatic-payment pass configured by /controle/pagar-sozinho before reading, so the
    // status read reflects that pass.
    pagar_sozinho(em);
    auto l = em.banco.um("SELECT corpo FROM faturas WHERE order_id = ? AND conta = ?",
                         {req.matches[1].str(), em.conta_exigida(req)});
    // An order belonging to another account gets the same 404 as an order id that does not exist.
    if (l.is_null()) return falhar(res, 404, "PEDIDO_NAO_ENCONTRADO", "Não achei esse pedido.");
    responder(res, json::parse(l["corpo"].get<std::string>()));
  });

  // Newest first; the QR picture stays on the order read.
  srv.Get("/dashboard/faturas", [&em](const httplib::Request& req, httplib::Response& res) {
    pagar_sozinho(em);
    json lista = json::array();
    // order_id breaks ties between invoices created in the same millisecond, which keeps the list
    // order deterministic.
    for (const auto& l : em.banco.consultar("SELECT corpo FROM faturas WHERE conta = ? ORDER BY criado_ms DESC, "
                                            "order_id",
                                            {em.conta_exigida(req)})) {
      auto f = json::parse(l["corpo"].get<std::string>());
      f.erase("pix_qr_code_base64");
      lista.push_back(std::move(f));
    }
    responder(res, lista);
  });

  srv.Post(rota("/renovar"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    // An empty optional from acesso is treated as a denial, just like false.
    if (!em.acesso(em.conta_exigida(req), a).value_or(false))
      return falhar(res, 403, "SO_DONO", "Só o dono do bot pode fazer isso.");
    const auto* m = corpo->contains("meses") ? &(*corpo)["meses"] : nullptr;
    // A missing, non-integer or fractional meses becomes 0 and fails the check below. A JSON 1.0
    // is parsed as a float, so it is rejected too.
    const int meses = m && m->is_number_integer() ? m->get<int>() : 0;
    if (meses != 1 && meses != 3 && meses != 6 && meses != 12)
      return falhar(res, 400, "PERIODO_INVALIDO", "Escolha 1, 3, 6 ou 12 meses.");
    const auto registro = assinatura_de(em, a);
    const bool anual = texto_ou(registro["assinatura"], "periodicidade") == "anual";
    // Monthly plans may renew for any of the four allowed periods. Annual plans may only renew for
    // 12 months.
    if (anual && meses != 12) return falhar(res, 400, "PERIODO_INVALIDO", "O plano anual renova por 12 meses.");
    compra_idempotente(em, req, res, [&](const std::string& conta) {
      const double mensal = registro["assinatura"].value("valor_mensal", 0.0);
      NovaFatura f;
      f.conta = conta;
      // Twelve months are priced as ten. For example, 19.9 × 12 is charged 199, while 3 months at
      // 19.9 cost 59.7.
      f.valor = meses == 12 ? mensal * 10 : mensal * meses;
      // This produces "Renovação de 1 mês" or, for example, "Renovação de 3 meses".
      f.descricao = "Renovação de " + std::to_string(meses) + (meses == 1 ? " mês" : " meses");
      f.subscription_id = a;
      f.nome_bot = nome_do_bot(registro);
      f.compra = {{"tipo", "renovacao"}, {"meses", meses}};
      responder(res, criar_pedido_pix(em, f));
    });
  });

  srv.Post(rota("/addons/comprar"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    if (!em.acesso(em.conta_exigida(req), a).value_or(false))
      return falhar(res, 403, "SO_DONO", "Só o dono do bot pode fazer isso.");
    const auto adicionais = corpo->value("adicionais", json(nullptr));
    // A missing key defaults to null, which fails the is_array test.
    if (!adicionais.is_array() || adicionais.empty())
      return falhar(res, 400, "ADICIONAL_INVALIDO", "Esse adicional não existe no catálogo.");
    double valor = 0;
    json nomes = json::array();
    // Every slug is checked before anything is charged, and the first unknown slug rejects the
    // whole list. A duplicated slug is charged twice.
    for (const auto& slug : adicionais) {
      const json* item = nullptr;
      for (const auto& f : catalogo_features()["adicionais"])
        if (f["slug"] == slug) item = &f;
      if (!item) return falhar(res, 400, "ADICIONAL_INVALIDO", "Esse adicional não existe no catálogo.");
      valor += (*item)["preco_mensal"].get<double>();
      nomes.push_back((*item)["nome"]);
    }
    // recorrente must be a boolean when present. When it is absent, the add-on is recurring.
    if (corpo->contains("recorrente") && !(*corpo)["recorrente"].is_boolean())
      return falhar(res, 400, "RECORRENTE_INVALIDO", "Diga se o adicional renova todo mês.");
    const bool recorrente = corpo->value("recorrente", true);
    compra_idempotente(em, req, res, [&](const std::string& conta) {
      NovaFatura f;
      f.conta = conta;
      f.valor = valor;
      // Only the first add-on is named, even when several are bought. nomes[0] exists because an
      // empty list was rejected above.
      f.descricao = "Adicional: " + nomes[0].get<std::string>() + (recorrente ? " · todo mês" : " · uma vez");
      f.subscription_id = a;
      f.nome_bot = nome_do_bot(assinatura_de(em, a));
      f.compra = {{"tipo", "adicional"}, {"adicionais", adicionais}, {"recorrente", recorrente}};
      responder(res, criar_pedido_pix(em, f));
    });
  });
}

// Unix time of noon UTC on 15 June of `ano`.
std::int64_t meio_do_ano(int ano) {
  // tm_mon is zero-based, so 5 means June. timegm reads the fields as UTC, unlike mktime, which
  // uses local time.
  std::tm tm{};
  tm.tm_year = ano - 1900;
  tm.tm_mon = 5;
  tm.tm_mday = 15;
  tm.tm_hour = 12;
  return static_cast<std::int64_t>(timegm(&tm));
}

// Invoices of the sign-in account in every state the tab shows: the pending bot's
// payable PIX, payments this year and last, and an expired, a failed and a refunded one.
void semear_cobranca(Emulador& em, Semente semente) {
  // Only the demo seed writes invoices.
  if (semente != Semente::demo) return;
  const auto agora = agora_ms() / 1000;
  std::tm hoje{};
  const std::time_t t = static_cast<std::time_t>(agora);
  // gmtime_r fills the UTC calendar date. tm_yday counts days from 0 on 1 January.
  gmtime_r(&t, &hoje);
  // Paid this year: 18 days ago unless that falls in the previous year, then an hour ago.
  const auto este_ano = hoje.tm_yday >= 19 ? agora - 18 * kDia : agora - 3600;
  // Noon on 15 June of the previous year falls well inside that calendar year.
  const auto ano_passado = meio_do_ano(hoje.tm_year + 1900 - 1);
  struct Semeada {
    const char* id;
    const char* assinatura;
    const char* nome;
    const char* descricao;
    double valor;
    const char* status;
    std::int64_t criada_em;
    bool paga;
  };
  // Rows are created at criada_em, and paid rows get paga_em 600 s later. fat-1 is the only
  // pending invoice, and the ids are not in chronological order.
  const Semeada faturas[] = {
      {"fat-1", "sub-pendente", "Bot Novo", "Novo bot · mensal", 39.9, "pendente", agora - 600, false},
      {"fat-0", "sub-robux", "Kora Robux Store", "Renovação de 1 mês", 49.9, "pago", este_ano - 600, true},
      {"fat-2", "sub-vendas", "Loja Digital", "Novo bot · mensal", 39.9, "pago", ano_passado - 600, true},
      {"fat-3", "sub-vencida", "Loja Antiga", "Renovação de 1 mês", 19.9, "expirado", agora - 40 * kDia, false},
      {"fat-4", "sub-tickets", "Atendimento", "Renovação de 3 meses", 59.7, "falhou", agora - 25 * kDia, false},
      {"fat-5", "sub-vendas", "Loja Digital", "Adicional: Backup diário · uma vez", 6.9, "reembolsado",
       agora - 60 * kDia, false},
  };
  for (const auto& s : faturas) {
    NovaFatura f;
    f.id = s.id;
    // Every seeded invoice belongs to conta-1.
    f.conta = "conta-1";
    f.valor = s.valor;
    f.descricao = s.descricao;
    f.subscription_id = s.assinatura;
    f.nome_bot = s.nome;
    f.status = s.status;
    // criada_ha_s is the age in seconds. For example, fat-1 is 600 s old.
    f.criada_ha_s = agora - s.criada_em;
    if (s.paga) f.paga_em = s.criada_em + 600;
    // Only the pending bot's sign-up is still to be applied; seeded rows are never paid automatically.
    if (std::string(s.id) == "fat-1") f.compra = {{"tipo", "assinatura"}};
    f.de_compra = false;
    criar_pedido_pix(em, f);
  }
}

}  // namespace

Area area_cobranca() { return {"cobranca", rotas_cobranca, {}, semear_cobranca}; }

}  // namespace emu
