// The HTTP client, the request and stream bridges and the vault, against a real
// loopback server (and the real Secret Service when the session offers one).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "cofre.hpp"
#include "estado.hpp"
#include "http.hpp"
#include "ponte.hpp"
#include "stream.hpp"

namespace kora {
namespace {

// Copy of one request as the test server saw it, taken under the server's lock so the test thread
// can read it.
struct Recebido {
  std::string metodo;
  std::string caminho;
  std::string consulta;
  std::vector<std::pair<std::string, std::string>> cabecalhos;
  std::string corpo;

  // Header names compared case-insensitively; the first match wins, nullopt when absent.
  std::optional<std::string> cabecalho(std::string_view nome) const {
    for (const auto& [n, v] : cabecalhos) {
      if (strcasecmp(n.c_str(), std::string(nome).c_str()) == 0) return v;
    }
    return std::nullopt;
  }
  // Exact-case check, used to see that the client kept the caller's spelling of a header name.
  bool tem_nome_exato(std::string_view nome) const {
    for (const auto& [n, v] : cabecalhos) {
      if (n == nome) return true;
    }
    return false;
  }
};

// A one-shot latch the stream handlers wait on (bounded, so a bug fails instead of hanging).
class Sinal {
 public:
  // Sets the flag under the lock and wakes every waiter; the flag never resets, so later esperar
  // calls return at once.
  void dar() {
    std::lock_guard t(m_);
    dado_ = true;
    cv_.notify_all();
  }
  // True once dar was called, even before this wait started, thanks to the predicate; false if the
  // limit passes first.
  bool esperar(std::chrono::seconds limite = std::chrono::seconds(10)) {
    std::unique_lock t(m_);
    return cv_.wait_for(t, limite, [&] { return dado_; });
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool dado_ = false;
};

class Servidor {
 public:
  // Registers every route, binds an ephemeral loopback port and serves from its own thread;
  // handlers run on server threads and record requests through guardar.
  Servidor() {
    auto eco = [this](const httplib::Request& req, httplib::Response& res) {
      guardar(req);
      res.set_content(R"({"ok":true})", "application/json");
    };
    // httplib route patterns are regular expressions, so this matches /eco and every path
    // beginning with it.
    const char* rota_eco = R"(/eco.*)";
    svr_.Get(rota_eco, eco);
    svr_.Post(rota_eco, eco);
    svr_.Put(rota_eco, eco);
    svr_.Patch(rota_eco, eco);
    svr_.Delete(rota_eco, eco);
    // 204 with no body, so the client must report corpo null.
    svr_.Get("/vazio", [this](const httplib::Request& req, httplib::Response& res) {
      guardar(req);
      res.status = 204;
    });
    svr_.Get("/expirou", [](const httplib::Request&, httplib::Response& res) {
      res.status = 401;
      res.set_content(R"({"error":{"code":"NAO_AUTENTICADO","message":"Entre de novo."}})", "application/json");
    });
    svr_.Get("/html", [](const httplib::Request&, httplib::Response& res) {
      res.status = 502;
      res.set_content("<html><body>Bad gateway</body></html>", "text/html");
    });
    // Redirect to /eco/destino on the same origin; the client follows it and the eco reply comes
    // back.
    svr_.Get("/redireciona", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/eco/destino"); });
    // Hostile replies: nesting that would exhaust the stack, bodies past the cap.
    svr_.Get("/profundo", [](const httplib::Request&, httplib::Response& res) {
      // 100000 nested brackets: parsing must fail without exhausting the stack, and the client
      // reports corpo null.
      res.set_content(std::string(100000, '[') + std::string(100000, ']'), "application/json");
    });
    svr_.Get("/enorme", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink& sink) {
        // Seventeen blocks of 1 MiB; the test expects kRespostaGrandeDemais, so the client must
        // stop reading before the end. is_writable ends the loop once the client hangs up.
        const std::string bloco(1 << 20, ' ');
        for (int i = 0; i < 17 && sink.is_writable(); ++i) sink.write(bloco.data(), bloco.size());
        sink.done();
        return true;
      });
    });
    // Sends the start of a JSON array, then blocks until liberar_ is given or ten seconds pass;
    // returning false aborts the response.
    svr_.Get("/trava", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/json", [this](size_t, httplib::DataSink& sink) {
        sink.write("[1,", 3);
        liberar_.esperar();
        return false;
      });
    });
    // Streams: each scenario is a list of pieces; a piece "<espera>" waits until the
    // test saw the first event, "<quebra>" drops the connection.
    svr_.Post(R"(/fluxo/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      guardar(req);
      // The captured scenario name picks the pieces; an unknown name such as nenhum sends an empty
      // event stream.
      std::string cenario = req.matches[1];
      std::string tipo = "text/event-stream; charset=utf-8";
      std::vector<std::string> pedacos;
      if (cenario == "etapas") {
        // First event split over two writes, then a pause until the test's emitter has seen it,
        // proving delivery before the stream ends. The CRLF event at the end is never delivered.
        pedacos = {"data: {\"tipo\":\"etapa\",\"n\":1}\n", "\n", "<espera>",
                   ": comentário\ndata: {\"tipo\":\"etapa\",\"n\":2}\n\n",
                   "data: {\"tipo\":\"resposta\",\"texto\":\"pronto\"}\n\ndata: 99\r\n\r\n"};
      } else if (cenario == "crlf") {
        // Only CRLF separators, which never end an event: no events and corpo null.
        pedacos = {"data: 1\r\n\r\n", "data: 2\r\n\r\n"};
      } else if (cenario == "quebra") {
        pedacos = {"data: \"antes\"\n\n", "<quebra>"};
      } else if (cenario == "maiusculas") {
        // Content type in other letter case: the test expects no events and corpo null.
        tipo = "Text/Event-Stream";
        pedacos = {"data: 1\n\n"};
      } else if (cenario == "json") {
        tipo = "application/json";
        // Not an event stream: the pieces form one JSON body, which becomes the result as a whole.
        pedacos = {"{\"data\":", "{\"x\":1}}"};
      } else if (cenario == "utf8") {
        pedacos = {"data: \"a\xc3", "\xa7\xc3\xa3o\"\n\n"};
      } else if (cenario == "profundo") {
        // An unclosed 100000-brace line, then a line nested 300 deep, then 7; only 7 is expected
        // to be emitted.
        pedacos = {"data: " + std::string(100000, '{') + "\n\n",
                   "data: {\"x\":" + std::string(300, '[') + std::string(300, ']') + "}\n\n", "data: 7\n\n"};
      } else if (cenario == "sem-fim") {
        // One event that never ends: past the cap the stream is given up.
        pedacos = {"data: 1\n\ndata: \""};
        // 17 MiB inside one event that never ends, to trip kEventoGrandeDemais after the first
        // event.
        for (int i = 0; i < 17; ++i) pedacos.push_back(std::string(1 << 20, 'x'));
      } else if (cenario == "enorme") {
        tipo = "application/json";
        // 17 MiB of spaces as plain JSON, to trip kRespostaGrandeDemais.
        for (int i = 0; i < 17; ++i) pedacos.push_back(std::string(1 << 20, ' '));
      }
      // 200 only for json, 201 for the streams, so a test can see whose status came back.
      res.status = cenario == "json" ? 200 : 201;
      // The provider runs after the handler returns, so pedacos is captured by copy.
      res.set_chunked_content_provider(tipo, [this, pedacos](size_t, httplib::DataSink& sink) {
        for (const auto& p : pedacos) {
          // Stop writing once the client has gone away.
          if (!sink.is_writable()) return false;
          if (p == "<espera>") {
            // Records whether the first event arrived within the ten-second bound; the stream
            // continues either way.
            viu_primeiro_a_tempo_ = primeiro_evento_.esperar();
          } else if (p == "<quebra>") {
            // Returning false aborts the response, dropping the connection mid-stream.
            return false;
          } else {
            sink.write(p.data(), p.size());
          }
        }
        sink.done();
        return true;
      });
    });
    // Port 0 semantics: any free port, kept for origem().
    porta_ = svr_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { svr_.listen_after_bind(); });
    // stop() is a no-op until the loop runs, so wait for it.
    while (!svr_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Servidor() {
    // Both signals are given first so a provider blocked in esperar returns, and stop() and join()
    // don't wait out the ten seconds.
    liberar_.dar();
    primeiro_evento_.dar();
    svr_.stop();
    thread_.join();
  }

  std::string origem() const { return "http://127.0.0.1:" + std::to_string(porta_); }
  // Copied under m_ because guardar writes it from server threads.
  Recebido ultimo() {
    std::lock_guard t(m_);
    return ultimo_;
  }
  int pedidos() {
    std::lock_guard t(m_);
    return contagem_;
  }
  Sinal& primeiro_evento() { return primeiro_evento_; }
  bool viu_primeiro_a_tempo() const { return viu_primeiro_a_tempo_; }

 private:
  // Counts the request and replaces ultimo_ with a fresh snapshot; query parameters are joined as
  // key=value; so ?nome=ação reads "nome=ação;".
  void guardar(const httplib::Request& req) {
    std::lock_guard t(m_);
    ++contagem_;
    ultimo_ = Recebido{};
    ultimo_.metodo = req.method;
    ultimo_.caminho = req.path;
    for (const auto& [k, v] : req.params) ultimo_.consulta += k + "=" + v + ";";
    for (const auto& [k, v] : req.headers) ultimo_.cabecalhos.emplace_back(k, v);
    ultimo_.corpo = req.body;
  }

  httplib::Server svr_;
  int porta_ = 0;
  std::thread thread_;
  std::mutex m_;
  Recebido ultimo_;
  int contagem_ = 0;
  Sinal liberar_;
  Sinal primeiro_evento_;
  // Written on a server thread, read later by the test thread.
  std::atomic<bool> viu_primeiro_a_tempo_{false};
};

// A port that accepts connections (kernel backlog) but never answers.
class Mudo {
 public:
  // Listens with a backlog but never calls accept: the kernel completes connections, yet nothing
  // is ever answered. Errors from these calls are not checked.
  Mudo() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd_, 8);
    socklen_t n = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
    porta_ = ntohs(a.sin_port);
  }
  ~Mudo() { close(fd_); }
  std::string origem() const { return "http://127.0.0.1:" + std::to_string(porta_); }

 private:
  int fd_ = -1;
  int porta_ = 0;
};

// Picks a free ephemeral port and releases it without listening, so a connection there is refused
// unless something else takes the port meanwhile.
int porta_fechada() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  close(fd);
  return ntohs(a.sin_port);
}

// Each Estado gets its own client, so tests share no pooled connections; EXPECT rather than ASSERT
// because the function returns a value.
Estado estado_para(const std::string& origem) {
  Estado e;
  e.origem_api = origem;
  auto c = ClienteHttp::criar(std::string(kAgenteUsuario));
  EXPECT_TRUE(c.ok());
  e.cliente_http = c.valor();
  return e;
}

// servidor is declared before estado, whose initializer needs its origin; members are built in
// declaration order, so swapping them would use the server before it exists.
class Rede : public ::testing::Test {
 protected:
  Servidor servidor;
  Estado estado = estado_para(servidor.origem());
};

TEST_F(Rede, EnviaMetodoTokenCabecalhosECorpo) {
  const std::string metodos[] = {"GET", "POST", "PUT", "PATCH", "DELETE"};
  for (const auto& m : metodos) {
    nlohmann::json corpo = {{"acao", "reembolsar_pedido"}, {"texto", "ação"}};
    // One lowercase name and one mixed-case name: the server must see both spelled as given.
    Cabecalhos extras = {{"idempotency-key", "c0ffee"}, {"X-Step-Up-Token", "uma vez"}};
    // The test server never reads a GET body, so GET goes without one.
    const nlohmann::json* enviado = m == "GET" ? nullptr : &corpo;
    // A non-ASCII query reaches the server decoded, separate from the path /eco/x.
    auto r = enviar_requisicao(estado, std::string("tok-123"), m, "/eco/x?nome=ação", enviado, &extras);
    ASSERT_TRUE(r.ok()) << m << ": " << r.falha();
    EXPECT_EQ(r.valor().status, 200);
    EXPECT_EQ(r.valor().corpo, nlohmann::json({{"ok", true}}));
    // para_json gives an object with corpo and status; dump orders the keys alphabetically.
    EXPECT_EQ(r.valor().para_json().dump(), R"({"corpo":{"ok":true},"status":200})");
    auto rec = servidor.ultimo();
    EXPECT_EQ(rec.metodo, m);
    EXPECT_EQ(rec.caminho, "/eco/x");
    EXPECT_EQ(rec.consulta, "nome=ação;");
    EXPECT_EQ(rec.cabecalho("Authorization"), "Bearer tok-123");
    EXPECT_EQ(rec.cabecalho("User-Agent"), std::string(kAgenteUsuario));
    EXPECT_TRUE(rec.tem_nome_exato("idempotency-key"));
    EXPECT_EQ(rec.cabecalho("Idempotency-Key"), "c0ffee");
    EXPECT_TRUE(rec.tem_nome_exato("X-Step-Up-Token"));
    EXPECT_EQ(rec.cabecalho("X-Step-Up-Token"), "uma vez");
    if (enviado != nullptr) {
      EXPECT_EQ(rec.cabecalho("Content-Type"), "application/json");
      EXPECT_EQ(nlohmann::json::parse(rec.corpo, nullptr, false), corpo);
    }
  }
}

TEST_F(Rede, SemTokenSemCorpo) {
  // Both an absent body and a JSON null are sent as no body at all.
  nlohmann::json nulo = nullptr;
  for (const nlohmann::json* corpo :
       {static_cast<const nlohmann::json*>(nullptr), static_cast<const nlohmann::json*>(&nulo)}) {
    for (const char* m : {"GET", "POST", "DELETE"}) {
      auto r = enviar_requisicao(estado, std::nullopt, m, "/eco", corpo, nullptr);
      ASSERT_TRUE(r.ok()) << r.falha();
      auto rec = servidor.ultimo();
      // No token means no Authorization header; no body means no Content-Type.
      EXPECT_FALSE(rec.cabecalho("Authorization")) << m;
      EXPECT_FALSE(rec.cabecalho("Content-Type")) << m;
      EXPECT_EQ(rec.corpo, "") << m;
    }
  }
}

TEST_F(Rede, RespostasSaoRepassadasComoVieram) {
  struct Caso {
    const char* caminho;
    long status;
    nlohmann::json corpo;
  };
  // Each status comes back as given; empty, HTML and 404 bodies read as corpo null, and the
  // same-origin redirect is followed to the eco reply.
  const Caso casos[] = {
      {"/vazio", 204, nullptr},
      {"/expirou", 401, {{"error", {{"code", "NAO_AUTENTICADO"}, {"message", "Entre de novo."}}}}},
      {"/html", 502, nullptr},
      {"/nao-existe", 404, nullptr},
      {"/redireciona", 200, {{"ok", true}}},
  };
  for (const auto& c : casos) {
    auto r = enviar_requisicao(estado, std::string("t"), "GET", c.caminho, nullptr, nullptr);
    ASSERT_TRUE(r.ok()) << c.caminho << ": " << r.falha();
    EXPECT_EQ(r.valor().status, c.status) << c.caminho;
    EXPECT_EQ(r.valor().corpo, c.corpo) << c.caminho;
  }
}

TEST_F(Rede, RecusasNaoEnviamNada) {
  struct Caso {
    const char* metodo;
    std::string caminho;
    Cabecalhos extras;
    const char* falha;
  };
  const std::vector<Caso> casos = {
      {"GET", "sem-barra", {}, "caminho inválido"},
      {"get", "//dois", {}, "caminho inválido"},
      {"GET", "/a b", {}, "caminho inválido"},
      {"GET", "/ir?u=https://x.com", {}, "caminho inválido"},
      {"get", "/eco", {}, "método inválido"},
      {"HEAD", "/eco", {}, "método inválido"},
      {"OPTIONS", "/eco", {}, "método inválido"},
      {"GET", "/eco", {{"Authorization", "Bearer x"}}, "cabeçalho não permitido"},
      {"GET", "/eco", {{"Idempotency-Key", std::string(513, 'k')}}, "cabeçalho inválido"},
      {"GET", "/eco", {{"Idempotency-Key", "a\tb"}}, "cabeçalho inválido"},
      // The first bad entry in the caller's order decides.
      {"GET", "/eco", {{"Idempotency-Key", "a\nb"}, {"Cookie", "x"}}, "cabeçalho inválido"},
      {"GET", "/eco", {{"Cookie", "x"}, {"Idempotency-Key", "a\nb"}}, "cabeçalho não permitido"},
  };
  // Every refusal must come from validation: the counter checked below proves no request reached
  // the server.
  for (const auto& c : casos) {
    auto r = enviar_requisicao(estado, std::string("t"), c.metodo, c.caminho, nullptr, &c.extras);
    ASSERT_FALSE(r.ok()) << c.metodo << " " << c.caminho;
    EXPECT_EQ(r.falha(), c.falha) << c.metodo << " " << c.caminho;
  }
  EXPECT_EQ(servidor.pedidos(), 0);

  // 512 bytes is accepted where 513 was refused, so the length bound is inclusive.
  Cabecalhos limite = {{"Idempotency-Key", std::string(512, 'k')}};
  ASSERT_TRUE(enviar_requisicao(estado, std::nullopt, "GET", "/eco", nullptr, &limite).ok());
  EXPECT_EQ(servidor.ultimo().cabecalho("Idempotency-Key"), std::string(512, 'k'));
}

TEST(RedeSemServico, SemConexao) {
  Mudo mudo;
  // A refused port, a name under the reserved .invalid domain and a malformed IPv6 literal all
  // surface as SEM_CONEXAO from both bridges.
  const std::string origens[] = {"http://127.0.0.1:" + std::to_string(porta_fechada()), "http://nao-existe.invalid",
                                 "http://[::1"};
  for (const auto& origem : origens) {
    Estado e = estado_para(origem);
    auto r = enviar_requisicao(e, std::nullopt, "GET", "/eco", nullptr, nullptr);
    ASSERT_FALSE(r.ok()) << origem;
    EXPECT_EQ(r.falha(), "SEM_CONEXAO") << origem;
    auto s = api_stream(e, "/fluxo", nullptr, "", nullptr);
    ASSERT_FALSE(s.ok()) << origem;
    EXPECT_EQ(s.falha(), "SEM_CONEXAO") << origem;
  }
  // The overall limit is the client's; a short one stands in for the 90 s.
  Estado e = estado_para(mudo.origem());
  // Calls the client directly; Mudo completes the connection but never replies, so the 300 ms
  // limit ends the call before any header.
  PedidoHttp p;
  p.url = mudo.origem() + "/eco";
  p.limite = std::chrono::milliseconds(300);
  auto r = e.cliente_http->executar(p);
  EXPECT_FALSE(r.recebeu_cabecalhos);
  EXPECT_FALSE(r.erro.empty());
}

// The overall limit also covers the body: /trava sends headers and "[1," and then stalls.
TEST_F(Rede, ClienteLimiteGeralCobreOCorpo) {
  PedidoHttp p;
  p.url = servidor.origem() + "/trava";
  p.limite = std::chrono::milliseconds(300);
  int chamadas = 0;
  // ao_cabecalhos runs once the status and content type are known, before the body.
  p.ao_cabecalhos = [&](long status, std::string_view tipo, std::optional<std::int64_t>) {
    ++chamadas;
    EXPECT_EQ(status, 200);
    EXPECT_EQ(tipo, "application/json");
  };
  auto r = estado.cliente_http->executar(p);
  EXPECT_TRUE(r.recebeu_cabecalhos);
  EXPECT_FALSE(r.completo);
  EXPECT_EQ(chamadas, 1);
  // Whatever arrived before the limit is kept, and completo stays false.
  EXPECT_EQ(r.corpo, "[1,");
}

// With following turned off, the 302 itself is the result.
TEST_F(Rede, ClienteSemRedirecionamentoQuandoPedido) {
  PedidoHttp p;
  p.url = servidor.origem() + "/redireciona";
  p.seguir_redirecionamentos = false;
  auto r = estado.cliente_http->executar(p);
  EXPECT_TRUE(r.completo);
  EXPECT_EQ(r.status, 302);
}

// Eight threads × ten POSTs through one shared Estado and client; all 80 must come back 200.
TEST_F(Rede, MuitasChamadasAoMesmoTempo) {
  std::vector<std::thread> threads;
  std::atomic<int> certas{0};
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&, i] {
      for (int k = 0; k < 10; ++k) {
        nlohmann::json corpo = {{"i", i}, {"k", k}};
        auto r = enviar_requisicao(estado, std::nullopt, "POST", "/eco", &corpo, nullptr);
        if (r.ok() && r.valor().status == 200) ++certas;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(certas, 80);
}

// Collects emitted events under a mutex, since the emitter may run on another thread; the payload
// must be valid JSON or parse throws.
struct Eventos {
  std::mutex m;
  std::vector<std::pair<std::string, nlohmann::json>> lista;
  // When given, primeiro is signalled on every event; only the first signal changes the latch.
  Emissor emissor(Sinal* primeiro = nullptr) {
    return [this, primeiro](std::string_view nome, const std::string& payload) {
      std::lock_guard t(m);
      lista.emplace_back(std::string(nome), nlohmann::json::parse(payload));
      if (primeiro) primeiro->dar();
    };
  }
};

TEST_F(Rede, StreamEntregaEventosEmOrdemAntesDoFim) {
  Eventos ev;
  nlohmann::json corpo = {{"pergunta", "oi"}};
  // The emitter signals the server's first-event latch, releasing the <espera> piece;
  // viu_primeiro_a_tempo then proves event 1 was emitted while the stream was still open.
  auto r = api_stream(estado, "/fluxo/etapas", &corpo, "canal-1", ev.emissor(&servidor.primeiro_evento()));
  ASSERT_TRUE(r.ok()) << r.falha();
  EXPECT_TRUE(servidor.viu_primeiro_a_tempo());
  EXPECT_EQ(r.valor().status, 201);
  nlohmann::json final = {{"tipo", "resposta"}, {"texto", "pronto"}};
  // The result body is the last event emitted; the trailing CRLF data: 99 never counts.
  EXPECT_EQ(r.valor().corpo, final);
  ASSERT_EQ(ev.lista.size(), 3u);
  EXPECT_EQ(ev.lista[0].first, "api-stream");
  EXPECT_EQ(ev.lista[0].second, nlohmann::json({{"canal", "canal-1"}, {"dado", {{"tipo", "etapa"}, {"n", 1}}}}));
  EXPECT_EQ(ev.lista[1].second["dado"]["n"], 2);
  EXPECT_EQ(ev.lista[2].second["dado"], final);

  auto rec = servidor.ultimo();
  EXPECT_EQ(rec.metodo, "POST");
  // The stream bridge asks for an event stream and sends its body as JSON.
  EXPECT_EQ(rec.cabecalho("Accept"), "text/event-stream");
  EXPECT_EQ(rec.cabecalho("Content-Type"), "application/json");
  EXPECT_EQ(rec.cabecalho("User-Agent"), std::string(kAgenteUsuario));
  EXPECT_EQ(nlohmann::json::parse(rec.corpo), corpo);
}

TEST_F(Rede, StreamCasos) {
  struct Caso {
    const char* caminho;
    long status;
    nlohmann::json corpo;
    std::size_t eventos;
  };
  // An empty stream (the unknown scenario nenhum) and streams with no events give corpo null; a
  // plain JSON reply is returned whole; the split UTF-8 character arrives as one event.
  const Caso casos[] = {
      {"/fluxo/crlf", 201, nullptr, 0},
      {"/fluxo/maiusculas", 201, nullptr, 0},
      {"/fluxo/json", 200, {{"data", {{"x", 1}}}}, 0},
      {"/fluxo/utf8", 201, "ação", 1},
      {"/fluxo/nenhum", 201, nullptr, 0},
  };
  for (const auto& c : casos) {
    Eventos ev;
    auto r = api_stream(estado, c.caminho, nullptr, "", ev.emissor());
    ASSERT_TRUE(r.ok()) << c.caminho << ": " << r.falha();
    EXPECT_EQ(r.valor().status, c.status) << c.caminho;
    EXPECT_EQ(r.valor().corpo, c.corpo) << c.caminho;
    EXPECT_EQ(ev.lista.size(), c.eventos) << c.caminho;
    // A null body pointer sends an empty body.
    EXPECT_EQ(servidor.ultimo().corpo, "") << c.caminho;
  }
}

TEST_F(Rede, StreamQuebradoNoMeio) {
  Eventos ev;
  auto r = api_stream(estado, "/fluxo/quebra", nullptr, "x", ev.emissor());
  // A dropped connection fails as SEM_CONEXAO, but the event already emitted is not taken back.
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.falha(), "SEM_CONEXAO");
  ASSERT_EQ(ev.lista.size(), 1u);
  EXPECT_EQ(ev.lista[0].second["dado"], "antes");
}

TEST_F(Rede, StreamRecusasNaoEnviamNada) {
  struct Caso {
    std::string caminho;
    std::string canal;
    const char* falha;
  };
  // The path is checked before the canal, since the second row fails on the path despite its bad
  // canal; 65 characters or an underscore make the canal invalid, while an empty canal is accepted
  // elsewhere in this file.
  const Caso casos[] = {
      {"fluxo", "", "caminho inválido"},
      {"fluxo", "a_b", "caminho inválido"},
      {"/fluxo/etapas", std::string(65, 'a'), "canal inválido"},
      {"/fluxo/etapas", "com_sublinhado", "canal inválido"},
  };
  for (const auto& c : casos) {
    auto r = api_stream(estado, c.caminho, nullptr, c.canal, nullptr);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.falha(), c.falha);
  }
  // None of the refusals reached the server.
  EXPECT_EQ(servidor.pedidos(), 0);
}

// Replies that used to take the whole host down or grow without bound: each one
// fails (or reads as not JSON) on its own, and the next call works.
TEST_F(Rede, RespostasHostisNaoDerrubamOHost) {
  struct Caso {
    const char* caminho;
    bool fluxo;
    std::optional<std::string> falha;  // none: ok with corpo null
    std::vector<nlohmann::json> eventos;
  };
  // Expected outcome per hostile reply; eventos lists the dado values that must still be emitted
  // despite the hostile part.
  const Caso casos[] = {
      {"/profundo", false, std::nullopt, {}},
      {"/enorme", false, std::string(kRespostaGrandeDemais), {}},
      {"/fluxo/profundo", true, std::nullopt, {7}},
      {"/fluxo/sem-fim", true, std::string(kEventoGrandeDemais), {1}},
      {"/fluxo/enorme", true, std::string(kRespostaGrandeDemais), {}},
  };
  for (const auto& c : casos) {
    Eventos ev;
    // Both bridges return the same result type, so one variable covers either.
    auto r = c.fluxo ? api_stream(estado, c.caminho, nullptr, "x", ev.emissor())
                     : enviar_requisicao(estado, std::nullopt, "GET", c.caminho, nullptr, nullptr);
    if (c.falha) {
      ASSERT_FALSE(r.ok()) << c.caminho;
      EXPECT_EQ(r.falha(), *c.falha) << c.caminho;
    } else {
      ASSERT_TRUE(r.ok()) << c.caminho << ": " << r.falha();
      EXPECT_EQ(r.valor().status, c.fluxo ? 201 : 200) << c.caminho;
      if (!c.fluxo) {
        EXPECT_EQ(r.valor().corpo, nullptr) << c.caminho;
      }
    }
    std::vector<nlohmann::json> dados;
    for (const auto& [nome, payload] : ev.lista) dados.push_back(payload["dado"]);
    // Too-deep data lines (even one only 300 deep) are skipped like lines that do not parse.
    EXPECT_EQ(dados, c.eventos) << c.caminho;
    // A plain request right after shows the client and state still work.
    auto depois = enviar_requisicao(estado, std::nullopt, "GET", "/eco", nullptr, nullptr);
    ASSERT_TRUE(depois.ok()) << depois.falha();
    EXPECT_EQ(depois.valor().status, 200);
  }
}

// Reads the stored session token straight from the Secret Service through the secret-tool command;
// empty when the entry or the tool is missing.
std::string secret_tool_lookup() {
  std::string saida;
  FILE* f = popen("secret-tool lookup service br.com.koradudi.desktop account sessao 2>/dev/null", "r");
  if (f == nullptr) return saida;
  char buf[512];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) saida.append(buf, n);
  pclose(f);
  return saida;
}

// One test for the whole vault cycle: the entry is shared, so the steps must
// not run in parallel processes.
TEST_F(Rede, CofreCicloCompleto) {
  // Needs the session bus and the private test keyring the wrapper script sets up; otherwise
  // skipped.
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr || std::getenv("KORA_TESTE_TMP") == nullptr) {
    GTEST_SKIP() << "precisa do chaveiro de teste (tests/inner.sh)";
  }
  // Start from an empty entry whatever a previous run left.
  sair();
  sair();  // twice in a row is fine
  EXPECT_FALSE(ler_token());

  // Stores the token and returns the user object as given.
  auto u = guardar_login({{"token", "tok-1"}, {"user", {{"id", 7}, {"nome", "Ana"}}}});
  ASSERT_TRUE(u.ok()) << u.falha();
  EXPECT_EQ(u.valor(), nlohmann::json({{"id", 7}, {"nome", "Ana"}}));
  EXPECT_EQ(ler_token(), "tok-1");
  EXPECT_EQ(secret_tool_lookup(), "tok-1");

  // api reads the stored token itself and sends it as Bearer; api_stream does the same below.
  ASSERT_TRUE(api(estado, "GET", "/eco", nullptr, nullptr).ok());
  EXPECT_EQ(servidor.ultimo().cabecalho("Authorization"), "Bearer tok-1");
  Eventos ev;
  ASSERT_TRUE(api_stream(estado, "/fluxo/nenhum", nullptr, "", ev.emissor()).ok());
  EXPECT_EQ(servidor.ultimo().cabecalho("Authorization"), "Bearer tok-1");

  // A token that is not text keeps the previous entry.
  for (const auto& ruim :
       {nlohmann::json({{"token", 123}}), nlohmann::json({{"token", nullptr}}), nlohmann::json({{"token", {{"a", 1}}}}),
        nlohmann::json({{"user", 1}}), nlohmann::json::array()}) {
    // Non-text tokens, a missing token and a non-object reply are all refused with one message,
    // and the stored token is untouched.
    auto r = guardar_login(ruim);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.falha(), "resposta sem chave de acesso");
  }
  EXPECT_EQ(ler_token(), "tok-1");

  const std::string acentuado = "çãé-токен-🔑";
  // A reply without user is still accepted; the returned user is null.
  auto sem_user = guardar_login({{"token", acentuado}});
  ASSERT_TRUE(sem_user.ok()) << sem_user.falha();
  EXPECT_TRUE(sem_user.valor().is_null());
  EXPECT_EQ(ler_token(), acentuado);
  EXPECT_EQ(secret_tool_lookup(), acentuado);

  // After sign-out the entry is gone and requests go without Authorization.
  sair();
  EXPECT_FALSE(ler_token());
  EXPECT_EQ(secret_tool_lookup(), "");
  ASSERT_TRUE(api(estado, "GET", "/eco", nullptr, nullptr).ok());
  EXPECT_FALSE(servidor.ultimo().cabecalho("Authorization"));
  // Leaves the keyring entry empty for the next run.
  sair();
}

}  // namespace
}  // namespace kora

namespace kora {
namespace {

// Without a reachable Secret Service: reads give nothing, the store fails with
// the fixed prefix, sign-out stays silent. Runs in a fresh child process so the
// bus address can be pointed nowhere.
TEST(CofreSemServico, FalhasComPrefixo) {
  // The threadsafe style starts a fresh copy of the test binary for the child, so the environment
  // changes below stay in that child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child prints the store result and whether a token was read; the pattern demands the
  // unavailable-vault prefix, some detail and no token, and exit code 0 shows sair did not end the
  // process.
  EXPECT_EXIT(
      {
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nao/existe/kora-bus", 1);
        unsetenv("DISPLAY");
        auto r = guardar_login({{"token", "segredo-que-nao-aparece"}});
        std::fprintf(stderr, "[%s|%d]", r.ok() ? "ok" : r.falha().c_str(), ler_token().has_value() ? 1 : 0);
        sair();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "\\[cofre de senhas indispon.*: [^|]+\\|0\\]");
}

}  // namespace
}  // namespace kora

namespace kora {
namespace {

// Certificates are checked against the compiled-in roots only: a self-signed
// server is refused before any reply, like a network failure.
TEST(Tls, CertificadoNaoConfiavelDaSemConexao) {
  char modelo[] = "/tmp/kora-tls.XXXXXX";
  ASSERT_NE(mkdtemp(modelo), nullptr);
  std::string dir = modelo;
  std::string cmd =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
      "subjectAltName=IP:127.0.0.1 -keyout " +
      dir + "/chave.pem -out " + dir + "/cert.pem >/dev/null 2>&1";
  // Skipped when openssl is absent or fails.
  if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "openssl indisponível";
  httplib::SSLServer svr((dir + "/cert.pem").c_str(), (dir + "/chave.pem").c_str());
  std::atomic<int> pedidos{0};
  svr.Get("/eco", [&](const httplib::Request&, httplib::Response& res) {
    ++pedidos;
    res.set_content("{}", "application/json");
  });
  int porta = svr.bind_to_any_port("127.0.0.1");
  std::thread t([&] { svr.listen_after_bind(); });
  while (!svr.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  Estado e = estado_para("https://127.0.0.1:" + std::to_string(porta));
  auto r = enviar_requisicao(e, std::string("segredo"), "GET", "/eco", nullptr, nullptr);
  // The server is stopped and the directory removed before any ASSERT can end the test early.
  svr.stop();
  t.join();
  std::system(("rm -rf " + dir).c_str());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.falha(), "SEM_CONEXAO");
  // Zero requests: the handshake failed before any HTTP was exchanged.
  EXPECT_EQ(pedidos, 0);
}

}  // namespace
}  // namespace kora

namespace kora {
namespace {

// Redirects are followed within the API's origin only. One to another origin
// (another host or port, or https to http) is the reply itself: the token, the
// step-up and idempotency headers and the body never leave the origin.
TEST(Redirecionamento, SoDentroDaOrigem) {
  // A second server on another port: any request reaching it shows up in its counter.
  Servidor destino;
  httplib::Server origem;
  // Captured by reference and assigned right after bind, before listening, so the /vai308 handler
  // builds its URL with the real port.
  int porta = 0;
  std::mutex m;
  std::vector<std::string> vistos;
  const std::string fora = destino.origem() + "/eco/outro";
  origem.Get("/vai", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(fora, 302); });
  origem.Post("/vai307", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(fora, 307); });
  origem.Post("/vai308", [&](const httplib::Request&, httplib::Response& res) {
    // Same port, another host name: another origin.
    res.set_redirect("http://localhost:" + std::to_string(porta) + "/eco/aqui", 308);
  });
  // Relative redirect on the same origin, which the client follows keeping the POST method,
  // headers and body.
  origem.Post("/fica307", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect("/eco/aqui", 307); });
  // Records the step-up token, Authorization and body of each request that reaches the same-origin
  // target.
  origem.Post("/eco/aqui", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard t(m);
    vistos.push_back(req.get_header_value("X-Step-Up-Token") + "|" + req.get_header_value("Authorization") + "|" +
                     req.body);
    res.set_content(R"({"ok":true})", "application/json");
  });
  porta = origem.bind_to_any_port("127.0.0.1");
  std::thread t([&] { origem.listen_after_bind(); });
  while (!origem.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  Estado e = estado_para("http://127.0.0.1:" + std::to_string(porta));
  const nlohmann::json corpo = {{"chave_pix", "segredo-do-cliente"}};
  const Cabecalhos extras = {{"X-Step-Up-Token", "su-1"}, {"Idempotency-Key", "k-1"}};
  struct Caso {
    const char* metodo;
    const char* caminho;
    long status;
  };
  // Cross-origin redirects for 302, 307 and 308 come back as the status itself; only the
  // same-origin 307 ends in the 200 eco reply.
  const Caso casos[] = {
      {"GET", "/vai", 302},
      {"POST", "/vai307", 307},
      {"POST", "/vai308", 308},
      {"POST", "/fica307", 200},
  };
  for (const auto& c : casos) {
    const nlohmann::json* enviado = std::string(c.metodo) == "POST" ? &corpo : nullptr;
    auto r = enviar_requisicao(e, std::string("segredo"), c.metodo, c.caminho, enviado, &extras);
    ASSERT_TRUE(r.ok()) << c.caminho << ": " << r.falha();
    EXPECT_EQ(r.valor().status, c.status) << c.caminho;
  }
  Eventos ev;
  // The stream bridge follows the same rule: the cross-origin 307 is the result.
  auto s = api_stream(e, "/vai307", &corpo, "x", ev.emissor());
  ASSERT_TRUE(s.ok()) << s.falha();
  EXPECT_EQ(s.valor().status, 307);

  e.cliente_http.reset();  // closes pooled connections so the server stops at once
  origem.stop();
  t.join();
  // Nothing, token included, reached the other origin.
  EXPECT_EQ(destino.pedidos(), 0);
  // The same-origin 307 kept method, headers and body.
  EXPECT_EQ(vistos, std::vector<std::string>({R"(su-1|Bearer segredo|{"chave_pix":"segredo-do-cliente"})"}));
}

}  // namespace
}  // namespace kora
