// Subscriptions: list, server power, runtime settings, carts, metrics and the
// subscription-level command queues.
#include <algorithm>
#include <map>

#include "areas.hpp"
#include "emulador.hpp"
#include "pix.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

// Route pattern for a subscription-scoped path; the handlers below read the subscription id from
// req.matches[1] and any further capture from matches[2].
std::string rota(const std::string& resto) { return padrao_de_rota(Escopo::assinatura, resto); }

// Statuses that the tickets list's ativos filter keeps.
bool carrinho_ativo(const std::string& status) {
  return status == "aberto" || status == "assumido" || status == "aguardando_pagamento" ||
         status == "aguardando_aprovacao" || status == "pago" || status == "reembolso_falhou";
}

// Statuses counted as sales in the metrics; this set and the active one share only pago.
bool carrinho_pago(const std::string& status) {
  return status == "pago" || status == "entregue" || status == "fechado";
}

// Keeps the first and last two characters and stars the rest, so a 10-character key shows 2 + 6
// stars + 2; keys of 4 characters or fewer show four stars and nothing of the key.
std::string mascarar_pix(const std::string& chave) {
  if (chave.size() <= 4) return "****";
  return chave.substr(0, 2) + std::string(chave.size() - 4, '*') + chave.substr(chave.size() - 2);
}

// The simulated hosting takes this long to carry out a power action.
int atraso_energia_ms(const Emulador& em) { return std::max(100, 2 * em.opcoes().atraso_bot_ms); }

// Applies a power action whose moment has come: the process state, then the bot's
// presence on Discord (it arrives a moment after the process is up).
json assentar_energia(Emulador& em, const std::string& a) {
  // Held over the whole read-modify-write of the servidor document, so two readers settling the
  // same action cannot both apply it.
  std::lock_guard trava(em.banco.trava());
  auto s = em.documentos.ler(a, "servidor", {{"running", false}, {"inicio_ms", 0}});
  // The version stamp from ler is dropped before the document is written back with por.
  s.erase("version");
  const auto agora = agora_ms();
  bool mudou = false;
  // Only a subscription whose guild is an object is touched; one with a null guild, as a pending
  // one has, is left alone.
  const auto mudar_guild = [&](const char* bot_status, const char* processo) {
    em.banco.executar(
        "UPDATE assinaturas SET corpo = json_set(corpo, '$.guild.bot_status', ?, '$.guild.square_last_status', ?) "
        "WHERE id = ? AND json_type(corpo, '$.guild') = 'object'",
        {bot_status, processo, a});
  };
  // A pending transicao takes effect once em_ms has passed; starting also sets entra_em_ms, the
  // moment the bot's presence goes online.
  if (s.contains("transicao") && s["transicao"].is_object()) {
    const auto t = s["transicao"];
    const auto em_ms = t.value("em_ms", std::int64_t{0});
    if (agora >= em_ms) {
      const auto acao = t.value("acao", std::string());
      s.erase("transicao");
      mudou = true;
      if (acao == "parar") {
        s["running"] = false;
        s["inicio_ms"] = 0;
        s.erase("entra_em_ms");
        mudar_guild("offline", "stopped");
      } else {
        // Iniciar on a running process keeps its start time and presence. Reiniciar, or iniciar on
        // a stopped process, restarts the clock at the moment the action was due rather than now,
        // so up-time counts from then.
        if (acao == "reiniciar" || !s.value("running", false)) {
          s["inicio_ms"] = em_ms;
          // With atraso_bot_ms 300 the delay is max(100, 600) = 600 ms: the action lands 600 ms
          // after the request and the presence 600 ms after that.
          s["entra_em_ms"] = em_ms + atraso_energia_ms(em);
          mudar_guild("offline", "running");
        }
        s["running"] = true;
      }
    }
  }
  // Runs after the transition step, so a single call made long after both moments applies both:
  // process up, then presence online.
  if (s.contains("entra_em_ms") && agora >= s.value("entra_em_ms", std::int64_t{0})) {
    s.erase("entra_em_ms");
    mudou = true;
    // Presence goes online only while the process is still running.
    if (s.value("running", false)) mudar_guild("online", "running");
  }
  // Written only on a change, so plain status reads do not rewrite the document.
  if (mudou) em.documentos.por(a, "servidor", s);
  return s;
}

}  // namespace

json carrinhos_de(Emulador& em, const std::string& a) {
  // Newest carts first, with bodies returned as stored.
  auto linhas = em.banco.consultar("SELECT corpo FROM carrinhos WHERE assinatura = ? ORDER BY aberto_em DESC", {a});
  json lista = json::array();
  for (const auto& l : linhas) lista.push_back(json::parse(l["corpo"].get<std::string>()));
  return lista;
}

json metricas_vendas(Emulador& em, const std::string& a, int dias) {
  // The cut-off is a rolling window of dias days ending now, compared as text with aberto_em; this
  // matches time order for timestamps in the form iso writes.
  const auto desde = agora_iso(-86400LL * dias);
  double total = 0;
  int eventos = 0;
  std::map<std::string, std::pair<double, int>> por_dia;
  for (const auto& c : carrinhos_de(em, a)) {
    if (!carrinho_pago(c["status"]) || c["aberto_em"].get<std::string>() < desde) continue;
    // Amounts are stored in cents and reported in reais.
    const double reais = c["valor_centavos"].get<double>() / 100.0;
    total += reais;
    ++eventos;
    // Bucketed by the first 10 characters, the UTC day.
    auto& d = por_dia[c["aberto_em"].get<std::string>().substr(0, 10)];
    d.first += reais;
    d.second += 1;
  }
  json serie = json::array();
  // The series always has dias entries, oldest first and ending today, with zeros for days without
  // sales: dias 3 gives the day before yesterday, yesterday and today.
  for (int i = dias - 1; i >= 0; --i) {
    const auto dia = agora_iso(-86400LL * i).substr(0, 10);
    auto it = por_dia.find(dia);
    serie.push_back({{"dia", dia},
                     {"total", it == por_dia.end() ? 0.0 : it->second.first},
                     {"quantidade", it == por_dia.end() ? 0 : it->second.second}});
  }
  return {{"total_periodo", total}, {"eventos_periodo", eventos}, {"serie", serie}, {"dias", dias}};
}

namespace {

void rotas_assinaturas(Servidor& srv, Emulador& em) {
  srv.Get("/dashboard/assinaturas", [&em](const httplib::Request& req, httplib::Response& res) {
    const auto conta = em.conta_exigida(req);
    // Due automatic payments and due power actions are settled first, so the list shows their
    // effects.
    pagar_sozinho(em);
    // Settles every subscription that has a servidor document, not only this account's.
    for (const auto& l : em.banco.consultar("SELECT escopo FROM documentos WHERE chave = 'servidor'", {}))
      assentar_energia(em, l["escopo"].get<std::string>());
    // Owned subscriptions and those the account is a member of, in their stored order.
    auto linhas = em.banco.consultar(
        "SELECT id, dono, corpo FROM assinaturas WHERE dono = ? OR id IN (SELECT assinatura FROM membros WHERE conta = "
        "?) ORDER BY ordem, id",
        {conta, conta});
    json lista = json::array();
    for (const auto& l : linhas) {
      auto a = json::parse(l["corpo"].get<std::string>());
      // Members get the same body with is_owner false.
      a["is_owner"] = l["dono"] == conta;
      lista.push_back(std::move(a));
    }
    responder(res, lista);
  });

  // Process status and power actions (owner only). An action is accepted at once
  // and takes effect a moment later, like the real hosting; the bot then needs a
  // little longer to reach Discord.
  srv.Get(rota("/servidor/status"), [&em](const httplib::Request& req, httplib::Response& res) {
    const auto s = assentar_energia(em, req.matches[1]);
    const bool running = s.value("running", false);
    const auto inicio = s.value("inicio_ms", std::int64_t{0});
    // Up-time in whole seconds, rounded up: 0 would read as "unknown".
    const auto uptime = running && inicio > 0 ? std::max<std::int64_t>(1, (agora_ms() - inicio + 999) / 1000) : 0;
    responder(res, {{"running", running}, {"uptime", uptime}, {"status", running ? "running" : "stopped"}});
  });
  srv.Post(rota("/servidor/(iniciar|reiniciar|parar)"), [&em](const httplib::Request& req, httplib::Response& res) {
    const std::string a = req.matches[1];
    const std::string acao = req.matches[2];
    // Only a result that is present and true passes; an empty result and false both answer 403.
    if (!em.acesso(em.conta_exigida(req), a).value_or(false))
      return falhar(res, 403, "SO_DONO", "Só o dono do bot pode fazer isso.");
    std::lock_guard trava(em.banco.trava());
    // Any due earlier action is settled first; one still pending is replaced by the new action.
    auto s = assentar_energia(em, a);
    s["transicao"] = {{"acao", acao}, {"em_ms", agora_ms() + atraso_energia_ms(em)}};
    s.erase("version");
    em.documentos.por(a, "servidor", s);
    responder(res, {{"ok", true}, {"acao", acao}});
  });
  srv.Post(rota("/servidor/atualizar"), [&em](const httplib::Request& req, httplib::Response& res) {
    const std::string a = req.matches[1];
    if (!em.acesso(em.conta_exigida(req), a).value_or(false))
      return falhar(res, 403, "SO_DONO", "Só o dono do bot pode fazer isso.");
    std::lock_guard trava(em.banco.trava());
    auto v = em.documentos.ler(a, "versoes", documento_padrao("versoes"));
    v.erase("version");
    // A document without mais_nova installs null.
    const auto mais_nova = v.value("mais_nova", json(nullptr));
    v["instalada"] = mais_nova;
    v["atualizado"] = true;
    v["correcoes_novas"] = false;
    v["pode_atualizar"] = false;
    if (v.contains("versoes") && v["versoes"].is_array())
      for (auto& item : v["versoes"])
        if (item.is_object()) item["instalada"] = item.value("versao", json(nullptr)) == mais_nova;
    em.documentos.por(a, "versoes", v);
    responder(res, {{"ok", true}, {"instalada", mais_nova}});
  });

  // Runtime settings (versioned by config_version): the write names its members one by one.
  srv.Patch(rota("/runtime-settings"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    std::lock_guard trava(em.banco.trava());
    auto atual = em.documentos.ler(a, "runtime-settings", json::object(), "config_version");
    // Only the salvo outcome goes on; the other two answer at once and nothing is written.
    switch (conferir_versao(*corpo, "config_version", atual["config_version"].get<std::int64_t>())) {
      case Documentos::Desfecho::conflito:
        return responder_conflito(res);
      case Documentos::Desfecho::versao_invalida:
        return responder_versao_invalida(res);
      case Documentos::Desfecho::salvo:
        break;
    }
    const bool troca_pix = texto_ou(*corpo, "pix_key_action") == "replace";
    // A step-up confirmation is demanded only when the PIX key is replaced; the other fields are
    // written without one.
    if (troca_pix && !em.stepup.exigir(req, res, em.conta_exigida(req), a, "pagamento:destino")) return;
    auto novo = atual;
    // Copies only members present in the body, each to its fixed place in the stored document;
    // absent ones keep their stored value, and body members not named here are ignored.
    auto copiar = [&](const char* de, json::json_pointer para) {
      if (corpo->contains(de)) novo[para] = (*corpo)[de];
    };
    copiar("presence", json::json_pointer("/presence"));
    copiar("timezone_name", json::json_pointer("/timezone_name"));
    copiar("brand_color", json::json_pointer("/theme/brand_color"));
    copiar("brand_image_url", json::json_pointer("/theme/brand_image_url"));
    copiar("pix_enabled", json::json_pointer("/pix/enabled"));
    copiar("pix_key_type", json::json_pointer("/pix/tipo"));
    copiar("pix_receiver_name", json::json_pointer("/pix/receiver_name"));
    copiar("pix_receiver_city", json::json_pointer("/pix/receiver_city"));
    copiar("presence_texto", json::json_pointer("/presence_texto"));
    if (troca_pix) {
      const auto chave = texto_ou(*corpo, "pix_key");
      // Only the masked form is kept and served.
      novo["pix"]["key"] = chave.empty() ? json(nullptr) : json(mascarar_pix(chave));
      // The flag tells the client that the stored key is already masked; an empty key clears both.
      novo["pix"]["key_mascarada"] = !chave.empty();
    }
    // The version is carried over from the stored document, not taken from the body.
    novo["config_version"] = atual["config_version"];
    responder_gravacao(res, em.documentos.gravar(a, "runtime-settings", json::object(), novo,
                                                 Documentos::Modo::substituir, "config_version"));
  });

  srv.Get(rota("/metricas"), [&em](const httplib::Request& req, httplib::Response& res) {
    // dias defaults to 30 and is clamped to 1..365.
    responder(res, metricas_vendas(em, req.matches[1], inteiro_param(req, "dias", 30, 1, 365)));
  });

  // The ticket collection: store carts (and ticket-bot tickets).
  srv.Get(rota("/tickets"), [&em](const httplib::Request& req, httplib::Response& res) {
    // Only the exact text "true" filters; any other value lists every cart.
    const bool so_ativos = req.get_param_value("ativos") == "true";
    const int limite = inteiro_param(req, "limit", 50, 1, 1000);
    json lista = json::array();
    for (auto& c : carrinhos_de(em, req.matches[1])) {
      if (so_ativos && !carrinho_ativo(c["status"])) continue;
      // The limit applies after the filter: limit=2 with ativos=true returns the two newest active
      // carts.
      if (static_cast<int>(lista.size()) >= limite) break;
      lista.push_back(std::move(c));
    }
    responder(res, lista);
  });

  // Queues that only answer the POST (tickets; panels have theirs in rotas_paineis.cpp).
  auto fila_simples = [&em](const std::string& nome_fila) {
    return [&em, nome_fila](const httplib::Request& req, httplib::Response& res) {
      auto corpo = ler_objeto(req, res);
      if (!corpo) return;
      // acao must be a non-empty string; anything else answers 400 before anything is queued.
      if (texto_ou(*corpo, "acao").empty())
        return falhar(res, 400, "ACAO_INVALIDA", "Diga qual ação o bot deve fazer.");
      std::string fila = nome_fila;
      // A second capture in the route, when present, is appended to the queue name after a colon.
      if (req.matches.size() > 2) fila += ":" + req.matches[2].str();
      responder(res, em.fila.enfileirar(req.matches[1], fila, *corpo));
    };
  };
  srv.Post(rota("/tickets/comandos"), fila_simples("tickets"));

  // A guarded route for tests of the confirmation flow.
  srv.Post(rota("/teste-protegido"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    std::optional<std::string> contexto;
    // contexto is passed only when the body has the member; a non-string value becomes an empty
    // string.
    if (corpo->contains("contexto")) contexto = texto_ou(*corpo, "contexto");
    if (!em.stepup.exigir(req, res, em.conta_exigida(req), a, "teste:protegido", contexto)) return;
    responder(res, {{"ok", true}});
  });

  srv.Post(rota("/transferir"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    const auto conta = em.conta_exigida(req);
    if (!em.acesso(conta, a).value_or(false)) return falhar(res, 403, "SO_DONO", "Só o dono do bot pode fazer isso.");
    // The new owner must already have an account; the id is checked before a code is asked for.
    const auto novo = texto_ou(*corpo, "discord_id_novo_dono");
    // An empty id skips the lookup and answers 404 like an unknown one.
    const auto destino =
        novo.empty() ? json(nullptr) : em.banco.um("SELECT id FROM contas WHERE discord_id = ?", {novo});
    if (destino.is_null()) return falhar(res, 404, "CONTA_NAO_ENCONTRADA", "Essa pessoa ainda não entrou na Kora.");
    // Compared by account id, so a transfer to oneself is refused before any confirmation.
    if (destino["id"] == conta) return falhar(res, 422, "JA_E_DONO", "Você já é o dono deste bot.");
    if (!em.stepup.exigir(req, res, conta, a, "assinatura:transferir")) return;
    em.banco.executar("UPDATE assinaturas SET dono = ? WHERE id = ?", {destino["id"], a});
    // The new owner's membership row goes, so they are not recorded as both owner and member.
    em.banco.executar("DELETE FROM membros WHERE assinatura = ? AND conta = ?", {a, destino["id"]});
    responder(res, {{"ok", true}});
  });

  srv.Post(rota("/relatos"), [](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    // A non-string texto is refused; a missing one becomes empty and then fails as too short.
    if (corpo->contains("texto") && !(*corpo)["texto"].is_string())
      return falhar(res, 400, "TEXTO_INVALIDO", "Escreva o problema em texto.");
    auto texto = texto_ou(*corpo, "texto");
    const auto ini = texto.find_first_not_of(" \t\r\n");
    const auto fim = texto.find_last_not_of(" \t\r\n");
    // Leading and trailing whitespace is trimmed before the length check.
    texto = ini == std::string::npos ? "" : texto.substr(ini, fim - ini + 1);
    // Limits count characters, not UTF-8 bytes.
    const auto caracteres = std::count_if(texto.begin(), texto.end(), [](char c) { return (c & 0xC0) != 0x80; });
    // "  oi  " trims to 2 characters and fails as too short; the accepted range is 5 to 4000
    // characters, and the text is not stored.
    if (caracteres < 5) return falhar(res, 400, "TEXTO_CURTO", "Conte um pouco mais do problema.");
    if (caracteres > 4000) return falhar(res, 400, "TEXTO_LONGO", "O relato passou de 4000 caracteres.");
    responder(res, {{"ok", true}});
  });
}

// Each entry maps a subscription-scoped path to a stored document name and its default body; the
// fields after that set the write mode, shape and version field as RotaDocumento defines them.
std::vector<RotaDocumento> documentos_assinaturas() {
  const json vazio = json::array();
  const auto sub = Escopo::assinatura;
  return {
      {sub, "/runtime-settings", "runtime-settings", json::object(), Escrita::nenhuma, Forma::registro,
       "config_version"},
      {sub, "/suporte", "suporte", {{"acessos", vazio}}, Escrita::nenhuma, Forma::sem_versao},
      {sub,
       "/bancos-bloqueados",
       "bancos-bloqueados",
       {{"bloqueados", vazio},
        {"catalogo", json::array({{{"ispb", "18236120"}, {"nome", "Nu Pagamentos"}},
                                  {{"ispb", "00000000"}, {"nome", "Banco do Brasil"}}})}},
       Escrita::put},
      {sub, "/comandos", "comandos-barra", {{"grupos", vazio}, {"desativados", vazio}}, Escrita::put},
      {sub, "/confianca", "confianca", {{"persons", vazio}}},
      {sub, "/moderadores", "moderadores", {{"persons", vazio}}},
      {sub, "/mensagens-livres", "mensagens-livres", {{"mensagens", vazio}}},
      {sub, "/termos-ticket", "termos-ticket", {{"ativo", false}, {"mensagem", nullptr}, {"texto", ""}}, Escrita::put},
      {sub,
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
        {"pode_atualizar", true}}},
      {sub,
       "/convite",
       "convite",
       {{"invite_url", "https://discord.com/oauth2/authorize?client_id=1180000000000000101&scope=bot"}}},
      {sub, "/automacoes", "automacoes", {{"itens", vazio}}, Escrita::nenhuma, Forma::lista},
  };
}

}  // namespace

// Times are relative to the call: created 90 days ago and, unless pending, next billed 12 days
// ahead; add-ons start empty and the plan monthly.
json registro_assinatura(const std::string& id, const std::string& status, const std::string& nome,
                         const std::vector<std::string>& sistemas, double valor, json guild, bool ia) {
  return {{"assinatura",
           {{"id", id},
            {"status", status},
            {"created_at", agora_iso(-86400 * 90)},
            {"proximo_faturamento", status == "pendente" ? json(nullptr) : json(agora_iso(86400 * 12))},
            {"periodicidade", "mensal"},
            {"valor_mensal", valor}}},
          {"bot",
           {{"nome_bot", nome},
            {"descricao", "Bot de " + nome},
            {"features", {{"sistemas", sistemas}, {"adicionais", json::array()}}},
            {"avatar_data", nullptr},
            {"banner_data", nullptr},
            {"ia_enabled", ia},
            {"motor_ia", "ia-incluido"}}},
          {"guild", guild},
          {"ia_mensagens", {{"estado", "ok"}, {"restantes", 84}, {"limite", 100}, {"quando_acabar", "parar"}}},
          {"suporte", false}};
}

namespace {

json assinatura(const std::string& id, const std::string& status, const std::string& nome,
                const std::vector<std::string>& sistemas, double valor, json guild) {
  return registro_assinatura(id, status, nome, sistemas, valor, std::move(guild));
}

// square_last_status follows the presence, running for online and stopped otherwise; the
// application id takes the last three characters of id, which therefore needs at least three.
json guild(const std::string& id, const std::string& nome, int membros, const std::string& status = "online") {
  return {{"token_configurado", true},
          {"token_status", "valido"},
          {"bot_status", status},
          {"square_last_status", status == "online" ? "running" : "stopped"},
          {"guild_id", id},
          {"guild_name", nome},
          {"discord_application_id", "1180000000000000" + id.substr(id.size() - 3)},
          {"membros_total", membros}};
}

// ordem sets the list's order.
void por_assinatura(Emulador& em, const std::string& dono, int ordem, const json& a) {
  em.banco.executar("INSERT INTO assinaturas (id, dono, ordem, corpo) VALUES (?, ?, ?, ?)",
                    {a["assinatura"]["id"], dono, ordem, a.dump()});
}

// Eight subscriptions of every kind and state (see the README's table); each active bot
// gets its runtime settings and process state, the Robux one support visits and an
// older version.
void semear_assinaturas(Emulador& em, Semente semente) {
  // Only the demo seed creates these; any other seed leaves the table empty.
  if (semente != Semente::demo) return;
  por_assinatura(em, "conta-1", 1,
                 assinatura("sub-robux", "ativa", "Kora Robux Store", {"sis-robux"}, 49.9,
                            guild("900000000000000101", "Robux Barato", 5421)));
  por_assinatura(em, "conta-1", 2,
                 assinatura("sub-vendas", "ativa", "Loja Digital", {"sis-vendas"}, 39.9,
                            guild("900000000000000102", "Loja Digital", 1320)));
  por_assinatura(em, "conta-1", 3,
                 assinatura("sub-tickets", "ativa", "Atendimento", {"sis-tickets"}, 19.9,
                            guild("900000000000000103", "Suporte Geral", 880)));
  por_assinatura(em, "conta-1", 4,
                 assinatura("sub-oauth", "ativa", "Verificador", {"sis-oauth2"}, 19.9,
                            guild("900000000000000104", "Comunidade Verificada", 2310, "offline")));
  por_assinatura(em, "conta-1", 5,
                 assinatura("sub-combo", "ativa", "Mega Loja", {"sis-robux", "sis-vendas", "sis-tickets"}, 89.9,
                            guild("900000000000000105", "Mega Loja", 10250)));
  // Rented a few minutes ago and not paid yet: listed, with its PIX still payable.
  auto pendente = assinatura("sub-pendente", "pendente", "Bot Novo", {"sis-vendas"}, 39.9, nullptr);
  // Created 10 minutes ago, unlike the others' 90 days.
  pendente["assinatura"]["created_at"] = agora_iso(-600);
  por_assinatura(em, "conta-1", 6, pendente);
  por_assinatura(em, "conta-1", 7,
                 assinatura("sub-vencida", "cancelada", "Loja Antiga", {"sis-tickets"}, 19.9,
                            guild("900000000000000107", "Loja Antiga", 140, "offline")));
  por_assinatura(em, "conta-2", 8,
                 assinatura("sub-equipe", "ativa", "Loja da Parceira", {"sis-vendas"}, 39.9,
                            guild("900000000000000108", "Parceira Store", 640)));
  // Membership lets conta-1 see conta-2's bot without owning it.
  em.banco.executar("INSERT INTO membros (assinatura, conta) VALUES ('sub-equipe', 'conta-1')");
  // Billing states: two days past the due date, and a yearly plan renewing within five days.
  auto inadimplente = assinatura("sub-inadimplente", "inadimplente", "Loja Atrasada", {"sis-vendas"}, 39.9,
                                 guild("900000000000000109", "Loja Atrasada", 300, "offline"));
  // Past due by two days, though its stored status alone marks it as defaulting.
  inadimplente["assinatura"]["proximo_faturamento"] = agora_iso(-2 * 86400);
  por_assinatura(em, "conta-1", 9, inadimplente);
  auto anual = assinatura("sub-anual", "ativa", "Verificação Anual", {"sis-oauth2"}, 19.9,
                          guild("900000000000000110", "Comunidade Anual", 1200));
  anual["assinatura"]["periodicidade"] = "anual";
  anual["assinatura"]["proximo_faturamento"] = agora_iso(4 * 86400);
  por_assinatura(em, "conta-1", 10, anual);

  auto& d = em.documentos;
  // Only subscriptions still ativa after the overrides above get settings and process state;
  // pending, cancelled and defaulting ones get none.
  const auto ativas = em.banco.consultar(
      "SELECT id, json_extract(corpo, '$.guild.bot_status') AS bot FROM assinaturas "
      "WHERE json_extract(corpo, '$.assinatura.status') = 'ativa' ORDER BY ordem");
  for (const auto& l : ativas) {
    const auto a = l["id"].get<std::string>();
    d.por(a, "runtime-settings",
          {{"presence", {{"status", "online"}, {"atividade", "jogando"}}},
           {"timezone_name", "America/Sao_Paulo"},
           {"theme", {{"brand_color", "#1298db"}, {"brand_image_url", nullptr}}},
           {"pix",
            {{"enabled", false},
             {"tipo", "aleatoria"},
             {"key", nullptr},
             {"key_mascarada", false},
             {"receiver_name", nullptr},
             {"receiver_city", nullptr}}},
           {"presence_texto", nullptr},
           {"presence_texto_padrao", "Vendendo com a Kora"},
           {"bio_padrao", "Bot oficial da loja, feito com a Kora Dudi."}});
    // A bot shown offline has its process stopped; the others run since three hours ago.
    d.por(a, "servidor",
          l["bot"] == "online" ? json{{"running", true}, {"inicio_ms", agora_ms() - 3LL * 3600 * 1000}}
                               : json{{"running", false}, {"inicio_ms", 0}});
    // sub-robux is skipped here because its visits are written below.
    if (a != "sub-robux") d.por(a, "suporte", {{"acessos", json::array()}});
  }

  // Four recent support visits: the notice lists three and "e mais 1".
  json acessos = json::array();
  const char* const feitos[][2] = {{"Ana (suporte)", "conferiu o token do bot"},
                                   {"Ana (suporte)", "reiniciou o bot"},
                                   {"Caio (suporte)", "olhou os pedidos com problema"},
                                   {"Caio (suporte)", "ajustou o preço do milheiro"}};
  // Visits at 2, 22, 42 and 62 hours ago, with ids acesso-4 down to acesso-1, newest first.
  for (int i = 0; i < 4; ++i) {
    // Stored without a zone, the way the service sends them (read as UTC).
    auto quando = agora_iso(-3600LL * (2 + 20 * i));
    if (!quando.empty() && quando.back() == 'Z') quando.pop_back();
    acessos.push_back(
        {{"id", "acesso-" + std::to_string(4 - i)}, {"quem", feitos[i][0]}, {"texto", feitos[i][1]}, {"em", quando}});
  }
  d.por("sub-robux", "suporte", {{"acessos", acessos}});
  // One bot a version behind, so the side bar offers the update.
  auto versoes = documento_padrao("versoes");
  versoes["instalada"] = "3.1.0";
  versoes["atualizado"] = false;
  for (auto& v : versoes["versoes"]) v["instalada"] = v["versao"] == "3.1.0";
  d.por("sub-robux", "versoes", versoes);
}

}  // namespace

// Bundles the route registration, document routes and seeding of this area under the name
// assinaturas.
Area area_assinaturas() { return {"assinaturas", rotas_assinaturas, documentos_assinaturas(), semear_assinaturas}; }

}  // namespace emu
