// The window-less modes through the real executable: --invocar and --servir.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "ativos.hpp"
#include "processo_teste.hpp"

namespace kora {
namespace {

// KORA_BIN_DIR is a compile-time macro, so every test here runs the built executable as a separate
// process.
const std::string kBinario = std::string(KORA_BIN_DIR) + "/kora-dudi";

// A child process with its stdout on a pipe and extra environment variables.
class Processo {
 public:
  // The executable path is prepended as argv[0]. teste::lancar returns the child's pid and is
  // handed &fd_ to receive the stdout pipe descriptor.
  Processo(const std::vector<std::string>& args, const std::vector<std::string>& env_extra) {
    std::vector<std::string> argv{kBinario};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = teste::lancar(std::move(argv), env_extra, &fd_);
  }
  // A child still running is killed and reaped, so a failed assertion leaves no stray process
  // behind. esperar sets pid_ to -1, so a child already waited for is not signalled again.
  ~Processo() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      esperar();
    }
    if (fd_ >= 0) ::close(fd_);
  }

  // One stdout line without its "\n"; empty at end of output.
  std::string linha() {
    // Reads one byte at a time so nothing past the newline is consumed and the rest stays in the
    // pipe for the next linha or resto. An empty line and end of output both return empty, and the
    // loops over linha treat that as the end.
    std::string l;
    char c;
    while (::read(fd_, &c, 1) == 1) {
      if (c == '\n') return l;
      l += c;
    }
    return l;
  }
  std::string resto() {
    // Loops until read returns 0 (every writer closed the pipe) or an error.
    std::string s;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd_, buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
    return s;
  }
  void sinal(int s) { ::kill(pid_, s); }
  // Exit code, or -1 when it did not exit normally.
  int esperar() {
    int status = 0;
    // waitpid succeeds only once per child. Afterwards pid_ is -1, so later calls and the
    // destructor return -1 without waiting. A child ended by a signal such as SIGKILL also gives
    // -1.
    if (pid_ <= 0 || ::waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
};

// A loopback stand-in for the service's streaming endpoint.
class ServicoFluxo {
 public:
  ServicoFluxo() {
    // Two server-sent events, each a data line followed by a blank line. The tests expect both
    // relayed as api-stream events, and the last one's data as the final corpo.
    svr_.Post("/dashboard/ia/chat", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("data: {\"passo\":1}\n\ndata: {\"resposta\":\"olá\"}\n\n", "text/event-stream");
    });
    // About 195 KB nested 100,000 deep: converting or printing it recursively overflows the stack.
    const std::string profundo = std::string(100000, '[') + std::string(100000, ']');
    // Serves the deep array as a plain JSON reply body.
    svr_.Get("/profundo", [profundo](const httplib::Request&, httplib::Response& res) {
      res.set_content(profundo, "application/json");
    });
    // The deep value is the first event and a shallow 1 follows, so the outcome shows whether
    // processing went on after the deep event.
    svr_.Post("/fluxo/profundo", [profundo](const httplib::Request&, httplib::Response& res) {
      res.set_content("data: " + profundo + "\n\ndata: 1\n\n", "text/event-stream");
    });
    // Binds an ephemeral loopback port before the listener thread starts, so porta_ is already
    // valid when env() is called right after construction.
    porta_ = svr_.bind_to_any_port("127.0.0.1");
    fio_ = std::thread([this] { svr_.listen_after_bind(); });
  }
  ~ServicoFluxo() {
    // stop makes listen_after_bind return, so the join below cannot hang.
    svr_.stop();
    fio_.join();
  }
  std::vector<std::string> env() const {
    // Both origins point at this server and are passed to each child as environment variables.
    const std::string origem = "http://127.0.0.1:" + std::to_string(porta_);
    return {"KORA_API_ORIGIN=" + origem, "KORA_SITE_ORIGIN=" + origem};
  }

 private:
  httplib::Server svr_;
  int porta_ = 0;
  std::thread fio_;
};

// Each case runs a fresh --invocar process and requires its whole stdout to be exactly one JSON
// line, ok or falha, with exit code 0 for ok and 1 for falha.
TEST(Invocar, UmComandoUmaLinhaDeDesfecho) {
  const struct {
    std::vector<std::string> args;
    std::string saida;
    int codigo;
  } casos[] = {
      {{"config_app"}, "{\"ok\":{\"versao\":\"0.8.53\",\"teste\":false,\"plataforma\":\"linux\"}}\n", 0},
      {{"config_app", "{}"}, "{\"ok\":{\"versao\":\"0.8.53\",\"teste\":false,\"plataforma\":\"linux\"}}\n", 0},
      {{"nao_existe"}, "{\"falha\":\"comando desconhecido: nao_existe\"}\n", 1},
      {{"definir_zoom", "{\"fator\":\"x\"}"}, "{\"falha\":\"argumento inválido em definir_zoom: fator\"}\n", 1},
      {{"definir_tema", "{\"tema\":\"claro\"}"}, "{\"falha\":\"Este comando precisa da janela do app.\"}\n", 1},
      {{"entrar_teste"}, "{\"falha\":\"indisponível\"}\n", 1},
      {{"abrir_no_navegador", "{\"caminho\":\"//outro\"}"}, "{\"falha\":\"caminho inválido\"}\n", 1},
  };
  // One server serves every case. Its environment is given to each child even when the command
  // sends no request.
  ServicoFluxo servico;
  for (const auto& c : casos) {
    std::vector<std::string> args{"--invocar"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Processo p(args, servico.env());
    EXPECT_EQ(p.resto(), c.saida) << c.args[0];
    EXPECT_EQ(p.esperar(), c.codigo) << c.args[0];
  }
}

// The window-less modes never load the window stack: GTK and WebKit (about 190
// libraries) live in the module only the desktop app opens.
TEST(Invocar, NaoCarregaGtkNemWebKit) {
  // LD_DEBUG=files makes the dynamic loader log each library it opens to stderr. 2>&1 merges that
  // log with the command's stdout in one captured text.
  const std::string cmd = "LD_DEBUG=files '" + kBinario + "' --invocar config_app 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string saida;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) saida.append(buf, n);
  ASSERT_EQ(::pclose(p), 0) << saida;
  // The libcurl entry proves the loader really logged, so the absence checks below mean something.
  EXPECT_NE(saida.find("file=libcurl"), std::string::npos) << "LD_DEBUG gave no library list";
  EXPECT_NE(saida.find("{\"ok\":"), std::string::npos) << saida;
  for (const char* pesada : {"file=libgtk-3", "file=libwebkit2gtk", "file=libjavascriptcoregtk", "file=libgdk-3"}) {
    EXPECT_EQ(saida.find(pesada), std::string::npos) << pesada;
  }
}

TEST(Invocar, EventosComoLinhasAntesDoDesfecho) {
  ServicoFluxo servico;
  Processo p({"--invocar", "api_stream", R"({"caminho":"/dashboard/ia/chat","corpo":{"texto":"oi"},"canal":"c1"})"},
             servico.env());
  // Reads exactly three lines: the two events, then the outcome.
  const std::string l1 = p.linha(), l2 = p.linha(), l3 = p.linha();
  // Events are compared as parsed JSON, so key order does not matter. The outcome line below is
  // compared as exact text.
  EXPECT_EQ(nlohmann::json::parse(l1),
            nlohmann::json::parse(R"({"evento":"api-stream","payload":{"canal":"c1","dado":{"passo":1}}})"));
  EXPECT_EQ(nlohmann::json::parse(l2),
            nlohmann::json::parse(R"({"evento":"api-stream","payload":{"canal":"c1","dado":{"resposta":"olá"}}})"));
  EXPECT_EQ(l3, R"({"ok":{"status":200,"corpo":{"resposta":"olá"}}})");
  // Nothing may follow the outcome line.
  EXPECT_EQ(p.resto(), "");
  EXPECT_EQ(p.esperar(), 0);
}

// Hostile nesting in a reply, an event or the arguments fails that one call;
// the process answers and exits normally.
TEST(Invocar, AninhamentoProfundoNaoDerrubaOProcesso) {
  ServicoFluxo servico;
  // 50,000 deep: a single argument must stay under the kernel's 128 KiB.
  const std::string fundo = std::string(50000, '[') + std::string(50000, ']');
  // The deep reply yields corpo null with status 200. The deep stream still ends with the shallow
  // last event as corpo. Deep arguments fail on the field named in the message and exit with 1.
  const struct {
    std::vector<std::string> args;
    int saida;
    std::string ultima;
  } casos[] = {
      {{"api", R"({"metodo":"GET","caminho":"/profundo"})"}, 0, R"({"ok":{"status":200,"corpo":null}})"},
      {{"api_stream", R"({"caminho":"/fluxo/profundo","canal":"c"})"}, 0, R"({"ok":{"status":200,"corpo":1}})"},
      {{"api", R"({"metodo":"GET","caminho":"/profundo","corpo":)" + fundo + "}"},
       1,
       R"({"falha":"argumento inválido em api: metodo"})"},
      {{"notificar", fundo}, 1, R"({"falha":"argumento inválido em notificar: titulo"})"},
  };
  for (const auto& c : casos) {
    std::vector<std::string> argv{"--invocar"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    Processo p(argv, servico.env());
    std::string ultima, linha;
    while (!(linha = p.linha()).empty()) ultima = linha;
    EXPECT_EQ(p.esperar(), c.saida) << c.args[0];
    EXPECT_EQ(ultima, c.ultima) << c.args[0];
  }
}

TEST(Servir, RecusaEnderecoForaDoLoopback) {
  // Covers a non-loopback address, a hostname, a missing port, port 99999 (above 65535), IPv6 any
  // and empty text. Each must print nothing and exit nonzero.
  for (const char* e :
       {"0.0.0.0:0", "192.168.0.10:8080", "localhost:0", "127.0.0.1", "127.0.0.1:99999", "[::]:0", ""}) {
    Processo p({"--servir", e}, {});
    EXPECT_EQ(p.resto(), "") << e;
    EXPECT_NE(p.esperar(), 0) << e;
  }
}

// A running --servir with its URL parsed.
class ServirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Port 0 lets the process pick a free port, which the URL on its first stdout line reveals.
    proc_ = std::make_unique<Processo>(std::vector<std::string>{"--servir", "127.0.0.1:0"}, servico_.env());
    url_ = proc_->linha();
    const std::string prefixo = "http://127.0.0.1:";
    ASSERT_EQ(url_.rfind(prefixo, 0), 0u) << url_;
    const auto barra = url_.find("/?chave=");
    ASSERT_NE(barra, std::string::npos) << url_;
    porta_ = std::stoi(url_.substr(prefixo.size(), barra - prefixo.size()));
    segredo_ = url_.substr(barra + 8);
    ASSERT_GE(segredo_.size(), 32u);
    origem_ = prefixo + std::to_string(porta_);
  }
  void TearDown() override {
    // SIGTERM must end the server with exit code 0. A test that already stopped it resets proc_ so
    // this is skipped.
    if (proc_) {
      proc_->sinal(SIGTERM);
      EXPECT_EQ(proc_->esperar(), 0);  // stops cleanly
    }
  }
  httplib::Client cliente() {
    httplib::Client c("127.0.0.1", porta_);
    c.set_read_timeout(60, 0);
    return c;
  }
  httplib::Headers com_cookie(httplib::Headers h = {}) {
    // Puts the key after an unrelated cookie, so the server must pick kora_chave out of several.
    h.emplace("Cookie", "outro=1; kora_chave=" + segredo_);
    return h;
  }

  ServicoFluxo servico_;
  std::unique_ptr<Processo> proc_;
  std::string url_, segredo_, origem_;
  int porta_ = 0;
};

TEST_F(ServirTest, SemOSegredoTudoE403) {
  auto c = cliente();
  // A key of the right length but wrong value.
  const std::string errado(segredo_.size(), '0');
  const struct {
    const char* caminho;
    httplib::Headers cabecalhos;
  } casos[] = {
      {"/", {}},
      {"/index.html", {}},
      {"/__kora/eventos", {}},
      {"/", {{"Cookie", "kora_chave=" + errado}}},
      {"/", {{"Cookie", "kora_chave="}}},
      {"/?chave=", {}},
  };
  for (const auto& caso : casos) {
    auto r = c.Get(caso.caminho, caso.cabecalhos);
    ASSERT_TRUE(r) << caso.caminho;
    EXPECT_EQ(r->status, 403) << caso.caminho;
  }
  // A wrong key in the query gets 403, not a cookie.
  auto r = c.Get(("/?chave=" + errado).c_str());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 403);
  // invocar without any cookie.
  auto p = c.Post("/__kora/invocar", R"({"comando":"config_app"})", "application/json");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->status, 403);
}

TEST_F(ServirTest, ChaveViraCookieERedireciona) {
  auto c = cliente();
  // A correct query key answers 302 to / and sets the key as an HttpOnly, SameSite=Strict cookie
  // for path /.
  auto r = c.Get(("/?chave=" + segredo_).c_str());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 302);
  EXPECT_EQ(r->get_header_value("Location"), "/");
  EXPECT_EQ(r->get_header_value("Set-Cookie"), "kora_chave=" + segredo_ + "; HttpOnly; SameSite=Strict; Path=/");
}

TEST_F(ServirTest, ArquivoEmpacotadoComPoliticaDeSeguranca) {
  auto c = cliente();
  auto r = c.Get("/", com_cookie());
  ASSERT_TRUE(r);
  // The executable packs the same table this test links.
  auto esperado = ler_ativo("/");
  // With an empty pack, / must be 404 and the rest of the test is skipped.
  if (!esperado) {
    EXPECT_EQ(r->status, 404);
    GTEST_SKIP() << "UI not built: the pack is empty";
  }
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->get_header_value("Content-Type"), esperado->mime);
  EXPECT_EQ(r->get_header_value("Content-Security-Policy"), politica_seguranca());
  EXPECT_EQ(r->body, esperado->conteudo);
  auto ausente = c.Get("/nao/existe.js", com_cookie());
  ASSERT_TRUE(ausente);
  EXPECT_EQ(ausente->status, 404);
}

TEST_F(ServirTest, OrigemEstranhaE403MesmoComCookie) {
  auto c = cliente();
  const std::string corpo = R"({"comando":"config_app","args":{}})";
  // Origins that differ from the server's own in host, scheme or port, and the opaque null origin,
  // are refused even with the right cookie.
  const struct {
    const char* origem;
    int status;
  } casos[] = {
      {"http://evil.example", 403},
      {"null", 403},
      {"http://localhost:1", 403},
      {"https://127.0.0.1", 403},
  };
  for (const auto& caso : casos) {
    auto r = c.Post("/__kora/invocar", com_cookie({{"Origin", caso.origem}}), corpo, "application/json");
    ASSERT_TRUE(r) << caso.origem;
    EXPECT_EQ(r->status, caso.status) << caso.origem;
  }
  auto propria = c.Post("/__kora/invocar", com_cookie({{"Origin", origem_}}), corpo, "application/json");
  ASSERT_TRUE(propria);
  EXPECT_EQ(propria->status, 200);
  // The Origin check covers the key exchange too, not only invocar.
  auto estranha_com_chave = c.Get(("/?chave=" + segredo_).c_str(), {{"Origin", "http://evil.example"}});
  ASSERT_TRUE(estranha_com_chave);
  EXPECT_EQ(estranha_com_chave->status, 403);
}

TEST_F(ServirTest, InvocarRespondeOkOuFalha) {
  auto c = cliente();
  // A command's failure still comes back as HTTP 200 with falha in the body. Only a body that is
  // not JSON or lacks comando gets 400. A null args acts like an absent one.
  const struct {
    const char* corpo;
    int status;
    const char* resposta;
  } casos[] = {
      {R"({"comando":"config_app"})", 200, R"({"ok":{"versao":"0.8.53","teste":false,"plataforma":"linux"}})"},
      {R"({"comando":"config_app","args":null})", 200,
       R"({"ok":{"versao":"0.8.53","teste":false,"plataforma":"linux"}})"},
      {R"({"comando":"sumiu","args":{}})", 200, R"({"falha":"comando desconhecido: sumiu"})"},
      {R"({"comando":"notificar","args":{"titulo":1}})", 200, R"({"falha":"argumento inválido em notificar: titulo"})"},
      {R"({"comando":"definir_zoom","args":{"fator":1}})", 200,
       R"({"falha":"Este comando precisa da janela do app."})"},
      {R"({"args":{}})", 400, R"({"falha":"pedido inválido"})"},
      {"não é json", 400, R"({"falha":"pedido inválido"})"},
  };
  for (const auto& caso : casos) {
    auto r = c.Post("/__kora/invocar", com_cookie(), caso.corpo, "application/json");
    ASSERT_TRUE(r) << caso.corpo;
    EXPECT_EQ(r->status, caso.status) << caso.corpo;
    EXPECT_EQ(r->body, caso.resposta) << caso.corpo;
  }
}

// Collects one event stream's text in a thread until the server closes it.
class Escuta {
 public:
  Escuta(int porta, httplib::Headers cabecalhos)
      : fio_([this, porta, cabecalhos] {
          httplib::Client c("127.0.0.1", porta);
          c.set_read_timeout(120, 0);
          // Each chunk is appended under m_ and wakes esperar. Returning true keeps reading until
          // the server closes the stream.
          c.Get("/__kora/eventos", cabecalhos, [this](const char* d, std::size_t n) {
            std::lock_guard<std::mutex> trava(m_);
            texto_.append(d, n);
            cv_.notify_all();
            return true;
          });
        }) {}
  // join blocks until the stream ends, so the server must close it before an Escuta leaves scope.
  ~Escuta() { fio_.join(); }
  // Waits until the text holds `trecho` (generous bound so a stuck server fails the test instead of hanging).
  bool esperar(const std::string& trecho) {
    std::unique_lock<std::mutex> trava(m_);
    // The predicate is rechecked on every wake-up. The call returns false if the text is still
    // missing at the 60-second bound.
    return cv_.wait_for(trava, std::chrono::seconds(60), [&] { return texto_.find(trecho) != std::string::npos; });
  }
  std::string texto() {
    std::lock_guard<std::mutex> trava(m_);
    return texto_;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::string texto_;
  std::thread fio_;
};

TEST_F(ServirTest, EventosChegamEmOrdemATodosOsClientes) {
  {
    Escuta a(porta_, com_cookie()), b(porta_, com_cookie());
    // The server sends the ready comment first. Waiting for it on both streams means both are
    // connected before any event is published.
    ASSERT_TRUE(a.esperar(": pronto\n\n"));
    ASSERT_TRUE(b.esperar(": pronto\n\n"));
    auto c = cliente();
    auto r =
        c.Post("/__kora/invocar", com_cookie(),
               R"({"comando":"api_stream","args":{"caminho":"/dashboard/ia/chat","canal":"x-1"}})", "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, R"({"ok":{"status":200,"corpo":{"resposta":"olá"}}})");
    const std::string e1 = R"(data: {"evento":"api-stream","payload":{"canal":"x-1","dado":{"passo":1}}})";
    const std::string e2 = R"(data: {"evento":"api-stream","payload":{"canal":"x-1","dado":{"resposta":"olá"}}})";
    for (Escuta* e : {&a, &b}) {
      ASSERT_TRUE(e->esperar(e2 + "\n\n"));
      const std::string t = e->texto();
      // The ready comment comes first, then e1 before e2, on each stream.
      EXPECT_EQ(t.rfind(": pronto\n\n", 0), 0u);
      EXPECT_LT(t.find(e1 + "\n\n"), t.find(e2 + "\n\n"));
    }
    // Stopping the server ends the open streams too (TearDown checks the exit code).
    proc_->sinal(SIGTERM);
    EXPECT_EQ(proc_->esperar(), 0);
  }
  // Both Escutas joined at the end of the block once the server closed their streams. Resetting
  // proc_ makes TearDown skip a second SIGTERM.
  proc_.reset();
}

// A raw connection to the server, for requests no HTTP client would send.
class Bruta {
 public:
  explicit Bruta(int porta) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(porta));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed connect leaves conectou_ false, and enviar then just returns false.
    conectou_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~Bruta() { ::close(fd_); }
  bool enviar(std::string_view s) {
    // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE ending the test. A
    // partial send also counts as failure.
    return conectou_ && ::send(fd_, s.data(), s.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(s.size());
  }
  // The reply's status line, waiting up to `limite`; empty if none came.
  std::string status(std::chrono::seconds limite) {
    timeval tv{static_cast<time_t>(limite.count()), 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string r;
    char c;
    while (r.size() < 200 && ::recv(fd_, &c, 1, 0) == 1 && c != '\r') r += c;
    return r;
  }

 private:
  int fd_;
  bool conectou_ = false;
};

// Requests no page of ours sends: each refused with its status, and the server
// keeps answering.
TEST_F(ServirTest, PedidosHostisSaoRecusados) {
  const std::string cookie = "Cookie: kora_chave=" + segredo_ + "\r\n";
  const std::string host = "Host: 127.0.0.1:" + std::to_string(porta_) + "\r\n";
  // 200,000 bytes sent raw, so no argument length limit applies here.
  const std::string fundo = std::string(100000, '[') + std::string(100000, ']');
  const std::string invocar_fundo = R"({"comando":"config_app","args":)" + fundo + "}";
  const struct {
    const char* nome;
    std::string pedido;
    const char* status;
  } casos[] = {
      {"sem Host", "GET / HTTP/1.1\r\n" + cookie + "\r\n", "HTTP/1.1 403 Forbidden"},
      {"outro Host", "GET / HTTP/1.1\r\nHost: evil.example\r\n" + cookie + "\r\n", "HTTP/1.1 403 Forbidden"},
      {"nome que aponta pro loopback",
       "GET / HTTP/1.1\r\nHost: localhost:" + std::to_string(porta_) + "\r\n" + cookie + "\r\n",
       "HTTP/1.1 403 Forbidden"},
      {"outra porta", "GET / HTTP/1.1\r\nHost: 127.0.0.1:1\r\n" + cookie + "\r\n", "HTTP/1.1 403 Forbidden"},
      {"argumentos aninhados demais",
       "POST /__kora/invocar HTTP/1.1\r\n" + host + cookie + "Content-Length: " + std::to_string(invocar_fundo.size()) +
           "\r\n\r\n" + invocar_fundo,
       "HTTP/1.1 400 Bad Request"},
      {"cabeçalho grande demais", "GET / HTTP/1.1\r\n" + host + "X-a: " + std::string(20000, 'a') + "\r\n\r\n",
       "HTTP/1.1 431 Request Header Fields Too Large"},
      {"corpo grande demais", "POST /__kora/invocar HTTP/1.1\r\n" + host + cookie + "Content-Length: 17000000\r\n\r\n{",
       "HTTP/1.1 413 Payload Too Large"},
      {"corpo em partes", "POST /__kora/invocar HTTP/1.1\r\n" + host + cookie + "Transfer-Encoding: chunked\r\n\r\n",
       "HTTP/1.1 411 Length Required"},
      {"linha de pedido torta", "GET /\r\n\r\n", "HTTP/1.1 400 Bad Request"},
  };
  for (const auto& c : casos) {
    // A fresh connection per case, since a refusal may close the connection.
    Bruta b(porta_);
    ASSERT_TRUE(b.enviar(c.pedido)) << c.nome;
    EXPECT_EQ(b.status(std::chrono::seconds(20)), c.status) << c.nome;
  }
  // After all the refusals, an ordinary request must still succeed.
  auto r = cliente().Post("/__kora/invocar", com_cookie(), R"({"comando":"config_app"})", "application/json");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  // The address it printed is accepted as Host too.
  auto proprio = cliente().Get("/nada", com_cookie({{"Host", "127.0.0.1:" + std::to_string(porta_)}}));
  ASSERT_TRUE(proprio);
  EXPECT_EQ(proprio->status, 404);
}

// Trickling connections and a crowd of event streams never hold the workers
// the other requests need; a trickle is cut at the header deadline.
TEST_F(ServirTest, ConexoesLentasELongasNaoBloqueiamOsOutros) {
  std::vector<std::unique_ptr<Bruta>> lentas;
  // 40 connections each send an unfinished header line. The thread below then trickles one byte to
  // each every 400 ms, for up to 30 rounds (about 12 seconds).
  for (int i = 0; i < 40; ++i) {
    lentas.push_back(std::make_unique<Bruta>(porta_));
    ASSERT_TRUE(lentas.back()->enviar("GET / HTTP/1.1\r\nX-"));
  }
  const std::string eventos = "GET /__kora/eventos HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(porta_) +
                              "\r\nCookie: kora_chave=" + segredo_ + "\r\n\r\n";
  std::vector<std::unique_ptr<Bruta>> longas;
  // 40 more connections hold event streams open for the whole test.
  for (int i = 0; i < 40; ++i) {
    longas.push_back(std::make_unique<Bruta>(porta_));
    ASSERT_TRUE(longas.back()->enviar(eventos));
  }
  std::atomic<bool> parar{false};
  std::thread gotejar([&] {
    for (int k = 0; k < 30 && !parar; ++k) {
      for (auto& l : lentas) l->enviar("a");
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
  });
  httplib::Client c("127.0.0.1", porta_);
  // With short timeouts, these requests fail rather than wait if the slow and long connections
  // hold every worker.
  c.set_connection_timeout(5, 0);
  c.set_read_timeout(5, 0);
  for (int i = 0; i < 3; ++i) {
    auto r = c.Post("/__kora/invocar", com_cookie(), R"({"comando":"config_app"})", "application/json");
    ASSERT_TRUE(r) << i;
    EXPECT_EQ(r->status, 200);
    auto a = c.Get("/nada", com_cookie());
    ASSERT_TRUE(a) << i;
    EXPECT_EQ(a->status, 404);
  }
  // A trickle still sending after the header deadline is refused.
  EXPECT_EQ(lentas.front()->status(std::chrono::seconds(20)), "HTTP/1.1 408 Request Timeout");
  // Stops the trickle thread early, so the join does not wait out all 30 rounds.
  parar = true;
  gotejar.join();
}

}  // namespace
}  // namespace kora
