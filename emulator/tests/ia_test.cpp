// The AI chat stream: answers chosen by the question, the bot's AI switch and allowance,
// forced answers and held streams from the control port, watches and the AI switches.
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "fixture.hpp"

namespace {

using emu_teste::BaseEmulador;
using json = nlohmann::json;

// Fixture for the AI chat tests: each test posts a question and inspects the streamed events that
// come back.
class Ia : public BaseEmulador {
 protected:
  // Every event of one streamed answer, in order.
  std::vector<json> perguntar(const std::string& caminho, const std::string& texto, json extra = json::object()) {
    // The body carries one message from the role "dono" and a fixed requestId.
    json corpo = {{"mensagens", {{{"papel", "dono"}, {"texto", texto}}}}, {"requestId", "r"}};
    // update() merges the extra keys at the top level, so a caller can add flags such as
    // mesmoDesligada or replace mensagens or requestId.
    corpo.update(extra);
    auto r = api_->Post(caminho, {{"Authorization", "Bearer " + token_}}, corpo.dump(), "application/json");
    std::vector<json> eventos;
    // With no response at all the result is empty, so a size assertion fails rather than a parse.
    if (!r) return eventos;
    std::size_t i = 0;
    // Each event is framed as "data: <json>" followed by a blank line. The payload starts six
    // characters after the match, the length of "data: ". For example, "data: {}\n\n" at offset 0
    // parses substr(6, 2).
    while ((i = r->body.find("data: ", i)) != std::string::npos) {
      const auto fim = r->body.find("\n\n", i);
      eventos.push_back(json::parse(r->body.substr(i + 6, fim - i - 6)));
      // The next search resumes at the terminator, so a payload that contains "data: " is never
      // re-scanned as a new event.
      i = fim;
    }
    return eventos;
  }
  // Collects tool names from the "etapa" events that carry "ferramenta", in stream order. Repeats
  // are kept, so a find over the result is enough to check that a tool was used.
  static std::vector<std::string> ferramentas(const std::vector<json>& eventos) {
    std::vector<std::string> f;
    for (const auto& e : eventos)
      if (e["tipo"] == "etapa" && e.contains("ferramenta")) f.push_back(e["ferramenta"]);
    return f;
  }
};

// Each question must produce a leading "pensando" step, a step with the expected tool, and a final
// "resposta" event whose named member is filled.
TEST_F(Ia, PerguntaEscolheRespostaEEtapas) {
  struct Caso {
    const char* pergunta;
    const char* ferramenta;
    const char* membro;  // the non-empty member of the answer
  };
  for (const auto& c : std::vector<Caso>{{"Quero reembolsar um pedido", "preparar_reembolso", "acoes"},
                                         {"Me mostra uma tabela", "vendas_no_periodo", "resposta"},
                                         {"Quanto Robux vendi?", "montar_grafico", "graficos"},
                                         {"Quem são os clientes?", "top_clientes", "cartoes"}}) {
    auto ev = perguntar("/dashboard/assinaturas/sub-robux/ia/chat/stream", c.pergunta);
    // Three events at least: the opening step, one tool step and the final answer.
    ASSERT_GE(ev.size(), 3u) << c.pergunta;
    EXPECT_EQ(ev.front()["etapa"], "pensando");
    auto f = ferramentas(ev);
    EXPECT_NE(std::find(f.begin(), f.end(), c.ferramenta), f.end()) << c.pergunta;
    const auto& final = ev.back();
    ASSERT_EQ(final["tipo"], "resposta") << final.dump();
    EXPECT_FALSE(final[c.membro].empty()) << c.pergunta;
    // On a single-bot route the bots used are exactly that route's bot, as id and display name.
    EXPECT_EQ(final["lojas_usadas"], json::array({{{"id", "sub-robux"}, {"nome", "Kora Robux Store"}}}));
  }
  auto reembolso = perguntar("/dashboard/assinaturas/sub-robux/ia/chat/stream", "reembolsar").back();
  // A refund question must offer an action whose body names the action and a seeded order number.
  EXPECT_EQ(reembolso["acoes"][0]["corpo"], json({{"acao", "reembolsar_pedido"}, {"numero", "1041"}}));
  // All bots: the one bot the question names is the one used.
  auto todos = perguntar("/dashboard/ia/chat/stream", "Como vai a Mega Loja?").back();
  // The all-bots route must narrow to the bot named in the question, here by its display name.
  EXPECT_EQ(todos["lojas_usadas"], json::array({{{"id", "sub-combo"}, {"nome", "Mega Loja"}}}));
}

// The bot's AI switch and its message allowance, both set through the control port.
TEST_F(Ia, HonraODesligadoEACota) {
  controle("/controle/assinatura", {{"id", "sub-vendas"}, {"mudanca", {{"bot", {{"ia_enabled", false}}}}}});
  // When the AI is off, the stream ends in an error event carrying a code instead of an answer.
  EXPECT_EQ(perguntar("/dashboard/assinaturas/sub-vendas/ia/chat/stream", "oi").back()["code"], "IA_DESLIGADA");
  // The mesmoDesligada flag in the body gets an answer even though the switch is off.
  EXPECT_EQ(
      perguntar("/dashboard/assinaturas/sub-vendas/ia/chat/stream", "oi", {{"mesmoDesligada", true}}).back()["tipo"],
      "resposta");

  // 21 of 100 left: one answer leaves 20 (20 %, "acabando"); with 1 left, the next leaves none ("esgotada").
  controle("/controle/assinatura", {{"id", "sub-tickets"}, {"mudanca", {{"ia_mensagens", {{"restantes", 21}}}}}});
  perguntar("/dashboard/assinaturas/sub-tickets/ia/chat/stream", "oi");
  auto lista = pedir("GET", "/dashboard/assinaturas").corpo["data"];
  // Picks the sub-tickets entry out of the subscriptions list. It returns a null json when that
  // entry is absent, so the comparisons below fail instead of finding nothing.
  auto mensagens = [&](const json& l) {
    for (const auto& a : l)
      if (a["assinatura"]["id"] == "sub-tickets") return a["ia_mensagens"];
    return json();
  };
  EXPECT_EQ(mensagens(lista)["estado"], "acabando");
  EXPECT_EQ(mensagens(lista)["restantes"], 20);
  // Resetting to 1 left means the next question uses the last message and the one after it is
  // refused.
  controle("/controle/assinatura", {{"id", "sub-tickets"}, {"mudanca", {{"ia_mensagens", {{"restantes", 1}}}}}});
  perguntar("/dashboard/assinaturas/sub-tickets/ia/chat/stream", "oi");
  auto cota = perguntar("/dashboard/assinaturas/sub-tickets/ia/chat/stream", "oi").back();
  EXPECT_EQ(cota["code"], "COTA_ESGOTADA");
  // tem_chaves false reports that the bot has no keys to fall back on once the allowance runs out.
  EXPECT_EQ(cota["details"]["tem_chaves"], false);

  // With ia_quando_acabar set to "chaves", the same exhausted bot answers again.
  auto r = pedir("PATCH", "/dashboard/assinaturas/sub-tickets/personalizar", {{"ia_quando_acabar", "chaves"}});
  EXPECT_EQ(r.status, 200) << r.bruto;
  EXPECT_EQ(perguntar("/dashboard/assinaturas/sub-tickets/ia/chat/stream", "oi").back()["tipo"], "resposta");
  // ia_enabled must be a JSON boolean; the string "sim" is refused with 400.
  EXPECT_EQ(pedir("PATCH", "/dashboard/assinaturas/sub-tickets/personalizar", {{"ia_enabled", "sim"}}).status, 400);
}

// Forced answers and held streams from the control port: the forced steps replace the generated
// ones, and a held stream waits until it is released.
TEST_F(Ia, ControleForcaESegura) {
  // "vezes" 2 arms the forced answer for two questions; "segurar" keeps the stream open until
  // /controle/ia/soltar is called.
  controle("/controle/ia", {{"resposta", {{"resposta", "forçada"}}},
                            {"vezes", 2},
                            {"etapas", {{{"tipo", "etapa"}, {"etapa", "consultando"}, {"ferramenta", "cliente"}}}},
                            {"segurar", true}});
  // The question runs on another thread because the held stream blocks its caller until the
  // release below.
  auto pendente = std::async(std::launch::async, [&] { return perguntar("/dashboard/ia/chat/stream", "oi"); });
  // No reply within 600 ms shows the stream is being held.
  EXPECT_EQ(pendente.wait_for(std::chrono::milliseconds(600)), std::future_status::timeout);
  controle("/controle/ia/soltar", json::object());
  auto ev = pendente.get();
  // Exactly the one forced step plus the answer: no "pensando" step is added in front of forced
  // steps.
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0]["ferramenta"], "cliente");
  EXPECT_EQ(ev[1]["resposta"], "forçada");
  // Only one of the earlier two forced uses was spent. The two forced answers and the plain third
  // answer show that a new call replaces the remaining count rather than adding to it.
  controle("/controle/ia", {{"resposta", {{"resposta", "forçada"}}}, {"vezes", 2}});
  EXPECT_EQ(perguntar("/dashboard/ia/chat/stream", "oi").back()["resposta"], "forçada");
  EXPECT_EQ(perguntar("/dashboard/ia/chat/stream", "oi").back()["resposta"], "forçada");
  EXPECT_NE(perguntar("/dashboard/ia/chat/stream", "oi").back()["resposta"], "forçada");
}

// A watch that is created shows up in the bot's list with the same id and threshold.
TEST_F(Ia, VigiasGuardadas) {
  auto r = pedir("POST", "/dashboard/assinaturas/sub-robux/ia/vigias", {{"tipo", "estoque_baixo"}, {"limite", 5}});
  ASSERT_EQ(r.status, 200) << r.bruto;
  const auto id = r.corpo["data"]["id"];
  auto lista = pedir("GET", "/dashboard/assinaturas/sub-robux/ia/vigias").corpo["data"];
  ASSERT_EQ(lista.size(), 1u);
  EXPECT_EQ(lista[0]["id"], id);
  EXPECT_EQ(lista[0]["limite"], 5);
}

}  // namespace
