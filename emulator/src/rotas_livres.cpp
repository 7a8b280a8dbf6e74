// Free messages, one library per kind of bot:
//   Robux bot   /dashboard/{a}/kd/mensagens-personalizadas  {version, mensagens}
//   other bots  /dashboard/assinaturas/{a}/mensagens-livres {version, mensagens}
//   store bot   /dashboard/{a}/kora-store/embeds            {version, embeds}
// The reads are stored-record routes of the bot areas; the writes, deletes and
// publications are here, each refusing a stale `version` with the usual 409.
#include <algorithm>
#include <stdexcept>

#include "areas.hpp"
#include "emulador.hpp"
#include "livres.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

// One library: where it lives and what its items are called.
struct Biblioteca {
  // Scope the library's routes are built under.
  Escopo escopo;
  // Path under that scope; it is also the base of the write routes.
  std::string caminho;
  // Record key the library is stored under, in `em.documentos`.
  std::string chave;
  std::string membro;  // "mensagens" or "embeds"
};

// Each library is passed by value into its handlers, so the lambdas own a copy of it.
const Biblioteca kRobux{Escopo::bot_kd, "/mensagens-personalizadas", "kd-mensagens-personalizadas", "mensagens"};
const Biblioteca kOutros{Escopo::assinatura, "/mensagens-livres", "mensagens-livres", "mensagens"};
const Biblioteca kLoja{Escopo::bot_store, "/embeds", "ks-embeds", "embeds"};

// Reads the record, or its default when none is stored. The item member is forced to an array so
// later `push_back`, `find_if` and `erase` calls work even on a record without it.
json ler(Emulador& em, const std::string& a, const Biblioteca& b) {
  auto d = em.documentos.ler(a, b.chave, documento_padrao(b.chave));
  if (!d[b.membro].is_array()) d[b.membro] = json::array();
  return d;
}

// Stores the library (the version moves on) and answers it with the new version.
json guardar(Emulador& em, const std::string& a, const Biblioteca& b, json d) {
  // The sent `version` is dropped before storing, so it cannot overwrite the stored one. Reading
  // back afterwards gives the version `por` left in the record.
  d.erase("version");
  em.documentos.por(a, b.chave, d);
  return ler(em, a, b);
}

// The write's version against the stored one; false when the reply went out.
bool versao_confere(httplib::Response& res, const json& enviado, const json& d) {
  // Maps the check's outcome onto a reply. Any outcome not listed falls through to false without
  // answering.
  switch (conferir_versao(enviado, "version", d["version"].get<std::int64_t>())) {
    case Documentos::Desfecho::salvo:
      return true;
    case Documentos::Desfecho::conflito:
      responder_conflito(res);
      return false;
    case Documentos::Desfecho::versao_invalida:
      responder_versao_invalida(res);
      return false;
  }
  return false;
}

// `?version=N` of a delete, as a body-like object (absent: last write wins).
json versao_da_consulta(const httplib::Request& req) {
  // The empty object carries no `version` at all.
  if (!req.has_param("version")) return json::object();
  const auto texto = req.get_param_value("version");
  try {
    std::size_t fim = 0;
    // "12" becomes version 12. "12a" stops at 2 of 3 characters and "abc" throws. Both of those
    // fall through and send the raw text, which the version check then refuses as malformed.
    const auto n = std::stoll(texto, &fim);
    if (fim == texto.size()) return {{"version", n}};
  } catch (const std::exception&) {
  }
  return {{"version", texto}};
}

// Finds the first item whose `id` equals `id`. Items with no `id` compare as null against the
// string and never match.
json::iterator achar(json& lista, const std::string& id) {
  return std::find_if(lista.begin(), lista.end(), [&](const json& x) { return x.value("id", json()) == id; });
}

// Tries `prefixo` + (size + 1) and counts up until no item holds that id. With items msg-1 and
// msg-3, the first try is msg-3, which is taken, so the result is msg-4.
std::string novo_id(const std::string& prefixo, const json& lista) {
  for (std::size_t n = lista.size() + 1;; ++n) {
    auto id = prefixo + std::to_string(n);
    if (std::none_of(lista.begin(), lista.end(), [&](const json& x) { return x.value("id", json()) == id; })) return id;
  }
}

// A snowflake-like id for the posted message (19 digits).
std::string id_mensagem_discord() {
  // The last 12 digits of the millisecond clock follow a 7-digit prefix. Two publications in the
  // same millisecond get the same id.
  const auto ms = std::to_string(agora_ms());
  return "1300000" + ms.substr(ms.size() - 12);
}

// An absent, null, non-string or empty `canalId` all count as no channel.
bool sem_canal(const json& item) {
  const auto& c = item.contains("canalId") ? item["canalId"] : json(nullptr);
  return !c.is_string() || c.get<std::string>().empty();
}

// Robux and other bots: PUT {version, mensagem}, DELETE /{id}, POST /{id}/publicar.
void rotas_mensagens(Servidor& srv, Emulador& em, const Biblioteca& b, bool robux) {
  // Handlers capture `em` by reference and the library by value. The Robux flag only changes how
  // publishing answers.
  const auto base = padrao_de_rota(b.escopo, b.caminho);
  srv.Put(base, [&em, b](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    // `mensagem` must be a JSON object; any other type, or none, is refused before the lock is
    // taken.
    if (!corpo->contains("mensagem") || !(*corpo)["mensagem"].is_object())
      return falhar(res, 400, "MENSAGEM_INVALIDA", "Faltou a mensagem.");
    const std::string a = req.matches[1];
    // The lock is held from the read through the store, so two writes sent with the same version
    // cannot both pass the check.
    std::lock_guard trava(em.banco.trava());
    auto d = ler(em, a, b);
    if (!versao_confere(res, *corpo, d)) return;
    auto mensagem = (*corpo)["mensagem"];
    auto& lista = d[b.membro];
    const auto id = texto_ou(mensagem, "id");
    // Without an id, the message is appended with a fresh "msg-N" id. With an id, the stored item
    // is replaced whole, so fields the body leaves out are lost.
    if (id.empty()) {
      mensagem["id"] = novo_id("msg-", lista);
      lista.push_back(mensagem);
    } else {
      auto it = achar(lista, id);
      if (it == lista.end()) return falhar(res, 404, "MENSAGEM_NAO_ENCONTRADA", "Essa mensagem não existe mais.");
      *it = mensagem;
    }
    const auto salvo = guardar(em, a, b, d);
    responder(res, {{"mensagens", salvo[b.membro]}, {"version", salvo["version"]}});
  });
  srv.Delete(base + R"(/([^/]+))", [&em, b](const httplib::Request& req, httplib::Response& res) {
    const std::string a = req.matches[1];
    std::lock_guard trava(em.banco.trava());
    auto d = ler(em, a, b);
    // The version comes from the query string, since a delete has no body.
    if (!versao_confere(res, versao_da_consulta(req), d)) return;
    auto& lista = d[b.membro];
    auto it = achar(lista, req.matches[2]);
    if (it == lista.end()) return falhar(res, 404, "MENSAGEM_NAO_ENCONTRADA", "Essa mensagem não existe mais.");
    lista.erase(it);
    const auto salvo = guardar(em, a, b, d);
    responder(res, {{"mensagens", salvo[b.membro]}, {"version", salvo["version"]}});
  });
  // Publishing checks no version. It gives the message a `mensagemId` only the first time, so
  // republishing keeps that id and only moves `atualizadaEm`.
  srv.Post(base + R"(/([^/]+)/publicar)", [&em, b, robux](const httplib::Request& req, httplib::Response& res) {
    const std::string a = req.matches[1];
    std::lock_guard trava(em.banco.trava());
    auto d = ler(em, a, b);
    auto& lista = d[b.membro];
    auto it = achar(lista, req.matches[2]);
    if (it == lista.end()) return falhar(res, 404, "MENSAGEM_NAO_ENCONTRADA", "Essa mensagem não existe mais.");
    if (sem_canal(*it)) {
      // The Robux bot answers refusals in its own envelope.
      if (robux) return responder(res, {{"ok", false}, {"erro", "Escolha o canal antes de publicar."}});
      return falhar(res, 400, "SEM_CANAL", "Escolha o canal antes de publicar.");
    }
    if (!it->contains("mensagemId") || (*it)["mensagemId"].is_null()) (*it)["mensagemId"] = id_mensagem_discord();
    (*it)["atualizadaEm"] = agora_iso();
    guardar(em, a, b, d);
    if (robux) return responder(res, {{"ok", true}, {"erro", nullptr}});
    responder(res, {{"ok", true}});
  });
}

// Only the members the store keeps; `id` and `publicadoEm` are the service's.
json embed_enviado(json corpo) {
  // The body's `version`, `id` and `publicadoEm` are dropped so a client cannot set them; the
  // routes fill `id` and `publicadoEm` themselves.
  corpo.erase("version");
  corpo.erase("id");
  corpo.erase("publicadoEm");
  return corpo;
}

void rotas_embeds(Servidor& srv, Emulador& em) {
  const auto& b = kLoja;
  const auto base = padrao_de_rota(b.escopo, b.caminho);
  // Creates an embed with a fresh "emb-N" id that has never been published. The reply holds the
  // embed only, not the record's new version.
  srv.Post(base, [&em, b](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    std::lock_guard trava(em.banco.trava());
    auto d = ler(em, a, b);
    if (!versao_confere(res, *corpo, d)) return;
    auto embed = embed_enviado(*corpo);
    embed["id"] = novo_id("emb-", d[b.membro]);
    embed["publicadoEm"] = nullptr;
    d[b.membro].push_back(embed);
    guardar(em, a, b, d);
    responder(res, {{"embed", embed}});
  });
  // Replaces the embed with the body, keeping the stored `id` and `publicadoEm`. Any other field
  // the body leaves out is lost.
  srv.Put(base + R"(/([^/]+))", [&em, b](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    std::lock_guard trava(em.banco.trava());
    auto d = ler(em, a, b);
    if (!versao_confere(res, *corpo, d)) return;
    auto& lista = d[b.membro];
    auto it = achar(lista, req.matches[2]);
    if (it == lista.end()) return falhar(res, 404, "EMBED_NAO_ENCONTRADO", "Essa mensagem não existe mais.");
    auto embed = embed_enviado(*corpo);
    embed["id"] = (*it)["id"];
    embed["publicadoEm"] = it->value("publicadoEm", json(nullptr));
    *it = embed;
    guardar(em, a, b, d);
    responder(res, {{"embed", embed}});
  });
  srv.Delete(base + R"(/([^/]+))", [&em, b](const httplib::Request& req, httplib::Response& res) {
    const std::string a = req.matches[1];
    std::lock_guard trava(em.banco.trava());
    auto d = ler(em, a, b);
    // Same version-from-query rule as the message delete; the reply is only `{ok: true}`.
    if (!versao_confere(res, versao_da_consulta(req), d)) return;
    auto& lista = d[b.membro];
    auto it = achar(lista, req.matches[2]);
    if (it == lista.end()) return falhar(res, 404, "EMBED_NAO_ENCONTRADO", "Essa mensagem não existe mais.");
    lista.erase(it);
    guardar(em, a, b, d);
    responder(res, {{"ok", true}});
  });
  // Queues the post for the bot; the answer is the queued command.
  srv.Post(base + R"(/([^/]+)/publicar)", [&em, b](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    const std::string id = req.matches[2];
    // The channel comes from the body and must pass `id_discord` before any record is read.
    const auto canal = texto_ou(*corpo, "canalId");
    if (!id_discord(canal)) return falhar(res, 400, "SEM_CANAL", "Escolha o canal antes de publicar.");
    {
      std::lock_guard trava(em.banco.trava());
      auto d = ler(em, a, b);
      if (!versao_confere(res, *corpo, d)) return;
      if (achar(d[b.membro], id) == d[b.membro].end())
        return falhar(res, 404, "EMBED_NAO_ENCONTRADO", "Essa mensagem não existe mais.");
    }
    responder(res,
              em.fila.enfileirar(a, "kora-store", {{"acao", "publicar_embed"}, {"embedId", id}, {"canalId", canal}}));
  });
}

// Registers the write routes of the three libraries: Robux messages, other bots' messages and
// store embeds.
void rotas_livres(Servidor& srv, Emulador& em) {
  rotas_mensagens(srv, em, kRobux, true);
  rotas_mensagens(srv, em, kOutros, false);
  rotas_embeds(srv, em);
}

// Every store bot holds the cart's terms embed (a special role elsewhere in the store, never
// listed in the library) and one ordinary message.
void semear_livres(Emulador& em, Semente semente) {
  // Demo seed only. For each signature with the sales system it overwrites `ks-embeds` with two
  // items: the terms embed, with no channel at order 0, and the rules embed, with a channel at
  // order 1.
  if (semente != Semente::demo) return;
  for (const auto& a : assinaturas_ativas_com(em, "sis-vendas")) {
    const json vazio = json::array();
    const json termos = {{"id", "emb-termos"},
                         {"nome", "Termos do carrinho"},
                         {"tipo", "embed"},
                         {"canalId", nullptr},
                         {"cor", "#c95a3b"},
                         {"conteudo", ""},
                         {"embed",
                          {{"autor", ""},
                           {"titulo", "Termos de compra"},
                           {"descricao", "Ao comprar você aceita os termos da loja."},
                           {"url", ""},
                           {"campos", vazio},
                           {"miniaturaUrl", ""},
                           {"imagemUrl", ""},
                           {"rodape", ""}}},
                         {"botoes", vazio},
                         {"blocos", vazio},
                         {"publicadoEm", nullptr},
                         {"papelEspecial", "termos"},
                         {"ordem", 0}};
    const json regras = {{"id", "emb-regras"},
                         {"nome", "Regras da loja"},
                         {"tipo", "embed"},
                         {"canalId", "960000000000000001"},
                         {"cor", "#4cc9f0"},
                         {"conteudo", ""},
                         {"embed",
                          {{"autor", ""},
                           {"titulo", "Regras"},
                           {"descricao", "1. Respeite todo mundo.\n2. Nada de spam."},
                           {"url", ""},
                           {"campos", vazio},
                           {"miniaturaUrl", ""},
                           {"imagemUrl", ""},
                           {"rodape", ""}}},
                         {"botoes", vazio},
                         {"blocos", vazio},
                         {"publicadoEm", nullptr},
                         {"mencoes", {{"everyone", false}}},
                         {"repostagemAtivo", false},
                         {"repostagemIntervaloMin", 60},
                         {"ordem", 1}};
    // The record is stored without a `version` member.
    em.documentos.por(a, kLoja.chave, {{"embeds", json::array({termos, regras})}});
  }
}

}  // namespace

// Applies a queued embed publication. It stores the body's `canalId` (null when absent), stamps
// `publicadoEm` and returns the embed id. It throws when the embed was deleted after the command
// was queued.
json efeito_publicar_embed(Emulador& em, const std::string& a, const json& corpo) {
  std::lock_guard trava(em.banco.trava());
  auto d = ler(em, a, kLoja);
  auto& lista = d[kLoja.membro];
  auto it = achar(lista, texto_ou(corpo, "embedId"));
  if (it == lista.end()) throw std::runtime_error("A mensagem não existe mais.");
  (*it)["canalId"] = corpo.value("canalId", json(nullptr));
  (*it)["publicadoEm"] = agora_iso();
  guardar(em, a, kLoja, d);
  return {{"embedId", (*it)["id"]}};
}

// This area lists no default records of its own; its libraries' records come from the bot areas.
Area area_livres() { return {"livres", rotas_livres, {}, semear_livres}; }

}  // namespace emu
