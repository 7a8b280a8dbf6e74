// Member verification (the OAuth2 bot): its settings, members, activity and server model.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "areas.hpp"
#include "emulador.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

// kPorPagina is the page size of the members list and kLote the size of one restore or reapply
// batch; both are 50.
constexpr int kPorPagina = 50;
constexpr int kLote = 50;

// Every handler reads req.matches[1] as the subscription id, so the subscription-scoped pattern
// supplies the first capture group, and member routes add their own second group after it.
std::string rota(const std::string& resto) { return padrao_de_rota(Escopo::assinatura, resto); }

// One row per member per subscription, keyed by (assinatura, id). `ordem` fixes the order of the
// list and `corpo` holds the member as JSON text. The seeder creates the table before it inserts
// anything.
void criar_tabela(Emulador& em) {
  em.banco.executar(
      "CREATE TABLE IF NOT EXISTS oauth_membros (assinatura TEXT NOT NULL, id TEXT NOT NULL, ordem INTEGER NOT NULL, "
      "corpo TEXT NOT NULL, PRIMARY KEY (assinatura, id))");
}

// Parses every row of the subscription in `ordem` order on each call. Nothing is cached, so every
// route sees the latest saved state.
std::vector<json> membros_de(Emulador& em, const std::string& a) {
  std::vector<json> lista;
  for (const auto& l : em.banco.consultar("SELECT corpo FROM oauth_membros WHERE assinatura = ? ORDER BY ordem", {a}))
    lista.push_back(json::parse(l["corpo"].get<std::string>()));
  return lista;
}

// Only rewrites `corpo` of a row that already exists, found by the member's discord_user_id. It
// never inserts a row and leaves `ordem` unchanged.
void guardar_membro(Emulador& em, const std::string& a, const json& m) {
  em.banco.executar("UPDATE oauth_membros SET corpo = ? WHERE assinatura = ? AND id = ?",
                    {m.dump(), a, m["discord_user_id"]});
}

// A member counts as revoked only when revoked_at holds a string. A null value counts as active.
bool revogado(const json& m) { return m["revoked_at"].is_string(); }

// What the members list shows of a member (the rest is the detail's).
json item(const json& m) {
  json i = json::object();
  for (const char* k : {"discord_user_id", "username", "avatar_url", "verified_at", "conta_criada_em", "revoked_at",
                        "no_servidor_atual"})
    i[k] = m.value(k, json(nullptr));
  return i;
}

std::string minusculas(std::string t) {
  // The cast to unsigned char keeps bytes above 127 valid input for std::tolower. Folding is done
  // one byte at a time.
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return t;
}

// The settings as the service answers them: the counts follow the member table and the
// client secret is never sent back, only whether one is stored.
json ajustes(Emulador& em, const std::string& a) {
  auto d = em.documentos.ler(a, "oauth", documento_padrao("oauth"));
  int ativos = 0, revogados = 0;
  // The counts are recomputed from the member table on every read and overwrite any stored ones.
  // With the demo seed, member 3 plus i = 17, 34, 51, 68, 85, 102 and 119 of the tail make 8
  // revoked, which leaves 122 active of 130.
  for (const auto& m : membros_de(em, a)) (revogado(m) ? revogados : ativos) += 1;
  d["membros_ativos"] = ativos;
  d["membros_revogados"] = revogados;
  return d;
}

// One batch of a pull-all or reapply run over the active authorisations from `cursor`; the
// batch numbered in the control document `oauth-limite` ({lote}) is rate-limited.
json lote(Emulador& em, const httplib::Request& req, bool puxar) {
  const std::string a = req.matches[1];
  // A missing cursor, a negative one or one that isn't a number all start at 0.
  const int inicio = req.has_param("cursor") ? std::max(0, std::atoi(req.get_param_value("cursor").c_str())) : 0;
  const auto limite = em.documentos.ler(a, "oauth-limite", {{"lote", 0}});
  // The batch number is inicio / kLote + 1, so cursor "50" or "75" is batch 2. With oauth-limite
  // {lote: 2}, that batch processes nothing and returns its own cursor again, so the client
  // retries it. The default lote of 0 never matches, since batches start at 1.
  const bool limitado = limite.value("lote", 0) == inicio / kLote + 1;
  // The database lock is held from the read to the last save, so another handler taking the same
  // lock cannot interleave its own read-modify-write of these members.
  std::lock_guard trava(em.banco.trava());
  auto lista = membros_de(em, a);
  int sucesso = 0, falhas = 0, revogados = 0;
  // fim is capped at the list size. With 130 members and cursor 100, fim is 130 and the next
  // cursor is null. With cursor 150 the loop does nothing and the cursor is also null.
  const int fim = std::min<int>(static_cast<int>(lista.size()), inicio + kLote);
  for (int i = inicio; i < fim && !limitado; ++i) {
    auto& m = lista[static_cast<std::size_t>(i)];
    // Revoked members and members flagged `falha` are only counted. A pull skips members already
    // in the server and counts them nowhere. A reapply counts every remaining member as a success
    // and saves nothing.
    if (revogado(m)) {
      ++revogados;
    } else if (m.value("falha", false)) {
      ++falhas;
    } else if (!puxar || !m.value("no_servidor", false)) {
      ++sucesso;
      // A pull with a `destino` parameter counts the success but changes no stored member.
      if (puxar && !req.has_param("destino")) {
        m["no_servidor"] = true;
        m["no_servidor_atual"] = true;
        m["last_restored_at"] = agora_iso();
        guardar_membro(em, a, m);
      }
    }
  }
  const bool fim_da_lista = fim >= static_cast<int>(lista.size());
  // When rate-limited, the same cursor is returned. At the end of the list, null is returned.
  // Otherwise the cursor is the next unprocessed index.
  json cursor = limitado ? json(std::to_string(inicio)) : fim_da_lista ? json(nullptr) : json(std::to_string(fim));
  return {{"sucesso", sucesso},
          {"falhas", falhas},
          {"revogados", revogados},
          {"proximo_cursor", cursor},
          {"rate_limited", limitado}};
}

void rotas_verificacao(Servidor& srv, Emulador& em) {
  srv.Get(rota("/oauth"),
          [&em](const httplib::Request& req, httplib::Response& res) { responder(res, ajustes(em, req.matches[1])); });

  // The settings carry no version: the last save wins. The client secret is kept apart and
  // never answered back.
  srv.Put(rota("/oauth"), [&em](const httplib::Request& req, httplib::Response& res) {
    // Returns early when no JSON object was read from the body.
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    corpo->erase("version");
    // Counts, server-owned URLs and ids, the secret flag and the panel publication fields are
    // dropped, so the merge below cannot overwrite them. The panel fields change only through the
    // publish route.
    for (const char* k : {"membros_ativos", "membros_revogados", "callback_url", "verification_url", "application_id",
                          "guild_name", "client_secret_configurado", "panel_published_at", "panel_channel_id"})
      corpo->erase(k);
    // Only the "replace" action stores a secret. Under 20 characters, it fails with 400 before
    // anything is written. The secret goes to its own document, oauth-segredo.
    if (texto_ou(*corpo, "client_secret_action") == "replace") {
      const auto segredo = texto_ou(*corpo, "client_secret");
      if (segredo.size() < 20) return falhar(res, 400, "CAMPO_INVALIDO", "Esse Client Secret é curto demais.");
      em.documentos.por(a, "oauth-segredo", {{"client_secret", segredo}});
      (*corpo)["client_secret_configurado"] = true;
    }
    // Removed on every save, so the secret text never reaches the settings document.
    corpo->erase("client_secret");
    corpo->erase("client_secret_action");
    // The body is merged into the stored settings. Any outcome other than salvo is answered by
    // responder_gravacao, without the settings.
    const auto r = em.documentos.gravar(a, "oauth", documento_padrao("oauth"), *corpo, Documentos::Modo::mesclar);
    if (r.desfecho != Documentos::Desfecho::salvo) return responder_gravacao(res, r);
    responder(res, ajustes(em, a));
  });

  srv.Get(rota("/oauth/membros"), [&em](const httplib::Request& req, httplib::Response& res) {
    const std::string a = req.matches[1];
    const auto situacao = req.get_param_value("situacao");
    const auto busca = minusculas(req.get_param_value("busca"));
    // The page is clamped to 1..100000. Page 3 starts at index 100 of the matches, and a page past
    // the end returns an empty list.
    const int pagina = inteiro_param(req, "pagina", 1, 1, 100000);
    json contagens = {{"todos", 0}, {"ativos", 0}, {"revogados", 0}};
    std::vector<json> achados;
    for (const auto& m : membros_de(em, a)) {
      // A member with a null username searches as an empty name, so only its id can match.
      const auto nome = m["username"].is_string() ? minusculas(m["username"].get<std::string>()) : std::string();
      // The search is a substring of the lowercased name or of the id. The counts reflect the
      // search only, while `total` also reflects `situacao`.
      if (!busca.empty() && nome.find(busca) == std::string::npos &&
          m.value("discord_user_id", "").find(busca) == std::string::npos)
        continue;
      contagens["todos"] = contagens["todos"].get<int>() + 1;
      const char* grupo = revogado(m) ? "revogados" : "ativos";
      contagens[grupo] = contagens[grupo].get<int>() + 1;
      if (situacao == "todos" || situacao.empty() || situacao == grupo) achados.push_back(item(m));
    }
    json itens = json::array();
    for (std::size_t i = static_cast<std::size_t>((pagina - 1) * kPorPagina);
         i < achados.size() && itens.size() < static_cast<std::size_t>(kPorPagina); ++i)
      itens.push_back(achados[i]);
    responder(res, {{"itens", itens}, {"total", achados.size()}, {"por_pagina", kPorPagina}, {"contagens", contagens}});
  });

  srv.Get(rota("/oauth/membros/([0-9]+)"), [&em](const httplib::Request& req, httplib::Response& res) {
    // A linear scan by discord_user_id. No match answers 404.
    for (const auto& m : membros_de(em, req.matches[1]))
      if (m["discord_user_id"] == req.matches[2].str()) {
        json d = item(m);
        d["last_restored_at"] = m.value("last_restored_at", json(nullptr));
        d["aviso"] = m.value("aviso", json(nullptr));
        // A revoked member has no live data. A member in the server gets one fixed role, whose id
        // equals the demo seed's verified_role_id. entrou_em repeats verified_at.
        d["ao_vivo"] = revogado(m)
                           ? json(nullptr)
                           : json{{"no_servidor", m.value("no_servidor", false)},
                                  {"apelido", m.value("apelido", json(nullptr))},
                                  {"entrou_em", m.value("verified_at", json(nullptr))},
                                  {"cargos", m.value("no_servidor", false)
                                                 ? json::array({{{"id", "950000000000000001"}, {"nome", "Verificado"}}})
                                                 : json::array()}};
        return responder(res, d);
      }
    falhar(res, 404, "MEMBRO_NAO_ENCONTRADO", "Essa pessoa não está na verificação.");
  });

  srv.Post(rota("/oauth/membros/([0-9]+)/puxar"), [&em](const httplib::Request& req, httplib::Response& res) {
    const std::string a = req.matches[1];
    std::lock_guard trava(em.banco.trava());
    // Each member is a copy. The edited copy is written back through guardar_membro while the lock
    // is held.
    for (auto m : membros_de(em, a))
      if (m["discord_user_id"] == req.matches[2].str()) {
        if (revogado(m))
          return falhar(res, 400, "AUTORIZACAO_REVOGADA",
                        "Essa pessoa tirou a autorização: só volta se verificar de novo.");
        // A member already in the server answers entrou false and nothing is written, so repeating
        // the pull changes nothing. The `falha` flag is not checked here.
        const bool entrou = !m.value("no_servidor", false);
        if (entrou) {
          m["no_servidor"] = true;
          m["no_servidor_atual"] = true;
          m["last_restored_at"] = agora_iso();
          guardar_membro(em, a, m);
        }
        return responder(res, {{"entrou", entrou}});
      }
    falhar(res, 404, "MEMBRO_NAO_ENCONTRADO", "Essa pessoa não está na verificação.");
  });

  // restaurar runs the batch as a pull that saves members. reaplicar-cargo only counts.
  srv.Post(rota("/oauth/restaurar"),
           [&em](const httplib::Request& req, httplib::Response& res) { responder(res, lote(em, req, true)); });
  srv.Post(rota("/oauth/reaplicar-cargo"),
           [&em](const httplib::Request& req, httplib::Response& res) { responder(res, lote(em, req, false)); });

  srv.Get(rota("/oauth/servidores-do-bot"), [&em](const httplib::Request& req, httplib::Response& res) {
    const auto d = em.documentos.ler(req.matches[1], "oauth", documento_padrao("oauth"));
    // Always two fixed servers. The first is named after the stored guild_name, or "Servidor
    // principal" when that key is missing, and its id matches the sub-oauth guild seeded in
    // semente.cpp.
    responder(res, {{"servidores", json::array({{{"id", "900000000000000104"},
                                                 {"nome", d.value("guild_name", "Servidor principal")},
                                                 {"icone", nullptr},
                                                 {"principal", true}},
                                                {{"id", "900000000000000199"},
                                                 {"nome", "Servidor Reserva"},
                                                 {"icone", nullptr},
                                                 {"principal", false}}})}});
  });

  srv.Post(rota("/oauth/membros/excluir-todos"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    // The body is parsed before the access check, so a malformed body is answered first. Any
    // access result other than true is refused with 403.
    if (em.acesso(em.conta_exigida(req), a) != true)
      return falhar(res, 403, "SO_DONO", "Só o dono do bot pode excluir todo mundo.");
    // The confirmation must be exactly "EXCLUIR", with the same case.
    if (texto_ou(*corpo, "confirmar") != "EXCLUIR")
      return falhar(res, 400, "CONFIRMACAO_INVALIDA", "Digite EXCLUIR pra confirmar.");
    // The number of rows deleted is returned, and it is 0 when the subscription had no members.
    const int n = em.banco.executar("DELETE FROM oauth_membros WHERE assinatura = ?", {a});
    responder(res, {{"excluidos", n}});
  });

  srv.Post(rota("/oauth/painel/publicar"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    if (!id_discord(corpo->value("channel_id", json(nullptr))))
      return falhar(res, 400, "CANAL_INVALIDO", "Escolha o canal do painel.");
    // Only the channel and the publication time are merged into the settings. The answer is the
    // recomputed settings.
    em.documentos.gravar(a, "oauth", documento_padrao("oauth"),
                         {{"panel_channel_id", (*corpo)["channel_id"]}, {"panel_published_at", agora_iso()}},
                         Documentos::Modo::mesclar);
    responder(res, ajustes(em, a));
  });
}

std::vector<RotaDocumento> documentos_verificacao() {
  const json vazio = json::array();
  const auto sub = Escopo::assinatura;
  return {
      // Served by the area's routes (counts from the member table, the secret kept apart).
      {sub, "", "oauth", {{"enabled", false}, {"membros_ativos", 0}, {"membros_revogados", 0}}},
      {sub, "/oauth/atividade", "oauth-atividade", {{"ultimos_7", 0}, {"total", 0}, {"dias", vazio}}},
      {sub, "/oauth/servidor", "oauth-servidor", {{"modelo", nullptr}}},
  };
}

// The verification bot, set up and verifying.
void semear_verificacao(Emulador& em, Semente semente) {
  // The table is created for every seed, but only the demo seed fills it.
  criar_tabela(em);
  if (semente != Semente::demo) return;
  em.documentos.por("sub-oauth", "oauth",
                    {{"enabled", true},
                     {"verified_role_id", "950000000000000001"},
                     {"welcome_role_ids", json::array()},
                     {"log_channel_id", nullptr},
                     {"min_account_age_days", 7},
                     {"success_message", "Pronto, você foi verificado!"},
                     {"panel_title", "Verificação"},
                     {"button_label", "Verificar"},
                     {"client_secret_configurado", true},
                     {"callback_url", "https://api.koradudi.com.br/oauth/callback"},
                     {"verification_url", "https://koradudi.com.br/verificar/sub-oauth"},
                     {"application_id", "1180000000000000104"},
                     {"guild_name", "Comunidade Verificada"},
                     {"panel_order", json::array({"titulo", "texto", "banner", "botao"})}});

  // Thirty days of verifications, a few a day in the last week.
  json dias = json::array();
  int ultimos_7 = 0, total = 0;
  // i counts days back from 29 to 0, so `dias` runs oldest first. The last week has 3 on days 0, 3
  // and 6 and 1 on the other four, so ultimos_7 is 13. The older days 8, 12, …, 28 have 2 each, so
  // total is 25.
  for (int i = 29; i >= 0; --i) {
    const int n = i < 7 ? (i % 3 == 0 ? 3 : 1) : (i % 4 == 0 ? 2 : 0);
    if (i < 7) ultimos_7 += n;
    total += n;
    // The first ten characters keep the date part of the ISO timestamp.
    dias.push_back({{"dia", agora_iso(-86400LL * i).substr(0, 10)}, {"verificados", n}});
  }
  em.documentos.por("sub-oauth", "oauth-atividade", {{"ultimos_7", ultimos_7}, {"total", total}, {"dias", dias}});

  // 130 members, newest first: the first six as the overview shows them (one took the
  // authorisation back, one has neither a name nor a picture), then a long tail with a few
  // more withdrawn, a few back through a pull and one the bot cannot pull.
  int ordem = 0;
  // `ordem` grows with each insert, so calling order is list order. A revoked member is forced out
  // of the server and revoked 1800 s after verifying. no_servidor_atual follows `voltou`,
  // independently of no_servidor.
  const auto membro = [&em, &ordem](const std::string& id, json nome, json avatar, std::int64_t ha_s, bool revogado,
                                    std::int64_t conta_dias, bool no_servidor, bool voltou) {
    json m = {{"discord_user_id", id},
              {"username", std::move(nome)},
              {"avatar_url", std::move(avatar)},
              {"verified_at", agora_iso(-ha_s)},
              {"conta_criada_em", agora_iso(-86400LL * conta_dias)},
              {"revoked_at", revogado ? json(agora_iso(-ha_s + 1800)) : json(nullptr)},
              {"no_servidor_atual", voltou},
              {"no_servidor", no_servidor && !revogado},
              {"last_restored_at", voltou ? json(agora_iso(-86400LL * 2)) : json(nullptr)},
              {"apelido", nullptr},
              {"aviso", nullptr}};
    em.banco.executar("INSERT INTO oauth_membros (assinatura, id, ordem, corpo) VALUES (?, ?, ?, ?)",
                      {"sub-oauth", id, ordem++, m.dump()});
  };
  membro("410000000000000001", "marina.silva", nullptr, 20 * 60, false, 800, true, false);
  membro("410000000000000002", "joaopedro", "https://cdn.discordapp.com/embed/avatars/1.png", 3 * 3600, false, 12, true,
         false);
  membro("410000000000000003", "gamer_rj", nullptr, 26 * 3600, true, 800, false, false);
  membro("410000000000000004", nullptr, nullptr, 2 * 86400, false, 0, false, false);
  membro("410000000000000005", "luiza", nullptr, 3 * 86400, false, 400, true, true);
  membro("410000000000000006", "pedrinho", nullptr, 5 * 86400, false, 1500, true, false);
  for (int i = 7; i <= 130; ++i) {
    const auto id = "4100000000000" + std::to_string(100000 + i);
    // Ids are the prefix plus 100000 + i, so i = 7 gives "4100000000000100007". Verification goes
    // back 5 + i/3 days, 48 days for i = 130. One in 17 is revoked, in-server is every i not
    // divisible by 3, and i = 23, 46, 69, 92 and 115 came back.
    membro(id, "membro" + std::to_string(i), nullptr, 86400LL * (5 + i / 3), i % 17 == 0, 30 + 11 * i, i % 3 != 0,
           i % 23 == 0);
  }
  // Flags member 11 of the tail with `falha` and a notice through SQLite's json_set, so batch runs
  // count it as a failure.
  em.banco.executar(
      "UPDATE oauth_membros SET corpo = json_set(corpo, '$.falha', json('true'), '$.aviso', 'O Discord recusou o "
      "último resgate desta conta.') WHERE assinatura = 'sub-oauth' AND id = '4100000000000100011'");
}

}  // namespace

// Bundles the area's name, routes, document defaults and seeder.
Area area_verificacao() { return {"verificacao", rotas_verificacao, documentos_verificacao(), semear_verificacao}; }

}  // namespace emu
