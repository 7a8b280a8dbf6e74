// Sales operations of the selling bots (Robux /kd and store /kora-store): customers and
// the block list, staff roles and spend roles, Robux statistics and series, and logs.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "areas.hpp"
#include "cripto.hpp"
#include "emulador.hpp"
#include "resposta.hpp"

namespace emu {

// Declared here and used by clientes_de to build store customers from carts.
json carrinhos_de(Emulador& em, const std::string& a);

namespace {

constexpr std::int64_t kDia = 86400;

// Both bots serve the same paths under their own base.
struct Bot {
  // escopo picks the route base, so rotas_bot serves both bots with the same handlers.
  Escopo escopo;
  const char* fila;        // queue and block-list prefix
  const char* prefixo;     // document key prefix
  const char* bloqueados;  // block-list document
};
// prefixo selects the staff document, "kd-equipe" or "ks-equipe", and bloqueados selects the
// block-list document.
const Bot kKd{Escopo::bot_kd, "kd", "kd", "kd-bloqueados"};
const Bot kKs{Escopo::bot_store, "kora-store", "ks", "kora-store-bloqueados"};

// A status counts as paid when it starts with "entregue" (so "entregue_auto" counts) or is one of
// the in-progress or problem states listed. "cancelado" and "carrinho_aberto" do not count.
bool pedido_pago(const std::string& s) {
  return s.rfind("entregue", 0) == 0 || s == "na_fila" || s == "aguarda_aprovacao" || s == "aguardando_grupo" ||
         s == "pagando_grupo" || s == "criando_gamepass" || s == "problema" || s == "falha_grupo" ||
         s == "resultado_desconhecido";
}
bool carrinho_pago(const std::string& s) { return s == "pago" || s == "entregue" || s == "fechado"; }

json pedidos_todos(Emulador& em, const std::string& a) {
  // Orders come newest first, with numero breaking ties. Each body gets _tipo copied from the
  // row's tipo column.
  auto linhas =
      em.banco.consultar("SELECT tipo, corpo FROM pedidos WHERE assinatura = ? ORDER BY quando DESC, numero DESC", {a});
  json lista = json::array();
  for (const auto& l : linhas) {
    auto p = json::parse(l["corpo"].get<std::string>());
    p["_tipo"] = l["tipo"];
    lista.push_back(std::move(p));
  }
  return lista;
}

std::string resumo_pedido(const json& p) {
  // A numeric robux gives "3000 Robux"; get<int> drops any fraction. Without robux the itens
  // string is used, or an empty string when it is missing.
  if (p.contains("robux") && p["robux"].is_number()) return std::to_string(p["robux"].get<int>()) + " Robux";
  return p.value("itens", std::string());
}

// One customer record per Discord id, built from the orders (Robux) or the carts (store).
std::vector<json> clientes_de(Emulador& em, const Bot& bot, const std::string& a) {
  // por_id holds one record per id, and ordem keeps first-seen order. Both sources list newest
  // first, so customers come out most recent first and ultimoEm is each one's latest record.
  std::map<std::string, json> por_id;
  std::vector<std::string> ordem;
  auto somar = [&](const std::string& id, const json& base, const std::string& quando, double valor, bool pago,
                   json ultimo) {
    // Records without a Discord id are skipped.
    if (id.empty()) return;
    auto it = por_id.find(id);
    // The first sighting, which is the newest record, sets name, nick and avatar; later records
    // only add to the counts.
    if (it == por_id.end()) {
      json c = base;
      c["discordId"] = id;
      c["ultimoEm"] = quando;
      c["totalGasto"] = 0.0;
      c["pedidos"] = 0;
      c["ultimosPedidos"] = json::array();
      it = por_id.emplace(id, c).first;
      ordem.push_back(id);
    }
    auto& c = it->second;
    // Every record counts as an order, paid or not, but only paid ones add to totalGasto, rounded
    // to cents at each step: 34.9 + 69.8 gives 104.7.
    c["pedidos"] = c["pedidos"].get<int>() + 1;
    if (pago) c["totalGasto"] = std::round((c["totalGasto"].get<double>() + valor) * 100) / 100;
    // Keeps the first ten records seen, which are the ten newest.
    if (c["ultimosPedidos"].size() < 10) c["ultimosPedidos"].push_back(std::move(ultimo));
  };
  if (bot.escopo == Escopo::bot_kd) {
    for (const auto& p : pedidos_todos(em, a)) {
      const auto status = p.value("status", std::string());
      // Open carts of the Robux bot are not orders yet and are left out entirely.
      if (status == "carrinho_aberto") continue;
      somar(p.value("clienteDiscordId", std::string()),
            {{"discord", p.value("clienteDiscord", std::string())},
             {"nickRoblox", p.contains("nickRoblox") ? p["nickRoblox"] : json(nullptr)},
             {"avatarUrl", p.contains("avatarUrl") ? p["avatarUrl"] : json(nullptr)}},
            p.value("quando", std::string()), p.value("valor", 0.0), pedido_pago(status),
            {{"numero", p["numero"]}, {"resumo", resumo_pedido(p)}, {"status", status}});
    }
  } else {
    for (const auto& c : carrinhos_de(em, a)) {
      const auto status = c.value("status", std::string());
      std::string resumo;
      // The summary lists each item as "quantity× name", joined by ", ". A missing quantity counts
      // as 1.
      for (const auto& i : c.value("itens", json::array())) {
        if (!resumo.empty()) resumo += ", ";
        resumo += std::to_string(i.value("quantidade", 1)) + "× " + i.value("nome", std::string());
      }
      // A missing or non-numeric valor_centavos counts as 0. Dividing by 100 below gives currency
      // units, so 1990 cents becomes 19.9.
      const auto centavos =
          c.contains("valor_centavos") && c["valor_centavos"].is_number() ? c["valor_centavos"].get<double>() : 0.0;
      somar(c.value("autor_discord_id", std::string()),
            {{"discord", c.value("autor_nome", std::string())},
             {"nickRoblox", nullptr},
             {"avatarUrl", c.contains("autor_avatar_url") ? c["autor_avatar_url"] : json(nullptr)}},
            c.value("aberto_em", std::string()), centavos / 100, carrinho_pago(status),
            {{"numero", std::to_string(c.value("ticket_local_id", 0))}, {"resumo", resumo}, {"status", status}});
    }
  }
  std::vector<json> lista;
  for (const auto& id : ordem) {
    auto c = por_id[id];
    // VIP starts at 100 currency units of paid spend: 104.7 is VIP, 99.99 gets null.
    c["cargoAtual"] = c["totalGasto"].get<double>() >= 100 ? json("VIP") : json(nullptr);
    lista.push_back(std::move(c));
  }
  return lista;
}

std::string minusculas(std::string s) {
  // Casting to unsigned char keeps tolower's argument in range. Only single-byte letters change;
  // multibyte UTF-8 letters stay as they are.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return s;
}

std::int64_t segundos_iso(const std::string& t) {
  std::tm tm{};
  // At least 19 characters are needed, and only the first 19 are parsed as UTC, so fractions and
  // zone suffixes are ignored. Failure gives 0, which places the order before any window.
  if (t.size() < 19 || !strptime(t.substr(0, 19).c_str(), "%Y-%m-%dT%H:%M:%S", &tm)) return 0;
  return static_cast<std::int64_t>(timegm(&tm));
}

json blacklist(Emulador& em, const Bot& bot, const std::string& a) {
  // A subscription with no block-list document gets an empty list.
  auto d = em.documentos.ler(a, bot.bloqueados, {{"bloqueados", json::array()}});
  const auto agora = agora_iso();
  json lista = json::array();
  for (const auto& b : d["bloqueados"]) {
    const json expira = b.contains("expiraEm") ? b["expiraEm"] : json(nullptr);
    // An entry expires once expiraEm is at or before now, compared as text; a null or missing
    // expiraEm never expires.
    if (expira.is_string() && expira.get<std::string>() <= agora) continue;
    lista.push_back({{"discordId", b.value("clienteId", std::string())},
                     {"nome", b.contains("nome") ? b["nome"] : json(nullptr)},
                     {"avatarUrl", nullptr},
                     {"motivo", b.contains("motivo") ? b["motivo"] : json(nullptr)},
                     {"expiraEm", expira}});
  }
  return lista;
}

// Staff roles keep ids and permissions; names and states come from the server's roles.
json equipe(Emulador& em, const Bot& bot, const std::string& a) {
  // The key is the bot prefix plus "-equipe", e.g. "kd-equipe".
  auto d = em.documentos.ler(a, std::string(bot.prefixo) + "-equipe",
                             documento_padrao(std::string(bot.prefixo) + "-equipe"));
  auto servidor = em.documentos.ler(a, "cargos", documento_padrao("cargos"));
  json cargos = json::array();
  for (const auto& c : d["cargos"]) {
    const auto id = c.value("cargoId", std::string());
    // When the role is not on the server, the stored cargoNome is kept, or "cargo apagado" when
    // there is none.
    json nome = c.value("cargoNome", std::string("cargo apagado"));
    bool existe = false;
    int posicao = 0;
    // Scans all server roles; if an id appears twice, the last match wins.
    for (const auto& r : servidor.value("cargos", json::array()))
      if (r.value("id", std::string()) == id) {
        existe = true;
        nome = r["nome"];
        posicao = r.value("posicao", 0);
      }
    json linha = {{"cargoId", id},
                  {"cargoNome", nome},
                  {"permissoes", c.value("permissoes", json::array())},
                  {"cargoExiste", existe && !c.value("apagado", false)},
                  {"abaixoDoBot", c.contains("acimaDoBot") ? !c["acimaDoBot"].get<bool>() : posicao < 5}};
    cargos.push_back(std::move(linha));
  }
  // The stored version is passed back so a client can send it with its PUT.
  return {{"version", d["version"]}, {"cargos", cargos}};
}

struct Periodo {
  int dias;
  bool hoje;
};
// Any other or missing value, including an empty one, means 30 days.
Periodo periodo_de(const std::string& p) {
  if (p == "1d") return {1, true};
  if (p == "7d") return {7, false};
  if (p == "90d") return {90, false};
  return {30, false};
}

json estatisticas(Emulador& em, const std::string& a, const Periodo& per) {
  const auto agora = agora_ms() / 1000;
  // Times are UTC seconds. For agora = 1,000,000, agora % 86400 = 49,600, so inicio_hoje =
  // 950,400, which is midnight of that day.
  const auto inicio_hoje = agora - agora % kDia;
  // For "1d" the window is today since midnight and the comparison window is all of yesterday. For
  // 7d the window is the last 7×86400 s and the comparison window is the 7 days before it.
  const auto desde = per.hoje ? inicio_hoje : agora - per.dias * kDia;
  const auto antes = per.hoje ? inicio_hoje - kDia : desde - per.dias * kDia;
  double fat = 0, fat_antes = 0;
  int robux = 0, pagos = 0, fechados = 0;
  struct Item {
    int pedidos = 0;
    double valor = 0;
    int robux = 0;
  };
  std::map<std::string, Item> itens;
  for (const auto& p : pedidos_todos(em, a)) {
    const auto s = p.value("status", std::string());
    const auto t = segundos_iso(p.value("quando", std::string()));
    const bool pago = pedido_pago(s);
    // Previous-window revenue is added before the continue, because those orders are older than
    // desde.
    if (t >= antes && t < desde && pago) fat_antes += p.value("valor", 0.0);
    if (t < desde) continue;
    // Every non-open order in the window counts toward the conversion denominator, whether paid or
    // not.
    if (s != "carrinho_aberto") ++fechados;
    if (!pago) continue;
    ++pagos;
    fat += p.value("valor", 0.0);
    const int r = s.rfind("entregue", 0) == 0 ? p.value("robux", 0) : 0;
    robux += r;
    // Items are grouped by summary text, such as "1000 Robux".
    auto& i = itens[resumo_pedido(p)];
    ++i.pedidos;
    i.valor += p.value("valor", 0.0);
    i.robux += p.value("robux", 0);
  }
  json mais = json::array();
  for (const auto& [nome, i] : itens)
    mais.push_back(
        {{"nome", nome}, {"pedidos", i.pedidos}, {"valor", std::round(i.valor * 100) / 100}, {"robux", i.robux}});
  // std::sort is not stable, so items with equal order counts can come out in any order.
  std::sort(mais.begin(), mais.end(),
            [](const json& x, const json& y) { return x["pedidos"].get<int>() > y["pedidos"].get<int>(); });
  // Both rates have one decimal. Revenue 110 against 100 gives (10/100·1000) rounded, then /10 =
  // 10.0. For conversion, 45 paid of 50 gives 45000/50 = 900, then 90.0. The "30d" keys carry
  // whatever period was asked.
  return {{"faturamentoPeriodo", std::round(fat * 100) / 100},
          {"variacaoPeriodoAnterior",
           fat_antes > 0 ? json(std::round((fat - fat_antes) / fat_antes * 1000) / 10) : json(nullptr)},
          {"robuxVendidos30d", robux},
          {"pedidosPagos30d", pagos},
          {"conversaoCarrinhoPago", fechados ? std::round(pagos * 1000.0 / fechados) / 10 : 0.0},
          {"maisVendidos", mais}};
}

json serie(Emulador& em, const std::string& a, const Periodo& per) {
  const auto agora = agora_ms() / 1000;
  const auto inicio_hoje = agora - agora % kDia;
  // "1d" gives 24 hourly buckets from UTC midnight; the other periods give one bucket per day,
  // with today in the last one.
  const int n = per.hoje ? 24 : per.dias;
  std::vector<int> baldes(static_cast<std::size_t>(n), 0);
  for (const auto& p : pedidos_todos(em, a)) {
    // Only delivered orders add Robux to the series.
    if (p.value("status", std::string()).rfind("entregue", 0) != 0) continue;
    const auto t = segundos_iso(p.value("quando", std::string()));
    std::int64_t i;
    if (per.hoje) {
      if (t < inicio_hoje) continue;
      i = (t - inicio_hoje) / 3600;
    } else {
      // For an order whose day starts at D, (inicio_hoje − D)/kDia is how many days back it lies.
      // With n = 7, today maps to 6 and two days ago to 4. Older days go negative, and future days
      // go past n − 1.
      i = n - 1 - (inicio_hoje - (t - t % kDia)) / kDia;
    }
    if (i < 0 || i >= n) continue;
    baldes[static_cast<std::size_t>(i)] += p.value("robux", 0);
  }
  // The vector of counts turns into a JSON array.
  return baldes;
}

// Log entries of both bots: one table, the entry as served.
void gravar_log(Emulador& em, const std::string& a, const std::string& bot, std::int64_t ha_s, json e) {
  // The id uses the row count of the whole table, across subscriptions and bots, plus one. It is
  // counted before the insert, so with 7 rows the new entry is "log-kd-8".
  e["id"] =
      "log-" + bot + "-" + std::to_string(em.banco.um("SELECT COUNT(*) AS n FROM logs_vendas")["n"].get<int>() + 1);
  e["quando"] = agora_iso(-ha_s);
  em.banco.executar("INSERT INTO logs_vendas (assinatura, bot, quando, corpo) VALUES (?, ?, ?, ?)",
                    {a, bot, e["quando"], e.dump()});
}

json logs(Emulador& em, const std::string& a, const std::string& bot, const std::string& desde, int limite) {
  // desde is compared with quando as text. Results are newest first and capped at limite.
  auto linhas = em.banco.consultar(
      "SELECT corpo FROM logs_vendas WHERE assinatura = ? AND bot = ? AND quando >= ? ORDER BY quando DESC LIMIT ?",
      {a, bot, desde, limite});
  json eventos = json::array();
  for (const auto& l : linhas) eventos.push_back(json::parse(l["corpo"].get<std::string>()));
  return {{"eventos", eventos}};
}

void rotas_bot(Servidor& srv, Emulador& em, const Bot& bot) {
  // bot refers to kKd or kKs, which live at namespace scope, so the captured reference stays valid
  // for the server's life.
  auto rota = [&bot](const std::string& resto) { return padrao_de_rota(bot.escopo, resto); };

  srv.Get(rota("/clientes/recentes"), [&em, &bot](const httplib::Request& req, httplib::Response& res) {
    auto lista = clientes_de(em, bot, req.matches[1]);
    // limit defaults to 20 and is held between 1 and 100. It counts customers, taken most recent
    // first.
    const auto limite = static_cast<std::size_t>(inteiro_param(req, "limit", 20, 1, 100));
    json clientes = json::array();
    for (auto& c : lista) {
      if (clientes.size() >= limite) break;
      // The list drops each customer's last orders; only /clientes returns them.
      c.erase("ultimosPedidos");
      clientes.push_back(std::move(c));
    }
    responder(res, {{"clientes", clientes}});
  });

  // One customer by exact id, else the first whose Discord or Roblox name contains q.
  srv.Get(rota("/clientes"), [&em, &bot](const httplib::Request& req, httplib::Response& res) {
    const auto q = minusculas(req.get_param_value("q"));
    // An empty query answers with a null body without building the customer list.
    if (q.empty()) return responder(res, nullptr);
    auto lista = clientes_de(em, bot, req.matches[1]);
    for (const auto& c : lista)
      if (c["discordId"] == q) return responder(res, c);
    for (const auto& c : lista) {
      // The substring match goes through customers most recent first, and the first hit is
      // returned.
      const auto nick = c["nickRoblox"].is_string() ? c["nickRoblox"].get<std::string>() : "";
      if (minusculas(c.value("discord", std::string())).find(q) != std::string::npos ||
          minusculas(nick).find(q) != std::string::npos)
        return responder(res, c);
    }
    responder(res, nullptr);
  });

  srv.Get(rota("/blacklist"), [&em, &bot](const httplib::Request& req, httplib::Response& res) {
    responder(res, blacklist(em, bot, req.matches[1]));
  });

  srv.Get(rota("/equipe/cargos"), [&em, &bot](const httplib::Request& req, httplib::Response& res) {
    responder(res, equipe(em, bot, req.matches[1]));
  });
  srv.Put(rota("/equipe/cargos"), [&em, &bot](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    // When ler_objeto gives nothing, the handler just returns.
    if (!corpo) return;
    if (!corpo->contains("cargos") || !(*corpo)["cargos"].is_array())
      return falhar(res, 400, "CARGOS_INVALIDOS", "Mande a lista de cargos.");
    const std::string a = req.matches[1];
    const auto chave = std::string(bot.prefixo) + "-equipe";
    // The lock covers both the read of the stored roles and the write.
    std::lock_guard trava(em.banco.trava());
    auto atual = em.documentos.ler(a, chave, documento_padrao(chave));
    json cargos = json::array();
    for (const auto& c : (*corpo)["cargos"]) {
      // One role without an object shape or a valid id rejects the whole list.
      if (!c.is_object() || !id_discord(c.value("cargoId", json(nullptr))))
        return falhar(res, 400, "CARGO_INVALIDO", "Cargo sem ID válido.");
      json linha = {{"cargoId", c["cargoId"]}, {"permissoes", c.value("permissoes", json::array())}};
      for (const auto& v : atual["cargos"])  // keep what the seed says about the role
        if (v["cargoId"] == c["cargoId"]) {
          // A client cannot set these three keys; they carry over from the stored entry with the
          // same id, so a role that was dropped and then sent again has lost them.
          for (const char* k : {"cargoNome", "apagado", "acimaDoBot"})
            if (v.contains(k)) linha[k] = v[k];
        }
      cargos.push_back(std::move(linha));
    }
    json enviado = {{"cargos", cargos}};
    if (corpo->contains("version")) enviado["version"] = (*corpo)["version"];
    // Any outcome other than saved is answered by responder_gravacao; on success the reply is the
    // fresh staff view, with server names applied.
    auto r = em.documentos.gravar(a, chave, documento_padrao(chave), enviado, Documentos::Modo::mesclar);
    if (r.desfecho != Documentos::Desfecho::salvo) return responder_gravacao(res, r);
    responder(res, equipe(em, bot, a));
  });

  srv.Get(rota("/logs"), [&em, &bot](const httplib::Request& req, httplib::Response& res) {
    const std::string a = req.matches[1];
    // The Robux bot filters by period, where "1d" starts at UTC midnight, and returns at most 500
    // entries. The store bot takes a desde text, defaulting to 7 days back, and a limit.
    if (bot.escopo == Escopo::bot_kd) {
      const auto per = periodo_de(req.get_param_value("periodo"));
      const auto agora = agora_ms() / 1000;
      const auto desde = per.hoje ? iso(agora - agora % kDia) : agora_iso(-per.dias * kDia);
      return responder(res, logs(em, a, "kd", desde, 500));
    }
    const auto desde = req.get_param_value("desde");
    responder(
        res, logs(em, a, "ks", desde.empty() ? agora_iso(-7 * kDia) : desde, inteiro_param(req, "limit", 200, 1, 500)));
  });
}

void rotas_vendas(Servidor& srv, Emulador& em) {
  rotas_bot(srv, em, kKd);
  rotas_bot(srv, em, kKs);

  // The statistics routes exist only under the Robux bot's base, and the spend-tier routes only
  // under the store's.
  auto kd = [](const std::string& resto) { return padrao_de_rota(Escopo::bot_kd, resto); };
  srv.Get(kd("/estatisticas"), [&em](const httplib::Request& req, httplib::Response& res) {
    responder(res, estatisticas(em, req.matches[1], periodo_de(req.get_param_value("periodo"))));
  });
  srv.Get(kd("/estatisticas/serie"), [&em](const httplib::Request& req, httplib::Response& res) {
    responder(res, serie(em, req.matches[1], periodo_de(req.get_param_value("periodo"))));
  });

  // Store spend tiers: add one (POST) and remove one (DELETE …/{id}?version=).
  auto ks = [](const std::string& resto) { return padrao_de_rota(Escopo::bot_store, resto); };
  srv.Post(ks("/cargos-gasto"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    const auto centavos = corpo->value("valor_minimo_centavos", json(nullptr));
    // Only a positive integer is accepted, so 50.5 and 0 are both rejected.
    if (!centavos.is_number_integer() || centavos.get<std::int64_t>() <= 0)
      return falhar(res, 400, "VALOR_INVALIDO", "O valor mínimo tem que ser maior que zero.");
    if (!id_discord(corpo->value("cargo_id", json(nullptr))))
      return falhar(res, 400, "CARGO_INVALIDO", "Escolha um cargo.");
    std::lock_guard trava(em.banco.trava());
    auto atual = em.documentos.ler(a, "ks-cargos-gasto", documento_padrao("ks-cargos-gasto"));
    // Works on a copy of the stored tiers. The new tier gets "faixa-" plus 6 random characters as
    // its id, "Faixa" as its default name and active by default.
    auto lista = atual["cargos_gasto"];
    lista.push_back({{"id", "faixa-" + aleatorio_url(6)},
                     {"nome", texto_ou(*corpo, "nome", "Faixa")},
                     {"valor_minimo_centavos", centavos},
                     {"cargo_id", (*corpo)["cargo_id"]},
                     {"ativo", corpo->value("ativo", true)}});
    json enviado = {{"cargos_gasto", lista}};
    // version is forwarded only when the client sent one.
    if (corpo->contains("version")) enviado["version"] = (*corpo)["version"];
    responder_gravacao(res, em.documentos.gravar(a, "ks-cargos-gasto", documento_padrao("ks-cargos-gasto"), enviado,
                                                 Documentos::Modo::mesclar));
  });
  srv.Delete(ks("/cargos-gasto/([^/]+)"), [&em](const httplib::Request& req, httplib::Response& res) {
    const std::string a = req.matches[1];
    // The second capture is the tier id. An unknown id writes back the same list.
    const std::string id = req.matches[2];
    std::lock_guard trava(em.banco.trava());
    auto atual = em.documentos.ler(a, "ks-cargos-gasto", documento_padrao("ks-cargos-gasto"));
    json lista = json::array();
    for (const auto& f : atual["cargos_gasto"])
      if (f.value("id", std::string()) != id) lista.push_back(f);
    json enviado = {{"cargos_gasto", lista}};
    const auto v = req.get_param_value("version");
    if (!v.empty()) {
      try {
        // A numeric version is sent as a number, anything else as text. std::stoll accepts leading
        // digits, so "12abc" becomes 12.
        enviado["version"] = std::stoll(v);
      } catch (const std::exception&) {
        enviado["version"] = v;
      }
    }
    responder_gravacao(res, em.documentos.gravar(a, "ks-cargos-gasto", documento_padrao("ks-cargos-gasto"), enviado,
                                                 Documentos::Modo::mesclar));
  });
}

// The Robux spend-role document is served at /promocoes/cargos and written with PUT. The staff
// entries have no path and only supply the default each staff document starts from.
std::vector<RotaDocumento> documentos_vendas() {
  const json vazio = json::array();
  return {
      {Escopo::bot_kd,
       "/promocoes/cargos",
       "kd-cargos-gasto",
       {{"regras", vazio}, {"removerCargoAnterior", true}, {"avisarNoPrivado", true}},
       Escrita::put},
      // Staff roles: read and written by the routes above.
      {Escopo::bot_kd, "", "kd-equipe", {{"cargos", vazio}}},
      {Escopo::bot_store, "", "ks-equipe", {{"cargos", vazio}}},
  };
}

void pedido(Emulador& em, const std::string& a, int n, const std::string& cliente, const std::string& id, int robux,
            double valor, const std::string& status, std::int64_t ha_s, bool grupo) {
  // Every fifth n shares the nick Roblox_555; the others use n % 7 + 1, so 901 gives Roblox_6.
  // Delivered orders get entregueEm 5 minutes after quando.
  json p = {{"numero", std::to_string(n)},
            {"clienteDiscord", cliente},
            {"clienteDiscordId", id},
            {"avatarUrl", nullptr},
            {"nickRoblox", "Roblox_" + std::to_string(n % 5 == 0 ? 555 : n % 7 + 1)},
            {"valor", valor},
            {"status", status},
            {"quando", agora_iso(-ha_s)},
            {"entregueEm", status.rfind("entregue", 0) == 0 ? json(agora_iso(-ha_s + 300)) : json(nullptr)},
            {"passUrl", nullptr},
            {"perfilUrl", "https://www.roblox.com/users/" + std::to_string(800000 + n) + "/profile"},
            {"robux", robux},
            {"metodoEntrega", grupo ? "grupo" : "gamepass"}};
  em.banco.executar("INSERT INTO pedidos (assinatura, tipo, numero, quando, corpo) VALUES (?, 'robux', ?, ?, ?)",
                    {a, p["numero"], p["quando"], p.dump()});
}

void carrinho(Emulador& em, const std::string& a, int n, const std::string& status, int centavos, std::int64_t ha_s) {
  const auto id = a + "-car-" + std::to_string(n);
  // Buyers rotate among four (n % 4 + 1). The single item's price equals the cart total.
  json c = {{"id", id},
            {"ticket_local_id", n},
            {"autor_nome", "comprador" + std::to_string(n % 4 + 1)},
            {"autor_discord_id", "32000000000000000" + std::to_string(n % 4 + 1)},
            {"autor_avatar_url", nullptr},
            {"assumido_por_nome", nullptr},
            {"itens", json::array({{{"quantidade", 1},
                                    {"nome", "Conta Premium 30 dias"},
                                    {"produtoId", "prod-1"},
                                    {"variacao", nullptr},
                                    {"valorCentavos", centavos}}})},
            {"valor_centavos", centavos},
            {"status", status},
            {"tipo", "carrinho"},
            {"aberto_em", agora_iso(-ha_s)},
            {"atualizado_em", agora_iso(-ha_s + 600)},
            {"canal_nome", "carrinho-" + std::to_string(n)},
            {"eventos", json::array({{{"tipo", "aberto"}, {"extra", nullptr}, {"em", agora_iso(-ha_s)}},
                                     {{"tipo", status}, {"extra", nullptr}, {"em", agora_iso(-ha_s + 600)}}})}};
  em.banco.executar("INSERT INTO carrinhos (id, assinatura, ticket_local_id, aberto_em, corpo) VALUES (?, ?, ?, ?, ?)",
                    {id, a, n, c["aberto_em"], c.dump()});
}

void semear_vendas(Emulador& em, Semente semente) {
  // The table is created if missing and emptied on every seed, demo or not, so log ids from
  // gravar_log restart at 1.
  em.banco.executar(
      "CREATE TABLE IF NOT EXISTS logs_vendas (assinatura TEXT NOT NULL, bot TEXT NOT NULL, quando TEXT NOT NULL, "
      "corpo TEXT NOT NULL)");
  em.banco.executar("DELETE FROM logs_vendas");
  if (semente != Semente::demo) return;
  auto& d = em.documentos;
  const json equipe_demo = {
      {"cargos",
       json::array({{{"cargoId", "950000000000000003"}, {"permissoes", {"ver_pedidos", "fazer_entregas"}}},
                    // Above the bot's own role on Discord.
                    {{"cargoId", "950000000000000002"}, {"permissoes", {"ver_pedidos"}}, {"acimaDoBot", true}},
                    // Deleted on Discord (and above the bot): "apagado" wins.
                    {{"cargoId", "950000000000000099"},
                     {"cargoNome", "Moderação antiga"},
                     {"permissoes", {"ver_pedidos", "ver_logs"}},
                     {"apagado", true},
                     {"acimaDoBot", true}}})}};
  for (const auto& a : assinaturas_ativas_com(em, "sis-robux")) {
    // Orders over the last 90 days, a bare-mention buyer and a group order that failed.
    for (int i = 0; i < 60; ++i) {
      const int n = 900 + i;
      // Every fifth n is the same mention-only buyer; the rest spread over seven ids by n % 7.
      const bool mencao = n % 5 == 0;
      const auto id = mencao ? std::string("310000000000000555") : "3100000000000000" + std::to_string(100 + n % 7);
      const auto cliente = mencao ? std::string("<@310000000000000555>") : "cliente" + std::to_string(n % 7 + 1);
      const int robux = 1000 * (i % 3 + 1);
      // Robux cycles 1000, 2000, 3000 at 34.9 per thousand. i % 9 == 4 (i = 4, 13, …) is
      // cancelled. The age is (90 − i·3/2) days less 2 to 6 hours: i = 0 is about 90 days old and
      // i = 59 (177/2 = 88) about 2 days.
      pedido(em, a, n, cliente, id, robux, 34.9 * (i % 3 + 1), i % 9 == 4 ? "cancelado" : "entregue_auto",
             (90 - i * 3 / 2) * kDia / 1 - 3600 * (i % 5 + 2), false);
    }
    // "falha_grupo" counts as paid in pedido_pago, so this failed group order adds to revenue and
    // spend.
    pedido(em, a, 1070, "cliente3", "310000000000000102", 5000, 174.5, "falha_grupo", 3 * 3600, true);
    d.por(a, "kd-equipe", equipe_demo);
    d.por(a, "kd-cargos-gasto",
          {{"regras", json::array({{{"id", "r1"},
                                    {"nome", "VIP"},
                                    {"valor", 100.0},
                                    {"cargoId", "950000000000000002"},
                                    {"cargoNome", "Cliente"},
                                    {"beneficio", ""}}})},
           {"removerCargoAnterior", true},
           {"avisarNoPrivado", true}});
    const json logs_kd[] = {
        {{"modulo", "Pedidos"},
         {"evento", "reembolso"},
         {"detalhe", "Reembolso pedido pelo painel"},
         {"pedidoNumero", "1048"},
         {"usuario", "dono"},
         {"origem", "site"},
         {"resultado", "ok"},
         {"antes", {{"status", "entregue_auto"}}},
         {"depois", {{"status", "reembolsado"}}}},
        {{"modulo", "Preços"},
         {"evento", "preço alterado"},
         {"detalhe", "Preço por mil mudou"},
         {"pedidoNumero", nullptr},
         {"usuario", "dono"},
         {"origem", "site"},
         {"resultado", "ok"},
         {"antes", {{"precoPorMil", 32.5}, {"limites", {{"max", 40000}}}}},
         {"depois", {{"precoPorMil", 34.9}, {"limites", {{"max", 50000}}}}}},
        {{"modulo", "Entrega"},
         {"evento", "falhou"},
         {"detalhe", "Grupo sem saldo"},
         {"pedidoNumero", "1070"},
         {"usuario", nullptr},
         {"origem", "bot"},
         {"resultado", "erro"},
         {"antes", nullptr},
         {"depois", nullptr}},
        {{"modulo", "Estoque"},
         {"evento", "saldo baixo"},
         {"detalhe", "Menos de 50.000 Robux"},
         {"pedidoNumero", nullptr},
         {"usuario", nullptr},
         {"origem", "automacao"},
         {"resultado", "alerta"},
         {"antes", nullptr},
         {"depois", nullptr}},
    };
    const std::int64_t idades[] = {2 * 3600, 3 * kDia, 3 * 3600, 20 * kDia};
    // The ages pair with the entries by index: the refund log is 2 hours old, the stock alert 20
    // days.
    for (std::size_t i = 0; i < std::size(logs_kd); ++i) gravar_log(em, a, "kd", idades[i], logs_kd[i]);
  }
  for (const auto& a : assinaturas_ativas_com(em, "sis-vendas")) {
    for (int i = 0; i < 30; ++i)
      carrinho(em, a, 250 + i, i % 6 == 5 ? "cancelado" : "entregue", 990 + 500 * (i % 3), (88 - i * 3) * kDia);
    // A recent cancelled cart. It appears among the customers but adds nothing to their spend.
    carrinho(em, a, 290, "cancelado", 1990, 6 * 3600);
    d.por(a, "ks-equipe", equipe_demo);
    d.por(a, "ks-cargos-gasto",
          {{"cargos_gasto", json::array({{{"id", "faixa-1"},
                                          {"nome", "Fiel"},
                                          {"valor_minimo_centavos", 5000},
                                          {"cargo_id", "950000000000000002"},
                                          {"ativo", true}}})}});
    const json logs_ks[] = {
        {{"rotulo", "Produtos"},
         {"acao", "produto.preco_alterado"},
         {"detalhe", "Conta Premium 30 dias"},
         {"motivo", nullptr},
         {"autor", {{"nome", "dono"}, {"tipo", "site"}}},
         {"recusa", false},
         {"antes", {{"precoCentavos", 1790}}},
         {"depois", {{"precoCentavos", 1990}}}},
        {{"rotulo", "Carrinho"},
         {"acao", "reembolso.recusado"},
         {"detalhe", nullptr},
         {"motivo", "Sem permissão de reembolso"},
         {"autor", {{"nome", "ajudante"}, {"tipo", "equipe"}}},
         {"recusa", true},
         {"antes", nullptr},
         {"depois", nullptr}},
        {{"rotulo", "Painéis"},
         {"acao", "painel.publicado"},
         {"detalhe", "Painel principal"},
         {"motivo", nullptr},
         {"autor", {{"nome", "Kora Dudi"}, {"tipo", "bot"}}},
         {"recusa", false},
         {"antes", nullptr},
         {"depois", nullptr}},
    };
    const std::int64_t idades[] = {3600, 5 * 3600, 10 * kDia};
    for (std::size_t i = 0; i < std::size(logs_ks); ++i) gravar_log(em, a, "ks", idades[i], logs_ks[i]);
  }
}

}  // namespace

// The area registers the sales routes, the sales documents and the seeder.
Area area_vendas() { return {"vendas", rotas_vendas, documentos_vendas(), semear_vendas}; }

}  // namespace emu
