// The dispatcher: names, argument decoding and results, with a recording desktop
// and, for the network commands, the real bridge against a loopback server.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "comandos.hpp"
#include "comandos_falsos.hpp"
#include "estado.hpp"
#include "http.hpp"
#include "zoom.hpp"

namespace kora {
namespace {

using teste::PlataformaFalsa;

// ctx holds references to estado, plataforma and zoom, so it must stay declared after them:
// members are initialized in declaration order.
struct Ambiente {
  Estado estado;
  PlataformaFalsa plataforma;
  EstadoZoom zoom;
  std::mutex m;
  std::vector<std::pair<std::string, std::string>> eventos;
  // The event sink takes the lock because async commands emit from worker threads while the test
  // thread reads eventos.
  Contexto ctx{estado, plataforma, zoom, [this](std::string_view evento, const std::string& payload) {
                 std::lock_guard<std::mutex> trava(m);
                 eventos.emplace_back(std::string(evento), payload);
               }};

  Ambiente() {
    // The tests that reach the network replace origem_api with their loopback server's origin.
    estado.origem_api = "http://127.0.0.1:1";
    estado.origem_site = "https://site.exemplo";
    auto cliente = ClienteHttp::criar(std::string(kAgenteUsuario));
    // If the client cannot be created, cliente_http stays empty, and the network tests assert on
    // it before going on.
    if (cliente) estado.cliente_http = cliente.valor();
  }

  // Runs one command and waits for its answer (async commands answer from a worker).
  Desfecho rodar(const std::string& comando, const std::string& args) {
    // The promise is shared with the callback, so a late answer after a timeout still has a live
    // promise to set.
    auto prometido = std::make_shared<std::promise<Desfecho>>();
    auto futuro = prometido->get_future();
    despachar(ctx, comando, args, [prometido](Desfecho d) { prometido->set_value(std::move(d)); });
    // After 60 s without an answer this yields a failure "sem resposta" instead of blocking
    // forever.
    if (futuro.wait_for(std::chrono::seconds(60)) != std::future_status::ready) return {false, "sem resposta"};
    return futuro.get();
  }

  // Answers synchronously or not at all: the sync commands must answer inline.
  std::optional<Desfecho> rodar_na_hora(const std::string& comando, const std::string& args) {
    std::optional<Desfecho> d;
    // d is set only if despachar invokes the callback before returning. Otherwise the result is
    // nullopt.
    despachar(ctx, comando, args, [&d](Desfecho x) { d = std::move(x); });
    return d;
  }
};

// Every case must fail inline with the exact message. Field checks name the first bad field, and
// command names are case-sensitive. The checks after the loop show that no failed case touched the
// desktop or emitted events.
TEST(Despacho, ArgumentosInvalidosOuAusentes) {
  const struct {
    const char* comando;
    const char* args;
    const char* falha;
  } casos[] = {
      {"api", "{}", "argumento inválido em api: metodo"},
      {"api", "", "argumento inválido em api: metodo"},
      {"api", "null", "argumento inválido em api: metodo"},
      {"api", "[1,2]", "argumento inválido em api: metodo"},
      {"api", "não é json", "argumento inválido em api: metodo"},
      {"api", R"({"metodo":1,"caminho":"/x"})", "argumento inválido em api: metodo"},
      {"api", R"({"metodo":"GET"})", "argumento inválido em api: caminho"},
      {"api", R"({"metodo":"GET","caminho":null})", "argumento inválido em api: caminho"},
      {"api", R"({"metodo":"GET","caminho":"/x","cabecalhos":[]})", "argumento inválido em api: cabecalhos"},
      {"api", R"({"metodo":"GET","caminho":"/x","cabecalhos":"a"})", "argumento inválido em api: cabecalhos"},
      {"api", R"({"metodo":"GET","caminho":"/x","cabecalhos":{"Idempotency-Key":5}})",
       "argumento inválido em api: cabecalhos"},
      {"api_stream", R"({"canal":"a"})", "argumento inválido em api_stream: caminho"},
      {"api_stream", R"({"caminho":"/x"})", "argumento inválido em api_stream: canal"},
      {"api_stream", R"({"caminho":"/x","canal":null})", "argumento inválido em api_stream: canal"},
      {"entrar", "{}", "argumento inválido em entrar: provedor"},
      {"entrar", R"({"provedor":null})", "argumento inválido em entrar: provedor"},
      {"entrar", R"({"provedor":["discord"]})", "argumento inválido em entrar: provedor"},
      {"definir_tema", "{}", "argumento inválido em definir_tema: tema"},
      {"definir_tema", R"({"tema":true})", "argumento inválido em definir_tema: tema"},
      {"definir_zoom", "{}", "argumento inválido em definir_zoom: fator"},
      {"definir_zoom", R"({"fator":"2"})", "argumento inválido em definir_zoom: fator"},
      {"definir_zoom", R"({"fator":null})", "argumento inválido em definir_zoom: fator"},
      {"definir_zoom", R"({"fator":true})", "argumento inválido em definir_zoom: fator"},
      {"notificar", R"({"corpo":"b"})", "argumento inválido em notificar: titulo"},
      {"notificar", R"({"titulo":"a"})", "argumento inválido em notificar: corpo"},
      {"notificar", R"({"titulo":"a","corpo":3})", "argumento inválido em notificar: corpo"},
      {"abrir_no_navegador", "{}", "argumento inválido em abrir_no_navegador: caminho"},
      {"Config_app", "{}", "comando desconhecido: Config_app"},
      {"API", R"({"metodo":"GET","caminho":"/x"})", "comando desconhecido: API"},
      {"", "{}", "comando desconhecido: "},
      {"definir tema", "{}", "comando desconhecido: definir tema"},
  };
  // One environment serves all cases, so any side effect would pile up and show in the final
  // checks.
  Ambiente amb;
  for (const auto& c : casos) {
    // Argument failures answer at once, before any work starts.
    auto d = amb.rodar_na_hora(c.comando, c.args);
    ASSERT_TRUE(d.has_value()) << c.comando << " " << c.args;
    EXPECT_FALSE(d->ok) << c.comando << " " << c.args;
    EXPECT_EQ(d->texto, c.falha) << c.comando << " " << c.args;
  }
  EXPECT_TRUE(amb.plataforma.temas.empty());
  EXPECT_TRUE(amb.plataforma.notificacoes.empty());
  EXPECT_TRUE(amb.eventos.empty());
}

TEST(Despacho, ComandosSincronosRespondemNaHora) {
  Ambiente amb;
  const struct {
    const char* comando;
    const char* args;
    bool ok;
    const char* texto;
  } casos[] = {
      {"config_app", "", true, R"({"versao":"0.8.53","teste":false,"plataforma":"linux"})"},
      {"config_app", "null", true, R"({"versao":"0.8.53","teste":false,"plataforma":"linux"})"},
      {"config_app", R"({"extra":1})", true, R"({"versao":"0.8.53","teste":false,"plataforma":"linux"})"},
      {"entrar_teste", "{}", false, "indisponível"},
      {"cancelar_login", "{}", true, "null"},
      {"definir_tema", R"({"tema":"claro"})", true, "null"},
      {"definir_tema", R"({"tema":"escuro"})", true, "null"},
      {"definir_tema", R"({"tema":"CLARO"})", true, "null"},
      {"definir_tema", R"({"tema":"sistema"})", true, "null"},
      {"definir_zoom", R"({"fator":3})", true, "2.0"},
      {"definir_zoom", R"({"fator":0.1})", true, "0.5"},
      {"definir_zoom", R"({"fator":0.9})", true, "0.9"},
      {"notificar", R"({"titulo":"Nova venda","corpo":"R$ 10,00"})", true, "null"},
      {"abrir_no_navegador", R"({"caminho":"/termos"})", true, "null"},
      {"abrir_no_navegador", R"({"caminho":"https://outro.exemplo/"})", false, "caminho inválido"},
  };
  for (const auto& c : casos) {
    auto d = amb.rodar_na_hora(c.comando, c.args);
    ASSERT_TRUE(d.has_value()) << c.comando;
    EXPECT_EQ(d->ok, c.ok) << c.comando << " " << c.args;
    EXPECT_EQ(d->texto, c.texto) << c.comando << " " << c.args;
  }
  EXPECT_TRUE(amb.estado.login_cancelado->load());
  EXPECT_EQ(amb.plataforma.temas, (std::vector<Tema>{Tema::claro, Tema::escuro, Tema::sistema, Tema::sistema}));
  ASSERT_EQ(amb.plataforma.notificacoes.size(), 1u);
  EXPECT_EQ(amb.plataforma.notificacoes[0].first, "Nova venda");
  EXPECT_EQ(amb.plataforma.urls, std::vector<std::string>{"https://site.exemplo/termos"});
  // The last accepted factor, 0.9, is the one stored.
  EXPECT_DOUBLE_EQ(amb.zoom.fator_usuario.load(), 0.9);
}

// The window failure text reaches the caller unchanged. One argument object carries both tema and
// fator so it suits both commands.
TEST(Despacho, ErroDaJanelaPassaSemMudar) {
  Ambiente amb;
  amb.plataforma.falha_janela = "Este comando precisa da janela do app.";
  for (const char* c : {"definir_tema", "definir_zoom"}) {
    auto d = amb.rodar_na_hora(c, R"({"tema":"claro","fator":1})");
    ASSERT_TRUE(d.has_value());
    EXPECT_FALSE(d->ok);
    EXPECT_EQ(d->texto, "Este comando precisa da janela do app.");
  }
}

// A loopback stand-in for the service that records what it received.
class Servico {
 public:
  Servico() {
    svr_.Post("/eco", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> trava(m_);
      recebidos_.push_back(req);
      res.set_content(R"({"data":{"ok":true}})", "application/json");
    });
    svr_.Post("/fluxo", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("data: {\"passo\":1}\n\ndata: [1, 2]\n\ndata: não é json\n\ndata: {\"fim\":true}\n\n",
                      "text/event-stream; charset=utf-8");
    });
    // bind_to_any_port picks a free loopback port. Listening runs on its own thread until the
    // destructor stops and joins it.
    porta_ = svr_.bind_to_any_port("127.0.0.1");
    fio_ = std::thread([this] { svr_.listen_after_bind(); });
  }
  ~Servico() {
    svr_.stop();
    fio_.join();
  }
  std::string origem() const { return "http://127.0.0.1:" + std::to_string(porta_); }
  // Returns a copy taken under the lock, so the caller never races the handler thread.
  std::vector<httplib::Request> recebidos() {
    std::lock_guard<std::mutex> trava(m_);
    return recebidos_;
  }

 private:
  httplib::Server svr_;
  int porta_ = 0;
  std::thread fio_;
  std::mutex m_;
  std::vector<httplib::Request> recebidos_;
};

TEST(Despacho, ApiComCabecalhosNaOrdemDoChamadorEAusenteIgualANulo) {
  Servico servico;
  Ambiente amb;
  ASSERT_TRUE(amb.estado.cliente_http);
  amb.estado.origem_api = servico.origem();

  auto d1 = amb.rodar("api", R"({"metodo":"POST","caminho":"/eco","corpo":{"a":1},
                               "cabecalhos":{"X-Step-Up-Token":"t1","Idempotency-Key":"k1"}})");
  ASSERT_TRUE(d1.ok) << d1.texto;
  // The answer wraps the HTTP status and the parsed response body.
  EXPECT_EQ(d1.texto, R"({"status":200,"corpo":{"data":{"ok":true}}})");
  auto d2 = amb.rodar("api", R"({"metodo":"POST","caminho":"/eco"})");
  auto d3 = amb.rodar("api", R"({"metodo":"POST","caminho":"/eco","corpo":null,"cabecalhos":null})");
  ASSERT_TRUE(d2.ok) << d2.texto;
  ASSERT_TRUE(d3.ok) << d3.texto;
  // Leaving out corpo and cabecalhos must behave exactly like passing them as null.
  EXPECT_EQ(d2.texto, d3.texto);

  auto r = servico.recebidos();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].body, R"({"a":1})");
  EXPECT_EQ(r[0].get_header_value("Idempotency-Key"), "k1");
  EXPECT_EQ(r[0].get_header_value("X-Step-Up-Token"), "t1");
  // Requests without a body or headers reach the service with an empty body and neither header.
  for (int i : {1, 2}) {
    EXPECT_EQ(r[i].body, "");
    EXPECT_FALSE(r[i].has_header("Idempotency-Key"));
    EXPECT_FALSE(r[i].has_header("X-Step-Up-Token"));
  }
}

TEST(Despacho, ApiStreamEmiteEventosAntesDaResposta) {
  Servico servico;
  Ambiente amb;
  ASSERT_TRUE(amb.estado.cliente_http);
  amb.estado.origem_api = servico.origem();
  auto d = amb.rodar("api_stream", R"({"caminho":"/fluxo","canal":"c-1"})");
  ASSERT_TRUE(d.ok) << d.texto;
  // The last event's data becomes the command's corpo.
  EXPECT_EQ(d.texto, R"({"status":200,"corpo":{"fim":true}})");
  // The non-JSON event is dropped. The other three, including the final one, are emitted as
  // "api-stream" events carrying canal and dado.
  ASSERT_EQ(amb.eventos.size(), 3u);
  for (const auto& [nome, _] : amb.eventos) EXPECT_EQ(nome, "api-stream");
  EXPECT_EQ(nlohmann::json::parse(amb.eventos[0].second), (nlohmann::json{{"canal", "c-1"}, {"dado", {{"passo", 1}}}}));
  EXPECT_EQ(nlohmann::json::parse(amb.eventos[1].second)["dado"], nlohmann::json::array({1, 2}));
  EXPECT_EQ(nlohmann::json::parse(amb.eventos[2].second)["dado"], (nlohmann::json{{"fim", true}}));
}

TEST(Despacho, ComandoAssincronoNaoBloqueiaQuemChama) {
  // The service never answers until released: the dispatcher must return first.
  httplib::Server svr;
  std::promise<void> liberar;
  // A shared_future is copyable, so the handler lambda can hold it by value.
  auto liberado = liberar.get_future().share();
  svr.Post("/lento", [liberado](const httplib::Request&, httplib::Response& res) {
    liberado.wait();
    res.set_content("{}", "application/json");
  });
  int porta = svr.bind_to_any_port("127.0.0.1");
  std::thread fio([&] { svr.listen_after_bind(); });

  Ambiente amb;
  ASSERT_TRUE(amb.estado.cliente_http);
  amb.estado.origem_api = "http://127.0.0.1:" + std::to_string(porta);
  auto prometido = std::make_shared<std::promise<Desfecho>>();
  auto futuro = prometido->get_future();
  despachar(amb.ctx, "api", R"({"metodo":"POST","caminho":"/lento"})",
            [prometido](Desfecho d) { prometido->set_value(std::move(d)); });
  // A zero wait checks that the answer is not yet there once despachar has returned.
  EXPECT_NE(futuro.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  // Releasing the handler lets the request finish, so the future becomes ready and svr.stop can
  // complete.
  liberar.set_value();
  ASSERT_EQ(futuro.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  EXPECT_EQ(futuro.get().texto, R"({"status":200,"corpo":{}})");
  svr.stop();
  fio.join();
}

// Reads one raw request (headers as they came on the wire) and answers "{}".
std::string um_pedido_cru(int ouvinte) {
  int c = ::accept(ouvinte, nullptr, nullptr);
  if (c < 0) return {};
  std::string dados;
  char buf[4096];
  // Reads only until the blank line that ends the headers; any body is ignored.
  while (dados.find("\r\n\r\n") == std::string::npos) {
    ssize_t n = ::recv(c, buf, sizeof buf, 0);
    if (n <= 0) break;
    dados.append(buf, static_cast<std::size_t>(n));
  }
  static constexpr std::string_view kResposta =
      "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
  (void)!::send(c, kResposta.data(), kResposta.size(), MSG_NOSIGNAL);
  ::close(c);
  // Returns the request line and headers without the final blank line.
  return dados.substr(0, dados.find("\r\n\r\n"));
}

TEST(Despacho, CabecalhosSaemNaOrdemDoChamador) {
  int ouvinte = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(ouvinte, 0);
  sockaddr_in end{};
  end.sin_family = AF_INET;
  end.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The zeroed port lets the kernel choose a free one, which getsockname reads back into end.
  ASSERT_EQ(::bind(ouvinte, reinterpret_cast<sockaddr*>(&end), sizeof end), 0);
  ASSERT_EQ(::listen(ouvinte, 4), 0);
  socklen_t tam = sizeof end;
  ::getsockname(ouvinte, reinterpret_cast<sockaddr*>(&end), &tam);

  Ambiente amb;
  ASSERT_TRUE(amb.estado.cliente_http);
  amb.estado.origem_api = "http://127.0.0.1:" + std::to_string(ntohs(end.sin_port));
  const struct {
    const char* cabecalhos;
    const char* primeiro;
    const char* segundo;
  } casos[] = {
      {R"({"X-Step-Up-Token":"t","Idempotency-Key":"k"})", "X-Step-Up-Token: t", "Idempotency-Key: k"},
      {R"({"idempotency-key":"k","X-STEP-UP-TOKEN":"t"})", "idempotency-key: k", "X-STEP-UP-TOKEN: t"},
  };
  for (const auto& c : casos) {
    // accept runs on another thread while the request is sent. The listen backlog holds the
    // connection if it arrives first.
    auto cru = std::async(std::launch::async, um_pedido_cru, ouvinte);
    auto d = amb.rodar("api", std::string(R"({"metodo":"GET","caminho":"/x","cabecalhos":)") + c.cabecalhos + "}");
    EXPECT_TRUE(d.ok) << d.texto;
    const std::string pedido = cru.get();
    const auto p1 = pedido.find(c.primeiro), p2 = pedido.find(c.segundo);
    ASSERT_NE(p1, std::string::npos) << pedido;
    ASSERT_NE(p2, std::string::npos) << pedido;
    EXPECT_LT(p1, p2) << pedido;
  }
  ::close(ouvinte);
}

}  // namespace
}  // namespace kora
