// The bot's identity and who controls it: token, linked server, avatar and banner,
// trusted users, Discord admins, profile look-ups, deletion, and the slash-command
// list each kind of bot starts with. The name and bio go through PATCH
// …/personalizar (see `aplicar_identidade`).
#include <algorithm>
#include <cctype>

#include "areas.hpp"
#include "cripto.hpp"
#include "emulador.hpp"
#include "identidade.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

// The upload limit, 2 MiB, is checked against the decoded bytes and not against the Base64 text: 2
// * 1024 * 1024 = 2,097,152 bytes.
constexpr std::size_t kImagemMaxima = 2 * 1024 * 1024;
// The upload's body: the largest image in Base64 plus room for the JSON around it, so
// an image just over the limit still gets its own answer.
constexpr std::size_t kCorpoDaImagem = (kImagemMaxima + 2) / 3 * 4 + 64 * 1024;

// Control records (write them with POST /controle/documento): the servers the bot
// is in on Discord, and the warnings Discord gives after an image or bio is stored.
constexpr const char* kServidores = "identidade-servidores";
constexpr const char* kAvisos = "identidade-avisos";

// Patterns built here sit under the subscription scope, and every handler below reads the
// subscription id from req.matches[1], so any extra capture in `resto` becomes matches[2] onward.
std::string rota(const std::string& resto) { return padrao_de_rota(Escopo::assinatura, resto); }

// Strips spaces, tabs, CR and LF from both ends, so "  ab \n" gives "ab"; a string of only those
// characters, or an empty one, gives "".
std::string aparar(const std::string& t) {
  const auto ini = t.find_first_not_of(" \t\r\n");
  if (ini == std::string::npos) return "";
  return t.substr(ini, t.find_last_not_of(" \t\r\n") - ini + 1);
}

// Three dot-separated parts of letters, digits, "_" and "-", of 20–40, 5–10 and 25–60.
bool forma_de_token(const std::string& bruto) {
  const auto t = aparar(bruto);
  // The three minimum lengths plus two dots already need 52 characters, so this only rejects short
  // input early. Example: 24 + 1 + 6 + 1 + 27 = 59 characters passes.
  if (t.size() < 50) return false;
  const std::pair<std::size_t, std::size_t> limites[] = {{20, 40}, {5, 10}, {25, 60}};
  std::size_t ini = 0;
  for (int i = 0; i < 3; ++i) {
    // The first two parts end at the next dot, and the third runs to the end. Any extra dot in the
    // third part is caught by the character check below, because '.' is neither alphanumeric nor
    // '_' or '-'.
    const auto fim = i < 2 ? t.find('.', ini) : t.size();
    if (fim == std::string::npos) return false;
    const auto parte = t.substr(ini, fim - ini);
    if (parte.size() < limites[i].first || parte.size() > limites[i].second) return false;
    for (char c : parte)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    ini = fim + 1;
  }
  return true;
}

// A Discord id here is 17 to 20 ASCII digits with nothing else, so signs, spaces and the empty
// string all fail.
bool digitos_discord(const std::string& t) {
  return t.size() >= 17 && t.size() <= 20 &&
         std::all_of(t.begin(), t.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// The subscription record, or null.
json ler_assinatura(Emulador& em, const std::string& a) {
  auto l = em.banco.um("SELECT corpo FROM assinaturas WHERE id = ?", {a});
  // Returns JSON null when no row has that id. Callers then index into it, which the JSON library
  // turns into an object.
  return l.is_null() ? json(nullptr) : json::parse(l["corpo"].get<std::string>());
}

void gravar_assinatura(Emulador& em, const std::string& a, const json& corpo) {
  em.banco.executar("UPDATE assinaturas SET corpo = ? WHERE id = ?", {corpo.dump(), a});
}

// Makes sure "guild" is an object, replacing any other value, and returns a reference into
// `registro`, so writes through it change the record that is later saved.
json& guild_de(json& registro) {
  if (!registro["guild"].is_object()) registro["guild"] = json::object();
  return registro["guild"];
}

// Owner-only actions answer 403 to team members.
bool exigir_dono(Emulador& em, const httplib::Request& req, httplib::Response& res, const std::string& a) {
  // Both an empty answer from `acesso` and an answer of false lead to the 403 below; only an
  // explicit true lets the action go on.
  if (em.acesso(em.conta_exigida(req), a).value_or(false)) return true;
  falhar(res, 403, "SO_DONO", "Só o dono do bot pode fazer isso.");
  return false;
}

std::string aviso(Emulador& em, const std::string& a, const char* campo) {
  // Reads the warnings control record (an empty object by default) and returns the text stored
  // under `campo`, such as "avatar", "banner" or "bio".
  return texto_ou(em.documentos.ler(a, kAvisos, json::object()), campo);
}

// Public Discord profiles the look-up knows: the accounts' own and a few others.
json perfil_discord(Emulador& em, const std::string& discord_id) {
  // A Kora account with that id wins. Only when none exists is the seeded `identidade_perfis`
  // table tried, and null means neither knows the id.
  auto c = em.banco.um("SELECT username, avatar_url FROM contas WHERE discord_id = ?", {discord_id});
  if (!c.is_null())
    return {
        {"id", discord_id}, {"discord_id", discord_id}, {"username", c["username"]}, {"avatar_url", c["avatar_url"]}};
  auto p = em.banco.um("SELECT corpo FROM identidade_perfis WHERE discord_id = ?", {discord_id});
  return p.is_null() ? json(nullptr) : json::parse(p["corpo"].get<std::string>());
}

// The servers the bot is in: the control record when set, else the linked one.
json servidores_do_bot(Emulador& em, const std::string& a, const json& guild) {
  const auto doc = em.documentos.ler(a, kServidores, json::object());
  // A control record whose "guilds" is an array wins even when that array is empty. So after
  // /servidor/sair writes an empty list, the linked guild is no longer offered as a fallback.
  if (doc.contains("guilds") && doc["guilds"].is_array()) return doc["guilds"];
  json lista = json::array();
  // The fallback is a single entry built from the linked guild, and only when its guild_id is a
  // string.
  if (guild.is_object() && guild.value("guild_id", json(nullptr)).is_string())
    lista.push_back({{"id", guild["guild_id"]}, {"name", guild.value("guild_name", json(nullptr))}});
  return lista;
}

// Sniffs the type from the leading signature bytes instead of trusting anything the client says.
// WEBP needs "RIFF" at offset 0 and "WEBP" at offset 8, hence at least 12 bytes.
const char* tipo_de_imagem(const std::string& b) {
  if (b.size() >= 8 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) return "image/png";
  if (b.size() >= 3 && b.compare(0, 3, "\xFF\xD8\xFF") == 0) return "image/jpeg";
  if (b.size() >= 12 && b.compare(0, 4, "RIFF") == 0 && b.compare(8, 4, "WEBP") == 0) return "image/webp";
  return nullptr;
}

// The list routes of people: trusted users (`confianca`) and Discord admins (`moderadores`).
void rotas_pessoas(Servidor& srv, Emulador& em, const std::string& chave) {
  // The key is captured by value because each call registers its own pair of routes, one for
  // `confianca` and one for `moderadores`.
  srv.Post(rota("/" + chave), [&em, chave](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    if (!exigir_dono(em, req, res, a)) return;
    const auto discord_id = texto_ou(*corpo, "discord_id");
    if (!digitos_discord(discord_id)) return falhar(res, 422, "ID_INVALIDO", "O ID do Discord tem de 17 a 20 números.");
    // The lock is taken after validation and held across the read, the duplicate check and the
    // write, so two concurrent adds cannot both pass the duplicate check.
    std::lock_guard trava(em.banco.trava());
    auto doc = em.documentos.ler(a, chave, documento_padrao(chave));
    // The "version" field is dropped from the loaded document before it is written back, so it is
    // never stored with the list.
    doc.erase("version");
    auto& lista = doc["persons"];
    // Duplicates are matched on discord_id and answer 409 without changing anything.
    for (const auto& p : lista)
      if (p.value("discord_id", std::string()) == discord_id)
        return falhar(res, 409, "JA_NA_LISTA", "Essa pessoa já está na lista.");
    auto perfil = perfil_discord(em, discord_id);
    // The id joins the first three letters of the key with the Discord id, e.g. "confianca" +
    // 350000000000000002 → "con-350000000000000002". The DELETE route matches on this id, not on
    // discord_id.
    json pessoa = {{"id", chave.substr(0, 3) + "-" + discord_id},
                   {"discord_id", discord_id},
                   {"username", perfil.is_object() ? perfil["username"] : json(nullptr)},
                   {"avatar_url", perfil.is_object() ? perfil["avatar_url"] : json(nullptr)}};
    // A trusted user is known by name only once they have a Kora account.
    if (chave == "confianca" && em.banco.um("SELECT 1 AS ok FROM contas WHERE discord_id = ?", {discord_id}).is_null())
      pessoa["username"] = nullptr;
    lista.push_back(pessoa);
    em.documentos.por(a, chave, doc);
    responder(res, pessoa);
  });
  srv.Delete(rota("/" + chave + "/([^/]+)"), [&em, chave](const httplib::Request& req, httplib::Response& res) {
    const std::string a = req.matches[1];
    const std::string id = req.matches[2];
    if (!exigir_dono(em, req, res, a)) return;
    std::lock_guard trava(em.banco.trava());
    auto doc = em.documentos.ler(a, chave, documento_padrao(chave));
    doc.erase("version");
    auto& lista = doc["persons"];
    const auto antes = lista.size();
    lista.erase(
        std::remove_if(lista.begin(), lista.end(), [&](const json& p) { return p.value("id", std::string()) == id; }),
        lista.end());
    // The list is only written back when at least one entry was removed; otherwise the answer is
    // 404.
    if (lista.size() == antes) return falhar(res, 404, "NAO_ENCONTRADO", "Essa pessoa não está na lista.");
    em.documentos.por(a, chave, doc);
    responder(res, {{"ok", true}});
  });
}

void rotas_identidade(Servidor& srv, Emulador& em) {
  // Only a digest of the token is kept; the record says whether one is set.
  srv.Patch(rota("/token"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    if (!exigir_dono(em, req, res, a)) return;
    const auto token = texto_ou(*corpo, "bot_token");
    if (!forma_de_token(token))
      return falhar(res, 422, "TOKEN_INVALIDO", "Isso não parece um token de bot do Discord.");
    std::lock_guard trava(em.banco.trava());
    // The guild flags and the token digest are written to two separate records, the subscription
    // body and the `identidade-token` document, both inside the same lock.
    auto registro = ler_assinatura(em, a);
    auto& g = guild_de(registro);
    g["token_configurado"] = true;
    g["token_status"] = "valido";
    // The status is set to waiting for an invite only when no guild is linked yet, so pasting a
    // new token keeps an existing link's status.
    if (!g.value("guild_id", json(nullptr)).is_string()) g["bot_status"] = "aguardando_convite";
    gravar_assinatura(em, a, registro);
    // Only the hex SHA-256 of the trimmed token is kept, so the raw token cannot be read back from
    // storage.
    em.documentos.por(a, "identidade-token", {{"sha256", sha256_hex(aparar(token))}});
    responder(res, {{"ok", true}});
  });

  srv.Post(rota("/servidor/sincronizar"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    std::lock_guard trava(em.banco.trava());
    auto registro = ler_assinatura(em, a);
    auto& g = guild_de(registro);
    // A token must be set before any server can be linked; otherwise the answer is 409.
    if (!g.value("token_configurado", false)) return falhar(res, 409, "TOKEN_AUSENTE", "Cole o token do bot primeiro.");
    const auto servidores = servidores_do_bot(em, a, g);
    const auto escolhido = texto_ou(*corpo, "guild_id");
    json achado;
    // With an id given, it must be among the bot's servers; with duplicate ids, the last match is
    // kept. Without an id: no servers gives 409, more than one gives 409 with the list so the
    // client can choose, and exactly one is picked automatically.
    if (!escolhido.empty()) {
      for (const auto& s : servidores)
        if (s.value("id", std::string()) == escolhido) achado = s;
      if (achado.is_null()) return falhar(res, 404, "GUILD_NAO_ENCONTRADA", "O bot não está nesse servidor.");
    } else if (servidores.empty()) {
      return falhar(res, 409, "BOT_SEM_SERVIDOR", "O bot ainda não está em nenhum servidor.");
    } else if (servidores.size() > 1) {
      return falhar(res, 409, "ESCOLHA_GUILD_OBRIGATORIA", "O bot está em mais de um servidor.",
                    {{"guilds", servidores}});
    } else {
      achado = servidores[0];
    }
    g["guild_id"] = achado["id"];
    g["guild_name"] = achado.value("name", json(nullptr));
    // Moves the status forward only from waiting for an invite; any other status is left as it is.
    if (g.value("bot_status", std::string()) == "aguardando_convite") g["bot_status"] = "provisionando";
    gravar_assinatura(em, a, registro);
    responder(res, {{"guild_id", g["guild_id"]}, {"guild_name", g["guild_name"]}});
  });

  srv.Post(rota("/servidor/sair"), [&em](const httplib::Request& req, httplib::Response& res) {
    const std::string a = req.matches[1];
    if (!exigir_dono(em, req, res, a)) return;
    std::lock_guard trava(em.banco.trava());
    auto registro = ler_assinatura(em, a);
    auto& g = guild_de(registro);
    // The link and the servers control record are cleared together, so a later sync finds no
    // servers until the control record is written again.
    g["guild_id"] = nullptr;
    g["guild_name"] = nullptr;
    g["bot_status"] = "aguardando_convite";
    gravar_assinatura(em, a, registro);
    em.documentos.por(a, kServidores, {{"guilds", json::array()}});
    responder(res, {{"ok", true}});
  });

  // Registers the same handler twice, once per image kind. `nome` is copied into each lambda
  // because `qual` only lives for one loop pass.
  for (const char* qual : {"avatar", "banner"}) {
    const std::string nome = qual;
    srv.Post(
        rota("/" + nome + "/base64"),
        [&em, nome](const httplib::Request& req, httplib::Response& res) {
          auto corpo = ler_objeto(req, res);
          if (!corpo) return;
          const std::string a = req.matches[1];
          if (!exigir_dono(em, req, res, a)) return;
          auto bytes = de_base64(texto_ou(*corpo, "imagem_base64"));
          // The checks run in order: decoding and emptiness give 400, size gives 413, unknown type
          // gives 415, and the lock is taken only after all of them pass.
          if (!bytes || bytes->empty()) return falhar(res, 400, "IMAGEM_INVALIDA", "Mande a imagem em Base64.");
          if (bytes->size() > kImagemMaxima)
            return falhar(res, 413, "IMAGEM_GRANDE", "Imagem acima de 2 MB — diminua e tente de novo.");
          const char* tipo = tipo_de_imagem(*bytes);
          if (!tipo) return falhar(res, 415, "TIPO_INVALIDO", "Use PNG, JPEG ou WEBP.");
          std::lock_guard trava(em.banco.trava());
          auto registro = ler_assinatura(em, a);
          if (!registro["bot"].is_object()) registro["bot"] = json::object();
          const auto campo = nome + "_data";
          // The image is stored as a data URL under "avatar_data" or "banner_data", re-encoded
          // from the decoded bytes with the sniffed MIME type.
          registro["bot"][campo] = std::string("data:") + tipo + ";base64," + base64(*bytes);
          gravar_assinatura(em, a, registro);
          json resposta = {{campo, registro["bot"][campo]}};
          const auto texto = aviso(em, a, nome.c_str());
          // Any warning stored for this image kind is added to the answer, but the image is saved
          // whether or not a warning exists.
          if (!texto.empty()) resposta["aviso_discord"] = texto;
          responder(res, resposta);
        },
        kCorpoDaImagem);
  }

  srv.Get(rota("/discord-usuario"), [&em](const httplib::Request& req, httplib::Response& res) {
    // The id comes from the query string. The look-up is open to any caller of the route, with no
    // owner check.
    const auto id = req.get_param_value("discord_id");
    if (!digitos_discord(id)) return falhar(res, 422, "ID_INVALIDO", "O ID do Discord tem de 17 a 20 números.");
    auto perfil = perfil_discord(em, id);
    if (perfil.is_null()) return falhar(res, 404, "USUARIO_NAO_ENCONTRADO", "Não achei essa pessoa no Discord.");
    responder(res, perfil);
  });

  rotas_pessoas(srv, em, "confianca");
  rotas_pessoas(srv, em, "moderadores");

  // Deleting drops the bot from every list (the service keeps a copy for 30 days).
  srv.Post(rota("/excluir"), [&em](const httplib::Request& req, httplib::Response& res) {
    const std::string a = req.matches[1];
    if (!exigir_dono(em, req, res, a)) return;
    std::lock_guard trava(em.banco.trava());
    // Members are removed before the subscription itself, both under one lock, so no member rows
    // are left pointing at a missing subscription.
    em.banco.executar("DELETE FROM membros WHERE assinatura = ?", {a});
    em.banco.executar("DELETE FROM assinaturas WHERE id = ?", {a});
    responder(res, {{"ok", true}});
  });
}

// `admin` marks commands meant for staff and defaults to false.
json comando(const char* nome, const char* descricao, bool admin = false) {
  return {{"nome", nome}, {"descricao", descricao}, {"admin", admin}};
}

// The slash commands a bot starts with: a common group, then one per system.
json comandos_do_bot(const std::vector<std::string>& sistemas) {
  json grupos = json::array();
  grupos.push_back({{"grupo", "Geral"},
                    {"comandos", json::array({comando("ajuda", "Mostra o que o bot sabe fazer."),
                                              comando("ping", "Confere se o bot está respondendo.")})}});
  // The groups follow a fixed order whatever the order of `sistemas`. For example, {"sis-tickets",
  // "sis-robux"} gives Geral, Robux, Tickets, and unknown names add nothing.
  const auto tem = [&](const char* s) { return std::find(sistemas.begin(), sistemas.end(), s) != sistemas.end(); };
  if (tem("sis-robux"))
    grupos.push_back({{"grupo", "Robux"},
                      {"comandos", json::array({comando("comprar", "Abre a compra de Robux."),
                                                comando("estoque", "Mostra o estoque de Robux.", true),
                                                comando("entregar", "Entrega um pedido na mão.", true)})}});
  if (tem("sis-vendas"))
    grupos.push_back(
        {{"grupo", "Loja"},
         {"comandos", json::array({comando("loja", "Mostra os produtos."), comando("carrinho", "Abre o seu carrinho."),
                                   comando("aprovar", "Aprova um pagamento.", true)})}});
  if (tem("sis-tickets"))
    grupos.push_back({{"grupo", "Tickets"},
                      {"comandos", json::array({comando("ticket", "Abre um atendimento."),
                                                comando("fechar", "Fecha o ticket atual.", true)})}});
  if (tem("sis-oauth2"))
    grupos.push_back({{"grupo", "Verificação"},
                      {"comandos", json::array({comando("verificar", "Manda o botão de verificação."),
                                                comando("puxar", "Traz os membros verificados.", true)})}});
  return grupos;
}

// Known Discord profiles, the slash commands of each active bot, and people on the store bot.
void semear_identidade(Emulador& em, Semente semente) {
  // The profile table is created for every seed kind; only the demo seed fills it and the
  // documents below.
  em.banco.executar("CREATE TABLE IF NOT EXISTS identidade_perfis (discord_id TEXT PRIMARY KEY, corpo TEXT NOT NULL)");
  if (semente != Semente::demo) return;
  // The avatar number picks one of Discord's default embed avatars. Each id may be inserted only
  // once, because discord_id is the primary key.
  const auto perfil = [&em](const std::string& id, const char* nome, int avatar) {
    json p = {{"id", id},
              {"discord_id", id},
              {"username", nome},
              {"avatar_url", "https://cdn.discordapp.com/embed/avatars/" + std::to_string(avatar) + ".png"}};
    em.banco.executar("INSERT INTO identidade_perfis (discord_id, corpo) VALUES (?, ?)", {id, p.dump()});
    return p;
  };
  const auto bia = perfil("350000000000000001", "bia_vendas", 1);
  perfil("350000000000000002", "caio_suporte", 2);
  perfil("350000000000000003", "duda.moderacao", 3);

  // Only subscriptions whose status is "ativa" are read, in their `ordem` order. `sistemas` comes
  // back as JSON text, and when the path is missing only the Geral group is written.
  for (const auto& l :
       em.banco.consultar("SELECT id, json_extract(corpo, '$.bot.features.sistemas') AS sistemas FROM assinaturas "
                          "WHERE json_extract(corpo, '$.assinatura.status') = 'ativa' ORDER BY ordem")) {
    std::vector<std::string> sistemas;
    if (l["sistemas"].is_string())
      for (const auto& s : json::parse(l["sistemas"].get<std::string>())) sistemas.push_back(s.get<std::string>());
    em.documentos.por(l["id"].get<std::string>(), "comandos-barra",
                      {{"grupos", comandos_do_bot(sistemas)}, {"desativados", json::array()}});
  }

  // The store bot: the partner account and someone without an account are trusted;
  // one Discord admin.
  em.documentos.por("sub-vendas", "confianca",
                    {{"persons", json::array({{{"id", "con-310000000000000002"},
                                               {"discord_id", "310000000000000002"},
                                               {"username", "loja_parceira"},
                                               {"avatar_url", nullptr}},
                                              {{"id", "con-350000000000000002"},
                                               {"discord_id", "350000000000000002"},
                                               {"username", nullptr},
                                               {"avatar_url", nullptr}}})}});
  // The Discord admin reuses the seeded profile of "bia_vendas" but takes the "mod-" id form that
  // the DELETE route expects.
  json admin = bia;
  admin["id"] = "mod-350000000000000001";
  em.documentos.por("sub-vendas", "moderadores", {{"persons", json::array({admin})}});
}

}  // namespace

// Returns false after writing the error into `res`. The name is checked before the bio, so a valid
// name is already written into `a` when the bio then fails.
bool aplicar_identidade(Emulador& em, const std::string& assinatura, const json& corpo, json& a, json& resposta,
                        httplib::Response& res) {
  if (corpo.contains("nome_bot")) {
    const auto& v = corpo["nome_bot"];
    // A name that is not a string becomes empty and fails the length check. Length is counted in
    // UTF-8 characters after trimming, so " Jo " counts 2 and passes.
    const auto nome = v.is_string() ? aparar(v.get<std::string>()) : std::string();
    const auto n = caracteres_utf8(nome);
    if (n < 2 || n > 100) {
      falhar(res, 400, "NOME_INVALIDO", "O nome do bot tem de 2 a 100 letras.");
      return false;
    }
    if (!a["bot"].is_object()) a["bot"] = json::object();
    a["bot"]["nome_bot"] = nome;
    resposta["nome_bot"] = nome;
  }
  if (corpo.contains("descricao")) {
    const auto& v = corpo["descricao"];
    // The bio is not trimmed and may be empty; only non-string values and more than 400 UTF-8
    // characters are rejected.
    if (!v.is_string() || caracteres_utf8(v.get<std::string>()) > 400) {
      falhar(res, 400, "BIO_INVALIDA", "A bio tem até 400 letras.");
      return false;
    }
    if (!a["bot"].is_object()) a["bot"] = json::object();
    a["bot"]["descricao"] = v;
    resposta["descricao"] = v;
    const auto texto = aviso(em, assinatura, "bio");
    if (!texto.empty()) resposta["aviso_discord"] = texto;
  }
  return true;
}

// Ties the area name to its route registrar, to default empty documents for both control records
// under the subscription scope, and to the seed function.
Area area_identidade() {
  // The routes' records are in the subscriptions area; the control records default to nothing.
  return {"identidade",
          rotas_identidade,
          {{Escopo::assinatura, "", kServidores, json::object()}, {Escopo::assinatura, "", kAvisos, json::object()}},
          semear_identidade};
}

}  // namespace emu
