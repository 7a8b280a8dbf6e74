// AI assistant: notices and streamed chat answers.
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "areas.hpp"
#include "emulador.hpp"
#include "ia_config.hpp"
#include "identidade.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

// Emulates the dashboard's AI assistant: a notice inbox, action-card watches, a bot's AI switches
// and a chat route that streams its answer as server-sent events. A chat request picks a canned
// answer by keywords in the last owner message. The control state in em.controle can then force an
// error, cut the stream before the answer, replace the stages or the answer, or hold the stream
// until released. All events are built before streaming, and a shared Fluxo then feeds them one
// per call to the chunked content provider, pausing between them. Bot records are JSON text in the
// assinaturas table, and each read-modify-write of one here holds the database lock.
struct Fluxo {
  // Serialized events in send order; the last is the answer or error unless the stream was cut.
  std::vector<std::string> eventos;
  // Index of the next event to send; the provider advances it after each write.
  std::size_t proximo = 0;
  // Pause before every event except the first and the one sent right after a hold; overwritten
  // from the control state on each request.
  int atraso_ms = 150;
  // Index of the event before which the stream waits for /controle/ia/soltar (none: npos).
  std::size_t segurar_em = std::string::npos;
  // Release counter copied from em.controle.ia_soltas when the request came in; the hold ends once
  // the live counter differs.
  int soltas = 0;
};

// Walks the conversation backwards and returns the text of the newest object whose papel is
// "dono", skipping non-objects; gives "" when there is none.
std::string ultima_pergunta(const json& mensagens) {
  for (auto it = mensagens.rbegin(); it != mensagens.rend(); ++it)
    if (it->is_object() && it->value("papel", std::string()) == "dono") return it->value("texto", std::string());
  return "";
}

// ASCII-only lowercasing: multi-byte UTF-8 letters such as "É" pass through unchanged, so keyword
// checks against accented capitals do not match.
std::string minusculas(std::string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Plain substring test that is true when any word occurs: both "reembolsar" and "reembolsos" match
// "reembols".
bool tem(const std::string& texto, std::initializer_list<const char*> palavras) {
  for (const char* p : palavras)
    if (texto.find(p) != std::string::npos) return true;
  return false;
}

// A "consultando" stage event for one tool; rotulo is added only when it is non-empty.
json etapa(const std::string& ferramenta, const std::string& rotulo = "") {
  json e = {{"tipo", "etapa"}, {"etapa", "consultando"}, {"ferramenta", ferramenta}};
  if (!rotulo.empty()) e["rotulo"] = rotulo;
  return e;
}

struct Bot {
  std::string id;
  json corpo;
  // Falls back to "Bot" when the record has no nome_bot.
  std::string nome() const { return corpo["bot"].value("nome_bot", std::string("Bot")); }
  // False when sistemas is missing or not an array, so a malformed record simply has no systems.
  bool tem_sistema(const std::string& s) const {
    const auto& sis = corpo["bot"]["features"]["sistemas"];
    return sis.is_array() && std::find(sis.begin(), sis.end(), s) != sis.end();
  }
};

std::vector<Bot> bots_da_conta(Emulador& em, const std::string& conta) {
  std::vector<Bot> lista;
  // The account's bots in their stored ordem order, each body parsed from its JSON text.
  for (const auto& l : em.banco.consultar("SELECT id, corpo FROM assinaturas WHERE dono = ? ORDER BY ordem", {conta}))
    lista.push_back({l["id"].get<std::string>(), json::parse(l["corpo"].get<std::string>())});
  return lista;
}

std::optional<Bot> bot_por_id(Emulador& em, const std::string& id) {
  auto l = em.banco.um("SELECT corpo FROM assinaturas WHERE id = ?", {id});
  // Gives nullopt for an unknown id, which the chat then treats like the account-wide route.
  if (l.is_null()) return std::nullopt;
  return Bot{id, json::parse(l["corpo"].get<std::string>())};
}

// The answer record the demo gives for a question, chosen by its words, with the stages before it.
struct Resposta {
  std::vector<json> etapas;
  json final;
};

// n % 5 picks one of five default avatars: foto(7) gives avatar 2.
json foto(int n) { return "https://cdn.discordapp.com/embed/avatars/" + std::to_string(n % 5) + ".png"; }

// Keyword checks run in a fixed order and the first that produces an answer wins, so refund and
// close-ticket come before the plainer robux, sales and ticket matches: "fechar o ticket" yields
// the close action, while "ticket" alone yields the ticket cards. A check whose bot or order
// lookup fails falls through to the next.
Resposta responder_pergunta(Emulador& em, const std::string& pergunta, const std::optional<Bot>& bot,
                            const std::vector<Bot>& bots) {
  const auto q = minusculas(pergunta);
  const std::string loja = bot ? bot->nome() : "";
  // With a conversation bot, only that bot can serve, and only if it has the system; account-wide,
  // the first bot in stored order that has the system and subscription status "ativa".
  auto achar = [&](const char* sistema) -> std::optional<Bot> {
    if (bot && bot->tem_sistema(sistema)) return bot;
    if (bot) return std::nullopt;
    for (const auto& b : bots)
      if (b.tem_sistema(sistema) && b.corpo["assinatura"].value("status", std::string()) == "ativa") return b;
    return std::nullopt;
  };
  Resposta r;
  json& f = r.final;
  f = {{"tipo", "resposta"}, {"acoes", json::array()}, {"graficos", json::array()}, {"cartoes", json::array()}};

  if (tem(q, {"reembols"})) {
    if (auto b = achar("sis-robux")) {
      // Picks the robux order with the lowest numero; with none, the question goes on to the later
      // checks, where "robux" draws the chart.
      auto p = em.banco.um("SELECT corpo FROM pedidos WHERE assinatura = ? AND tipo = 'robux' ORDER BY numero LIMIT 1",
                           {b->id});
      if (!p.is_null()) {
        auto pedido = json::parse(p["corpo"].get<std::string>());
        const auto numero = pedido.value("numero", std::string());
        r.etapas = {etapa("consultar_pedido"), etapa("preparar_reembolso")};
        f["resposta"] = "Achei o pedido **" + numero + "**. Se quiser devolver o dinheiro, confirme abaixo.";
        f["acoes"].push_back({{"rotulo", "Reembolsar o pedido " + numero},
                              {"loja", b->nome()},
                              {"resumo", json::array({"Pedido " + numero + " · " + pedido.value("clienteDiscord", ""),
                                                      "O valor volta pro cliente pelo PIX."})},
                              {"aviso", "O Robux já entregue não volta sozinho."},
                              {"texto_botao", "Reembolsar"},
                              {"fila", "kd"},
                              {"corpo", {{"acao", "reembolsar_pedido"}, {"numero", numero}}},
                              {"assinatura_id", b->id}});
        return r;
      }
    }
  }
  if (tem(q, {"ticket"}) && tem(q, {"fech"})) {
    if (auto b = achar("sis-tickets")) {
      r.etapas = {etapa("consultar_ticket"), etapa("preparar_fechar_ticket")};
      f["resposta"] = "O ticket **#12** está parado há dois dias. Posso fechar pra você.";
      f["acoes"].push_back({{"rotulo", "Fechar o ticket #12"},
                            {"loja", b->nome()},
                            {"resumo", json::array({"Ticket #12 de cliente3", "Sem resposta há 2 dias"})},
                            {"texto_botao", "Fechar ticket"},
                            {"fila", "tickets"},
                            {"corpo", {{"acao", "fechar_ticket"}, {"numero", "12"}}},
                            {"assinatura_id", b->id}});
      return r;
    }
  }
  if (tem(q, {"vigi", "avise", "me avisa"})) {
    // Unlike the checks above, any bot will do here: the conversation's, or the account's first
    // whatever its systems or status.
    const auto b = bot ? bot : (bots.empty() ? std::nullopt : std::optional<Bot>(bots.front()));
    if (b) {
      r.etapas = {etapa("estoque_da_loja"), etapa("preparar_vigia")};
      f["resposta"] = "Posso ficar de olho no estoque e te avisar quando baixar.";
      f["acoes"].push_back({{"rotulo", "Vigiar o estoque"},
                            {"loja", b->nome()},
                            {"resumo", json::array({"Aviso quando o estoque ficar abaixo de 5.000 Robux"})},
                            {"texto_botao", "Criar vigia"},
                            {"fila", "ia"},
                            {"corpo", {{"acao", "vigiar"}, {"tipo", "estoque_baixo"}, {"limite", 5000}}},
                            {"assinatura_id", b->id}});
      return r;
    }
  }
  // Checked before "robux" and "vend", so "tabela de vendas" gets the table and not a chart.
  if (tem(q, {"tabela", "planilha"})) {
    r.etapas = {etapa("vendas_no_periodo")};
    f["resposta"] =
        "Aqui as vendas da semana:\n\n| Dia | Pedidos | Valor |\n|---|---:|---:|\n| seg | 12 | R$ 418,80 |\n"
        "| ter | 9 | R$ 314,10 |\n| qua | 15 | R$ 523,50 |\n| qui | 11 | R$ 383,90 |\n| sex | 18 | R$ 628,20 |\n\n"
        "Sexta foi o **melhor dia**.";
    return r;
  }
  if (tem(q, {"robux"})) {
    r.etapas = {etapa("vendas_no_periodo"), etapa("montar_grafico")};
    f["resposta"] = "Você vendeu **61.000 Robux** nos últimos 5 dias.";
    f["graficos"].push_back({{"titulo", "Robux vendidos por dia"},
                             {"tipo", "barras"},
                             {"formato", "robux"},
                             {"valores", json::array({9000, 12000, 15500, 10500, 14000})},
                             {"rotulos", json::array({"seg", "ter", "qua", "qui", "sex"})}});
    return r;
  }
  if (tem(q, {"grafic", "gráfic", "fatur", "vend"})) {
    r.etapas = {etapa("vendas_no_periodo"), etapa("montar_grafico")};
    f["resposta"] = "As vendas subiram na semana.";
    f["graficos"].push_back({{"titulo", "Vendas por dia"},
                             {"formato", "reais"},
                             {"valores", json::array({418.8, 314.1, 523.5, 383.9, 628.2})},
                             {"rotulos", json::array({"seg", "ter", "qua", "qui", "sex"})}});
    return r;
  }
  if (tem(q, {"cliente"})) {
    r.etapas = {etapa("top_clientes"), etapa("cliente")};
    f["resposta"] = "Quem mais comprou este mês:";
    f["cartoes"].push_back({{"tipo", "cliente"},
                            {"loja", loja},
                            {"nome", "cliente2"},
                            {"foto", foto(2)},
                            {"nick_roblox", "Roblox_cliente2"},
                            {"discord_id", "3100000000000000102"},
                            {"gasto_brl", 418.8},
                            {"pedidos", 12},
                            {"entregues", 11},
                            {"ultimo_pedido", "12/12/2026"},
                            {"cargo", "VIP"}});
    json itens = json::array();
    // i = 1..3 gives cliente2..cliente4 with 10, 7 and 4 orders, 350, 250 and 150 spent, and ids
    // ending 101, 102 and 103.
    for (int i = 1; i <= 3; ++i)
      itens.push_back({{"posicao", i},
                       {"nome", "cliente" + std::to_string(i + 1)},
                       {"foto", foto(i)},
                       {"pedidos", 13 - 3 * i},
                       {"gasto_brl", 450.0 - 100 * i},
                       {"discord_id", "310000000000000010" + std::to_string(i)}});
    // loja is "" when there is no conversation bot; the chat handler later fills it in or removes
    // it.
    f["cartoes"].push_back({{"tipo", "clientes"}, {"loja", loja}, {"titulo", "Top clientes"}, {"itens", itens}});
    return r;
  }
  if (tem(q, {"pedido"})) {
    r.etapas = {etapa("pedidos_em_aberto"), etapa("consultar_pedido")};
    f["resposta"] = "Tem pedido esperando entrega:";
    f["cartoes"].push_back({{"tipo", "pedido"},
                            {"loja", loja},
                            {"numero", "1049"},
                            {"cliente", "cliente3"},
                            {"foto", foto(3)},
                            {"robux", 2000},
                            {"quando", "há 20 min"},
                            {"valor_brl", 69.8},
                            {"status", "na_fila"},
                            {"situacao", "esperando entrega"}});
    f["cartoes"].push_back({{"tipo", "pedidos"},
                            {"loja", loja},
                            {"titulo", "Pedidos parados"},
                            {"total", 7},
                            {"itens", json::array({{{"numero", "1046"},
                                                    {"cliente", "cliente4"},
                                                    {"robux", 3000},
                                                    {"valor_brl", 104.7},
                                                    {"status", "problema"},
                                                    {"quando", "há 2 h"}},
                                                   {{"numero", "1049"},
                                                    {"cliente", "cliente3"},
                                                    {"robux", 2000},
                                                    {"valor_brl", 69.8},
                                                    {"status", "na_fila"},
                                                    {"quando", "há 20 min"}}})}});
    return r;
  }
  if (tem(q, {"ticket"})) {
    r.etapas = {etapa("listar_tickets"), etapa("consultar_ticket")};
    f["resposta"] = "Os tickets abertos agora:";
    f["cartoes"].push_back({{"tipo", "ticket"},
                            {"loja", loja},
                            {"numero", "12"},
                            {"autor", "cliente3"},
                            {"canal", "ticket-12"},
                            {"quando", "há 2 dias"},
                            {"prioridade", "alta"},
                            {"status", "aberto"}});
    f["cartoes"].push_back(
        {{"tipo", "tickets"},
         {"loja", loja},
         {"titulo", "Tickets abertos"},
         {"total", 2},
         {"itens",
          json::array({{{"numero", "12"}, {"autor", "cliente3"}, {"status", "aberto"}},
                       {{"numero", "9"}, {"autor", "cliente1"}, {"assumido_por", "Ana"}, {"status", "resolvido"}}})}});
    return r;
  }
  // Fallback when no word matches; an empty question is echoed as "(nada)".
  r.etapas = {bot ? etapa("resumo_do_dia") : etapa("resumo_das_lojas")};
  f["resposta"] = "Olhei aqui: **tudo certo** com as vendas de hoje.\n\nVocê perguntou: " +
                  (pergunta.empty() ? std::string("(nada)") : pergunta);
  return r;
}

// The bots an answer used: the conversation's bot, or for all bots the one the question names.
json lojas_usadas(const std::string& pergunta, const std::optional<Bot>& bot, const std::vector<Bot>& bots) {
  // With a conversation bot, that bot is the only one used, as an {id, nome} object.
  if (bot) return json::array({{{"id", bot->id}, {"nome", bot->nome()}}});
  const auto q = minusculas(pergunta);
  std::vector<const Bot*> citados;
  for (const auto& b : bots)
    if (q.find(minusculas(b.nome())) != std::string::npos) citados.push_back(&b);
  // Exactly one named bot gives a one-object array; no named bot, or several, gives a plain array
  // of every bot's name as strings, so an account with one unnamed bot still yields a one-string
  // array, which the chat does not treat as a single bot.
  if (citados.size() == 1) return json::array({{{"id", citados.front()->id}, {"nome", citados.front()->nome()}}});
  json nomes = json::array();
  for (const auto& b : bots) nomes.push_back(b.nome());
  return nomes;
}

// One answer counts one message of the bot's allowance ("acabando" at 20 % or less, "esgotada" at 0).
void contar_mensagem(Emulador& em, const std::string& id) {
  // The lock makes read, decrement and write one step against other writers of the bot record that
  // take the same lock.
  std::lock_guard trava(em.banco.trava());
  auto l = em.banco.um("SELECT corpo FROM assinaturas WHERE id = ?", {id});
  if (l.is_null()) return;
  auto a = json::parse(l["corpo"].get<std::string>());
  auto& m = a["ia_mensagens"];
  // Bots without an integer restantes count are not tracked at all.
  if (!m.is_object() || !m["restantes"].is_number_integer()) return;
  if (m.value("estado", std::string()) == "esgotada") return;  // own keys answer, nothing counted
  // Never below zero. With limite 100, 21 left becomes 20 and 20 × 5 = 100 ≤ 100 sets "acabando";
  // 1 left becomes 0 and sets "esgotada"; a limite of 0 never sets "acabando".
  const int restantes = std::max(0, m["restantes"].get<int>() - 1);
  const int limite = m.value("limite", 0);
  m["restantes"] = restantes;
  if (restantes == 0)
    m["estado"] = "esgotada";
  else if (limite > 0 && restantes * 5 <= limite)
    m["estado"] = "acabando";
  em.banco.executar("UPDATE assinaturas SET corpo = ? WHERE id = ?", {a.dump(), id});
}

json erro_final(const std::string& code, const std::string& message, json details) {
  return {{"tipo", "erro"}, {"code", code}, {"message", message}, {"details", std::move(details)}};
}

void rotas_ia(Servidor& srv, Emulador& em) {
  srv.Get("/dashboard/ia/avisos", [&em](const httplib::Request& req, httplib::Response& res) {
    // Only the exact text "true" limits the list to unread notices.
    const bool so_nao_lidos = req.get_param_value("so_nao_lidos") == "true";
    // Default 20, with bounds 1 and 100 passed to inteiro_param.
    const int limite = inteiro_param(req, "limit", 20, 1, 100);
    auto linhas = em.banco.consultar(std::string("SELECT corpo, lido FROM avisos_ia WHERE conta = ?") +
                                         (so_nao_lidos ? " AND lido = 0" : "") + " ORDER BY criado_em DESC LIMIT ?",
                                     {em.conta_exigida(req), limite});
    json lista = json::array();
    for (const auto& l : linhas) {
      auto a = json::parse(l["corpo"].get<std::string>());
      // The lido column, not the stored body, decides the flag.
      a["lido"] = l["lido"].get<std::int64_t>() != 0;
      lista.push_back(std::move(a));
    }
    responder(res, lista);
  });
  srv.Post("/dashboard/ia/avisos/lidos", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    if (!corpo->contains("ids") || !(*corpo)["ids"].is_array())
      return falhar(res, 400, "PEDIDO_INVALIDO", "Diga quais avisos foram lidos.");
    const auto conta = em.conta_exigida(req);
    int n = 0;
    // Non-string entries are skipped, and each update touches only the signed-in account's
    // notices; marcados adds up what executar returns.
    for (const auto& id : (*corpo)["ids"])
      if (id.is_string())
        n += em.banco.executar("UPDATE avisos_ia SET lido = 1 WHERE id = ? AND conta = ?", {id, conta});
    responder(res, {{"marcados", n}});
  });

  auto chat = [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    if (!corpo->contains("mensagens") || !(*corpo)["mensagens"].is_array())
      return falhar(res, 400, "PEDIDO_INVALIDO", "Faltou a conversa.");
    // Only the per-bot route has a capture group; on the general route escopo stays empty and the
    // answer covers all of the account's bots.
    const std::string escopo = req.matches.size() > 1 ? req.matches[1].str() : "";
    const auto conta = em.conta_exigida(req);
    const auto bots = bots_da_conta(em, conta);
    const auto bot = escopo.empty() ? std::nullopt : bot_por_id(em, escopo);
    // Only a JSON true lets a bot with the AI switched off answer anyway.
    const bool mesmo_desligada = corpo->value("mesmoDesligada", false) == true;
    const auto pergunta = ultima_pergunta((*corpo)["mensagens"]);

    auto fluxo = std::make_shared<Fluxo>();
    std::string final_modo, erro_code, erro_message;
    json pedido;
    {
      // Every control value is copied under the control lock, so the rest of the request and the
      // stream work from one consistent snapshot.
      std::lock_guard t(em.controle.trava);
      final_modo = em.controle.ia_final;
      erro_code = em.controle.ia_erro_code;
      erro_message = em.controle.ia_erro_message;
      fluxo->atraso_ms = em.controle.ia_atraso_ms;
      fluxo->soltas = em.controle.ia_soltas;
      // pedido is copied before the countdown below, so this request still sees a forced answer
      // that is about to expire.
      pedido = em.controle.ia_pedido;
      // A forced answer lasts `vezes` answers (default 1, 0 = always).
      auto& p = em.controle.ia_pedido;
      if (p.contains("resposta") && final_modo == "resposta") {
        // vezes comes from the top level of the control request, else from inside resposta, else
        // 1. Example: 3 stores 2, the next request stores 1, and the one after that removes the
        // answer; 0 or a negative count leaves it in place.
        const int vezes = p.value("vezes", p["resposta"].is_object() ? p["resposta"].value("vezes", 1) : 1);
        if (vezes == 1)
          p.erase("resposta");
        else if (vezes > 1)
          p["vezes"] = vezes - 1;
      }
    }
    json details = pedido.value("details", json::object());

    // Error precedence: a forced control error first, then the AI switched off, then an exhausted
    // allowance unless the bot falls back to "chaves"; only a bot-scoped chat can hit the last
    // two.
    std::optional<json> final;
    if (final_modo == "erro") {
      final = erro_final(erro_code, erro_message, details);
    } else if (bot && bot->corpo["bot"].value("ia_enabled", true) == false && !mesmo_desligada) {
      final = erro_final("IA_DESLIGADA", "A IA está desligada nesse bot.", details);
    } else if (bot && bot->corpo["ia_mensagens"].is_object() &&
               bot->corpo["ia_mensagens"].value("estado", std::string()) == "esgotada" &&
               bot->corpo["ia_mensagens"].value("quando_acabar", std::string()) != "chaves") {
      // Control details may preset tem_chaves; otherwise it records whether the account has any
      // stored AI key.
      if (!details.contains("tem_chaves")) {
        const auto chaves = em.documentos.ler("conta:" + conta, "ia-chaves", documento_padrao("ia-chaves"));
        details["tem_chaves"] = chaves["lista"].is_array() && !chaves["lista"].empty();
      }
      final = erro_final("COTA_ESGOTADA", "As mensagens de IA deste mês acabaram.", details);
    }

    // Computed even when an error will end the stream, because its stages are still sent before
    // the error.
    auto escolhida = responder_pergunta(em, pergunta, bot, bots);
    std::vector<json> etapas = {{{"tipo", "etapa"}, {"etapa", "pensando"}}};
    // Control stages replace everything, including the opening "pensando"; otherwise the chosen
    // stages sit between "pensando" and "analisando".
    if (pedido.contains("etapas") && pedido["etapas"].is_array()) {
      etapas.clear();
      for (const auto& e : pedido["etapas"]) etapas.push_back(e);
    } else {
      for (auto& e : escolhida.etapas) etapas.push_back(std::move(e));
      etapas.push_back({{"tipo", "etapa"}, {"etapa", "analisando"}});
    }
    std::vector<std::string> eventos;
    for (const auto& e : etapas) eventos.push_back(e.dump());
    // Set after the stages are listed, so the hold falls just before the error or answer event;
    // with an empty control stage list, the very first event is held.
    if (pedido.value("segurar", false) == true) fluxo->segurar_em = eventos.size();
    if (final) {
      eventos.push_back(final->dump());
    } else if (final_modo != "cortada") {
      json resposta = escolhida.final;
      // A forced answer loses its vezes counter and is always typed "resposta".
      if (pedido.contains("resposta") && pedido["resposta"].is_object()) {
        resposta = pedido["resposta"];
        resposta.erase("vezes");
        resposta["tipo"] = "resposta";
      }
      if (!resposta.contains("lojas_usadas")) resposta["lojas_usadas"] = lojas_usadas(pergunta, bot, bots);
      // Cards name the one bot the answer used; with several, none.
      const json usadas = resposta["lojas_usadas"];
      const bool uma = usadas.is_array() && usadas.size() == 1 && usadas[0].is_object();
      if (resposta.contains("cartoes") && resposta["cartoes"].is_array()) {
        for (auto& c : resposta["cartoes"]) {
          // Only cards whose loja is exactly "" are touched; a card without loja reads as "-" and
          // keeps no loja.
          if (!c.is_object() || c.value("loja", std::string("-")) != "") continue;
          if (uma)
            c["loja"] = usadas[0].value("nome", "");
          else
            c.erase("loja");
        }
      }
      eventos.push_back(resposta.dump());
      // Counted when the events are built, before the client receives the answer, and only for
      // bot-scoped chats.
      if (bot) contar_mensagem(em, bot->id);
    }
    fluxo->eventos = std::move(eventos);
    res.set_header("Cache-Control", "no-store");
    // The provider runs after the handler returns, so it shares Fluxo through the shared_ptr and
    // keeps em by reference.
    res.set_chunked_content_provider("text/event-stream; charset=utf-8",
                                     [fluxo, &em](std::size_t, httplib::DataSink& sink) {
                                       // Returning true after done() ends the chunked reply
                                       // normally.
                                       if (fluxo->proximo >= fluxo->eventos.size()) {
                                         sink.done();
                                         return true;
                                       }
                                       if (fluxo->proximo == fluxo->segurar_em) {
                                         // Held open until the control port lets it go (or two minutes pass).
                                         for (int i = 0; i < 6000; ++i) {
                                           {
                                             std::lock_guard t(em.controle.trava);
                                             if (em.controle.ia_soltas != fluxo->soltas) break;
                                           }
                                           // A closed connection aborts the reply instead of
                                           // waiting out the 6000 × 20 ms.
                                           if (!sink.is_writable()) return false;
                                           std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                         }
                                         // Cleared so the event is not held again; it goes out at
                                         // once, with no atraso_ms pause.
                                         fluxo->segurar_em = std::string::npos;
                                       } else if (fluxo->proximo > 0) {
                                         std::this_thread::sleep_for(std::chrono::milliseconds(fluxo->atraso_ms));
                                       }
                                       // Server-sent events framing: one data line per JSON event,
                                       // ended by a blank line.
                                       const auto linha = "data: " + fluxo->eventos[fluxo->proximo++] + "\n\n";
                                       return sink.write(linha.data(), linha.size());
                                     });
  };
  srv.Post("/dashboard/ia/chat/stream", chat);
  srv.Post(R"(/dashboard/assinaturas/([^/]+)/ia/chat/stream)", chat);

  // Watches an action card of the "ia" queue creates.
  srv.Post(R"(/dashboard/assinaturas/([^/]+)/ia/vigias)", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    // Milliseconds now, plus one more than the count of all stored watches across every bot.
    const auto id = "vigia-" + std::to_string(agora_ms()) + "-" +
                    std::to_string(em.banco.consultar("SELECT id FROM ia_vigias").size() + 1);
    // The body is stored as sent, with no checks on its fields.
    em.banco.executar("INSERT INTO ia_vigias (id, assinatura, criado_em, corpo) VALUES (?, ?, ?, ?)",
                      {id, a, agora_iso(), corpo->dump()});
    responder(res, {{"id", id}});
  });
  srv.Get(R"(/dashboard/assinaturas/([^/]+)/ia/vigias)", [&em](const httplib::Request& req, httplib::Response& res) {
    json lista = json::array();
    for (const auto& l :
         em.banco.consultar("SELECT id, criado_em, corpo FROM ia_vigias WHERE assinatura = ? ORDER BY criado_em DESC",
                            {req.matches[1].str()})) {
      auto v = json::parse(l["corpo"].get<std::string>());
      // The row's id and creation time override any fields of the same name in the stored body.
      v["id"] = l["id"];
      v["criado_em"] = l["criado_em"];
      lista.push_back(std::move(v));
    }
    responder(res, lista);
  });

  // The AI switches of a bot: `ia_enabled` and `ia_quando_acabar`.
  srv.Patch(R"(/dashboard/assinaturas/([^/]+)/personalizar)",
            [&em](const httplib::Request& req, httplib::Response& res) {
              auto corpo = ler_objeto(req, res);
              if (!corpo) return;
              const std::string id = req.matches[1];
              // Type checks run before the lock and before any lookup, so a bad request changes
              // nothing.
              if (corpo->contains("ia_enabled") && !(*corpo)["ia_enabled"].is_boolean())
                return falhar(res, 400, "PEDIDO_INVALIDO", "ia_enabled é sim ou não.");
              if (corpo->contains("ia_quando_acabar") && !(*corpo)["ia_quando_acabar"].is_string())
                return falhar(res, 400, "PEDIDO_INVALIDO", "ia_quando_acabar é um texto.");
              std::lock_guard trava(em.banco.trava());
              auto l = em.banco.um("SELECT corpo FROM assinaturas WHERE id = ?", {id});
              if (l.is_null()) return falhar(res, 404, "NAO_ENCONTRADO", "Bot não encontrado.");
              auto a = json::parse(l["corpo"].get<std::string>());
              // The settings panel's members (rules, persona, tools, co-admins): rotas_ia_config.cpp.
              const bool dono = em.acesso(em.conta_exigida(req), id).value_or(false);
              if (auto recusa = aplicar_campos_ia(em, id, a["bot"], *corpo, dono))
                return falhar(res, recusa->status, recusa->codigo, recusa->mensagem);
              // Applied only after aplicar_campos_ia has accepted the body, so a refused request
              // stores neither switch.
              if (corpo->contains("ia_enabled")) a["bot"]["ia_enabled"] = (*corpo)["ia_enabled"];
              if (corpo->contains("ia_quando_acabar")) {
                if (!a["ia_mensagens"].is_object()) a["ia_mensagens"] = json::object();
                a["ia_mensagens"]["quando_acabar"] = (*corpo)["ia_quando_acabar"];
              }
              auto resposta = campos_ia(a["bot"]);
              // Defaults in the reply: AI on, and quando_acabar "" when the record lacks them.
              resposta["ia_enabled"] = a["bot"].value("ia_enabled", true);
              resposta["ia_quando_acabar"] = a["ia_mensagens"].value("quando_acabar", "");
              // The bot's name and bio (identity area).
              if (!aplicar_identidade(em, id, *corpo, a, resposta, res)) return;
              em.banco.executar("UPDATE assinaturas SET corpo = ? WHERE id = ?", {a.dump(), id});
              responder(res, resposta);
            });
}

// Stored-record routes of the AI area; the FAQ and plan-request entries are read-only lists.
std::vector<RotaDocumento> documentos_ia() {
  const json vazio = json::array();
  return {
      {Escopo::assinatura, "/ia/ferramentas", "ia-ferramentas", {{"grupos", vazio}, {"desativadas", vazio}}},
      {Escopo::assinatura, "/ia/faq", "ia-faq", {{"itens", vazio}}, Escrita::nenhuma, Forma::lista},
      {Escopo::conta, "/ia/chaves", "ia-chaves", {{"lista", vazio}, {"limite", 5}, {"pode_remover", true}}},
      {Escopo::conta, "/ia/memorias", "ia-memorias", {{"memorias", vazio}, {"limite", 30}}},
      {Escopo::conta, "/ia/plano-conta", "ia-plano-conta", {{"atual", nullptr}, {"proximo", nullptr}, {"dozi", vazio}}},
      {Escopo::conta, "/ia/planos/pedidos", "ia-planos-pedidos", {{"itens", vazio}}, Escrita::nenhuma, Forma::lista},
  };
}

// One unread notice for the sign-in account.
void semear_ia(Emulador& em, Semente semente) {
  // Created on every start whatever the seed, because the watch routes read and write this table.
  em.banco.executar(
      "CREATE TABLE IF NOT EXISTS ia_vigias (id TEXT PRIMARY KEY, assinatura TEXT NOT NULL, criado_em TEXT NOT NULL, "
      "corpo TEXT NOT NULL)");
  if (semente != Semente::demo) return;
  // Demo only: one unread notice for conta-1 that points at the products screen of sub-vendas.
  em.banco.executar("INSERT INTO avisos_ia (id, conta, lido, criado_em, corpo) VALUES (?, ?, 0, ?, ?)",
                    {"aviso-1", "conta-1", agora_iso(-300),
                     json{{"id", "aviso-1"},
                          {"titulo", "Estoque baixo"},
                          {"bot", "Loja Digital"},
                          {"corpo", "O Pacote de Moedas 1000 tem só 3 unidades."},
                          {"assinatura_id", "sub-vendas"},
                          {"abrir", "produtos"}}
                         .dump()});
}

}  // namespace

// Bundles the name, routes, stored records and seeder of the AI area.
Area area_ia() { return {"ia", rotas_ia, documentos_ia(), semear_ia}; }

}  // namespace emu
