// A store product's own Discord card (/dashboard/{assinatura}/kora-store/produtos/{id}/...):
// the versioned card save and the posting commands the simulated bot carries out.
#include <algorithm>
#include <atomic>

#include "areas.hpp"
#include "emulador.hpp"
#include "loja_checkout.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

// Document key of the store catalogue. Each route here reads the product list under this key for
// the subscription in matches[1].
constexpr const char* kCatalogo = "ks-catalogo";

// Patterns are scoped to the store bot. In the routes below, matches[1] is the subscription and
// matches[2] is the product id.
std::string rota(const std::string& resto) { return padrao_de_rota(Escopo::bot_store, resto); }

// Returns a pointer into the catalogue so callers can change the product in place, or nullptr when
// no product has that id.
json* achar_produto(json& catalogo, const std::string& id) {
  for (auto& p : catalogo["produtos"])
    if (p.value("id", std::string()) == id) return &p;
  return nullptr;
}

// Lengths count UTF-8 characters, not bytes, so a name of 100 accented letters still passes.
bool texto_ate(const json& v, std::size_t maximo) {
  return v.is_string() && caracteres_utf8(v.get_ref<const std::string&>()) <= maximo;
}
bool nulo_ou_texto_ate(const json& v, std::size_t maximo) { return v.is_null() || texto_ate(v, maximo); }

// Trims spaces, tabs and line breaks at both ends: "  Camisa \n" becomes "Camisa", and all-blank
// text becomes empty.
std::string aparado(const std::string& t) {
  const auto ini = t.find_first_not_of(" \t\r\n");
  if (ini == std::string::npos) return "";
  return t.substr(ini, t.find_last_not_of(" \t\r\n") - ini + 1);
}

// The card's members of a save, checked; the message says what is wrong.
std::optional<std::string> aplicar_card(const json& e, json& p) {
  // Only members present in the save are checked and copied, and the first failure returns its
  // message. Members before it are already written into p. The caller then drops its local
  // catalogue without writing it, so nothing is stored.
  if (e.contains("nome")) {
    if (!texto_ate(e["nome"], 100) || aparado(e["nome"].get<std::string>()).empty())
      return "Dê um nome pro produto, com até 100 caracteres.";
    p["nome"] = aparado(e["nome"].get<std::string>());
  }
  if (e.contains("emoji")) {
    if (!nulo_ou_texto_ate(e["emoji"], 100)) return "O emoji passa do tamanho.";
    p["emoji"] = e["emoji"];
  }
  if (e.contains("descricao")) {
    if (!nulo_ou_texto_ate(e["descricao"], 200)) return "A descrição passa de 200 caracteres.";
    // A null description is stored as an empty string, while a null emoji, image or colour stays
    // null.
    p["descricao"] = e["descricao"].is_null() ? json("") : e["descricao"];
  }
  for (const char* k : {"imagemUrl", "thumbnailUrl"})
    if (e.contains(k)) {
      if (!nulo_ou_texto_ate(e[k], 2048)) return "A imagem precisa ser um endereço.";
      p[k] = e[k];
    }
  if (e.contains("embedCor")) {
    if (!nulo_ou_texto_ate(e["embedCor"], 7)) return "A cor precisa ser # e seis dígitos hexadecimais.";
    p["embedCor"] = e["embedCor"];
  }
  if (e.contains("blocos")) {
    // At most 40 blocks are allowed; their contents are stored unchecked.
    if (!e["blocos"].is_array() || e["blocos"].size() > 40) return "Os blocos precisam ser uma lista.";
    p["blocos"] = e["blocos"];
  }
  return std::nullopt;
}

// A message id as Discord gives them: a fresh 19-digit snowflake every time.
std::string nova_mensagem() {
  static std::atomic<std::int64_t> seq{0};
  // Computes 1330000000000000000 + (ms mod 10^9) × 1000 + (counter mod 1000). For ms ending in
  // 123456789 with counter 5, this gives 1330000123456789005. The atomic counter separates ids
  // made in the same millisecond.
  return std::to_string(1330000000000000000LL + (agora_ms() % 1000000000LL) * 1000 + (++seq % 1000));
}

// Changes one product's posting in place: the bot's own effect, so the catalogue's
// version stays (an open editor is not made stale by the bot).
void mudar_postagem(Emulador& em, const std::string& a, const std::string& produto,
                    const std::function<void(json&)>& mudar) {
  // Holds the database lock for the whole read-modify-write.
  std::lock_guard trava(em.banco.trava());
  auto catalogo = em.documentos.ler(a, kCatalogo, documento_padrao(kCatalogo));
  auto* p = achar_produto(catalogo, produto);
  // Throws when the product is gone. recusa_cartao catches this; efeito_cartao lets it reach its
  // own caller.
  if (!p) throw std::runtime_error("Esse produto não existe mais.");
  json postagem = p->value("postagem", json::object());
  // A missing or non-object posting starts as an empty object.
  if (!postagem.is_object()) postagem = json::object();
  mudar(postagem);
  (*p)["postagem"] = postagem;
  catalogo.erase("version");
  // version is dropped from the body, and the row is rewritten with a plain UPDATE instead of
  // documentos.gravar, so the version is not bumped.
  em.banco.executar("UPDATE documentos SET corpo = ? WHERE escopo = ? AND chave = ?", {catalogo.dump(), a, kCatalogo});
}

void rotas_cartao_produto(Servidor& srv, Emulador& em) {
  srv.Patch(rota("/produtos/([^/]+)/card"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    const std::string id = req.matches[2];
    // The version check, product lookup, validation and write all happen in one transaction on a
    // fresh read.
    em.banco.transacao([&] {
      auto catalogo = em.documentos.ler(a, kCatalogo, documento_padrao(kCatalogo));
      const auto atual = catalogo["version"].get<std::int64_t>();
      // A version mismatch stops here. responder_gravacao answers with the current catalogue.
      if (auto d = conferir_versao(*corpo, "version", atual); d != Documentos::Desfecho::salvo)
        return responder_gravacao(res, {d, catalogo});
      auto* p = achar_produto(catalogo, id);
      if (!p) return falhar(res, 404, "PRODUTO_NAO_ENCONTRADO", "Esse produto não existe mais. Recarregue o catálogo.");
      if (auto erro = aplicar_card(*corpo, *p)) return falhar(res, 400, "CARD_INVALIDO", *erro);
      // The whole catalogue is replaced. The reply carries only the new version, for the client's
      // next save.
      auto r = em.documentos.gravar(a, kCatalogo, documento_padrao(kCatalogo), catalogo, Documentos::Modo::substituir);
      responder(res, {{"version", r.documento["version"]}});
    });
  });

  srv.Post(rota("/produtos/([^/]+)/postagem"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    const std::string id = req.matches[2];
    const auto acao = texto_ou(*corpo, "acao");
    if (acao != "postar" && acao != "atualizar" && acao != "tirar")
      return falhar(res, 400, "ACAO_INVALIDA", "Ação: postar, atualizar ou tirar.");
    // Only postar needs a channel; atualizar and tirar act on the posting already stored.
    if (acao == "postar" && !id_discord(corpo->value("canalId", json(nullptr))))
      return falhar(res, 400, "CANAL_INVALIDO", "Escolha o canal.");
    // The lock covers the product lookup, the pending check and the enqueue, so two calls of this
    // route cannot both see an empty queue.
    std::lock_guard trava(em.banco.trava());
    auto catalogo = em.documentos.ler(a, kCatalogo, documento_padrao(kCatalogo));
    const auto* p = achar_produto(catalogo, id);
    if (!p) return falhar(res, 404, "PRODUTO_NAO_ENCONTRADO", "Esse produto não existe mais. Recarregue o catálogo.");
    // A product without ativo counts as active.
    if (acao == "postar" && !p->value("ativo", true))
      return falhar(res, 400, "PRODUTO_INATIVO", "Ative o produto antes de postar.");
    // Each product has its own queue name, so a pending command blocks only that product.
    const auto fila = std::string(kPrefixoFilaCartao) + id;
    if (!em.banco
             .um("SELECT 1 AS x FROM comandos WHERE assinatura = ? AND fila = ? AND status = 'pendente' LIMIT 1",
                 {a, fila})
             .is_null())
      return falhar(res, 409, "COMANDO_JA_PENDENTE", "Já tem um pedido desse produto na fila.");
    json comando = {{"acao", acao}};
    if (acao == "postar") comando["canalId"] = (*corpo)["canalId"];
    responder(res, em.fila.enfileirar(a, fila, comando));
  });
}

}  // namespace

// Applies a dequeued command to the product's posting and returns an empty result. postar replaces
// the posting with the channel and a fresh message id. atualizar needs a posted message and renews
// only its id. tirar clears all three fields. Each of these branches resets erro.
json efeito_cartao(Emulador& em, const std::string& a, const std::string& produto, const json& corpo) {
  const auto acao = corpo.value("acao", std::string());
  mudar_postagem(em, a, produto, [&](json& postagem) {
    if (acao == "postar") {
      postagem = {
          {"canalId", corpo.value("canalId", json(nullptr))}, {"mensagemId", nova_mensagem()}, {"erro", nullptr}};
    } else if (acao == "atualizar") {
      if (!postagem.value("mensagemId", json(nullptr)).is_string())
        throw std::runtime_error("O cartão não está no Discord.");
      // Discord edits keep the id; the bot re-posts so the change shows as a new message.
      postagem["mensagemId"] = nova_mensagem();
      postagem["erro"] = nullptr;
    } else if (acao == "tirar") {
      postagem = {{"canalId", nullptr}, {"mensagemId", nullptr}, {"erro", nullptr}};
    }
  });
  return json::object();
}

// Records the bot's refusal message on the posting and keeps its channel and message id as they
// were.
void recusa_cartao(Emulador& em, const std::string& a, const std::string& produto, const std::string& erro) {
  try {
    mudar_postagem(em, a, produto, [&](json& postagem) { postagem["erro"] = erro; });
  } catch (const std::runtime_error&) {
    // The product went away meanwhile: nothing to mark.
  }
}

// This area has no seeding.
Area area_cartao_produto() { return {"cartao-produto", rotas_cartao_produto, {}, nullptr}; }

}  // namespace emu
