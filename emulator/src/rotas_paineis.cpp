// The subscription's panel collection (/dashboard/assinaturas/{assinatura}/paineis): store
// panels (`carrinho`) and ticket panels side by side, their message fields (no version: the
// last save wins) and the command queue the bot posts, updates and removes them with.
#include <stdexcept>

#include "areas.hpp"
#include "cripto.hpp"
#include "emulador.hpp"
#include "paineis.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

// Key of the panel list {"itens": [...]}; also the prefix of each panel's command queue name.
constexpr const char* kChave = "paineis";
// Size limits are counted in UTF-8 characters.
constexpr std::size_t kTituloMaximo = 256;
constexpr std::size_t kDescricaoMaxima = 4000;
constexpr std::size_t kRodapeMaximo = 200;
constexpr std::size_t kBotaoMaximo = 80;
constexpr std::size_t kNomeMaximo = 100;
constexpr std::size_t kEmojiMaximo = 100;
constexpr std::size_t kUrlMaxima = 2048;
// The block cap applies only to store (carrinho) panels.
constexpr std::size_t kBlocosLoja = 15;

// `req.matches[1]` is the subscription, and `req.matches[2]` is the panel id on item routes.
std::string rota(const std::string& resto) { return padrao_de_rota(Escopo::assinatura, resto); }

// Members the service keeps itself: a body cannot set them.
bool campo_do_servico(const std::string& k) {
  // Keys the body cannot set. They are skipped without error on both create and edit, and `tipo`
  // is among them, so a panel's type is fixed once created.
  return k == "id" || k == "tipo" || k == "mensagem_id" || k == "publicado_canal_id" || k == "updated_at" ||
         k == "criado_em";
}

// A string of at most `maximo` UTF-8 characters; the empty string passes.
bool texto_ate(const json& v, std::size_t maximo) {
  return v.is_string() && caracteres_utf8(v.get_ref<const std::string&>()) <= maximo;
}
bool nulo_ou_texto_ate(const json& v, std::size_t maximo) { return v.is_null() || texto_ate(v, maximo); }

// "#" and six hex digits in either case: "#1298db" passes, "#FFF" does not.
bool cor_valida(const json& v) {
  if (!v.is_string()) return false;
  const auto& t = v.get_ref<const std::string&>();
  return t.size() == 7 && t[0] == '#' && t.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
}

bool url_valida(const json& v) {
  if (v.is_null()) return true;
  if (!texto_ate(v, kUrlMaxima)) return false;
  const auto& t = v.get_ref<const std::string&>();
  return t.empty() || t.rfind("https://", 0) == 0 || t.rfind("http://", 0) == 0;
}

// Checks the message members a create or an edit sends; the refusal's text, or "".
std::string recusa_campos(const json& corpo, const std::string& tipo) {
  for (const auto& [k, v] : corpo.items()) {
    // The internal name must be non-empty, unlike the other text fields.
    if (k == "nome" && !(texto_ate(v, kNomeMaximo) && !v.get_ref<const std::string&>().empty()))
      return "O nome interno do painel precisa ter de 1 a 100 caracteres.";
    if (k == "embed_titulo" && !texto_ate(v, kTituloMaximo)) return "O nome do painel passa de 256 caracteres.";
    if (k == "embed_descricao" && !texto_ate(v, kDescricaoMaxima)) return "O texto do painel passa de 4000 caracteres.";
    if (k == "embed_rodape" && !nulo_ou_texto_ate(v, kRodapeMaximo)) return "O rodapé passa de 200 caracteres.";
    if (k == "botao_texto" && !texto_ate(v, kBotaoMaximo)) return "O texto do botão passa de 80 caracteres.";
    if ((k == "embed_emoji" || k == "botao_emoji") && !nulo_ou_texto_ate(v, kEmojiMaximo))
      return "Esse emoji não é válido.";
    // Blank = no colour chosen (the default stripe).
    if (k == "embed_cor" && !(v.is_null() || v == "" || cor_valida(v)))
      return "A cor precisa ser # e seis dígitos hexadecimais.";
    if ((k == "embed_imagem" || k == "thumbnail_url") && !url_valida(v))
      return "A imagem precisa ser um endereço http(s).";
    if (k == "botao_estilo" && !(v == "primary" || v == "secondary" || v == "success" || v == "danger"))
      return "A cor do botão tem que ser primary, secondary, success ou danger.";
    // Null clears the target channel; anything else must pass id_discord.
    if (k == "canal_destino_id" && !(v.is_null() || id_discord(v))) return "Esse canal não é válido.";
    if (k == "blocos" && !v.is_array()) return "Os blocos precisam ser uma lista.";
    // Only the number of blocks is limited here; their contents are not checked.
    if (k == "blocos" && tipo == "carrinho" && v.size() > kBlocosLoja)
      return "Um painel da loja leva no máximo 15 blocos.";
  }
  return "";
}

// `version` is dropped, so panels are saved without one. A missing or non-array `itens` becomes an
// empty list.
json ler_paineis(Emulador& em, const std::string& a) {
  auto d = em.documentos.ler(a, kChave, documento_padrao(kChave));
  d.erase("version");
  if (!d["itens"].is_array()) d["itens"] = json::array();
  return d;
}

// The pointer points into `doc`, and callers use it before `doc` is written or rebuilt.
json* achar(json& doc, const std::string& painel) {
  for (auto& p : doc["itens"])
    if (p.value("id", std::string()) == painel) return &p;
  return nullptr;
}

// "painel-" plus 8 hex characters of a hash of 16 random URL characters.
std::string novo_id() { return "painel-" + sha256_hex(aleatorio_url(16)).substr(0, 8); }

void nao_achei(httplib::Response& res) {
  falhar(res, 404, "PAINEL_NAO_ENCONTRADO", "Esse painel não existe mais. Recarregue a lista.");
}

void rotas_paineis(Servidor& srv, Emulador& em) {
  srv.Post(rota("/paineis"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const auto tipo = texto_ou(*corpo, "tipo");
    if (tipo != "carrinho" && tipo != "ticket")
      return falhar(res, 400, "TIPO_INVALIDO", "O painel tem que ser do tipo carrinho ou ticket.");
    // `nome` is required only on create; edits may leave it out.
    if (!corpo->contains("nome")) return falhar(res, 400, "CAMPO_INVALIDO", "Dê um nome pro painel.");
    if (auto recusa = recusa_campos(*corpo, tipo); !recusa.empty()) return falhar(res, 400, "CAMPO_INVALIDO", recusa);
    // Defaults for every message field; the body's non-service members then override them.
    json painel = {{"id", novo_id()},
                   {"tipo", tipo},
                   {"embed_titulo", ""},
                   {"embed_emoji", nullptr},
                   {"embed_descricao", ""},
                   {"embed_cor", "#1298db"},
                   {"embed_imagem", nullptr},
                   {"thumbnail_url", nullptr},
                   {"embed_rodape", nullptr},
                   {"blocos", json::array()},
                   {"botao_texto", ""},
                   {"botao_estilo", "success"},
                   {"botao_emoji", nullptr},
                   {"canal_destino_id", nullptr},
                   {"publicado_canal_id", nullptr},
                   {"mensagem_id", nullptr},
                   {"criado_em", agora_iso()},
                   {"updated_at", agora_iso()}};
    for (const auto& [k, v] : corpo->items())
      if (!campo_do_servico(k)) painel[k] = v;
    const std::string a = req.matches[1];
    // The lock is taken only around the read, append and write, after validation.
    std::lock_guard trava(em.banco.trava());
    auto doc = ler_paineis(em, a);
    doc["itens"].push_back(painel);
    em.documentos.por(a, kChave, doc);
    responder(res, painel);
  });

  // Only the sent members change. The checks use the stored type, since a body cannot change it.
  srv.Patch(rota("/paineis/([^/]+)"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    std::lock_guard trava(em.banco.trava());
    auto doc = ler_paineis(em, a);
    auto* painel = achar(doc, req.matches[2]);
    if (!painel) return nao_achei(res);
    if (auto recusa = recusa_campos(*corpo, painel->value("tipo", std::string())); !recusa.empty())
      return falhar(res, 400, "CAMPO_INVALIDO", recusa);
    for (const auto& [k, v] : corpo->items())
      if (!campo_do_servico(k)) (*painel)[k] = v;
    (*painel)["updated_at"] = agora_iso();
    // A copy of the panel is kept as the answer before the list is written back.
    const json salvo = *painel;
    em.documentos.por(a, kChave, doc);
    responder(res, salvo);
  });

  srv.Delete(rota("/paineis/([^/]+)"), [&em](const httplib::Request& req, httplib::Response& res) {
    const std::string a = req.matches[1];
    const std::string id = req.matches[2];
    std::lock_guard trava(em.banco.trava());
    auto doc = ler_paineis(em, a);
    auto& itens = doc["itens"];
    // The list is rebuilt without the id; if its size is unchanged, the panel was not there.
    const auto antes = itens.size();
    json resto = json::array();
    for (auto& p : itens)
      if (p.value("id", std::string()) != id) resto.push_back(std::move(p));
    if (resto.size() == antes) return nao_achei(res);
    doc["itens"] = std::move(resto);
    em.documentos.por(a, kChave, doc);
    // A posted message stays on Discord (its menu stops working); the products stay in the store.
    esquecer_painel_na_loja(em, a, id);
    responder(res, {{"id", id}});
  });

  // Command requests are checked and queued on "paineis:<id>" with the whole body. The answer is
  // whatever the queue returns. efeito_painel applies the same actions to the stored panel.
  srv.Post(rota("/paineis/([^/]+)/comandos"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    const std::string id = req.matches[2];
    // Checked without the lock; efeito_painel checks again and throws if the panel is gone by
    // then.
    if (painel_guardado(em, a, id).is_null()) return nao_achei(res);
    const auto acao = texto_ou(*corpo, "acao");
    if (acao != "publicar" && acao != "atualizar" && acao != "despublicar")
      return falhar(res, 400, "ACAO_INVALIDA", "O painel aceita publicar, atualizar ou despublicar.");
    if (acao == "publicar") {
      // A ticket panel can be published only when its stored `categoria_ticket_id` passes
      // id_discord.
      const auto guardado = painel_guardado(em, a, id);
      // Ticket channels are created under the category: a ticket panel cannot go up without one.
      if (guardado.value("tipo", std::string()) == "ticket" &&
          !id_discord(guardado.value("categoria_ticket_id", json())))
        return falhar(res, 400, "SEM_CATEGORIA", "Falta a categoria onde os tickets abrem.");
      // Only the channel id's shape is checked here; efeito_painel checks that the channel exists
      // on the server.
      const auto& parametro = corpo->contains("parametro") ? (*corpo)["parametro"] : json(nullptr);
      if (!parametro.is_object() || !id_discord(parametro.value("canal_id", json(nullptr))))
        return falhar(res, 400, "CANAL_INVALIDO", "Escolha o canal onde o painel vai ser postado.");
    }
    responder(res, em.fila.enfileirar(a, std::string(kChave) + ":" + id, *corpo));
  });
}

std::vector<RotaDocumento> documentos_paineis() {
  // Registers the list at /paineis with an empty default, Escrita::nenhuma and Forma::lista.
  return {{Escopo::assinatura, "/paineis", kChave, {{"itens", json::array()}}, Escrita::nenhuma, Forma::lista}};
}

// A demo store panel that is not posted, created twenty days back and updated three days back.
json painel_loja(const std::string& id, const std::string& nome, const std::string& titulo, const char* emoji) {
  return {{"id", id},
          {"tipo", "carrinho"},
          {"nome", nome},
          {"embed_titulo", titulo},
          {"embed_emoji", emoji},
          {"embed_descricao", "Escolha o produto abaixo."},
          {"embed_cor", "#1298db"},
          {"embed_imagem", nullptr},
          {"thumbnail_url", nullptr},
          {"embed_rodape", nullptr},
          {"blocos", json::array()},
          {"botao_texto", "🛒 Comprar"},
          {"botao_estilo", "success"},
          {"botao_emoji", nullptr},
          {"canal_destino_id", nullptr},
          {"publicado_canal_id", nullptr},
          {"mensagem_id", nullptr},
          {"criado_em", agora_iso(-86400 * 20)},
          {"updated_at", agora_iso(-86400 * 3)}};
}

// Store bots: the main panel posted in #vendas, a one-product panel not posted yet, and a
// ticket panel beside them (store screens must leave it out).
void semear_paineis(Emulador& em, Semente semente) {
  if (semente != Semente::demo) return;
  // The #vendas channel id, used both as the main panel's target and as where it is posted.
  const std::string vendas = "960000000000000002";
  for (const auto& a : assinaturas_ativas_com(em, "sis-vendas")) {
    // The main panel counts as posted: its target, posted channel and message id are all set. The
    // VIP panel stays unposted.
    auto loja = painel_loja("painel-loja", "loja-k3x9", "Loja", "🛒");
    loja["embed_descricao"] = "Escolha o produto abaixo. Entrega na hora pelo privado.";
    loja["embed_rodape"] = "Pagamento por PIX";
    loja["canal_destino_id"] = vendas;
    loja["publicado_canal_id"] = vendas;
    loja["mensagem_id"] = "1310000000000000001";
    auto vip = painel_loja("painel-vip", "vip-7q2m", "Área VIP", "⭐");
    vip["botao_texto"] = "Quero ser VIP";
    // The ticket panel carries a category, so it can pass the publish check.
    json ticket = {{"id", "painel-ticket"},
                   {"tipo", "ticket"},
                   {"nome", "atendimento-p4d8"},
                   {"embed_titulo", "Central de Atendimento"},
                   {"embed_emoji", nullptr},
                   {"embed_descricao", "Clique abaixo para abrir um ticket."},
                   {"embed_cor", "#1298db"},
                   {"blocos", json::array()},
                   {"botao_texto", "Abrir ticket"},
                   {"botao_estilo", "primary"},
                   {"botao_emoji", nullptr},
                   {"categoria_ticket_id", "960000000000000008"},
                   {"canal_destino_id", nullptr},
                   {"publicado_canal_id", nullptr},
                   {"mensagem_id", nullptr},
                   {"opcoes", json::array()},
                   {"criado_em", agora_iso(-86400 * 30)},
                   {"updated_at", agora_iso(-86400 * 30)}};
    // Replaces the whole panel list of each store subscription.
    em.documentos.por(a, kChave, {{"itens", json::array({loja, vip, ticket})}});
  }
}

}  // namespace

// A copy of the stored panel, or null. It takes no lock itself.
json painel_guardado(Emulador& em, const std::string& a, const std::string& painel) {
  auto doc = ler_paineis(em, a);
  auto* p = achar(doc, painel);
  return p ? *p : json(nullptr);
}

// Runs under the lock. A failure throws std::runtime_error with a message meant for the user,
// before anything is written.
json efeito_painel(Emulador& em, const std::string& a, const std::string& painel, const json& corpo) {
  std::lock_guard trava(em.banco.trava());
  auto doc = ler_paineis(em, a);
  auto* p = achar(doc, painel);
  if (!p) throw std::runtime_error("Esse painel não existe mais.");
  const auto acao = corpo.value("acao", std::string());
  json resultado = json::object();
  if (acao == "publicar") {
    // A non-object `parametro` leaves the channel as "", which matches no channel.
    const auto parametro = corpo.value("parametro", json::object());
    const auto canal = parametro.is_object() ? parametro.value("canal_id", std::string()) : std::string();
    bool existe = false;
    // The channel must be in the server's "canais" record and must not be a category or a voice
    // channel.
    const auto canais = em.documentos.ler(a, "canais", documento_padrao("canais"));
    for (const auto& c : canais["canais"])
      existe = existe || (c.value("id", std::string()) == canal && c["tipo"] != "categoria" && c["tipo"] != "voz");
    if (!existe) throw std::runtime_error("Não achei esse canal de texto no servidor.");
    // A panel posted elsewhere moves: the old message goes and a new one is sent.
    const auto mensagem = std::to_string(1300000000000000000LL + agora_ms());
    (*p)["mensagem_id"] = mensagem;
    (*p)["publicado_canal_id"] = canal;
    resultado = {{"mensagem_id", mensagem}, {"canal_id", canal}};
  } else if (acao == "atualizar") {
    // Updating needs a posted panel and answers with its existing message id; nothing in the panel
    // changes.
    if (!(*p)["mensagem_id"].is_string()) throw std::runtime_error("O painel não está no Discord.");
    resultado = {{"mensagem_id", (*p)["mensagem_id"]}};
  } else if (acao == "despublicar") {
    (*p)["mensagem_id"] = nullptr;
    (*p)["publicado_canal_id"] = nullptr;
  } else {
    throw std::runtime_error("O bot não conhece essa ação.");
  }
  // Every action that gets here writes the list back, including an update that changed nothing.
  em.documentos.por(a, kChave, doc);
  return resultado;
}

Area area_paineis() { return {"paineis", rotas_paineis, documentos_paineis(), semear_paineis}; }

}  // namespace emu
