// AI plans and usage: the account plan, one bot's plan, message packages, custom-plan
// requests and their proposals, and a bot's usage. Every purchase is a PIX order of
// pix.cpp; paying it (control port or the automatic switch) applies it here.
#include <algorithm>

#include "areas.hpp"
#include "cripto.hpp"
#include "emulador.hpp"
#include "pix.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

// Seconds in a day; the plan end is computed in seconds (`agora_ms() / 1000`).
constexpr std::int64_t kDia = 86400;
// An account plan runs 30 days from purchase, i.e. 30 * 86400 seconds.
constexpr int kDiasPlano = 30;
const char* const kPlanoConta = "ia-plano-conta";
const char* const kPedidos = "ia-planos-pedidos";
const char* const kUsoExtra = "ia-uso-extra";
const char* const kRotaConta = "/dashboard/ia/plano-conta";

std::string escopo_conta(const std::string& conta) { return "conta:" + conta; }

// Looks the slug up among the catalog's `motores_ia` entries; an unknown slug yields null, which
// every caller checks.
const json* plano_do_catalogo(const std::string& slug) {
  for (const auto& p : catalogo_features()["motores_ia"])
    if (p["slug"] == slug) return &p;
  return nullptr;
}

int mensagens_do_plano(const json& p) {
  const auto& m = p.value("metadata_json", json::object());
  // A plan without an integer `mensagens_mes` counts as 0 messages.
  return m.contains("mensagens_mes") && m["mensagens_mes"].is_number_integer() ? m["mensagens_mes"].get<int>() : 0;
}

bool sob_consulta(const json& p) {
  // `ia-escala` is always on request; other plans are only when their metadata says so.
  return p["slug"] == "ia-escala" || p.value("metadata_json", json::object()).value("sob_consulta", false);
}

// Package options: messages, the balance they cost, the PIX fee and what is charged.
json opcoes_recarga() {
  // The charged amount is balance plus fee, e.g. 10.0 + 0.99 = 10.99; the recharge route matches
  // the client's `valor` against `saldo_brl`.
  return json::array({{{"mensagens", 500}, {"saldo_brl", 10.0}, {"taxa_brl", 0.99}, {"cobrado_brl", 10.99}},
                      {{"mensagens", 2000}, {"saldo_brl", 35.0}, {"taxa_brl", 0.99}, {"cobrado_brl", 35.99}}});
}

json ler_assinatura(Emulador& em, const std::string& id) {
  auto l = em.banco.um("SELECT corpo FROM assinaturas WHERE id = ?", {id});
  // A missing subscription row gives null, which `trocar_plano` and `aplicar_recarga` use to do
  // nothing.
  return l.is_null() ? json(nullptr) : json::parse(l["corpo"].get<std::string>());
}

void gravar_assinatura(Emulador& em, const std::string& id, const json& a) {
  em.banco.executar("UPDATE assinaturas SET corpo = ? WHERE id = ?", {a.dump(), id});
}

// "acabando" at 20 % or less of the allowance left, "esgotada" with nothing left (packages count).
void recalcular_estado(json& m) {
  // Packages count toward running out: with 0 left in the cycle but 500 package messages, the
  // state is not "esgotada".
  const int restantes = m.value("restantes", 0) + m.value("recarga", 0);
  const int limite = m.value("limite", 0);
  if (restantes <= 0)
    m["estado"] = "esgotada";
  else if (limite > 0 && m.value("restantes", 0) * 5 <= limite)
    m["estado"] = "acabando";
  else
    m["estado"] = "ok";
}

// A new monthly allowance for a bot: what was already used this cycle stays used.
void trocar_plano(Emulador& em, const std::string& id, const std::string& slug, int limite) {
  auto a = ler_assinatura(em, id);
  if (a.is_null()) return;
  auto& m = a["ia_mensagens"];
  if (!m.is_object()) m = json::object();
  // Messages used keep counting against the new allowance: old limite 1000 with 400 left means 600
  // used; a new limite of 2000 leaves 1400, a new limite of 500 leaves 0.
  const int usadas = std::max(0, m.value("limite", 0) - m.value("restantes", 0));
  a["bot"]["motor_ia"] = slug;
  m["limite"] = limite;
  // The package balance `recarga` is left untouched by a plan change.
  m["restantes"] = std::max(0, limite - usadas);
  recalcular_estado(m);
  gravar_assinatura(em, id, a);
}

json uso_extra(Emulador& em, const std::string& id) {
  return em.documentos.ler(id, kUsoExtra, {{"por_origem", json::array()}});
}

json pedidos(Emulador& em, const std::string& conta) {
  // Custom-plan requests live in the account-scoped document, with its stored default as fallback.
  return em.documentos.ler(escopo_conta(conta), kPedidos, documento_padrao(kPedidos));
}

void gravar_pedidos(Emulador& em, const std::string& conta, json doc) {
  doc.erase("version");
  em.documentos.por(escopo_conta(conta), kPedidos, doc);
}

json plano_conta(Emulador& em, const std::string& conta) {
  auto d = em.documentos.ler(escopo_conta(conta), kPlanoConta, documento_padrao(kPlanoConta));
  d.erase("version");
  return d;
}

// An accepted proposal of this account, optionally the one naming `assinatura`.
const json* aceito(const json& doc, const std::string& pedido_id, const std::string& assinatura) {
  // Returns the first accepted request with an object proposal; an empty `pedido_id` or
  // `assinatura` skips that filter.
  for (const auto& p : doc["itens"]) {
    if (p.value("status", std::string()) != "aceito" || !p["proposta"].is_object()) continue;
    if (!pedido_id.empty() && p.value("id", std::string()) != pedido_id) continue;
    if (!assinatura.empty() && p.value("assinatura_id", std::string()) != assinatura) continue;
    return &p;
  }
  return nullptr;
}

std::string nome_do_bot(const json& a) { return texto_ou(a["bot"], "nome_bot", "Bot"); }

// Paid account plan: the same plan still running renews after its end (or after the
// renewal already paid); another plan starts now, carrying the messages left.
void aplicar_plano_conta(Emulador& em, const json& compra, const std::string& conta) {
  auto d = plano_conta(em, conta);
  const auto plano = texto_ou(compra, "plano");
  const int limite = compra.value("limite", 0);
  const auto agora = agora_ms() / 1000;
  auto& atual = d["atual"];
  if (atual.is_object() && atual["plano"] == plano) {
    // Renewal stacks: the new end is one month after the already paid renewal's end if there is
    // one, otherwise after the current end.
    const auto base = d["proximo"].is_object() ? texto_ou(d["proximo"], "fim") : texto_ou(atual, "fim");
    d["proximo"] = {{"fim", somar_meses(base, 1)}};
  } else {
    // Switching plans carries the unused messages: 300 left plus a 2000 plan gives limite and
    // restantes of 2300, with a fresh 30-day end.
    const int sobra = atual.is_object() ? atual.value("restantes", 0) : 0;
    atual = {{"plano", plano},
             {"limite", limite + sobra},
             {"usadas", 0},
             {"restantes", limite + sobra},
             {"fim", iso(agora + kDiasPlano * kDia)}};
    // A renewal queued for the previous plan is dropped when the plan changes.
    d["proximo"] = nullptr;
  }
  if (compra.contains("bots") && compra["bots"].is_array()) {
    json dozi = json::array();
    // The bots listed in the purchase replace the whole `dozi` list, each switched on.
    for (const auto& b : compra["bots"]) dozi.push_back({{"assinatura_id", b}, {"ligado", true}});
    d["dozi"] = dozi;
  }
  em.documentos.por(escopo_conta(conta), kPlanoConta, d);
}

// The account argument is unused; the bot id travels inside the purchase.
void aplicar_motor(Emulador& em, const json& compra, const std::string&) {
  trocar_plano(em, texto_ou(compra, "assinatura"), texto_ou(compra, "plano"), compra.value("limite", 0));
}

void aplicar_recarga(Emulador& em, const json& compra, const std::string&) {
  const auto id = texto_ou(compra, "assinatura");
  auto a = ler_assinatura(em, id);
  if (a.is_null()) return;
  auto& m = a["ia_mensagens"];
  if (!m.is_object()) m = json::object();
  // Package messages are added to `recarga`, separate from the cycle's `restantes`, so a plan
  // change does not wipe them.
  m["recarga"] = m.value("recarga", 0) + compra.value("mensagens", 0);
  recalcular_estado(m);
  gravar_assinatura(em, id, a);
}

bool so_dono(Emulador& em, const httplib::Request& req, httplib::Response& res, const std::string& a) {
  // An empty result from `acesso` is treated as no access.
  if (em.acesso(em.conta_exigida(req), a).value_or(false)) return true;
  falhar(res, 403, "SO_DONO", "Só o dono do bot pode fazer isso.");
  return false;
}

// This overload reads a field by name: absent or null passes unless required, and a required text
// needs at least 2 characters.
bool texto_ate(const json& corpo, const char* campo, std::size_t maximo, bool obrigatorio) {
  if (!corpo.contains(campo) || corpo[campo].is_null()) return !obrigatorio;
  if (!corpo[campo].is_string()) return false;
  const auto n = caracteres_utf8(corpo[campo].get<std::string>());
  return n <= maximo && (!obrigatorio || n >= 2);
}

bool numero_ou_nulo(const json& corpo, const char* campo) {
  if (!corpo.contains(campo) || corpo[campo].is_null()) return true;
  // Accepts only integers from 0 to 999999999, or absence or null.
  return corpo[campo].is_number_integer() && corpo[campo].get<std::int64_t>() >= 0 &&
         corpo[campo].get<std::int64_t>() <= 999999999;
}

std::string rota_bot(const std::string& a) { return "/dashboard/assinaturas/" + a + "/motor-ia/trocar"; }

void rotas_ia_planos(Servidor& srv, Emulador& em) {
  // These type names match the "tipo" values put on the orders below.
  registrar_compra("ia-plano-conta", aplicar_plano_conta);
  registrar_compra("ia-motor", aplicar_motor);
  registrar_compra("ia-recarga", aplicar_recarga);

  srv.Post(kRotaConta, [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const auto slug = texto_ou(*corpo, "plano");
    const json* p = plano_do_catalogo(slug);
    // The included plan cannot be bought as an account plan, and neither can an unknown or
    // unavailable one.
    if (!p || !p->value("disponivel", false) || slug == "ia-incluido")
      return falhar(res, 400, "PLANO_INVALIDO", "Esse plano não está à venda.");
    compra_idempotente(em, req, res, [&](const std::string& conta) {
      // Price and allowance come from the catalog unless the plan is on request, in which case the
      // accepted proposal replaces both.
      double preco = (*p)["preco_mensal"].get<double>();
      int limite = mensagens_do_plano(*p);
      json compra = {{"tipo", "ia-plano-conta"}, {"plano", slug}};
      if (sob_consulta(*p)) {
        const auto doc = pedidos(em, conta);
        // Only `ia-escala` can find a proposal here; any other on-request plan always ends in the
        // refusal below.
        const json* ped = slug == "ia-escala" ? aceito(doc, texto_ou(*corpo, "pedido_id"), "") : nullptr;
        if (!ped || texto_ou(*corpo, "pedido_id").empty())
          return falhar(res, 400, "PLANO_INVALIDO", "Esse plano precisa de uma proposta aceita.");
        preco = (*ped)["proposta"].value("preco_brl", 0.0);
        limite = (*ped)["proposta"].value("mensagens", 0);
        compra["pedido_id"] = (*ped)["id"];
        // The bots list is forwarded only on the on-request path; catalog account plans leave
        // `dozi` as it is when applied.
        if (corpo->contains("bots") && (*corpo)["bots"].is_array()) compra["bots"] = (*corpo)["bots"];
      }
      compra["limite"] = limite;
      NovaFatura f;
      f.conta = conta;
      f.valor = preco;
      f.descricao = "Kora IA · plano da conta";
      f.compra = compra;
      responder(res, criar_pedido_pix(em, f));
    });
  });

  srv.Put("/dashboard/ia/plano-conta/dozi", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const auto conta = em.conta_exigida(req);
    const auto bots = corpo->value("bots", json(nullptr));
    if (!bots.is_array()) return falhar(res, 400, "PEDIDO_INVALIDO", "Mande a lista de bots.");
    // Every listed bot must be a string the account can access; one bad entry refuses the whole
    // request before anything is read.
    for (const auto& b : bots)
      if (!b.is_string() || !em.acesso(conta, b.get<std::string>()).value_or(false))
        return falhar(res, 400, "BOT_INVALIDO", "Esse bot não é seu.");
    std::lock_guard trava(em.banco.trava());
    auto d = plano_conta(em, conta);
    if (!d["atual"].is_object()) return falhar(res, 400, "SEM_PLANO_CONTA", "A conta não tem plano de IA.");
    json dozi = json::array();
    // The stored list is rebuilt from all of the owner's subscriptions in their `ordem` order, so
    // bots not listed are kept but switched off.
    for (const auto& l : em.banco.consultar("SELECT id FROM assinaturas WHERE dono = ? ORDER BY ordem", {conta})) {
      const auto id = l["id"];
      dozi.push_back({{"assinatura_id", id}, {"ligado", std::find(bots.begin(), bots.end(), id) != bots.end()}});
    }
    d["dozi"] = dozi;
    em.documentos.por(escopo_conta(conta), kPlanoConta, d);
    responder(res, d);
  });

  srv.Post(R"(/dashboard/assinaturas/([^/]+)/motor-ia/trocar)",
           [&em](const httplib::Request& req, httplib::Response& res) {
             auto corpo = ler_objeto(req, res);
             if (!corpo) return;
             const std::string a = req.matches[1];
             if (!so_dono(em, req, res, a)) return;
             const auto slug = texto_ou(*corpo, "motor_slug");
             const json* p = plano_do_catalogo(slug);
             if (!p || !p->value("disponivel", false))
               return falhar(res, 400, "PLANO_INVALIDO", "Esse plano não está à venda.");
             compra_idempotente(em, req, res, [&](const std::string& conta) {
               const auto registro = ler_assinatura(em, a);
               // Moving to the plan the bot already has is refused, except for `ia-escala`, which
               // can be bought again; a bot with no `motor_ia` counts as being on `ia-incluido`.
               if (texto_ou(registro["bot"], "motor_ia", "ia-incluido") == slug && slug != "ia-escala")
                 return falhar(res, 400, "MESMO_PLANO", "Esse bot já está nesse plano.");
               double preco = (*p)["preco_mensal"].get<double>();
               int limite = mensagens_do_plano(*p);
               // Going back to the included plan is applied at once with no PIX order, recomputing
               // the allowance via `trocar_plano`.
               if (slug == "ia-incluido") {
                 trocar_plano(em, a, slug, limite);
                 return responder(res, {{"status", "pago"}, {"motor_slug", slug}});
               }
               if (sob_consulta(*p)) {
                 const auto doc = pedidos(em, conta);
                 // Here the accepted proposal is looked up by the bot it names, not by request id.
                 const json* ped = slug == "ia-escala" ? aceito(doc, "", a) : nullptr;
                 if (!ped) return falhar(res, 400, "PLANO_INVALIDO", "Esse plano precisa de uma proposta aceita.");
                 preco = (*ped)["proposta"].value("preco_brl", 0.0);
                 limite = (*ped)["proposta"].value("mensagens", 0);
               }
               NovaFatura f;
               f.conta = conta;
               f.valor = preco;
               f.descricao = "Kora IA · plano do bot";
               f.subscription_id = a;
               f.nome_bot = nome_do_bot(registro);
               f.compra = {{"tipo", "ia-motor"}, {"assinatura", a}, {"plano", slug}, {"limite", limite}};
               responder(res, criar_pedido_pix(em, f));
             });
           });

  srv.Post(R"(/dashboard/assinaturas/([^/]+)/ia/recarga)", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    if (!so_dono(em, req, res, a)) return;
    const auto valor = corpo->value("valor", json(nullptr));
    const json extra = uso_extra(em, a);
    const json opcoes = extra.value("sem_recarga", false) ? json::array() : opcoes_recarga();
    const json* opcao = nullptr;
    for (const auto& o : opcoes)
      if (valor.is_number() && o["saldo_brl"].get<double>() == valor.get<double>()) opcao = &o;
    if (!opcao) return falhar(res, 400, "RECARGA_INVALIDA", "Esse valor de recarga não existe.");
    compra_idempotente(em, req, res, [&](const std::string& conta) {
      NovaFatura f;
      f.conta = conta;
      f.valor = (*opcao)["cobrado_brl"].get<double>();
      f.descricao = "Kora IA · " + std::to_string((*opcao)["mensagens"].get<int>()) + " mensagens";
      f.subscription_id = a;
      f.nome_bot = nome_do_bot(ler_assinatura(em, a));
      f.compra = {{"tipo", "ia-recarga"}, {"assinatura", a}, {"mensagens", (*opcao)["mensagens"]}};
      responder(res, criar_pedido_pix(em, f));
    });
  });

  srv.Get(R"(/dashboard/assinaturas/([^/]+)/ia/uso)", [&em](const httplib::Request& req, httplib::Response& res) {
    const std::string a = req.matches[1];
    const auto registro = ler_assinatura(em, a);
    const auto extra = uso_extra(em, a);
    json uso = {{"por_origem", extra.value("por_origem", json::array())},
                {"recarga_opcoes", extra.value("sem_recarga", false) ? json::array() : opcoes_recarga()}};
    // A bot on the old money quota reports `mensagens` as null and copies the quota's fields to
    // the top level instead of the message counts.
    if (extra.contains("cota_antiga")) {
      uso["mensagens"] = nullptr;
      for (const auto& [k, v] : extra["cota_antiga"].items()) uso[k] = v;
      responder(res, uso);
      return;
    }
    const auto m = registro.value("ia_mensagens", json::object());
    // A slug missing from the catalog falls back to a fixed included-plan name with a monthly
    // price of 0.
    const json* p = plano_do_catalogo(texto_ou(registro["bot"], "motor_ia", "ia-incluido"));
    const int limite = m.value("limite", 0);
    const int restantes = m.value("restantes", 0);
    uso["mensagens"] = {{"plano",
                         {{"nome", p ? (*p)["nome"] : json("Kora IA · Incluída")},
                          {"preco_mensal", p ? (*p)["preco_mensal"] : json(0)}}},
                        {"por_mensagem", true},
                        {"limite", limite},
                        {"usadas", std::max(0, limite - restantes)},
                        {"restantes_ciclo", restantes},
                        {"recarga", m.value("recarga", 0)},
                        {"estado", m.value("estado", "ok")}};
    responder(res, uso);
  });

  srv.Post("/dashboard/ia/planos/pedidos", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const auto conta = em.conta_exigida(req);
    // The store name and server name are required (2 to 120 and 2 to 200 characters); the link and
    // note may be absent or null.
    if (!texto_ate(*corpo, "loja", 120, true) || !texto_ate(*corpo, "servidor", 200, true) ||
        !texto_ate(*corpo, "servidor_link", 300, false) || !texto_ate(*corpo, "observacao", 1000, false))
      return falhar(res, 400, "PEDIDO_INVALIDO", "Confira os nomes e os textos do pedido.");
    for (const char* c : {"membros", "online_dia", "mensagens_desejadas"})
      if (!numero_ou_nulo(*corpo, c)) return falhar(res, 400, "PEDIDO_INVALIDO", "Números do pedido inválidos.");
    const auto bots = corpo->value("bots", json::array());
    if (!bots.is_array()) return falhar(res, 400, "PEDIDO_INVALIDO", "Mande a lista de bots.");
    // Every listed bot must belong to the account; an empty list is allowed.
    for (const auto& b : bots)
      if (!b.is_string() || !em.acesso(conta, b.get<std::string>()).value_or(false))
        return falhar(res, 400, "BOT_INVALIDO", "Esse bot não é seu.");
    std::lock_guard trava(em.banco.trava());
    auto doc = pedidos(em, conta);
    // Only one request may wait at a time: any request still "aberto" or "proposto" blocks a new
    // one with 409.
    for (const auto& p : doc["itens"]) {
      const auto s = p.value("status", std::string());
      if (s == "aberto" || s == "proposto")
        return falhar(res, 409, "PEDIDO_ABERTO", "Já tem um pedido de plano personalizado esperando.");
    }
    // The id uses a random suffix rather than `novo_id`-style counters, and the first listed bot
    // becomes the request's `assinatura_id`.
    json novo = {{"id", "ped-" + aleatorio_url(8)},
                 {"status", "aberto"},
                 {"loja", (*corpo)["loja"]},
                 {"assinatura_id", bots.empty() ? json(nullptr) : bots.front()},
                 {"proposta", nullptr},
                 {"criado_em", agora_iso()}};
    for (const char* c :
         {"bots", "servidor", "servidor_link", "membros", "online_dia", "mensagens_desejadas", "observacao"})
      novo[c] = corpo->value(c, json(nullptr));
    // New requests go to the front, so the list reads newest first.
    doc["itens"].insert(doc["itens"].begin(), novo);
    gravar_pedidos(em, conta, doc);
    responder(res, novo, 201);
  });

  srv.Post(R"(/dashboard/ia/planos/pedidos/([^/]+)/aceitar)", [&em](const httplib::Request& req,
                                                                    httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const auto conta = em.conta_exigida(req);
    const std::string id = req.matches[1];
    std::lock_guard trava(em.banco.trava());
    auto doc = pedidos(em, conta);
    for (auto& p : doc["itens"]) {
      if (p.value("id", std::string()) != id) continue;
      const auto s = p.value("status", std::string());
      // An already accepted request may be accepted again, which lets the bot be changed; one
      // without an object proposal cannot.
      if ((s != "proposto" && s != "aceito") || !p["proposta"].is_object())
        return falhar(res, 400, "SEM_PROPOSTA", "Esse pedido não tem proposta pra aceitar.");
      // A bot in the body takes precedence over the one stored on the request; both may be empty.
      auto bot = texto_ou(*corpo, "assinatura_id", texto_ou(p, "assinatura_id"));
      if (!bot.empty() && !em.acesso(conta, bot).value_or(false))
        return falhar(res, 400, "BOT_INVALIDO", "Esse bot não é seu.");
      p["status"] = "aceito";
      p["assinatura_id"] = bot.empty() ? json(nullptr) : json(bot);
      gravar_pedidos(em, conta, doc);
      // The next step points to the bot's plan-change route only when the request is marked for a
      // bot and a bot is known; otherwise to the account-plan route.
      const bool do_bot = texto_ou(p, "rota") == "bot" && !bot.empty();
      json dozi = p.value("bots", json::array());
      if (!dozi.is_array()) dozi = json::array();
      return responder(
          res, {{"proximo_passo", {{"rota", do_bot ? rota_bot(bot) : kRotaConta}, {"pedido_id", id}, {"dozi", dozi}}}});
    }
    falhar(res, 404, "PEDIDO_NAO_ENCONTRADO", "Não achei esse pedido.");
  });

  srv.Post(R"(/dashboard/ia/planos/pedidos/([^/]+)/recusar)",
           [&em](const httplib::Request& req, httplib::Response& res) {
             const auto conta = em.conta_exigida(req);
             const std::string id = req.matches[1];
             std::lock_guard trava(em.banco.trava());
             auto doc = pedidos(em, conta);
             // Any request with this id is marked refused whatever its status.
             for (auto& p : doc["itens"]) {
               if (p.value("id", std::string()) != id) continue;
               p["status"] = "recusado";
               gravar_pedidos(em, conta, doc);
               return responder(res, p);
             }
             falhar(res, 404, "PEDIDO_NAO_ENCONTRADO", "Não achei esse pedido.");
           });
}

// Where each demo bot's messages went; the tickets bot still on the old money quota
// and without packages.
void semear_ia_planos(Emulador& em, Semente semente) {
  if (semente != Semente::demo) return;
  auto origem = [](const char* o, const char* rotulo, int mensagens, int chamadas) {
    return json{{"origem", o}, {"rotulo", rotulo}, {"mensagens", mensagens}, {"chamadas", chamadas}};
  };
  // Seeds per-origin usage for the three demo subscriptions.
  em.documentos.por("sub-robux", kUsoExtra,
                    {{"por_origem", json::array({origem("app", "Conversas no app", 9, 12),
                                                 origem("discord", "Respostas no Discord", 5, 5),
                                                 origem("automacoes", "Automações", 2, 3)})}});
  em.documentos.por("sub-vendas", kUsoExtra,
                    {{"por_origem", json::array({origem("discord", "Respostas no Discord", 11, 11),
                                                 origem("app", "Conversas no app", 5, 6)})}});
  em.documentos.por(
      "sub-tickets", kUsoExtra,
      {{"por_origem", json::array({origem("discord", "Respostas no Discord", 0, 7)})},
       {"sem_recarga", true},
       {"cota_antiga", {{"ciclo", "atual"}, {"usado_brl", 3.2}, {"limite_brl", 10.0}, {"percentual", 32}}}});
}

}  // namespace

Area area_ia_planos() { return {"ia_planos", rotas_ia_planos, {}, semear_ia_planos}; }

}  // namespace emu
