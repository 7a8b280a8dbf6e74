// Purchase texts, the Robux buy panel and the log channels:
//   PATCH {base}/mensagens/{grupo}[/{passo}]  {version, campos}: replaces one step's texts ({} removes them)
//   GET/PATCH /dashboard/{a}/kd/painel?area=robux  the panel record (versioned; PATCH answers it)
//   POST /dashboard/{a}/kd/painel/publicar {area, canalId}  queued for the bot: {ok}, {ok:false, pendente} or
//        {ok:false, erro}; a pending publication goes out if the bot runs it within 15 minutes
//   PUT {base}/canais/eventos {version, eventos}  keeps the read-only `permissoesFaltando` of each role,
//        dropped when the role's channel changes
// {base} is /dashboard/{a}/kd (Robux) or /dashboard/{a}/kora-store (store).
#include <chrono>
#include <thread>

#include "areas.hpp"
#include "emulador.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

// 15 * 60 = 900 seconds. This is both the window a publication has to be run in and the age at
// which an unfinished pending one is dropped.
constexpr std::int64_t kPrazoPublicacaoS = 15 * 60;

// Pairs a route scope with the document keys for its message texts and event channels. `kBases`
// has two entries, so the message and event routes are each registered twice.
struct Base {
  Escopo escopo;
  const char* mensagens;  // document keys
  const char* eventos;
};
const Base kBases[] = {{Escopo::bot_kd, "kd-mensagens", "kd-canais-eventos"},
                       {Escopo::bot_store, "ks-mensagens", "ks-canais-eventos"}};

// Returns true only for `salvo`. For a conflict or an invalid version, the error response is
// already written and the caller just returns. The trailing false covers enum values the switch
// does not list.
bool versao_confere(httplib::Response& res, const json& enviado, const json& d) {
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

// Stores `d` (its version moves on) and reads it back.
json guardar(Emulador& em, const std::string& a, const std::string& chave, json d) {
  // `d` still holds the version it was read with; it is erased before storing, and the read-back
  // supplies the version that results.
  d.erase("version");
  em.documentos.por(a, chave, d);
  return em.documentos.ler(a, chave, documento_padrao(chave));
}

void rotas_mensagens(Servidor& srv, Emulador& em, const Base& b) {
  // One handler serves both PATCH routes, and the document key is captured by value per base.
  auto patch = [&em, chave = std::string(b.mensagens)](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    if (!corpo->contains("campos") || !(*corpo)["campos"].is_object())
      return falhar(res, 400, "CAMPOS_INVALIDOS", "Faltaram os textos do passo.");
    // Every value under `campos` must be a string. This is checked before any lock is taken, so
    // bad input never touches the document.
    for (const auto& [k, v] : (*corpo)["campos"].items())
      if (!v.is_string()) return falhar(res, 400, "CAMPOS_INVALIDOS", "Cada texto do passo é uma string.");
    const std::string a = req.matches[1];
    const std::string grupo = req.matches[2];
    // The two-segment route yields four matches: the whole path, the subscription, the group and
    // the step. The one-segment route yields three, which leaves `passo` empty.
    const std::string passo = req.matches.size() > 3 ? req.matches[3].str() : "";
    // The database lock spans read, version check and write, so two PATCHes sent with the same
    // version cannot both pass the check.
    std::lock_guard trava(em.banco.trava());
    auto d = em.documentos.ler(a, chave, documento_padrao(chave));
    if (!versao_confere(res, *corpo, d)) return;
    auto& msgs = d["mensagens"];
    if (!msgs.is_object()) msgs = json::object();
    const auto& campos = (*corpo)["campos"];
    // Without a step, `campos` replaces the whole group, and an empty `{}` deletes the group.
    if (passo.empty()) {
      if (campos.empty())
        msgs.erase(grupo);
      else
        msgs[grupo] = campos;
    } else {
      // A non-object group is reset before a step is written into it. If removing a step leaves
      // the group empty, the group key goes too; for example, deleting `gp_jogo` from `gamepass`
      // removes `gamepass`.
      if (!msgs[grupo].is_object()) msgs[grupo] = json::object();
      if (campos.empty())
        msgs[grupo].erase(passo);
      else
        msgs[grupo][passo] = campos;
      if (msgs[grupo].empty()) msgs.erase(grupo);
    }
    responder(res, guardar(em, a, chave, d));
  };
  const auto base = padrao_de_rota(b.escopo, "/mensagens");
  srv.Patch(base + R"(/([A-Za-z0-9_-]+))", patch);
  srv.Patch(base + R"(/([A-Za-z0-9_-]+)/([A-Za-z0-9_-]+))", patch);
}

void rotas_eventos(Servidor& srv, Emulador& em, const Base& b) {
  // The event list is replaced as a whole. Roles missing from the request disappear from the
  // stored document.
  srv.Put(padrao_de_rota(b.escopo, "/canais/eventos"),
          [&em, chave = std::string(b.eventos)](const httplib::Request& req, httplib::Response& res) {
            auto corpo = ler_objeto(req, res);
            if (!corpo) return;
            if (!corpo->contains("eventos") || !(*corpo)["eventos"].is_array())
              return falhar(res, 400, "EVENTOS_INVALIDOS", "Faltou a lista de canais.");
            const std::string a = req.matches[1];
            std::lock_guard trava(em.banco.trava());
            auto d = em.documentos.ler(a, chave, documento_padrao(chave));
            if (!versao_confere(res, *corpo, d)) return;
            json novos = json::array();
            for (const auto& e : (*corpo)["eventos"]) {
              // Entries that are not objects, or that lack a string `papel`, are skipped without
              // an error.
              if (!e.is_object() || !e.contains("papel") || !e["papel"].is_string()) continue;
              // `canalId` defaults to null and `ativo` to false. Any `permissoesFaltando` the
              // client sends is ignored: the list starts empty and is copied only from a stored
              // entry with the same role and channel. So moving `alertas` to a new channel resets
              // its list to [].
              json item = {{"papel", e["papel"]},
                           {"canalId", e.value("canalId", json(nullptr))},
                           {"ativo", e.value("ativo", false)},
                           {"permissoesFaltando", json::array()}};
              // The bot's view of a channel stays until the role points somewhere else.
              for (const auto& antigo : d["eventos"])
                if (antigo.value("papel", json(nullptr)) == item["papel"] &&
                    antigo.value("canalId", json(nullptr)) == item["canalId"])
                  item["permissoesFaltando"] = antigo.value("permissoesFaltando", json::array());
              novos.push_back(item);
            }
            d["eventos"] = novos;
            responder(res, guardar(em, a, chave, d));
          });
}

const char* kChavePainel = "kd-painel-robux";

// A publication the bot ran within the deadline lands in the record.
void aplicar_pendente(Emulador& em, const std::string& a, json& painel) {
  // The pending record is written by the publish route and holds the command id, the target
  // channel, its start time (`ate_inicio`) and its deadline (`ate`).
  const auto pend = painel.value("publicacaoPendente", json(nullptr));
  if (!pend.is_object()) return;
  auto l = em.banco.um("SELECT status, concluido_em_iso FROM comandos WHERE id = ? AND assinatura = ?",
                       {pend.value("comando", ""), a});
  // While the command is missing or still pending, the record is dropped only once `ate_inicio` is
  // more than 900 seconds ago. The check compares ISO strings: with a start of 10:00 and a current
  // time of 10:16, agora_iso(-900) gives 10:01, which sorts after 10:00, so the record is removed.
  if (l.is_null() || l["status"] == "pendente") {
    if (agora_iso(-kPrazoPublicacaoS) > pend.value("ate_inicio", "")) {
      painel.erase("publicacaoPendente");
      guardar(em, a, kChavePainel, painel);
    }
    return;
  }
  // Once the command has any other status, the pending record is cleared whether or not the
  // publication counts.
  painel.erase("publicacaoPendente");
  // The publication counts only if the command was executed and its completion time sorts at or
  // before `ate`. A failed command, or one finished late, only clears the pending record.
  const bool dentro = l["status"] == "executado" && l["concluido_em_iso"].is_string() &&
                      l["concluido_em_iso"].get<std::string>() <= pend.value("ate", "");
  if (dentro) {
    painel["canalId"] = pend["canalId"];
    // A fixed `mensagemId` is written only when no string id is stored, so an existing id is kept.
    if (!painel.value("mensagemId", json(nullptr)).is_string()) painel["mensagemId"] = "970000000000000009";
    painel["publicadoEm"] = l["concluido_em_iso"];
  }
  // `painel` takes the stored result, so callers see the version that was just written.
  painel = guardar(em, a, kChavePainel, painel);
}

// Each panel read settles any pending publication first, so even a GET may write the document.
json ler_painel(Emulador& em, const std::string& a) {
  auto p = em.documentos.ler(a, kChavePainel, documento_padrao(kChavePainel));
  aplicar_pendente(em, a, p);
  return p;
}

// `publicacaoPendente` is internal and is stripped from every panel response.
json sem_interno(json p) {
  p.erase("publicacaoPendente");
  return p;
}

void rotas_painel(Servidor& srv, Emulador& em) {
  const auto caminho = padrao_de_rota(Escopo::bot_kd, "/painel");
  srv.Get(caminho, [&em](const httplib::Request& req, httplib::Response& res) {
    // Only `area=robux` is accepted; a missing or different value gets 400.
    if (req.get_param_value("area") != "robux") return falhar(res, 400, "AREA_INVALIDA", "Área desconhecida.");
    // The lock is needed even for reading, because `ler_painel` may store changes.
    std::lock_guard trava(em.banco.trava());
    responder(res, sem_interno(ler_painel(em, req.matches[1])));
  });
  srv.Patch(caminho, [&em](const httplib::Request& req, httplib::Response& res) {
    if (req.get_param_value("area") != "robux") return falhar(res, 400, "AREA_INVALIDA", "Área desconhecida.");
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    std::lock_guard trava(em.banco.trava());
    auto atual = ler_painel(em, a);
    if (!versao_confere(res, *corpo, atual)) return;
    // The request body becomes the new record, but fields the bot owns are copied from the current
    // record over any client values.
    json novo = *corpo;
    // What the bot owns stays the service's.
    for (const char* k : {"canalId", "mensagemId", "publicadoEm", "publicacaoPendente"})
      if (atual.contains(k)) novo[k] = atual[k];
    // `canalId` is the exception: if the body has it, the client's value wins, null included.
    if (corpo->contains("canalId")) novo["canalId"] = (*corpo)["canalId"];
    responder(res, sem_interno(guardar(em, a, kChavePainel, novo)));
  });
  srv.Post(
      padrao_de_rota(Escopo::bot_kd, "/painel/publicar"), [&em](const httplib::Request& req, httplib::Response& res) {
        auto corpo = ler_objeto(req, res);
        if (!corpo) return;
        const std::string a = req.matches[1];
        const auto canal = corpo->value("canalId", json(nullptr));
        // A missing or empty channel is answered with status 200 and `ok: false` rather than an
        // HTTP error.
        if (!canal.is_string() || canal.get<std::string>().empty())
          return responder(res, {{"ok", false}, {"erro", "Escolha o canal primeiro."}});
        const auto cmd = em.fila.enfileirar(a, "kd-painel", {{"acao", "publicar_painel"}, {"canalId", canal}});
        const auto id = cmd["id"].get<std::string>();
        // Give a running bot a moment to take it, as the service does.
        for (int i = 0; i < 40; ++i) {
          // Polls up to 40 times at 50 ms, about two seconds, without the database lock, so the
          // bot can update the command meanwhile. The loop stops as soon as the status leaves
          // `pendente`.
          auto l = em.banco.um("SELECT status, erro FROM comandos WHERE id = ?", {id});
          if (!l.is_null() && l["status"] != "pendente") break;
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // The lock is taken only after polling, and the command is read again under it.
        std::lock_guard trava(em.banco.trava());
        auto l = em.banco.um("SELECT status, erro FROM comandos WHERE id = ?", {id});
        auto painel = em.documentos.ler(a, kChavePainel, documento_padrao(kChavePainel));
        // A failed command returns its own error text when that is a string, and a fixed refusal
        // otherwise. No pending record is stored in this case.
        if (!l.is_null() && l["status"] == "falhou")
          return responder(res, {{"ok", false}, {"erro", l["erro"].is_string() ? l["erro"] : json("O bot recusou.")}});
        // The pending record is stored even when the command already ran, so `aplicar_pendente`
        // applies it through the same path. The deadline is 900 seconds from now.
        painel["publicacaoPendente"] = {
            {"comando", id}, {"canalId", canal}, {"ate_inicio", agora_iso()}, {"ate", agora_iso(kPrazoPublicacaoS)}};
        painel = guardar(em, a, kChavePainel, painel);
        // If the command was executed during the wait, the publication is applied and the answer
        // is `ok: true`. Otherwise the client gets `pendente`, and a later panel read settles it.
        if (!l.is_null() && l["status"] == "executado") {
          aplicar_pendente(em, a, painel);
          return responder(res, {{"ok", true}});
        }
        responder(res, {{"ok", false}, {"pendente", true}});
      });
}

void rotas_textos(Servidor& srv, Emulador& em) {
  // Messages and events are registered for both bases, but the panel only under the Robux scope.
  for (const auto& b : kBases) {
    rotas_mensagens(srv, em, b);
    rotas_eventos(srv, em, b);
  }
  rotas_painel(srv, em);
}

std::vector<RotaDocumento> documentos_textos() {
  // The panel record before anything was saved: the bot's default panel.
  return {{Escopo::bot_kd,
           "",
           kChavePainel,
           {{"canalId", nullptr},
            {"mensagemId", nullptr},
            {"publicadoEm", nullptr},
            {"ordem", json::array()},
            {"blocos", json::array()}}}};
}

// `ativo` follows the channel: true exactly when a channel id is given.
json evento(const char* papel, const json& canal, const json& faltando = json::array()) {
  return {{"papel", papel}, {"canalId", canal}, {"ativo", !canal.is_null()}, {"permissoesFaltando", faltando}};
}

void semear_textos(Emulador& em, Semente semente) {
  // Only the demo seed fills these documents.
  if (semente != Semente::demo) return;
  auto& d = em.documentos;
  const json logs = "960000000000000003", vendas = "960000000000000002", geral = "960000000000000001";
  // Every active subscription with `sis-robux` has its event channels and order structure
  // overwritten.
  for (const auto& a : assinaturas_ativas_com(em, "sis-robux")) {
    d.por(a, "kd-canais-eventos",
          {{"eventos",
            json::array({evento("logs", logs), evento("entregas", vendas), evento("avaliacoes", nullptr),
                         evento("alertas", geral, {"Enviar mensagens", "Ver canal"}), evento("aprovacoes", nullptr),
                         evento("fila_gamepass", nullptr), evento("relatorios", nullptr)})}});
    d.por(a, "kd-estrutura-pedidos",
          {{"modo", "canais"},
           {"categoriaId", "960000000000000004"},
           {"categoriaPagosId", nullptr},
           {"formatoNome", "🛒・pedido-{usuario}"},
           {"fecharAposMin", 0},
           {"canalThreadsId", nullptr},
           {"formatoNomeThread", "pedido-{usuario}"}});
  }
  for (const auto& a : assinaturas_ativas_com(em, "sis-vendas"))
    d.por(a, "ks-canais-eventos",
          {{"eventos", json::array({evento("vendas", logs), evento("entregas", vendas), evento("avaliacoes", nullptr),
                                    evento("alertas", geral, {"Enviar mensagens"}), evento("aprovacoes", nullptr),
                                    evento("sugestoes", nullptr), evento("relatorios", nullptr)})}});
  // These message texts target fixed subscription ids rather than the active-subscription lookup.
  d.por("sub-robux", "kd-mensagens",
        {{"mensagens",
          {{"robux", {{"rbx_boasvindas", {{"saudacao", "Bem-vindo à Robux Barato, {cliente}!"}}}}},
           {"gamepass", {{"gp_jogo", {{"titulo", "Qual jogo?"}}}}}}}});
  d.por(
      "sub-vendas", "ks-mensagens",
      {{"mensagens",
        {{"cancelado",
          {{"tituloTexto", "Carrinho encerrado"}, {"corpoTexto", "Motivo: {motivo}"}, {"notaTexto", "Até a próxima!"}}},
         {"vitrine", {{"chamadaTexto", "Escolha seu produto 👇"}}}}}});
  // The combo bot's panel: published, with extra blocks and a stored order.
  d.por("sub-combo", kChavePainel,
        {{"canalId", "960000000000000002"},
         {"mensagemId", "970000000000000001"},
         {"publicadoEm", agora_iso(-3 * 3600)},
         {"titulo", "Loja Mega"},
         {"corpo", "Compre Robux com segurança."},
         {"ordem", json::array({"titulo", "texto", "blocos", "botao:robux", "botao:gamepass", "botao:ajuda"})},
         {"blocos", json::array({{{"tipo", "texto"}, {"conteudo", "Entrega em minutos."}}})}});
  // The Robux bots' own emoji, named like the panel's default icons.
  const json emojis = json::array({
      {{"origem", "bot"}, {"nome", "robux"}, {"id", "1190000000000000011"}, {"animado", false}},
      {{"origem", "bot"}, {"nome", "carrinho"}, {"id", "1190000000000000012"}, {"animado", false}},
  });
  // Emoji are written only when the stored list is empty, so existing items are never replaced.
  for (const auto& a : assinaturas_ativas_com(em, "sis-robux"))
    if (d.ler(a, "emojis", documento_padrao("emojis"))["itens"].empty())
      d.por(a, "emojis", {{"itens", emojis}, {"aviso", nullptr}});
}

}  // namespace

// Unlike the other areas here, this one brings default documents and a seeding function.
Area area_textos() { return {"textos", rotas_textos, documentos_textos(), semear_textos}; }

}  // namespace emu
