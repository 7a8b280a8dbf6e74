// The bridges through the real executable (kora-dudi --invocar) against the
// real emulator, with replies forced through its control port.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// Directory holding both built executables, fixed at compile time by the KORA_BIN_DIR definition.
const std::string kBin = KORA_BIN_DIR;

// Runs the emulator as a child process and learns its ports from the first line it writes to
// stdout, a JSON object with porta and porta_controle.
class Emulador {
 public:
  Emulador() {
    int fds[2];
    // If the pipe cannot be made no child starts, both ports stay 0 and pronto() is false.
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // In the child, stdout becomes the pipe's write end; both original descriptors are then
      // closed so only stdout holds the pipe.
      dup2(fds[1], STDOUT_FILENO);
      close(fds[0]);
      close(fds[1]);
      std::string exe = kBin + "/kora-emulator";
      execl(exe.c_str(), exe.c_str(), "--memoria", "--semente", "vazia", static_cast<char*>(nullptr));
      // Reached only when execl fails; _exit skips the atexit handlers and stdio buffers copied
      // from the parent.
      _exit(127);
    }
    close(fds[1]);
    FILE* f = fdopen(fds[0], "r");
    char linha[256] = {0};
    if (std::fgets(linha, sizeof linha, f) != nullptr) {
      // Non-throwing parse: a line that is not JSON leaves both ports 0, so SetUp fails instead of
      // throwing.
      auto j = nlohmann::json::parse(linha, nullptr, false);
      if (j.is_object()) {
        porta = j.value("porta", 0);
        porta_controle = j.value("porta_controle", 0);
      }
    }
    // The read end stays open for the child's lifetime and is closed in the destructor.
    saida_ = f;
  }
  ~Emulador() {
    if (pid_ > 0) {
      // SIGTERM, then waitpid reaps the child so none is left behind between tests.
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (saida_ != nullptr) std::fclose(saida_);
  }
  bool pronto() const { return porta > 0 && porta_controle > 0; }
  // Installs a forced reply on the emulator through its control port; the ASSERTs end only this
  // helper, the calling test goes on with the failure recorded.
  void forcar(const nlohmann::json& regra) {
    httplib::Client c("127.0.0.1", porta_controle);
    auto r = c.Post("/controle/forcar", regra.dump(), "application/json");
    ASSERT_TRUE(r) << "porta de controle";
    ASSERT_EQ(r->status, 200) << r->body;
  }

  int porta = 0;
  int porta_controle = 0;

 private:
  pid_t pid_ = -1;
  FILE* saida_ = nullptr;
};

struct Saida {
  std::vector<nlohmann::json> linhas;
  int codigo = -1;
};

// Wraps text in single quotes for the shell, each quote inside becoming '\'' (close, escaped
// quote, reopen): a'b gives 'a'\''b'.
std::string citar(const std::string& s) {
  std::string r = "'";
  for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

// Runs kora-dudi --invocar through the shell with the API and site origins both set to the given
// port and stderr discarded, then splits stdout into JSON lines.
Saida invocar(int porta, const std::string& comando, const nlohmann::json& args) {
  std::string origem = "http://127.0.0.1:" + std::to_string(porta);
  std::string cmd = "KORA_API_ORIGIN=" + origem + " KORA_SITE_ORIGIN=" + origem + " " + citar(kBin + "/kora-dudi") +
                    " --invocar " + comando + " " + citar(args.dump()) + " 2>/dev/null";
  Saida s;
  FILE* f = popen(cmd.c_str(), "r");
  if (f == nullptr) return s;
  std::string tudo;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) tudo.append(buf, n);
  int st = pclose(f);
  // Exit status when the process exited normally; -1 when it was killed by a signal, and also when
  // popen failed.
  s.codigo = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  std::size_t i = 0;
  while (i < tudo.size()) {
    std::size_t fim = tudo.find('\n', i);
    if (fim == std::string::npos) fim = tudo.size();
    // Empty lines are skipped; a line that is not JSON is kept as a discarded value, which never
    // equals an expected object.
    if (fim > i) s.linhas.push_back(nlohmann::json::parse(tudo.substr(i, fim - i), nullptr, false));
    i = fim + 1;
  }
  return s;
}

class Binario : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture's Emulador is built before SetUp, so the emulator is already spawned, or failed
    // to spawn, even when the test is skipped.
    if (!std::filesystem::exists(kBin + "/kora-dudi") || !std::filesystem::exists(kBin + "/kora-emulator")) {
      GTEST_SKIP() << "kora-dudi e kora-emulator não foram compilados";
    }
    ASSERT_TRUE(emulador.pronto());
  }
  Emulador emulador;
};

TEST_F(Binario, ApiRepassaStatusECorpo) {
  // eco answers 200 with {"x":1}; html answers 502 with a raw HTML body, which the third case
  // expects back as corpo null.
  emulador.forcar({{"caminho", "/teste/eco"}, {"status", 200}, {"corpo", {{"x", 1}}}, {"vezes", 0}});
  emulador.forcar({{"caminho", "/teste/html"}, {"status", 502}, {"bruto", "<html></html>"}, {"tipo", "text/html"}});
  struct Caso {
    nlohmann::json args;
    int codigo;
    nlohmann::json ultima;
  };
  const Caso casos[] = {
      {{{"metodo", "GET"}, {"caminho", "/teste/eco"}}, 0, {{"ok", {{"status", 200}, {"corpo", {{"x", 1}}}}}}},
      {{{"metodo", "POST"},
        {"caminho", "/teste/eco"},
        {"corpo", {{"a", "ç"}}},
        {"cabecalhos", {{"Idempotency-Key", "k"}}}},
       0,
       {{"ok", {{"status", 200}, {"corpo", {{"x", 1}}}}}}},
      {{{"metodo", "GET"}, {"caminho", "/teste/html"}}, 0, {{"ok", {{"status", 502}, {"corpo", nullptr}}}}},
      {{{"metodo", "GET"}, {"caminho", "teste"}}, 1, {{"falha", "caminho inválido"}}},
      {{{"metodo", "get"}, {"caminho", "/teste/eco"}}, 1, {{"falha", "método inválido"}}},
      {{{"metodo", "GET"}, {"caminho", "/teste/eco"}, {"cabecalhos", {{"Cookie", "x"}}}},
       1,
       {{"falha", "cabeçalho não permitido"}}},
  };
  // Only the exit code and the last stdout line are compared; the invalid-argument cases must
  // still print their failure line.
  for (const auto& c : casos) {
    auto s = invocar(emulador.porta, "api", c.args);
    ASSERT_FALSE(s.linhas.empty()) << c.args.dump();
    EXPECT_EQ(s.codigo, c.codigo) << c.args.dump();
    EXPECT_EQ(s.linhas.back(), c.ultima) << c.args.dump();
  }
}

TEST_F(Binario, ApiStreamImprimeEventosAntesDoDesfecho) {
  // Two LF-terminated events around a comment line, then one CRLF-terminated event; only the first
  // two are emitted, and the outcome's body is the last emitted event.
  emulador.forcar({{"metodo", "POST"},
                   {"caminho", "/teste/fluxo"},
                   {"status", 200},
                   {"tipo", "text/event-stream; charset=utf-8"},
                   {"bruto", "data: {\"tipo\":\"etapa\"}\n\n: x\ndata: {\"tipo\":\"resposta\"}\n\ndata: 3\r\n\r\n"}});
  auto s =
      invocar(emulador.porta, "api_stream", {{"caminho", "/teste/fluxo"}, {"corpo", {{"q", 1}}}, {"canal", "c-1"}});
  // Two event lines first, then the outcome line last.
  ASSERT_EQ(s.linhas.size(), 3u);
  EXPECT_EQ(s.codigo, 0);
  EXPECT_EQ(s.linhas[0],
            nlohmann::json::parse(R"({"evento":"api-stream","payload":{"canal":"c-1","dado":{"tipo":"etapa"}}})"));
  EXPECT_EQ(s.linhas[1],
            nlohmann::json::parse(R"({"evento":"api-stream","payload":{"canal":"c-1","dado":{"tipo":"resposta"}}})"));
  EXPECT_EQ(s.linhas[2], nlohmann::json::parse(R"({"ok":{"status":200,"corpo":{"tipo":"resposta"}}})"));

  auto recusa =
      invocar(emulador.porta, "api_stream", {{"caminho", "/teste/fluxo"}, {"corpo", nullptr}, {"canal", "a_b"}});
  ASSERT_EQ(recusa.linhas.size(), 1u);
  EXPECT_EQ(recusa.codigo, 1);
  EXPECT_EQ(recusa.linhas[0], nlohmann::json({{"falha", "canal inválido"}}));
}

TEST_F(Binario, SemServicoFalhaSemConexao) {
  // A port bound and released without listening: connections are refused.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  socklen_t n = sizeof a;
  // Binding to port 0 lets the kernel pick a free port, read back here; once the socket is closed,
  // nothing listens there.
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  close(fd);
  auto r = invocar(ntohs(a.sin_port), "api", {{"metodo", "GET"}, {"caminho", "/"}});
  ASSERT_FALSE(r.linhas.empty());
  EXPECT_EQ(r.codigo, 1);
  EXPECT_EQ(r.linhas.back(), nlohmann::json({{"falha", "SEM_CONEXAO"}}));
}

}  // namespace
