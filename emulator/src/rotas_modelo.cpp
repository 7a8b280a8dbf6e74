// The verification bot's server template: save it, copy the bot's current server into
// one, and build what the template has and the server lacks, a few items per call.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "areas.hpp"
#include "emulador.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

// Items the bot creates per build call, so a build takes several calls.
constexpr int kPorChamada = 3;
// Limits are counted in UTF-8 characters, not bytes.
constexpr std::size_t kNomeMaximo = 100;
constexpr std::size_t kTopicoMaximo = 1024;
// One cap shared by every id list, by the `pular` list, and by the template's total item count.
constexpr std::size_t kItensMaximos = 500;
// The Administrator bit: the simulated bot lacks it, so it cannot create a role that has it.
constexpr std::uint64_t kAdministrador = 1ULL << 3;

std::string rota(const std::string& resto) { return padrao_de_rota(Escopo::assinatura, resto); }

// The simulated Discord server: {cargos, sem_categoria, categorias, proximo}. Copying reads it and
// building writes it.
const char* const kServidor = "oauth-servidor-discord";
// Rate-limit control record {vezes, espera}; the default of vezes 0 means no call is limited.
const char* const kLimite = "oauth-servidor-limite";

// Forum is a valid template type, but copying from the server drops forum channels.
bool tipo_valido(const std::string& t) {
  return t == "texto" || t == "voz" || t == "forum" || t == "anuncios" || t == "palco";
}

// A non-empty string of at most 100 UTF-8 characters.
bool nome_valido(const json& v) {
  return v.is_string() && !v.get<std::string>().empty() && caracteres_utf8(v.get<std::string>()) <= kNomeMaximo;
}

// Null is accepted. Otherwise the value must be an array of at most 500 entries, each passing
// id_registro.
bool lista_de_ids(const json& v) {
  if (v.is_null()) return true;
  if (!v.is_array() || v.size() > kItensMaximos) return false;
  return std::all_of(v.begin(), v.end(), [](const json& x) { return id_registro(x); });
}

// A channel needs an id, a name and a known type. Its topic, when present, must be a string of at
// most 1024 characters. Its role list follows lista_de_ids.
bool canal_valido(const json& c) {
  if (!c.is_object() || !id_registro(c.value("id", json(nullptr))) || !nome_valido(c.value("nome", json(nullptr))))
    return false;
  if (!tipo_valido(texto_ou(c, "tipo"))) return false;
  const auto topico = c.value("topico", json(nullptr));
  if (!topico.is_null() && (!topico.is_string() || caracteres_utf8(topico.get<std::string>()) > kTopicoMaximo))
    return false;
  return lista_de_ids(c.value("cargos_que_veem", json(nullptr)));
}

// The template's shape and limits; anything else is refused rather than stored.
bool modelo_valido(const json& m) {
  if (!m.is_object()) return false;
  const auto cargos = m.value("cargos", json(nullptr));
  const auto soltos = m.value("sem_categoria", json(nullptr));
  const auto categorias = m.value("categorias", json(nullptr));
  // All three lists must be present as arrays, even when empty.
  if (!cargos.is_array() || !soltos.is_array() || !categorias.is_array()) return false;
  // Roles, loose channels and categories are counted here; channels inside categories are added
  // below. Example: 2 roles, 1 loose channel, and 2 categories of 3 channels each total 2+1+2+6 =
  // 11.
  std::size_t total = cargos.size() + soltos.size() + categorias.size();
  for (const auto& r : cargos) {
    if (!r.is_object() || !id_registro(r.value("id", json(nullptr))) || !nome_valido(r.value("nome", json(nullptr))))
      return false;
    // Only the length of the permission string is checked here; permissoes() reads non-digits as
    // 0.
    const auto p = r.value("permissoes", json("0"));
    if (!p.is_string() || p.get<std::string>().size() > 20) return false;
  }
  for (const auto& c : soltos)
    if (!canal_valido(c)) return false;
  for (const auto& k : categorias) {
    if (!k.is_object() || !id_registro(k.value("id", json(nullptr))) || !nome_valido(k.value("nome", json(nullptr))) ||
        !lista_de_ids(k.value("cargos_que_veem", json(nullptr))) || !k.value("canais", json(nullptr)).is_array())
      return false;
    total += k["canais"].size();
    for (const auto& c : k["canais"])
      if (!canal_valido(c)) return false;
  }
  return total <= kItensMaximos;
}

// Parses a role's permission string as a decimal bitmask. Empty or non-digit text gives 0, and a
// value past uint64 makes std::stoull throw, which also gives 0. "8" has the Administrator bit;
// "8192" does not.
std::uint64_t permissoes(const json& cargo) {
  const auto p = texto_ou(cargo, "permissoes", "0");
  if (p.empty() || !std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
  try {
    return std::stoull(p);
  } catch (...) {
    return 0;
  }
}

// How Discord names a channel: text-like names trimmed, lower case, blanks as one hyphen.
std::string nome_no_discord(const json& canal) {
  // Voice and stage channels keep their name exactly as written.
  const auto tipo = texto_ou(canal, "tipo");
  std::string nome = texto_ou(canal, "nome");
  if (tipo == "voz" || tipo == "palco") return nome;
  std::string saida;
  bool espaco = false;
  for (unsigned char c : nome) {
    // Each run of blanks becomes one hyphen, and only between words. A leading run is skipped
    // because `saida` is still empty, and a trailing run adds nothing, since the hyphen is only
    // written before the next character. "  Sala  de Voz " → "sala-de-voz".
    if (c == ' ' || c == '\t' || c == '\n') {
      espaco = !saida.empty();
      continue;
    }
    if (espaco) saida += '-';
    espaco = false;
    // Only ASCII is lowered; bytes of multibyte characters pass untouched, so "Área VIP" becomes
    // "Área-vip".
    saida += static_cast<char>(c < 0x80 ? std::tolower(c) : c);
  }
  return saida;
}

// One thing the template has: a role, a category, or a channel (with its category's name).
struct Item {
  // The template's own id, which `pular` and `modelo_id` refer to.
  std::string id;
  // For channels, the name in its Discord form, which is what existe compares.
  std::string nome;
  std::string tipo;  // "cargo", "categoria" or the channel type
  // Name of the category holding the channel; empty for roles, categories and loose channels.
  std::string categoria;
  // The template entry itself, read for permissions and the panel flag.
  json origem;
};

// Items come in a fixed order: roles, categories, loose channels, then channels in categories.
// Building takes them in this order, so a category is created no later than its channels. criar
// only files a channel under a category that already exists by name.
std::vector<Item> itens_do_modelo(const json& m) {
  std::vector<Item> itens;
  for (const auto& r : m["cargos"]) itens.push_back({texto_ou(r, "id"), texto_ou(r, "nome"), "cargo", "", r});
  for (const auto& k : m["categorias"]) itens.push_back({texto_ou(k, "id"), texto_ou(k, "nome"), "categoria", "", k});
  for (const auto& c : m["sem_categoria"])
    itens.push_back({texto_ou(c, "id"), nome_no_discord(c), texto_ou(c, "tipo"), "", c});
  for (const auto& k : m["categorias"])
    for (const auto& c : k["canais"])
      itens.push_back({texto_ou(c, "id"), nome_no_discord(c), texto_ou(c, "tipo"), texto_ou(k, "nome"), c});
  return itens;
}

// Items match by name, never by id. A channel must match both name and type inside the category of
// that name, or among loose channels. If its category is absent, the channel counts as missing.
bool existe(const json& servidor, const Item& i) {
  if (i.tipo == "cargo") {
    for (const auto& r : servidor["cargos"])
      if (r.value("nome", "") == i.nome) return true;
    return false;
  }
  if (i.tipo == "categoria") {
    for (const auto& k : servidor["categorias"])
      if (k.value("nome", "") == i.nome) return true;
    return false;
  }
  const auto procurar = [&i](const json& canais) {
    return std::any_of(canais.begin(), canais.end(),
                       [&i](const json& c) { return c.value("nome", "") == i.nome && c.value("tipo", "") == i.tipo; });
  };
  if (i.categoria.empty()) return procurar(servidor["sem_categoria"]);
  for (const auto& k : servidor["categorias"])
    if (k.value("nome", "") == i.categoria) return procurar(k["canais"]);
  return false;
}

// Ids are "96" followed by the server's counter, zero-padded to 16 digits. With `proximo` 5 the id
// is "960000000000000005", and `proximo` becomes 6.
std::string novo_snowflake(json& servidor) {
  const auto n = servidor.value("proximo", 1);
  servidor["proximo"] = n + 1;
  std::string s = std::to_string(n);
  return "96" + std::string(16 - std::min<std::size_t>(16, s.size()), '0') + s;
}

// Every created item takes the next id from the counter, so the counter moves on each creation.
void criar(json& servidor, const Item& i) {
  const auto id = novo_snowflake(servidor);
  if (i.tipo == "cargo") {
    servidor["cargos"].push_back({{"id", id}, {"nome", i.nome}, {"permissoes", texto_ou(i.origem, "permissoes", "0")}});
    return;
  }
  if (i.tipo == "categoria") {
    servidor["categorias"].push_back({{"id", id}, {"nome", i.nome}, {"canais", json::array()}});
    return;
  }
  // `modelo_id` ties the created channel to its template id; canal_do_painel finds the panel
  // channel through it.
  const json canal = {{"id", id}, {"nome", i.nome}, {"tipo", i.tipo}, {"modelo_id", i.id}};
  // The channel goes into the first category with that name. With no such category, or none named,
  // it is left loose.
  for (auto& k : servidor["categorias"])
    if (!i.categoria.empty() && k.value("nome", "") == i.categoria) {
      k["canais"].push_back(canal);
      return;
    }
  servidor["sem_categoria"].push_back(canal);
}

// The Discord id of the template's panel channel once the server has it.
json canal_do_painel(const json& servidor, const json& modelo) {
  // Template id of the channel flagged `painel`; when several are flagged, the last in item order
  // wins.
  std::string alvo;
  for (const auto& i : itens_do_modelo(modelo))
    if (i.tipo != "cargo" && i.tipo != "categoria" && i.origem.value("painel", false)) alvo = i.id;
  // Null when no channel is flagged.
  if (alvo.empty()) return nullptr;
  const auto procurar = [&alvo](const json& canais) -> json {
    for (const auto& c : canais)
      if (c.value("modelo_id", "") == alvo) return c["id"];
    return nullptr;
  };
  // Only channels created by building carry `modelo_id`, so a channel that was already there is
  // never found here.
  if (auto id = procurar(servidor["sem_categoria"]); !id.is_null()) return id;
  for (const auto& k : servidor["categorias"])
    if (auto id = procurar(k["canais"]); !id.is_null()) return id;
  return nullptr;
}

// The stored server, or the default empty one.
json servidor_atual(Emulador& em, const std::string& a) {
  return em.documentos.ler(a, kServidor, documento_padrao(kServidor));
}

// A channel of the bot's server as a template channel (or null for forum and media channels).
json canal_copiado(const json& c, bool em_categoria) {
  const auto tipo = texto_ou(c, "tipo");
  // Forum channels and unknown types give null, and the caller counts them as skipped.
  if (!tipo_valido(tipo) || tipo == "forum") return nullptr;
  // Template ids are the Discord id with a "c" prefix. `herda` is true exactly when the channel
  // sat in a category.
  return {{"id", "c" + texto_ou(c, "id")},
          {"nome", texto_ou(c, "nome")},
          {"tipo", tipo},
          {"topico", c.value("topico", json(nullptr))},
          {"herda", em_categoria},
          {"cargos_que_veem", nullptr},
          {"so_leitura", c.value("so_leitura", false)},
          {"painel", false}};
}

void rotas_modelo(Servidor& srv, Emulador& em) {
  // Saving replaces the whole stored template, and its `versao` is set to 1 on every save.
  srv.Put(rota("/oauth/servidor"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    if (!modelo_valido(*corpo)) return falhar(res, 400, "MODELO_INVALIDO", "O modelo tem algo fora do formato.");
    json modelo = *corpo;
    modelo["versao"] = 1;
    em.documentos.por(req.matches[1], "oauth-servidor", {{"modelo", modelo}});
    responder(res, {{"modelo", modelo}});
  });

  // Copying only reads. The template is returned for the client to edit and save, and nothing is
  // stored. On the demo server, the forum "sugestões" is dropped, so `pulados` is 1.
  srv.Post(rota("/oauth/servidor/copiar"), [&em](const httplib::Request& req, httplib::Response& res) {
    const auto s = servidor_atual(em, req.matches[1]);
    int pulados = 0;
    json modelo = {
        {"versao", 1}, {"cargos", json::array()}, {"sem_categoria", json::array()}, {"categorias", json::array()}};
    // Roles keep name, colour, permissions and the separated flag; mentionable and verified always
    // start false.
    for (const auto& r : s["cargos"])
      modelo["cargos"].push_back({{"id", "c" + texto_ou(r, "id")},
                                  {"nome", texto_ou(r, "nome")},
                                  {"cor", r.value("cor", json(nullptr))},
                                  {"permissoes", texto_ou(r, "permissoes", "0")},
                                  {"separado", r.value("separado", false)},
                                  {"mencionavel", false},
                                  {"verificado", false}});
    const auto copiar = [&pulados](const json& canais, bool em_categoria) {
      json saida = json::array();
      for (const auto& c : canais) {
        auto novo = canal_copiado(c, em_categoria);
        if (novo.is_null())
          ++pulados;
        else
          saida.push_back(novo);
      }
      return saida;
    };
    // Loose channels are copied first, then each category with its own channels.
    modelo["sem_categoria"] = copiar(s["sem_categoria"], false);
    for (const auto& k : s["categorias"])
      modelo["categorias"].push_back({{"id", "c" + texto_ou(k, "id")},
                                      {"nome", texto_ou(k, "nome")},
                                      {"cargos_que_veem", nullptr},
                                      {"so_leitura", false},
                                      {"canais", copiar(k["canais"], true)}});
    responder(res, {{"modelo", modelo}, {"pulados", pulados}});
  });

  srv.Post(rota("/oauth/servidor/montar"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    // `pular` lists template ids to leave out of this build; absent means none.
    const auto pular = corpo->value("pular", json::array());
    if (!pular.is_array() || pular.size() > kItensMaximos ||
        !std::all_of(pular.begin(), pular.end(), [](const json& x) { return x.is_string(); }))
      return falhar(res, 400, "PULAR_INVALIDO", "pular: uma lista de ids.");
    // The lock covers the whole call, so reading the template, server and limit and writing the
    // server cannot interleave with other locked writes.
    std::lock_guard trava(em.banco.trava());
    const auto guardado = em.documentos.ler(a, "oauth-servidor", documento_padrao("oauth-servidor"));
    const auto modelo = guardado.value("modelo", json(nullptr));
    // An absent or malformed stored template is refused before anything is built.
    if (!modelo_valido(modelo)) return falhar(res, 400, "SEM_MODELO", "Salve um modelo antes de montar.");
    const auto pulado = [&pular](const std::string& id) {
      return std::any_of(pular.begin(), pular.end(), [&id](const json& x) { return x == id; });
    };
    auto servidor = servidor_atual(em, a);
    std::vector<Item> faltando;
    // The missing list is worked out before the rate-limit check, so a limited answer still
    // reports how many remain.
    for (auto& i : itens_do_modelo(modelo))
      if (!pulado(i.id) && !existe(servidor, i)) faltando.push_back(std::move(i));

    // The control record {vezes, espera}: that many next calls are rate-limited.
    auto limite = em.documentos.ler(a, kLimite, documento_padrao(kLimite));
    // Each limited call uses up one of `vezes` and creates nothing. With vezes 2, the next two
    // calls answer rate_limited with `espera`, and the third builds.
    if (limite.value("vezes", 0) > 0) {
      limite["vezes"] = limite.value("vezes", 0) - 1;
      em.documentos.por(a, kLimite, limite);
      return responder(res, {{"criados", 0},
                             {"falhas", json::array()},
                             {"faltam", faltando.size()},
                             {"rate_limited", true},
                             {"espera", limite.value("espera", 1)},
                             {"canal_painel_id", canal_do_painel(servidor, modelo)}});
    }

    int criados = 0;
    json falhas = json::array();
    std::size_t feitos = 0;
    // At most kPorChamada items are attempted per call. `feitos` counts attempts, including
    // refused roles.
    for (; feitos < faltando.size() && feitos < static_cast<std::size_t>(kPorChamada); ++feitos) {
      const auto& i = faltando[feitos];
      // An Administrator role is reported as a failure and never created. It stays missing, so it
      // comes first again in every later call and takes a slot until its id is put in `pular`.
      if (i.tipo == "cargo" && (permissoes(i.origem) & kAdministrador) != 0) {
        falhas.push_back({{"id", i.id}, {"nome", i.nome}, {"motivo", "sem_permissao"}});
        continue;
      }
      criar(servidor, i);
      ++criados;
    }
    // The server is written back even when nothing was created; only the counter and the new items
    // change.
    em.documentos.por(a, kServidor, servidor);
    responder(res, {{"criados", criados},
                    {"falhas", falhas},
                    {"faltam", faltando.size() - feitos},
                    {"rate_limited", false},
                    {"espera", 0},
                    {"canal_painel_id", canal_do_painel(servidor, modelo)}});
  });
}

// Default records for the two server documents, registered under the subscription scope with an
// empty path.
std::vector<RotaDocumento> documentos_modelo() {
  const json vazio = json::array();
  const auto sub = Escopo::assinatura;
  return {
      // The bot's current Discord server, as copying reads it and building fills it.
      {sub, "", kServidor, {{"cargos", vazio}, {"sem_categoria", vazio}, {"categorias", vazio}, {"proximo", 1}}},
      {sub, "", kLimite, {{"vezes", 0}, {"espera", 1}}},
  };
}

// The verification bot's server: a forum channel that copying leaves out, and names that
// differ from the starting template so building it has something to create.
void semear_modelo(Emulador& em, Semente semente) {
  if (semente != Semente::demo) return;
  // Builds a bare channel entry: id, name and type, with no `modelo_id`.
  const auto canal = [](const char* id, const char* nome, const char* tipo) {
    return json{{"id", id}, {"nome", nome}, {"tipo", tipo}};
  };
  // Only subscription "sub-oauth" gets a server. Its "Dono" role carries permission 8, the
  // Administrator bit.
  em.documentos.por(
      "sub-oauth", kServidor,
      {{"cargos",
        json::array({{{"id", "960000000000000901"}, {"nome", "Dono"}, {"permissoes", "8"}, {"cor", "#F1C40F"}},
                     {{"id", "960000000000000902"}, {"nome", "Moderação"}, {"permissoes", "8192"}},
                     {{"id", "960000000000000903"}, {"nome", "Membro"}, {"permissoes", "0"}}})},
       {"sem_categoria", json::array({canal("960000000000000911", "verificação", "texto")})},
       {"categorias", json::array({{{"id", "960000000000000921"},
                                    {"nome", "BOAS-VINDAS"},
                                    {"canais", json::array({canal("960000000000000912", "regras", "texto"),
                                                            canal("960000000000000913", "avisos", "anuncios")})}},
                                   {{"id", "960000000000000922"},
                                    {"nome", "GERAL"},
                                    {"canais", json::array({canal("960000000000000914", "papo", "texto"),
                                                            canal("960000000000000915", "Sala de voz", "voz"),
                                                            canal("960000000000000916", "sugestões", "forum")})}}})},
       {"proximo", 1}});
}

}  // namespace

Area area_modelo() { return {"modelo", rotas_modelo, documentos_modelo(), semear_modelo}; }

}  // namespace emu
