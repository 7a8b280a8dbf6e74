// AI settings: the account's own keys and memories, a bot's ready answers and tool grid,
// and the AI members of the `personalizar` write (rotas_ia.cpp routes it here). The reads
// are stored-record routes of the AI area (`ia-chaves`, `ia-memorias`, `ia-faq`,
// `ia-ferramentas`).
#include <algorithm>
#include <array>
#include <atomic>
#include <set>
#include <string_view>

#include "areas.hpp"
#include "emulador.hpp"
#include "ia_config.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

// Allowed values for `permissoes.gatilho` in a channel rule; `um_de` rejects anything outside this
// list.
constexpr std::array<std::string_view, 3> kGatilhos = {"perguntas", "todas", "mencao"};
// Allowed values for `estilo.tom` in `ia_conteudo`.
constexpr std::array<std::string_view, 4> kTons = {"neutro", "amigavel", "direto", "animado"};
// Cap on channel rules in `ia_atuacoes`, matching the "No máximo 20 canais" message.
constexpr std::size_t kMaxRegras = 20;
// Cap on ready answers accepted by the FAQ PUT, matching its "No máximo 40" message.
constexpr std::size_t kMaxFaq = 40;

template <std::size_t N>
bool um_de(const std::array<std::string_view, N>& lista, const json& v) {
  // A non-string value is refused before `get<std::string>()`, so numbers or nulls never throw
  // here.
  return v.is_string() && std::find(lista.begin(), lista.end(), v.get<std::string>()) != lista.end();
}

// A text of at most `max` characters, or null when `nulo` allows it.
bool texto_ate(const json& v, std::size_t max, bool nulo = true) {
  // Null passes only when `nulo` is true; the `nunca_dizer` items pass false, so a null topic is
  // refused there while null texts and labels are accepted.
  if (v.is_null()) return nulo;
  // The limit counts UTF-8 characters, not bytes, so accented text is not penalised; any
  // non-string, non-null value fails.
  return v.is_string() && caracteres_utf8(v.get_ref<const std::string&>()) <= max;
}

std::string aparado(const std::string& s) {
  // Trims spaces, tabs, CR and LF at both ends; a string made only of these yields an empty string
  // rather than an npos-based substring.
  const auto i = s.find_first_not_of(" \t\r\n");
  if (i == std::string::npos) return "";
  return s.substr(i, s.find_last_not_of(" \t\r\n") - i + 1);
}

std::string novo_id(const char* prefixo) {
  // The counter is one per process and atomic, so two ids built in the same millisecond still
  // differ, e.g. "atu-<ms>-1" and "atu-<ms>-2".
  static std::atomic<std::uint64_t> n{0};
  return std::string(prefixo) + std::to_string(agora_ms()) + "-" + std::to_string(++n);
}

// Every validation refusal in this file's helpers is a 400 with code PEDIDO_INVALIDO; only the
// message varies.
RecusaIa invalido(const std::string& mensagem) { return {400, "PEDIDO_INVALIDO", mensagem}; }

// Takes `regras` by reference because it adds an `id` to each rule lacking one; the caller passes
// a copy and stores it only if this returns nothing.
std::optional<RecusaIa> conferir_regras(json& regras) {
  if (!regras.is_array()) return invalido("ia_atuacoes é uma lista.");
  if (regras.size() > kMaxRegras) return invalido("No máximo 20 canais.");
  std::set<std::string> canais;
  for (auto& r : regras) {
    // Only the `responder_canal` rule kind exists; a missing `tipo` reads as "" and is refused.
    if (!r.is_object() || r.value("tipo", "") != "responder_canal") return invalido("Regra de canal inválida.");
    // A missing `canal_id` is passed as null to `id_discord`.
    if (!id_discord(r.value("canal_id", json()))) return invalido("Canal inválido.");
    if (!r.contains("ativo") || !r["ativo"].is_boolean()) return invalido("Diga se a regra está ativa.");
    // The set catches a second rule for the same channel, so each channel has at most one rule.
    if (!canais.insert(r["canal_id"].get<std::string>()).second) return invalido("Um canal só pode ter uma regra.");
    // `permissoes` is optional, but when present it must be an object, and its `gatilho`, if
    // given, must be one of kGatilhos.
    if (r.contains("permissoes")) {
      const auto& p = r["permissoes"];
      if (!p.is_object() || (p.contains("gatilho") && !um_de(kGatilhos, p["gatilho"])))
        return invalido("Gatilho inválido.");
    }
    // A client-supplied id is kept only if `id_registro` accepts it; otherwise the whole list is
    // refused rather than re-ided.
    if (r.contains("id") && !id_registro(r["id"])) return invalido("Id de regra inválido.");
    if (!r.contains("id")) r["id"] = novo_id("atu-");
  }
  return std::nullopt;
}

std::optional<RecusaIa> conferir_conteudo(const json& c) {
  if (!c.is_object()) return invalido("ia_conteudo é um registro.");
  // A missing `estilo`, `textos` or `horario` section defaults to an empty object, so absent
  // sections pass unchecked.
  const auto estilo = c.value("estilo", json::object());
  if (estilo.contains("tom") && !um_de(kTons, estilo["tom"])) return invalido("Tom inválido.");
  if (estilo.contains("nunca_dizer")) {
    const auto& n = estilo["nunca_dizer"];
    // The list of forbidden topics holds at most 10 entries of up to 80 characters each, and none
    // may be null.
    if (!n.is_array() || n.size() > 10) return invalido("No máximo 10 assuntos proibidos.");
    for (const auto& t : n)
      if (!texto_ate(t, 80, false)) return invalido("Cada assunto tem até 80 caracteres.");
  }
  const auto textos = c.value("textos", json::object());
  // Per-field limits for the fixed texts: 800 characters for how to buy, 400 for delivery time and
  // notes; each may be null or absent.
  for (const auto& [campo, max] : {std::pair{"como_comprar", 800}, {"prazo_entrega", 400}, {"observacoes", 400}})
    if (textos.contains(campo) && !texto_ate(textos[campo], static_cast<std::size_t>(max)))
      return invalido("Texto fixo longo demais.");
  const auto horario = c.value("horario", json::object());
  if (horario.contains("mensagem_fora") && !texto_ate(horario["mensagem_fora"], 300))
    return invalido("Recado fora do horário longo demais.");
  return std::nullopt;
}

json padrao_de(const char* chave) {
  // When the default for the key is null, an empty object is used so callers can index into it
  // directly.
  auto p = documento_padrao(chave);
  return p.is_null() ? json::object() : p;
}

// Tool groups by bot kind: every AI bot reads its sales and customers; a Robux bot its
// stock and orders, a store bot its products, a ticket bot its tickets.
json grupos_de(const json& sistemas) {
  // Compares each element of the `sistemas` array with the literal system id; a non-array value
  // gives no matches.
  auto tem = [&](const char* s) { return std::find(sistemas.begin(), sistemas.end(), s) != sistemas.end(); };
  auto item = [](const char* nome, const char* rotulo, const char* resumo) {
    return json{{"nome", nome}, {"rotulo", rotulo}, {"resumo", resumo}};
  };
  json g = json::array();
  // The sales group is pushed first and unconditionally, so a result with a single group means the
  // bot has no kind-specific tools.
  g.push_back({{"id", "vendas"},
               {"rotulo", "Vendas"},
               {"resumo", "Faturamento, pedidos e melhores dias."},
               {"itens",
                {item("vendas_no_periodo", "Vendas no período", "Soma e conta as vendas."),
                 item("top_clientes", "Melhores clientes", "Quem mais comprou."),
                 item("montar_grafico", "Gráficos", "Desenha a evolução.")}}});
  if (tem("sis-robux"))
    g.push_back({{"id", "robux"},
                 {"rotulo", "Robux"},
                 {"resumo", "Estoque, preços e entregas."},
                 {"itens",
                  {item("estoque_robux", "Estoque", "Quanto Robux sobra."),
                   item("pedidos_pendentes", "Pedidos parados", "O que espera entrega."),
                   item("preparar_reembolso", "Reembolso", "Prepara o cartão de reembolso.")}}});
  if (tem("sis-vendas"))
    g.push_back({{"id", "produtos"},
                 {"rotulo", "Produtos"},
                 {"resumo", "Catálogo, estoque e carrinhos."},
                 {"itens",
                  {item("produtos_estoque", "Estoque dos produtos", "O que está acabando."),
                   item("carrinhos_abertos", "Carrinhos", "Carrinhos abertos agora.")}}});
  if (tem("sis-tickets"))
    g.push_back({{"id", "tickets"},
                 {"rotulo", "Tickets"},
                 {"resumo", "Atendimentos abertos e equipe."},
                 {"itens",
                  {item("tickets_abertos", "Tickets abertos", "Quem espera resposta."),
                   item("ranking_atendentes", "Atendentes", "Quem mais atendeu.")}}});
  return g;
}

void rotas_ia_config(Servidor& srv, Emulador& em) {
  // Own keys: tested before storing (a key under 20 characters or starting with "ruim" is
  // refused), and only the last four characters are kept.
  srv.Post("/dashboard/ia/chaves", [&em](const httplib::Request& req, httplib::Response& res) {
    // `ler_objeto` writes the error response itself on a bad body, so the handler just returns.
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const auto provedor = texto_ou(*corpo, "provedor");
    if (provedor != "gemini" && provedor != "anthropic")
      return falhar(res, 400, "PEDIDO_INVALIDO", "Chaves novas são do Gemini ou do Claude.");
    const auto rotulo = corpo->value("rotulo", json());
    if (!texto_ate(rotulo, 40)) return falhar(res, 400, "PEDIDO_INVALIDO", "O nome tem até 40 caracteres.");
    const auto chave = aparado(texto_ou(*corpo, "chave"));
    // The length check is in bytes after trimming; with at least 20 bytes, the four-character
    // suffix below can always be taken.
    if (chave.size() < 20 || chave.rfind("ruim", 0) == 0)
      return falhar(res, 400, "IA_CHAVE_RECUSADA", "O provedor recusou essa chave. Confira se copiou inteira.");
    const auto escopo = "conta:" + em.conta_exigida(req);
    // The lock spans the read, the limit check and the write, so two concurrent additions cannot
    // both pass the limit.
    std::lock_guard trava(em.banco.trava());
    auto d = em.documentos.ler(escopo, "ia-chaves", padrao_de("ia-chaves"));
    // `version` is dropped before the document is written back; every read-modify-write in this
    // file does the same.
    d.erase("version");
    if (!d["lista"].is_array()) d["lista"] = json::array();
    // The limit comes from the stored document, defaulting to 5; at or above it the key is
    // refused.
    if (d["lista"].size() >= static_cast<std::size_t>(d.value("limite", 5)))
      return falhar(res, 400, "LIMITE_CHAVES", "Você já tem o máximo de chaves.");
    json item = {{"id", novo_id("chave-")},
                 {"rotulo", rotulo.is_string() && !aparado(rotulo.get<std::string>()).empty() ? rotulo : json()},
                 {"sufixo", chave.substr(chave.size() - 4)},
                 {"provedor", provedor},
                 {"status", "ativa"},
                 {"ultimo_erro", nullptr},
                 {"da_conta", true}};
    d["lista"].push_back(item);
    em.documentos.por(escopo, "ia-chaves", d);
    responder(res, item, 201);
  });
  srv.Delete(R"(/dashboard/ia/chaves/([^/]+))", [&em](const httplib::Request& req, httplib::Response& res) {
    const auto escopo = "conta:" + em.conta_exigida(req);
    std::lock_guard trava(em.banco.trava());
    auto d = em.documentos.ler(escopo, "ia-chaves", padrao_de("ia-chaves"));
    d.erase("version");
    // A document can forbid removal with `pode_remover: false`; the default allows it.
    if (!d.value("pode_remover", true))
      return falhar(res, 403, "SEM_PERMISSAO", "Essa chave não pode ser tirada por aqui.");
    auto& l = d["lista"];
    if (!l.is_array()) l = json::array();
    const auto antes = l.size();
    // Removes every entry whose id matches the path segment; when the size is unchanged, the id
    // was unknown and a 404 is returned without writing.
    l.erase(std::remove_if(l.begin(), l.end(), [&](const json& k) { return k.value("id", "") == req.matches[1]; }),
            l.end());
    if (l.size() == antes) return falhar(res, 404, "NAO_ENCONTRADO", "Chave não encontrada.");
    em.documentos.por(escopo, "ia-chaves", d);
    responder(res, {{"ok", true}});
  });

  srv.Post("/dashboard/ia/memorias", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const auto texto = aparado(texto_ou(*corpo, "texto"));
    const auto n = caracteres_utf8(texto);
    // Bounds apply to the trimmed text in UTF-8 characters, so "  ab  " counts as 2 and is
    // refused.
    if (n < 3 || n > 200) return falhar(res, 400, "PEDIDO_INVALIDO", "Anote de 3 a 200 caracteres.");
    const auto escopo = "conta:" + em.conta_exigida(req);
    std::lock_guard trava(em.banco.trava());
    auto d = em.documentos.ler(escopo, "ia-memorias", padrao_de("ia-memorias"));
    d.erase("version");
    if (!d["memorias"].is_array()) d["memorias"] = json::array();
    // The stored `limite` caps the list, defaulting to 30.
    if (d["memorias"].size() >= static_cast<std::size_t>(d.value("limite", 30)))
      return falhar(res, 400, "LIMITE_MEMORIAS", "A memória está cheia. Esqueça alguma antes.");
    json item = {{"id", novo_id("mem-")}, {"texto", texto}};
    d["memorias"].push_back(item);
    em.documentos.por(escopo, "ia-memorias", d);
    responder(res, item, 201);
  });
  srv.Delete(R"(/dashboard/ia/memorias/([^/]+))", [&em](const httplib::Request& req, httplib::Response& res) {
    const auto escopo = "conta:" + em.conta_exigida(req);
    std::lock_guard trava(em.banco.trava());
    auto d = em.documentos.ler(escopo, "ia-memorias", padrao_de("ia-memorias"));
    d.erase("version");
    auto& l = d["memorias"];
    if (!l.is_array()) l = json::array();
    const auto antes = l.size();
    l.erase(std::remove_if(l.begin(), l.end(), [&](const json& k) { return k.value("id", "") == req.matches[1]; }),
            l.end());
    if (l.size() == antes) return falhar(res, 404, "NAO_ENCONTRADO", "Memória não encontrada.");
    em.documentos.por(escopo, "ia-memorias", d);
    responder(res, {{"ok", true}});
  });

  // Ready answers: the whole list at once, trimmed, with ids for new ones.
  srv.Put(padrao_de_rota(Escopo::assinatura, "/ia/faq"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    // The whole FAQ list is replaced, so a missing item in the request means a deleted answer.
    const auto itens = corpo->value("itens", json());
    if (!itens.is_array() || itens.size() > kMaxFaq)
      return falhar(res, 400, "PEDIDO_INVALIDO", "No máximo 40 respostas prontas.");
    json lista = json::array();
    for (const auto& i : itens) {
      // Any invalid item fails the request before anything is written, so a partly valid list
      // never replaces the stored one.
      if (!i.is_object()) return falhar(res, 400, "PEDIDO_INVALIDO", "Resposta pronta inválida.");
      const auto p = aparado(texto_ou(i, "pergunta"));
      const auto r = aparado(texto_ou(i, "resposta"));
      const auto np = caracteres_utf8(p);
      const auto nr = caracteres_utf8(r);
      if (np < 3 || np > 200) return falhar(res, 400, "PEDIDO_INVALIDO", "A pergunta tem de 3 a 200 caracteres.");
      if (nr < 1 || nr > 1000) return falhar(res, 400, "PEDIDO_INVALIDO", "A resposta tem de 1 a 1000 caracteres.");
      const auto id = i.value("id", json());
      // Existing ids are kept when `id_registro` accepts them; anything else, including absent
      // ids, gets a fresh "faq-" id.
      lista.push_back({{"id", id_registro(id) ? id : json(novo_id("faq-"))},
                       {"pergunta", p},
                       {"resposta", r},
                       {"ativo", i.value("ativo", true)}});
    }
    // The document is stored under the first capture of the route pattern and built fresh, so no
    // other stored fields survive.
    em.documentos.por(req.matches[1].str(), "ia-faq", {{"itens", lista}});
    responder(res, lista);
  });
}

// Every active AI bot gets the tool groups of its kind.
void semear_ia_config(Emulador& em, Semente semente) {
  // Only the demo seed fills tool grids.
  if (semente != Semente::demo) return;
  for (const auto& l :
       em.banco.consultar("SELECT id, json_extract(corpo, '$.bot.features.sistemas') AS s FROM assinaturas "
                          "WHERE json_extract(corpo, '$.assinatura.status') = 'ativa'")) {
    // The selected column holds the JSON text of `bot.features.sistemas`, parsed back into an
    // array for `grupos_de`.
    const auto sistemas = json::parse(l["s"].get<std::string>());
    auto g = grupos_de(sistemas);
    if (g.size() < 2) continue;  // verification-only bots have no AI
    // Each seeded grid starts with no disabled tools.
    em.documentos.por(l["id"].get<std::string>(), "ia-ferramentas", {{"grupos", g}, {"desativadas", json::array()}});
  }
}

}  // namespace

std::optional<RecusaIa> aplicar_campos_ia(Emulador& em, const std::string& assinatura, json& bot, const json& corpo,
                                          bool dono) {
  // All changes go to a copy, so on any refusal `bot` is left exactly as it was.
  json novo = bot;
  if (corpo.contains("ia_atuacoes")) {
    json regras = corpo["ia_atuacoes"];
    if (auto r = conferir_regras(regras)) return r;
    // The stored rules are the checked copy, which carries the ids that `conferir_regras` added.
    novo["ia_atuacoes"] = regras;
  }
  if (corpo.contains("ia_conteudo")) {
    if (auto r = conferir_conteudo(corpo["ia_conteudo"])) return r;
    novo["ia_conteudo"] = corpo["ia_conteudo"];
  }
  if (corpo.contains("ia_instrucoes")) {
    // Null is accepted and stored as null; text is capped at 2000 characters.
    if (!texto_ate(corpo["ia_instrucoes"], 2000)) return invalido("As instruções têm até 2000 caracteres.");
    novo["ia_instrucoes"] = corpo["ia_instrucoes"];
  }
  if (corpo.contains("ia_ferramentas_desativadas")) {
    const auto& f = corpo["ia_ferramentas_desativadas"];
    if (!f.is_array() || !std::all_of(f.begin(), f.end(), [](const json& x) { return x.is_string(); }))
      return invalido("ia_ferramentas_desativadas é uma lista de nomes.");
    novo["ia_ferramentas_desativadas"] = f;
  }
  if (corpo.contains("ia_coadmin")) {
    if (!corpo["ia_coadmin"].is_boolean()) return invalido("ia_coadmin é sim ou não.");
    // The type is checked before ownership, so a non-owner sending a non-boolean gets 400, not
    // 403.
    if (!dono) return RecusaIa{403, "SO_DONO", "Só o dono do bot muda isso."};
    novo["ia_coadmin"] = corpo["ia_coadmin"];
  }
  // The tool grid document is written only after every check above has passed, keeping it in step
  // with the bot's `ia_ferramentas_desativadas`.
  if (corpo.contains("ia_ferramentas_desativadas")) {
    auto grade = em.documentos.ler(assinatura, "ia-ferramentas", padrao_de("ia-ferramentas"));
    grade.erase("version");
    grade["desativadas"] = novo["ia_ferramentas_desativadas"];
    em.documentos.por(assinatura, "ia-ferramentas", grade);
  }
  bot = std::move(novo);
  return std::nullopt;
}

json campos_ia(const json& bot) {
  json r = json::object();
  // Only the AI keys present on the bot are copied; absent keys stay absent rather than becoming
  // null.
  for (const char* k : {"ia_atuacoes", "ia_conteudo", "ia_instrucoes", "ia_ferramentas_desativadas", "ia_coadmin"})
    if (bot.contains(k)) r[k] = bot[k];
  return r;
}

Area area_ia_config() { return {"ia-config", rotas_ia_config, {}, semear_ia_config}; }

}  // namespace emu
