// Store checkout (/dashboard/{assinatura}/kora-store/...): the settings write the bot
// applies by itself, store coupons, and the demo seed of coupons, Robux discounts and
// the sales-recovery records of both selling bots.
#include <algorithm>
#include <regex>

#include "areas.hpp"
#include "cripto.hpp"
#include "emulador.hpp"
#include "loja_checkout.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

// Document key for the store settings. The PUT /config route merges into it, aplicar_config_loja
// stamps `aplicado_version` into it, and the demo seed rewrites it.
constexpr const char* kConfig = "ks-config";
// Document key for the coupon list, shaped as {"version", "cupons"}. Every coupon route changes it
// only through gravar_cupons.
constexpr const char* kCupons = "ks-cupons";

// The handlers read `req.matches[1]` as the subscription and, on item routes, `req.matches[2]` as
// the coupon id.
std::string rota(const std::string& resto) { return padrao_de_rota(Escopo::bot_store, resto); }

// DELETE carries no body, so its version comes from the query string. "?version=7" becomes
// {"version":7}. "?version=7a" is passed on as the string "7a" for the version check to judge. No
// parameter gives {}. The 15-digit cap keeps std::stoll well inside the int64 range, so it cannot
// throw here.
json versao_da_consulta(const httplib::Request& req) {
  if (!req.has_param("version")) return json::object();
  const auto v = req.get_param_value("version");
  if (v.empty() || v.size() > 15 || v.find_first_not_of("0123456789") != std::string::npos) return {{"version", v}};
  return {{"version", std::stoll(v)}};
}

// ---- coupons -----------------------------------------------------------------------------

struct Recusa {
  // HTTP status, error code and message, handed to falhar as they are.
  int status = 400;
  std::string code;
  std::string message;
};

// A coupon as sent (POST or PUT), checked and shaped; `guardado` keeps id and uses on a PUT.
std::optional<Recusa> montar_cupom(const json& e, json& c) {
  // Every field error is a 400 with code CUPOM_INVALIDO and its own message.
  auto invalido = [](const std::string& t) { return Recusa{400, "CUPOM_INVALIDO", t}; };
  // Lower case is refused, not upper-cased: "bemvindo" fails and "BEMVINDO" passes. The regex is
  // static, so it is compiled once.
  static const std::regex codigo(R"(^[A-Z0-9_-]{2,32}$)");
  // A null default makes an absent code fail the is_string check, the same as a code of the wrong
  // type.
  const auto cod = e.value("codigo", json(nullptr));
  if (!cod.is_string() || !std::regex_match(cod.get<std::string>(), codigo))
    return invalido("Código: 2 a 32 letras, números, - ou _.");
  const auto tipo = e.value("tipo", std::string());
  if (tipo != "percentual" && tipo != "fixo") return invalido("Tipo de desconto: percentual ou fixo.");
  // Only JSON integers pass, so 9.5 is refused. A "percentual" value must be 1 to 100. A "fixo"
  // value only has to be at least 1.
  const auto valor = e.value("valor", json(nullptr));
  if (!valor.is_number_integer() || valor.get<std::int64_t>() < 1 ||
      (tipo == "percentual" && valor.get<std::int64_t>() > 100))
    return invalido(tipo == "percentual" ? "Desconto de 1 a 100%." : "Valor maior que zero.");
  // Null or absent is accepted and stored as null; any other value must be an integer of at least
  // 1.
  const auto limite = e.value("limite_usos", json(nullptr));
  if (!limite.is_null() && (!limite.is_number_integer() || limite.get<std::int64_t>() < 1))
    return invalido("Limite de usos: um número inteiro a partir de 1.");
  const auto produto = e.value("produto_id", json(nullptr));
  if (!produto.is_null() && !id_registro(produto)) return invalido("Produto inválido.");
  const auto ate = e.value("valido_ate", json(nullptr));
  // The date is only checked to be a string of at most 40 bytes; its format is not parsed.
  if (!ate.is_null() && (!ate.is_string() || ate.get<std::string>().size() > 40)) return invalido("Validade inválida.");
  // Fields are written only after every check passes, so a refused coupon leaves `c` as it came
  // in.
  c["codigo"] = cod;
  c["tipo"] = tipo;
  c["valor"] = valor;
  c["limite_usos"] = limite;
  c["produto_id"] = produto;
  c["valido_ate"] = ate;
  // Stored as true only when sent as the boolean true; "true", 1 or an absent member give false.
  // On a PUT, absent members reset, as every field here is replaced.
  c["primeira_compra"] = e.value("primeira_compra", false) == true;
  // `ativo` changes only when sent, and a non-boolean value becomes true. When absent, it keeps
  // the new coupon's true or the stored coupon's value on a PUT.
  if (e.contains("ativo")) c["ativo"] = e["ativo"].is_boolean() ? e["ativo"].get<bool>() : true;
  return std::nullopt;
}

// One coupon-list write under the version sent (409 when stale); `mudar` answers false to refuse.
void gravar_cupons(Emulador& em, const std::string& a, const json& enviado, httplib::Response& res,
                   const std::function<bool(json&)>& mudar) {
  // The read, the version check and the write run in one transaction, so two writers cannot both
  // pass the same version.
  em.banco.transacao([&] {
    auto doc = em.documentos.ler(a, kCupons, documento_padrao(kCupons));
    const auto atual = doc["version"].get<std::int64_t>();
    // Any outcome other than salvo is answered with the current document and nothing is written.
    if (auto d = conferir_versao(enviado, "version", atual); d != Documentos::Desfecho::salvo)
      return responder_gravacao(res, {d, doc});
    // A refusal has already written its error into `res`; returning here skips the write.
    if (!mudar(doc["cupons"])) return;
    doc["version"] = atual;
    responder_gravacao(res,
                       em.documentos.gravar(a, kCupons, documento_padrao(kCupons), doc, Documentos::Modo::substituir));
  });
}

// True when another coupon already has this exact code. POST passes "" so every coupon counts. PUT
// passes its own id, so keeping its own code is not a duplicate.
bool codigo_em_uso(const json& cupons, const std::string& codigo, const std::string& fora) {
  return std::any_of(cupons.begin(), cupons.end(),
                     [&](const json& c) { return c.value("codigo", std::string()) == codigo && c["id"] != fora; });
}

const Recusa kCodigoRepetido{409, "CUPOM_DUPLICADO", "Já existe um cupom com esse código."};
const Recusa kCupomSumiu{404, "CUPOM_NAO_ENCONTRADO", "Esse cupom não existe mais."};

void rotas_loja_checkout(Servidor& srv, Emulador& em) {
  // Settings: `version` plus the changed members, merged into `config`; the bot takes the
  // new version in after its delay (never while offline).
  srv.Put(rota("/config"), [&em](const httplib::Request& req, httplib::Response& res) {
    // On an empty result the handler stops without touching any document.
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    // Merge mode with the "version" check: the sent members go into `config` and the rest of the
    // record stays.
    auto r = em.documentos.gravar(a, kConfig, documento_padrao(kConfig), *corpo, Documentos::Modo::mesclar, "version",
                                  "config");
    // Only a saved write queues the apply job; a stale or refused write queues nothing. Running
    // aplicar_config_loja for this subscription is what moves `aplicado_version` up to the new
    // version.
    if (r.desfecho == Documentos::Desfecho::salvo) em.fila.enfileirar(a, kFilaConfigLoja, {{"acao", "aplicar"}});
    responder_gravacao(res, r);
  });

  srv.Post(rota("/cupons"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    gravar_cupons(em, req.matches[1], *corpo, res, [&](json& cupons) {
      // The id is "cup-" plus 8 hex characters of a hash of 16 random URL characters. `usos`
      // starts at 0, and montar_cupom may overwrite `ativo`.
      json c = {{"id", "cup-" + sha256_hex(aleatorio_url(16)).substr(0, 8)}, {"usos", 0}, {"ativo", true}};
      auto r = montar_cupom(*corpo, c);
      // The duplicate check runs only after the shape passes, and it checks against every stored
      // coupon.
      if (!r && codigo_em_uso(cupons, c["codigo"], "")) r = kCodigoRepetido;
      if (r) {
        // The error is written inside `mudar`, and false tells gravar_cupons not to write.
        falhar(res, r->status, r->code, r->message);
        return false;
      }
      cupons.push_back(c);
      return true;
    });
  });

  srv.Put(rota("/cupons/([^/]+)"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string id = req.matches[2];
    gravar_cupons(em, req.matches[1], *corpo, res, [&](json& cupons) {
      auto it = std::find_if(cupons.begin(), cupons.end(), [&](const json& c) { return c["id"] == id; });
      std::optional<Recusa> r;
      // The edit works on a copy, so a refused change leaves the stored coupon untouched. The copy
      // keeps `id` and `usos`, which montar_cupom never sets.
      json c = it == cupons.end() ? json() : *it;
      // Checks run in order: missing coupon → 404, bad shape → 400 (set inside the condition, with
      // an empty branch), code held by another coupon → 409.
      if (it == cupons.end())
        r = kCupomSumiu;
      else if ((r = montar_cupom(*corpo, c)))
        ;
      else if (codigo_em_uso(cupons, c["codigo"], id))
        r = kCodigoRepetido;
      if (r) {
        falhar(res, r->status, r->code, r->message);
        return false;
      }
      *it = c;
      return true;
    });
  });

  srv.Delete(rota("/cupons/([^/]+)"), [&em](const httplib::Request& req, httplib::Response& res) {
    const std::string id = req.matches[2];
    // Same version rule as the writes, with the version taken from the query string.
    gravar_cupons(em, req.matches[1], versao_da_consulta(req), res, [&](json& cupons) {
      auto it = std::find_if(cupons.begin(), cupons.end(), [&](const json& c) { return c["id"] == id; });
      if (it == cupons.end()) {
        falhar(res, kCupomSumiu.status, kCupomSumiu.code, kCupomSumiu.message);
        return false;
      }
      // The coupon and its use count go together; nothing else refers to it here.
      cupons.erase(it);
      return true;
    });
  });
}

// Three abandonment reasons, each tied to an action; both recovery seeds share them.
json motivos_demo() {
  return json::array({{{"id", "mot-caro"}, {"rotulo", "Achei caro"}, {"acao", "oferta"}},
                      {{"id", "mot-demora"}, {"rotulo", "Vai demorar?"}, {"acao", "prazo"}},
                      {{"id", "mot-errei"}, {"rotulo", "Escolhi errado"}, {"acao", "recomecar"}}});
}

// `tamanho` is the key of each tier's threshold. Store bots get 50 → 5% and 150 → 10%; Robux bots
// get 1000 → 5% and 6000 → 10%. Recovery starts switched off.
json recuperar_demo(const char* tamanho, int base, int passo) {
  return {{"ativo", false},
          {"motivos", motivos_demo()},
          {"faixas", json::array({{{tamanho, base}, {"pct", 5}}, {{tamanho, base + passo}, {"pct", 10}}})},
          {"chance", 100},
          {"validadeMin", 30},
          {"limite", {{"vezes", 1}, {"dias", 30}}},
          {"soNovos", false},
          {"pix", {{"ativo", true}, {"minutos", 10}, {"validadeHoras", 24}}}};
}

// Store bots: settings as a fresh bot has them (the open mode left to the service's
// effective one), a used coupon, and the recovery record. Robux bots: two automatic
// discounts and a used coupon, two games, and the recovery record.
void semear_loja_checkout(Emulador& em, Semente semente) {
  // Only the demo seed fills anything.
  if (semente != Semente::demo) return;
  auto& d = em.documentos;
  for (const auto& a : assinaturas_ativas_com(em, "sis-vendas")) {
    // The stored settings are read, or the default record if none exists, and then edited.
    auto cfg = d.ler(a, kConfig, documento_padrao(kConfig));
    // The edited record is written back without `version`.
    cfg.erase("version");
    cfg["abertura_modo_efetivo"] = "topico";
    cfg["config"].erase("abertura_modo");
    // The PIX deadline left unset: the screens show the default.
    cfg["config"].erase("pagamento_expira_min_padrao");
    // Marks the seeded settings as already applied by the bot.
    cfg["aplicado_version"] = 1;
    d.apagar(a, kConfig);
    d.por(a, kConfig, cfg);
    d.por(a, kCupons,
          {{"cupons", json::array({{{"id", "cup-bemvindo"},
                                    {"codigo", "BEMVINDO"},
                                    {"tipo", "percentual"},
                                    {"valor", 10},
                                    {"produto_id", nullptr},
                                    {"primeira_compra", true},
                                    {"limite_usos", 100},
                                    {"usos", 12},
                                    {"valido_ate", nullptr},
                                    {"ativo", true}}})}});
    d.por(a, "ks-recuperar", recuperar_demo("deReais", 50, 100));
    // One recovered sale worth 19.9, with its reasons split 60/40.
    d.por(a, "ks-recuperar-res",
          {{"recuperadas", 1},
           {"valor", 19.9},
           {"motivos",
            json::array({{{"motivo", "Achei caro"}, {"pct", 60}}, {{"motivo", "Vai demorar?"}, {"pct", 40}}})}});
  }
  for (const auto& a : assinaturas_ativas_com(em, "sis-robux")) {
    // Games are seeded only when the catalog is missing or empty, so an existing catalog is kept.
    auto jogos = d.ler(a, "kd-catalogo", documento_padrao("kd-catalogo"));
    if (!jogos.contains("jogos") || jogos["jogos"].empty())
      d.por(a, "kd-catalogo",
            {{"jogos", json::array({{{"jogo", "Blox Fruits"}, {"gamepasses", json::array()}},
                                    {{"jogo", "Pet Simulator 99"}, {"gamepasses", json::array()}}})}});
    // Shared shape of the three Robux discounts; each copy below overrides its id and what
    // differs.
    json automatico = {{"nome", ""},         {"codigo", ""},   {"automatico", true},     {"tipo", "percentual"},
                       {"valor", 5},         {"bogoLevar", 0}, {"jogos", json::array()}, {"condicao", ""},
                       {"maxUsos", nullptr}, {"usos", 0},      {"expiraEm", nullptr},    {"ativo", true}};
    json a1 = automatico, a2 = automatico;
    a1["id"] = "desc-auto-1";
    a1["nome"] = "Primeira compra";
    a1["condicao"] = "primeira_compra";
    a2["id"] = "desc-auto-2";
    a2["nome"] = "Leve 3 pague 2";
    a2["codigo"] = "";
    // Buy-three-pay-two: `bogoLevar` 3 is the quantity taken and `valor` 2 is the quantity paid.
    a2["tipo"] = "bogo";
    a2["valor"] = 2;
    a2["bogoLevar"] = 3;
    a2["condicao"] = "quantidade";
    // The one manual coupon: code KORA10, 10% off, capped at 50 uses with 7 already used.
    json cupom = automatico;
    cupom["id"] = "desc-kora10";
    cupom["codigo"] = "KORA10";
    cupom["automatico"] = false;
    cupom["valor"] = 10;
    cupom["maxUsos"] = 50;
    cupom["usos"] = 7;
    d.por(a, "kd-descontos", {{"descontos", json::array({a1, a2, cupom})}});
    d.por(a, "kd-recuperar", recuperar_demo("deRobux", 1000, 5000));
    // Only subscription "sub-robux" gets results: 3 recovered sales worth 104.7. Every other Robux
    // subscription gets zeros and no reasons.
    d.por(a, "kd-recuperar-res",
          {{"recuperadas", a == "sub-robux" ? 3 : 0},
           {"valor", a == "sub-robux" ? 104.7 : 0},
           {"motivos", a == "sub-robux" ? json::array({{{"motivo", "Achei caro"}, {"pct", 67}}}) : json::array()}});
  }
}

}  // namespace

// A single UPDATE copies the row's `versao` column into the JSON body's `aplicado_version`, only
// for this subscription's settings row. With no row, nothing changes.
void aplicar_config_loja(Emulador& em, const std::string& a) {
  em.banco.executar(
      "UPDATE documentos SET corpo = json_set(corpo, '$.aplicado_version', versao) WHERE escopo = ? AND chave = ?",
      {a, kConfig});
}

// The area registers its routes and seed, with no document routes of its own.
Area area_loja_checkout() { return {"loja-checkout", rotas_loja_checkout, {}, semear_loja_checkout}; }

}  // namespace emu
