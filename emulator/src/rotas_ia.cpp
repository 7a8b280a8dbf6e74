// AI assistant: notices and streamed chat answers.
#include <chrono>
#include <memory>
#include <thread>

#include "areas.hpp"
#include "emulador.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

struct Fluxo {
  std::vector<std::string> eventos;
  std::size_t proximo = 0;
  int atraso_ms = 150;
};

std::string ultima_pergunta(const json& mensagens) {
  for (auto it = mensagens.rbegin(); it != mensagens.rend(); ++it)
    if (it->is_object() && it->value("papel", std::string()) == "dono") return it->value("texto", std::string());
  return "";
}

void rotas_ia(Servidor& srv, Emulador& em) {
  srv.Get("/dashboard/ia/avisos", [&em](const httplib::Request& req, httplib::Response& res) {
    const bool so_nao_lidos = req.get_param_value("so_nao_lidos") == "true";
    const int limite = inteiro_param(req, "limit", 20, 1, 100);
    auto linhas = em.banco.consultar(std::string("SELECT corpo, lido FROM avisos_ia WHERE conta = ?") +
                                         (so_nao_lidos ? " AND lido = 0" : "") + " ORDER BY criado_em DESC LIMIT ?",
                                     {em.conta_exigida(req), limite});
    json lista = json::array();
    for (const auto& l : linhas) {
      auto a = json::parse(l["corpo"].get<std::string>());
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
    const std::string escopo = req.matches.size() > 1 ? req.matches[1].str() : "";
    auto fluxo = std::make_shared<Fluxo>();
    std::string final_modo;
    {
      std::lock_guard t(em.controle.trava);
      final_modo = em.controle.ia_final;
      fluxo->atraso_ms = em.controle.ia_atraso_ms;
      if (final_modo == "erro") {
        fluxo->eventos.push_back(json{
            {"tipo", "erro"},
            {"code", em.controle.ia_erro_code},
            {"message", em.controle.ia_erro_message},
            {"details",
             json::object()}}.dump());
      }
    }
    const json etapas = json::array(
        {{{"tipo", "etapa"}, {"etapa", "pensando"}, {"rotulo", "Pensando"}},
         {{"tipo", "etapa"}, {"etapa", "consultando"}, {"rotulo", "vendas de hoje"}, {"ferramenta", "vendas_resumo"}},
         {{"tipo", "etapa"}, {"etapa", "analisando"}, {"rotulo", "Analisando"}}});
    std::vector<std::string> eventos;
    for (const auto& e : etapas) eventos.push_back(e.dump());
    if (final_modo == "erro") {
      eventos.push_back(fluxo->eventos.front());
    } else if (final_modo != "cortada") {
      const auto pergunta = ultima_pergunta((*corpo)["mensagens"]);
      json lojas = json::array();
      if (!escopo.empty()) lojas.push_back({{"id", escopo}});
      eventos.push_back(json{
          {"tipo", "resposta"},
          {"resposta", "Olhei aqui: **tudo certo** com as vendas de hoje.\n\nVocê perguntou: " +
                           (pergunta.empty() ? std::string("(nada)") : pergunta)},
          {"acoes", json::array()},
          {"graficos", json::array()},
          {"cartoes", json::array()},
          {"lojas_usadas",
           lojas}}.dump());
    }
    fluxo->eventos = std::move(eventos);
    res.set_header("Cache-Control", "no-store");
    res.set_chunked_content_provider("text/event-stream; charset=utf-8", [fluxo](std::size_t, httplib::DataSink& sink) {
      if (fluxo->proximo >= fluxo->eventos.size()) {
        sink.done();
        return true;
      }
      if (fluxo->proximo > 0) std::this_thread::sleep_for(std::chrono::milliseconds(fluxo->atraso_ms));
      const auto linha = "data: " + fluxo->eventos[fluxo->proximo++] + "\n\n";
      return sink.write(linha.data(), linha.size());
    });
  };
  srv.Post("/dashboard/ia/chat/stream", chat);
  srv.Post(R"(/dashboard/assinaturas/([^/]+)/ia/chat/stream)", chat);
}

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
  if (semente != Semente::demo) return;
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

Area area_ia() { return {"ia", rotas_ia, documentos_ia(), semear_ia}; }

}  // namespace emu
