// Robux selling set-up (/dashboard/{assinatura}/kd/...): bank credentials, the payout
// group's writes, group pictures, the Game Pass catalogue, and what the bot does with
// the stock account and the group.
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "areas.hpp"
#include "bypass.hpp"
#include "cripto.hpp"
#include "emulador.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

std::string rota(const std::string& resto) { return padrao_de_rota(Escopo::bot_kd, resto); }

// The limit applies to the decoded certificate bytes, not to the base64 text; 200000 bytes matches
// the "200 KB" message.
constexpr std::size_t kMaxCertificado = 200000;
// Measured in UTF-8 characters through caracteres, not in bytes.
constexpr std::size_t kMaxNome = 100;

// Built once on first use and shared by every handler in this file as the fallback for
// kd-pagamento.
const json& padrao_pagamento() {
  static const json p = documento_padrao("kd-pagamento");
  return p;
}

std::string minusculo(std::string s) {
  // Folds only ASCII letters byte by byte. Accented letters keep their case, so "Ébano" and
  // "ébano" do not count as duplicates.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Counts UTF-8 characters, not bytes.
std::size_t caracteres(const std::string& s) {
  // Counts every byte that is not a continuation byte (10xxxxxx). For example, "ção" is 5 bytes
  // but 3 characters.
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

bool so_digitos(const std::string& s, std::size_t min, std::size_t max) {
  // Checks the length before the digits, so an empty string fails whenever min is at least 1.
  return s.size() >= min && s.size() <= max &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::string id_texto(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  // Integer ids become text, so 34567001 and "34567001" compare equal. Null, floats and other
  // types give "".
  if (v.is_number_integer()) return std::to_string(v.get<std::int64_t>());
  return "";
}

json banco(const std::string& id, const std::string& nome, bool configurado, bool certificado, json campos) {
  return {
      {"id", id}, {"nome", nome}, {"configurado", configurado}, {"temCertificado", certificado}, {"campos", campos}};
}

// Always lists the three banks in the same order. The campos of each bank are the credential keys
// that salvar_credenciais requires, and the flags set configurado and, for Efí, temCertificado.
json bancos(bool mp, bool efi, bool efi_cert, bool pagbank) {
  return json::array(
      {banco("mercadopago", "Mercado Pago", mp, false,
             json::array({{{"chave", "access_token"}, {"rotulo", "Access token"}}})),
       banco("efi", "Efí", efi, efi_cert,
             json::array({{{"chave", "client_id"}, {"rotulo", "Client ID"}},
                          {{"chave", "client_secret"}, {"rotulo", "Client secret"}}})),
       banco("pagbank", "PagBank", pagbank, false, json::array({{{"chave", "token"}, {"rotulo", "Token"}}}))});
}

const json& grupos_padrao() {
  // The default for kd-grupos-conta. It serves both the document route and the group lookups in
  // efeito_bypass.
  static const json g = {
      {"grupos",
       json::array(
           {{{"id", "34567001"}, {"nome", "Kora Robux Group"}, {"cargo", "Dono"}, {"dono", true}, {"podePagar", true}},
            {{"id", "34567002"},
             {"nome", "Grupo Reserva"},
             {"cargo", "Tesoureiro"},
             {"dono", false},
             {"podePagar", true}}})}};
  return g;
}

// PUT /kd/pagamento/{banco}: the credential is checked and dropped; only that one is stored is kept.
void salvar_credenciais(Emulador& em, const httplib::Request& req, httplib::Response& res) {
  auto corpo = ler_objeto(req, res);
  if (!corpo) return;
  const std::string a = req.matches[1];
  const std::string id = req.matches[2];
  if (!em.stepup.exigir(req, res, em.conta_exigida(req), a, "pagamento:destino")) return;
  // Held from the read through the write, so a concurrent save cannot slip in between the version
  // check and por.
  std::lock_guard trava(em.banco.trava());
  auto doc = em.documentos.ler(a, "kd-pagamento", padrao_pagamento());
  const auto versao = doc["version"].get<std::int64_t>();
  // Only a matching version proceeds; a stale or malformed version ends the request here.
  switch (conferir_versao(*corpo, "version", versao)) {
    case Documentos::Desfecho::conflito:
      return responder_conflito(res);
    case Documentos::Desfecho::versao_invalida:
      return responder_versao_invalida(res);
    case Documentos::Desfecho::salvo:
      break;
  }
  auto& lista = doc["bancos"];
  // The bank id comes from the path and must already be one of the document's banks; unknown ids
  // get a 404.
  auto it = std::find_if(lista.begin(), lista.end(), [&](const json& b) { return b.value("id", "") == id; });
  if (it == lista.end()) return falhar(res, 404, "BANCO_NAO_ENCONTRADO", "Esse banco não está disponível.");
  // A missing credenciais field becomes an empty object and then fails the per-field check. A
  // non-object value is rejected here.
  const auto credenciais = corpo->value("credenciais", json::object());
  if (!credenciais.is_object()) return falhar(res, 400, "CREDENCIAIS_INVALIDAS", "Mande as credenciais do banco.");
  for (const auto& c : (*it)["campos"]) {
    const auto chave = c.value("chave", "");
    // Each field the bank declares must be a string containing something other than spaces, tabs
    // or line breaks. The message names that field's label, falling back to its key.
    if (!credenciais.contains(chave) || !credenciais[chave].is_string() ||
        credenciais[chave].get<std::string>().find_first_not_of(" \t\r\n") == std::string::npos)
      return falhar(res, 400, "CREDENCIAIS_INCOMPLETAS", "Preencha: " + c.value("rotulo", chave) + ".");
  }
  // Efí needs a certificate. Either one was already recorded, or the request sends non-empty
  // base64 that decodes to at most 200000 bytes. An absent field and null are treated the same.
  bool certificado = it->value("temCertificado", false);
  if (id == "efi") {
    const auto& cert = corpo->contains("certificadoBase64") ? (*corpo)["certificadoBase64"] : json(nullptr);
    if (cert.is_null()) {
      if (!certificado) return falhar(res, 400, "CERTIFICADO_NECESSARIO", "A Efí precisa do certificado .p12.");
    } else {
      auto bytes = cert.is_string() ? de_base64(cert.get<std::string>()) : std::nullopt;
      if (!bytes || bytes->empty()) return falhar(res, 400, "CERTIFICADO_INVALIDO", "Não deu pra ler o certificado.");
      if (bytes->size() > kMaxCertificado)
        return falhar(res, 400, "CERTIFICADO_GRANDE", "Certificado grande demais (máx. 200 KB).");
      certificado = true;
    }
  }
  (*it)["configurado"] = true;
  (*it)["temCertificado"] = certificado;
  // The stored version field is removed before por. The reply re-reads the document, so the client
  // gets whatever version por assigned.
  doc.erase("version");
  em.documentos.por(a, "kd-pagamento", doc);
  responder(res, em.documentos.ler(a, "kd-pagamento", padrao_pagamento()));
}

// The payout group's write: limits (step-up context "grupo:limites") or a new group ("grupo:{id}").
void salvar_grupo(Emulador& em, const httplib::Request& req, httplib::Response& res) {
  auto corpo = ler_objeto(req, res);
  if (!corpo) return;
  const std::string a = req.matches[1];
  auto atual = em.documentos.ler(a, "kd-grupo", documento_padrao("kd-grupo"));
  // The current group id as text, with "" when none is set.
  const auto antes = id_texto(atual["config"].value("grupoId", json(nullptr)));
  std::string novo = antes;
  // An absent grupoId keeps the current group and null clears it. Anything else must reduce to
  // 1–20 digits, so a float id fails because id_texto turns it into "".
  if (corpo->contains("grupoId")) {
    novo = id_texto((*corpo)["grupoId"]);
    if (!(*corpo)["grupoId"].is_null() && !so_digitos(novo, 1, 20))
      return falhar(res, 400, "GRUPO_INVALIDO", "O ID do grupo tem de 1 a 20 dígitos.");
  }
  const bool troca = novo != antes;
  // A group change is confirmed as "grupo:{new id}", so a code confirmed for one group cannot
  // approve another. Clearing the group gives "grupo:". A write that only changes limits uses
  // "grupo:limites".
  if (!em.stepup.exigir(req, res, em.conta_exigida(req), a, "roblox:grupo",
                        troca ? "grupo:" + novo : std::string("grupo:limites")))
    return;
  std::lock_guard trava(em.banco.trava());
  // The group shares the settings' counter: a sent version is checked against it and bumps it.
  if (corpo->contains("version")) {
    // Only the version is merged into kd-settings, so the settings' content stays the same while
    // the check and bump happen there.
    auto r = em.documentos.gravar(a, "kd-settings", documento_padrao("kd-settings"), {{"version", (*corpo)["version"]}},
                                  Documentos::Modo::mesclar);
    if (r.desfecho != Documentos::Desfecho::salvo) return responder_gravacao(res, r);
  }
  corpo->erase("version");
  // Read again under the lock, so a write made since the first unlocked read is not overwritten.
  atual = em.documentos.ler(a, "kd-grupo", documento_padrao("kd-grupo"));
  atual.erase("version");
  // Every remaining body key goes into config as sent, including keys the default lacks. Only
  // grupoId is normalised to text or null.
  for (auto& [k, v] : corpo->items()) {
    if (k == "grupoId")
      atual["config"][k] = novo.empty() ? json(nullptr) : json(novo);
    else
      atual["config"][k] = v;
  }
  // After a change the status is blank until grupo_testar_conexao checks the new group.
  if (troca)
    atual["status"] = {{"grupoId", nullptr}, {"grupoNome", nullptr}, {"permissaoPayout", false}, {"mensagem", nullptr}};
  em.documentos.por(a, "kd-grupo", atual);
  responder(res, em.documentos.ler(a, "kd-grupo", documento_padrao("kd-grupo")));
}

// Game Pass catalogue: one document, one version for every write.
json ler_catalogo(Emulador& em, const std::string& a) {
  return em.documentos.ler(a, "kd-catalogo", documento_padrao("kd-catalogo"));
}

// Checks a game's name and passes; an empty text when fine.
std::string problema_jogo(const json& jogos, const std::string& nome, const std::string& ignorar, const json* passes) {
  // Only spaces count as blank here; a name made of tabs passes this check.
  if (nome.find_first_not_of(' ') == std::string::npos) return "O jogo precisa de um nome.";
  if (caracteres(nome) > kMaxNome) return "O nome do jogo tem no máximo 100 caracteres.";
  // Names are unique without regard to ASCII case. The game whose id equals ignorar is skipped:
  // its own id on an edit, and "" on a create, which matches no stored game.
  for (const auto& j : jogos)
    if (j.value("id", "") != ignorar && minusculo(j.value("jogo", "")) == minusculo(nome))
      return "Já tem um jogo com esse nome.";
  // Creating a game passes no passes, so only the name is checked.
  if (!passes) return "";
  if (!passes->is_array()) return "Mande os passes como uma lista.";
  std::vector<std::string> nomes;
  for (const auto& p : *passes) {
    const auto n = p.is_object() ? p.value("nome", "") : "";
    if (n.empty() || caracteres(n) > kMaxNome) return "Cada passe precisa de um nome de até 100 caracteres.";
    // Pass names must also be unique within the game without regard to ASCII case. The first
    // repeat is reported with the name as it was sent.
    if (std::find(nomes.begin(), nomes.end(), minusculo(n)) != nomes.end())
      return "Tem dois passes chamados “" + n + "”. Troque o nome de um deles.";
    nomes.push_back(minusculo(n));
    const auto& r = p.value("robux", json(nullptr));
    if (!r.is_number_integer() || r.get<std::int64_t>() < 1)
      return "O passe “" + n + "” precisa de pelo menos 1 Robux.";
    const auto& preco = p.value("precoBrl", json(nullptr));
    // A null price is allowed; any other price must be a number above zero.
    if (!preco.is_null() && (!preco.is_number() || preco.get<double>() <= 0))
      return "O preço do passe “" + n + "” precisa ser maior que zero.";
  }
  return "";
}

// Checks the sent version and stores the new catalogue; answers {version}.
void gravar_catalogo(Emulador& em, const std::string& a, const json& enviado, json doc, httplib::Response& res) {
  // The version comes from the document as read before the handler changed it, so the sent version
  // must match the stored one.
  const auto versao = doc["version"].get<std::int64_t>();
  switch (conferir_versao(enviado, "version", versao)) {
    case Documentos::Desfecho::conflito:
      return responder_conflito(res);
    case Documentos::Desfecho::versao_invalida:
      return responder_versao_invalida(res);
    case Documentos::Desfecho::salvo:
      break;
  }
  doc.erase("version");
  em.documentos.por(a, "kd-catalogo", doc);
  // The reply assumes por advances the stored version by exactly one.
  responder(res, {{"version", versao + 1}});
}

// Ids are rebuilt from the game id and the position on every save, for example jogo-pesca-passe-1
// and jogo-pesca-passe-2. Any ids the client sent are ignored, and reordering the passes changes
// their ids. ativo defaults to true.
json passes_com_ids(const json& passes, const std::string& jogo) {
  json fora = json::array();
  int n = 0;
  for (const auto& p : passes) {
    fora.push_back({{"id", jogo + "-passe-" + std::to_string(++n)},
                    {"nome", p.value("nome", "")},
                    {"robux", p["robux"]},
                    {"precoBrl", p.value("precoBrl", json(nullptr))},
                    {"emoji", p.value("emoji", "")},
                    {"ativo", p.value("ativo", true)}});
  }
  return fora;
}

void rotas_kd_venda(Servidor& srv, Emulador& em) {
  srv.Put(rota(R"(/pagamento/([^/]+))"),
          [&em](const httplib::Request& req, httplib::Response& res) { salvar_credenciais(em, req, res); });

  // Answers only from the stored flags, since no credential is kept to try. A bank that is not
  // configured, or Efí without a certificate, gets ok false; an unknown id gets a 404.
  srv.Post(rota(R"(/pagamento/([^/]+)/testar)"), [&em](const httplib::Request& req, httplib::Response& res) {
    const std::string a = req.matches[1];
    const std::string id = req.matches[2];
    auto doc = em.documentos.ler(a, "kd-pagamento", padrao_pagamento());
    for (const auto& b : doc["bancos"]) {
      if (b.value("id", "") != id) continue;
      if (!b.value("configurado", false))
        return responder(res, {{"ok", false}, {"mensagem", "Credencial não configurada."}});
      if (id == "efi" && !b.value("temCertificado", false))
        return responder(res, {{"ok", false}, {"mensagem", "Falta o certificado .p12."}});
      return responder(res, {{"ok", true}, {"mensagem", "Credencial funcionando."}});
    }
    falhar(res, 404, "BANCO_NAO_ENCONTRADO", "Esse banco não está disponível.");
  });

  srv.Patch(rota("/grupo"), [&em](const httplib::Request& req, httplib::Response& res) { salvar_grupo(em, req, res); });

  srv.Get(rota("/grupo/icones"), [](const httplib::Request& req, httplib::Response& res) {
    json icones = json::object();
    const auto ids = req.get_param_value("ids");
    std::size_t inicio = 0;
    // The loop runs while inicio <= size, so the piece after a trailing comma is also looked at.
    // Pieces that are not 1–20 digits are skipped: "1,abc,2" yields icons for 1 and 2, and an
    // empty parameter yields {}.
    while (inicio <= ids.size()) {
      auto fim = ids.find(',', inicio);
      if (fim == std::string::npos) fim = ids.size();
      const auto id = ids.substr(inicio, fim - inicio);
      if (so_digitos(id, 1, 20)) icones[id] = "https://tr.rbxcdn.com/grupos/" + id + "/150/150/Image/Png";
      inicio = fim + 1;
    }
    responder(res, {{"icones", icones}});
  });

  srv.Post(rota("/loja/jogos"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    std::lock_guard trava(em.banco.trava());
    auto doc = ler_catalogo(em, a);
    const auto nome = texto_ou(*corpo, "nome");
    // Only the name is checked, since a new game always starts with no passes.
    if (auto p = problema_jogo(doc["jogos"], nome, "", nullptr); !p.empty())
      return falhar(res, 400, "JOGO_INVALIDO", p);
    // The id is "jogo-" plus the first 8 characters of the base64url SHA-256 of subscription, name
    // and current time.
    const auto id = "jogo-" + base64url(sha256(a + nome + agora_iso())).substr(0, 8);
    json jogo = {{"id", id},       {"jogo", nome},
                 {"tom", nullptr}, {"nomesSelects", nullptr},
                 {"ativo", true},  {"passes", json::array()},
                 {"vendas30d", 0}};
    // Copied only when it is a string; otherwise the game has no imagemUrl field at all.
    if (corpo->contains("imagemUrl") && (*corpo)["imagemUrl"].is_string()) jogo["imagemUrl"] = (*corpo)["imagemUrl"];
    doc["jogos"].push_back(jogo);
    // The request body supplies the version to check.
    gravar_catalogo(em, a, *corpo, doc, res);
  });

  srv.Put(rota(R"(/loja/jogos/([^/]+))"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    const std::string id = req.matches[2];
    std::lock_guard trava(em.banco.trava());
    auto doc = ler_catalogo(em, a);
    auto& jogos = doc["jogos"];
    auto it = std::find_if(jogos.begin(), jogos.end(), [&](const json& j) { return j.value("id", "") == id; });
    if (it == jogos.end()) return falhar(res, 404, "JOGO_NAO_ENCONTRADO", "Esse jogo não está no catálogo.");
    // Every edit must resend the name, because a missing nome reads as "" and is rejected.
    const auto nome = texto_ou(*corpo, "nome");
    // A body without passes becomes an empty list, so the edit removes every pass from the game.
    const json passes = corpo->value("passes", json::array());
    if (auto p = problema_jogo(jogos, nome, id, &passes); !p.empty()) return falhar(res, 400, "JOGO_INVALIDO", p);
    (*it)["jogo"] = nome;
    for (const char* campo : {"tom", "nomesSelects"})
      if (corpo->contains(campo)) (*it)[campo] = (*corpo)[campo];
    // Present but non-boolean values fall back to true through value.
    if (corpo->contains("ativo")) (*it)["ativo"] = corpo->value("ativo", true);
    if (corpo->contains("imagemUrl")) (*it)["imagemUrl"] = (*corpo)["imagemUrl"];
    (*it)["passes"] = passes_com_ids(passes, id);
    gravar_catalogo(em, a, *corpo, doc, res);
  });

  srv.Delete(rota(R"(/loja/jogos/([^/]+))"), [&em](const httplib::Request& req, httplib::Response& res) {
    const std::string a = req.matches[1];
    const std::string id = req.matches[2];
    json enviado = json::object();
    if (req.has_param("version")) {
      const auto v = req.get_param_value("version");
      // Up to 18 digits always fit in int64 and become a number. Any other text is kept as a
      // string, so conferir_versao can answer with an invalid version.
      enviado["version"] = so_digitos(v, 1, 18) ? json(std::stoll(v)) : json(v);
    }
    std::lock_guard trava(em.banco.trava());
    auto doc = ler_catalogo(em, a);
    auto& jogos = doc["jogos"];
    const auto antes = jogos.size();
    jogos.erase(std::remove_if(jogos.begin(), jogos.end(), [&](const json& j) { return j.value("id", "") == id; }),
                jogos.end());
    // Nothing removed means the id was not in the catalogue.
    if (jogos.size() == antes) return falhar(res, 404, "JOGO_NAO_ENCONTRADO", "Esse jogo não está no catálogo.");
    gravar_catalogo(em, a, enviado, doc, res);
  });
}

std::vector<RotaDocumento> documentos_kd_venda() {
  // The groups the stock account is in, as the bot's grupo_listar finds them (seed other lists here).
  return {{Escopo::bot_kd, "", "kd-grupos-conta", grupos_padrao()}};
}

json passe(const std::string& id, const std::string& nome, int robux, json preco, const std::string& emoji,
           bool ativo = true) {
  // Builds one catalogue pass. preco may be null, as problema_jogo allows.
  return {{"id", id}, {"nome", nome}, {"robux", robux}, {"precoBrl", preco}, {"emoji", emoji}, {"ativo", ativo}};
}

void semear_kd_venda(Emulador& em, Semente semente) {
  if (semente != Semente::demo) return;
  auto& d = em.documentos;
  // Every selling bot offers the three banks; the Robux bots keep Mercado Pago receiving.
  const auto robux = assinaturas_ativas_com(em, "sis-robux");
  // A subscription in several of these systems is written once per system, each time with the same
  // content.
  for (const char* sistema : {"sis-robux", "sis-vendas", "sis-tickets"}) {
    for (const auto& a : assinaturas_ativas_com(em, sistema)) {
      // Efí is marked configured with no certificate, so its test answers "Falta o certificado
      // .p12.".
      if (a == "sub-combo")  // Efí configured, its certificate missing
        d.por(a, "kd-pagamento", {{"bancoAtivo", "mercadopago"}, {"bancos", bancos(true, true, false, false)}});
      else if (std::find(robux.begin(), robux.end(), a) != robux.end())
        d.por(a, "kd-pagamento", {{"bancoAtivo", "mercadopago"}, {"bancos", bancos(true, false, false, false)}});
      else
        d.por(a, "kd-pagamento", {{"bancoAtivo", nullptr}, {"bancos", bancos(false, false, false, false)}});
    }
  }
  // Three games: one off the showcase, one without a picture field, a pass priced by the store.
  d.por("sub-robux", "kd-catalogo",
        {{"jogos", json::array({{{"id", "jogo-pesca"},
                                 {"jogo", "Simulador de Pesca"},
                                 {"tom", "azul"},
                                 {"nomesSelects", {{"passe", "Escolha o passe"}}},
                                 {"ativo", true},
                                 {"imagemUrl", ""},
                                 {"passes", json::array({passe("passe-vip", "Passe VIP", 400, 19.9, "⭐"),
                                                         passe("passe-vara", "Vara Dourada", 150, nullptr, "🎣")})},
                                 {"vendas30d", 12}},
                                {{"id", "jogo-corrida"},
                                 {"jogo", "Corrida Turbo"},
                                 {"tom", nullptr},
                                 {"nomesSelects", nullptr},
                                 {"ativo", true},
                                 {"passes", json::array({passe("passe-nitro", "Nitro", 100, 5.5, "")})},
                                 {"vendas30d", 3}},
                                {{"id", "jogo-castelo"},
                                 {"jogo", "Castelo Assombrado"},
                                 {"tom", nullptr},
                                 {"nomesSelects", nullptr},
                                 {"ativo", false},
                                 {"imagemUrl", ""},
                                 {"passes", json::array({passe("passe-lanterna", "Lanterna", 80, 4.9, "", false)})},
                                 {"vendas30d", 0}}})}});
}

}  // namespace

// Accepted only when the text starts with the literal prefix. An empty cookie is rejected.
bool cookie_aceito(const std::string& cookie) { return cookie.rfind("_|WARNING:", 0) == 0; }

// Applies the result of a bot action directly to the documents. It returns the answer for the
// handled actions and nullopt for any other action. trocar_cookie reports failure by throwing.
std::optional<json> efeito_bypass(Emulador& em, const std::string& a, const std::string& acao, const json& corpo) {
  auto& d = em.documentos;
  if (acao == "grupo_listar") {
    auto lista = d.ler(a, "kd-grupos-conta", grupos_padrao());
    // The version is dropped so the answer carries only the group list.
    lista.erase("version");
    return lista;
  }
  if (acao == "grupo_testar_conexao") {
    // The lock covers the read-modify-write of kd-grupo against the group PATCH, which takes the
    // same lock.
    std::lock_guard trava(em.banco.trava());
    auto g = d.ler(a, "kd-grupo", documento_padrao("kd-grupo"));
    g.erase("version");
    const auto id = id_texto(g["config"].value("grupoId", json(nullptr)));
    auto lista = d.ler(a, "kd-grupos-conta", grupos_padrao());
    json achado = nullptr;
    for (const auto& x : lista.value("grupos", json::array()))
      if (id_texto(x.value("id", json(nullptr))) == id) achado = x;
    // A listed group without podePagar counts as able to pay. A group not in the list, or no group
    // set, cannot pay and gets the message. An empty id is reported as grupoId null.
    const bool pode = achado.is_object() && achado.value("podePagar", true);
    g["status"] = {{"grupoId", id.empty() ? json(nullptr) : json(id)},
                   {"grupoNome", achado.is_object() ? achado.value("nome", json(nullptr)) : json(nullptr)},
                   {"permissaoPayout", pode},
                   {"mensagem", pode ? json(nullptr) : json("A conta de estoque não pode pagar por esse grupo.")}};
    d.por(a, "kd-grupo", g);
    return json::object();
  }
  if (acao == "trocar_cookie") {
    // Uses the boolean set at enqueue time, since the cookie itself was erased before queuing.
    if (!corpo.value("cookieAceito", false))
      throw std::runtime_error("O Roblox não aceitou esse cookie. Copie de novo e tente outra vez.");
    // Both documents are replaced with fixed values, dropping any fields they held before.
    d.por(a, "kd-estoque", {{"contaNick", "KoraEstoque"}, {"contaAvatar", nullptr}, {"diasDeVenda", 12}});
    d.por(
        a, "kd-saude",
        {{"cookieValido", true}, {"cookieCheckadoHa", agora_iso()}, {"canaryEstavel", true}, {"saldoEstoque", 48250}});
    return json::object();
  }
  if (acao == "roblox_desconectar") {
    // Unlike a cookie change, this keeps the other fields, such as diasDeVenda and saldoEstoque,
    // and clears only the account and the cookie's validity.
    std::lock_guard trava(em.banco.trava());
    auto e = d.ler(a, "kd-estoque", documento_padrao("kd-estoque"));
    e.erase("version");
    e["contaNick"] = "";
    e["contaAvatar"] = nullptr;
    d.por(a, "kd-estoque", e);
    auto s = d.ler(a, "kd-saude", documento_padrao("kd-saude"));
    s.erase("version");
    s["cookieValido"] = false;
    s["cookieCheckadoHa"] = agora_iso();
    d.por(a, "kd-saude", s);
    return json::object();
  }
  return std::nullopt;
}

// Bundles this file's routes, the kd-grupos-conta document and its seeder under the name
// "kd_venda".
Area area_kd_venda() { return {"kd_venda", rotas_kd_venda, documentos_kd_venda(), semear_kd_venda}; }

}  // namespace emu
