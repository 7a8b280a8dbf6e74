// The update commands through the real program (kora-dudi-teste-atualizacao, the
// host built with the throwaway test key) against the service emulator: manifest
// answers, progress events, a rejected package and a real replace + re-exec.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../../host/tests/arquivos_teste.hpp"

namespace fs = std::filesystem;
using json = nlohmann::json;

using kora::teste::gravar;
using kora::teste::ler;

namespace {

// Build directory holding the emulator and the program builds under test, fixed at compile time.
const fs::path kBin = KORA_BIN_DIR;

struct Saida {
  std::vector<std::string> linhas;
  // Stays -1 when the child did not exit normally, e.g. killed at the deadline.
  int codigo = -1;
};

// Runs a program with extra environment, collecting stdout lines. A generous
// deadline only guards against a hung child; it asserts nothing about speed.
Saida rodar(const std::vector<std::string>& argv, const std::vector<std::string>& ambiente,
            const std::optional<uid_t>& usuario = std::nullopt) {
  int canos[2];
  // O_CLOEXEC keeps the pipe ends from surviving exec; dup2 onto fd 1 clears that flag on the
  // copy, so only stdout reaches the program.
  if (::pipe2(canos, O_CLOEXEC) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(canos[1], 1);
    // putenv runs in the child after fork, so the test process's environment is unchanged; the
    // strings stay valid until exec or _exit.
    for (const auto& a : ambiente) ::putenv(const_cast<char*>(a.c_str()));
    // Groups are dropped and the gid set before the uid, since after setuid a non-root process can
    // no longer change its gid; the same number serves as uid and gid, and exit code 126 marks a
    // failed switch.
    if (usuario && (::setgroups(0, nullptr) != 0 || ::setgid(*usuario) != 0 || ::setuid(*usuario) != 0)) ::_exit(126);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(canos[1]);
  std::string tudo;
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  char bloco[65536];
  for (;;) {
    pollfd p{canos[0], POLLIN, 0};
    const int prazo = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now()).count());
    // A poll timeout or error kills the child, so a hung child ends here instead of blocking the
    // suite.
    if (prazo <= 0 || ::poll(&p, 1, prazo) <= 0) {
      ::kill(pid, SIGKILL);
      break;
    }
    const ssize_t n = ::read(canos[0], bloco, sizeof bloco);
    // read returns 0 once every write end is closed, which includes a program the child exec'd
    // into, since it inherits stdout.
    if (n <= 0) break;
    tudo.append(bloco, static_cast<std::size_t>(n));
  }
  ::close(canos[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  Saida s;
  s.codigo = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream fluxo(tudo);
  // getline drops the final newline without producing an empty last line.
  for (std::string linha; std::getline(fluxo, linha);) s.linhas.push_back(linha);
  return s;
}

class Programa : public ::testing::Test {
 protected:
  // One emulator serves the whole suite; port 0 lets the system pick free ports, and its first
  // stdout line is a JSON object naming them. When the emulator is not built, emulador_ stays -1
  // and SetUp skips each test.
  static void SetUpTestSuite() {
    if (!fs::exists(kBin / "kora-emulator")) return;
    int canos[2];
    ASSERT_EQ(::pipe2(canos, O_CLOEXEC), 0);
    emulador_ = ::fork();
    if (emulador_ == 0) {
      ::dup2(canos[1], 1);
      const std::string caminho = (kBin / "kora-emulator").string();
      ::execl(caminho.c_str(), caminho.c_str(), "--porta", "0", "--porta-controle", "0", "--memoria", "--semente",
              "vazia", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(canos[1]);
    // Reads one byte at a time up to the first newline, so nothing past that line is consumed.
    std::string linha;
    char c;
    while (::read(canos[0], &c, 1) == 1 && c != '\n') linha += c;
    ::close(canos[0]);
    // Parsing without exceptions yields a discarded value on bad input, which fails the is_object
    // check.
    const auto portas = json::parse(linha, nullptr, false);
    ASSERT_TRUE(portas.is_object()) << linha;
    porta_ = portas["porta"].get<int>();
    porta_controle_ = portas["porta_controle"].get<int>();
  }

  static void TearDownTestSuite() {
    // SIGTERM then waitpid, so the emulator is reaped before the suite ends.
    if (emulador_ > 0) {
      ::kill(emulador_, SIGTERM);
      ::waitpid(emulador_, nullptr, 0);
    }
    emulador_ = -1;
  }

  void SetUp() override {
    if (emulador_ <= 0) GTEST_SKIP() << "kora-emulator is not built";
    ASSERT_TRUE(fs::exists(kBin / "kora-dudi-teste-atualizacao"));
    // Each test gets its own directory, so replacing the program or leaving marker files never
    // crosses tests.
    char modelo[] = "/tmp/kora-atualizacao-programa-XXXXXX";
    ASSERT_NE(::mkdtemp(modelo), nullptr);
    dir_ = modelo;
    ::chmod(dir_.c_str(), 0755);
    // The program under test is a copy, so replacing it touches no build output.
    fs::create_directories(dir_ / "app");
    ::chmod((dir_ / "app").c_str(), 0755);
    programa_ = dir_ / "app" / "kora-dudi";
    fs::copy_file(kBin / "kora-dudi-teste-atualizacao", programa_);
    ::chmod(programa_.c_str(), 0755);
    original_ = ler(programa_);
    // The emulator is shared, so the switch that the download tests turn on to drop Content-Length
    // is reset before each test.
    controle("/controle/pacotes/sem-tamanho", R"({"ativo":false})");
  }

  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  static void controle(const std::string& caminho, const std::string& corpo, const char* metodo = "POST",
                       const char* tipo = "application/json") {
    httplib::Client c("127.0.0.1", porta_controle_);
    // PUT when asked, POST otherwise; anything but a 200 fails the calling test.
    const auto r =
        std::string(metodo) == "PUT" ? c.Put(caminho.c_str(), corpo, tipo) : c.Post(caminho.c_str(), corpo, tipo);
    ASSERT_TRUE(r) << caminho;
    ASSERT_EQ(r->status, 200) << caminho << ": " << r->body;
  }

  std::string origem() const { return "http://127.0.0.1:" + std::to_string(porta_); }

  // Publishes `pacote` signed with the test key; `servido` (if given) is what is
  // actually downloaded.
  void publicar(const std::string& versao, const std::optional<std::string>& notas, const std::string& pacote,
                const std::optional<std::string>& servido = std::nullopt,
                const std::optional<std::size_t>& tamanho_declarado = std::nullopt) {
    gravar(dir_ / "pacote", pacote);
    // Signs the intended package with minisign; when servido differs, the download no longer
    // matches this signature.
    const auto cmd = std::string(KORA_MINISIGN) + " -S -s " KORA_CHAVE_TESTE_SEC " -m " + (dir_ / "pacote").string() +
                     " -x " + (dir_ / "pacote.minisig").string() + " >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    json m = {
        {"version", versao},
        {"pub_date", "2026-12-01T10:00:00Z"},
        {"platforms",
         {{"linux-x86_64",
           {{"url", origem() + "/app-pc/pacotes/kora-dudi-" + versao}, {"signature", ler(dir_ / "pacote.minisig")}}}}}};
    if (notas) m["notes"] = *notas;
    // The size field is written only when a test declares one, so the limit test can declare less
    // than is served.
    if (tamanho_declarado) m["platforms"]["linux-x86_64"]["size"] = *tamanho_declarado;
    controle("/controle/manifesto", m.dump());
    controle("/controle/pacotes/kora-dudi-" + versao, servido.value_or(pacote), "PUT", "application/octet-stream");
  }

  Saida invocar(const std::string& comando, const std::optional<uid_t>& usuario = std::nullopt) {
    return invocar_programa(programa_, comando, usuario);
  }

  Saida invocar_programa(const fs::path& programa, const std::string& comando,
                         const std::optional<uid_t>& usuario = std::nullopt) {
    // Both site and API origins point at the emulator.
    return rodar({programa.string(), "--invocar", comando},
                 {"KORA_SITE_ORIGIN=" + origem(), "KORA_API_ORIGIN=" + origem()}, usuario);
  }

  // A small "new version": a script that records how it was started. Padding
  // after `exit` makes the download arrive in several pieces.
  std::string nova_versao() const {
    return "#!/bin/sh\nprintf '%s\\n' \"$*\" > \"$(dirname \"$0\")/reiniciado\"\n"
           "echo '{\"nova_versao\":\"0.8.54\"}'\nexit 0\n# " +
           std::string(400000, 'x') + "\n";
  }

  // Static so every test in the suite shares the single emulator and its ports.
  static inline pid_t emulador_ = -1;
  static inline int porta_ = 0;
  static inline int porta_controle_ = 0;
  fs::path dir_, programa_;
  std::string original_;
};

TEST_F(Programa, VerificarAtualizacao) {
  struct Caso {
    std::string versao;
    std::optional<std::string> notas;
    std::string esperado;
  };
  // 0.8.53 gets null while 0.8.54 and 0.10.0 get an offer; 0.10.0 counting as newer shows version
  // parts compare as numbers, not text.
  const Caso casos[] = {
      {"0.8.53", "Nada novo", R"({"ok":null})"},
      {"0.8.54", "Correções e melhorias", R"({"ok":{"versao":"0.8.54","notas":"Correções e melhorias"}})"},
      {"0.10.0", std::nullopt, R"({"ok":{"versao":"0.10.0","notas":null}})"},
  };
  for (const auto& c : casos) {
    publicar(c.versao, c.notas, "pacote");
    const auto s = invocar("verificar_atualizacao");
    ASSERT_EQ(s.linhas.size(), 1u) << c.versao;
    EXPECT_EQ(json::parse(s.linhas[0]), json::parse(c.esperado)) << c.versao;
    EXPECT_EQ(s.codigo, 0);
  }

  // A manifest with no linux-x86_64 entry gives exit code 1 with the updater's message passed
  // through.
  controle("/controle/manifesto", R"({"version":"0.9.0","platforms":{"windows-x86_64":{"url":"u","signature":"s"}}})");
  const auto s = invocar("verificar_atualizacao");
  ASSERT_EQ(s.linhas.size(), 1u);
  EXPECT_EQ(json::parse(s.linhas[0]),
            json({{"falha", "the platform `linux-x86_64` was not found on the response `platforms` object"}}));
  EXPECT_EQ(s.codigo, 1);
}

// A version that is not newer ends with null and no progress events, and the program file is
// unchanged.
TEST_F(Programa, InstalarSemNadaNovoNaoEmiteEventos) {
  publicar("0.8.53", std::nullopt, nova_versao());
  const auto s = invocar("instalar_atualizacao");
  EXPECT_EQ(s.linhas, std::vector<std::string>{R"({"ok":null})"});
  EXPECT_EQ(s.codigo, 0);
  EXPECT_EQ(ler(programa_), original_);
}

TEST_F(Programa, InstalaEReiniciaANovaVersaoComESemTamanho) {
  for (const bool com_tamanho : {true, false}) {
    SCOPED_TRACE(com_tamanho ? "com Content-Length" : "sem Content-Length");
    // The previous iteration replaced the program with the script, so the real build is copied
    // back first.
    fs::copy_file(kBin / "kora-dudi-teste-atualizacao", programa_, fs::copy_options::overwrite_existing);
    fs::remove(dir_ / "app" / "reiniciado");
    controle("/controle/pacotes/sem-tamanho", com_tamanho ? R"({"ativo":false})" : R"({"ativo":true})");
    const auto pacote = nova_versao();
    publicar("0.8.54", "Correções", pacote);

    const auto s = invocar("instalar_atualizacao");
    ASSERT_GE(s.linhas.size(), 4u);
    // Events: "baixando" with a growing count, then one "instalando".
    std::int64_t anterior = 0;
    std::size_t i = 0;
    // Every line but the last two is a download event; baixado must rise strictly, and total is
    // the size only when Content-Length is sent.
    for (; i + 2 < s.linhas.size(); ++i) {
      const auto e = json::parse(s.linhas[i]);
      ASSERT_EQ(e["evento"], "atualizacao-progresso") << s.linhas[i];
      EXPECT_EQ(e["payload"]["fase"], "baixando");
      EXPECT_GT(e["payload"]["baixado"].get<std::int64_t>(), anterior);
      anterior = e["payload"]["baixado"].get<std::int64_t>();
      EXPECT_EQ(e["payload"]["total"], com_tamanho ? json(pacote.size()) : json(nullptr));
    }
    EXPECT_GE(i, 2u);  // several pieces
    // The last download event must count the whole package.
    EXPECT_EQ(anterior, static_cast<std::int64_t>(pacote.size()));
    EXPECT_EQ(
        json::parse(s.linhas[i]),
        json::parse(R"({"evento":"atualizacao-progresso","payload":{"baixado":0,"total":null,"fase":"instalando"}})"));
    // The process went on as the new program, with the same arguments.
    EXPECT_EQ(s.linhas[i + 1], R"({"nova_versao":"0.8.54"})");
    EXPECT_EQ(s.codigo, 0);
    // The new program got the same arguments, verbatim.
    EXPECT_EQ(ler(dir_ / "app" / "reiniciado"), "--invocar instalar_atualizacao\n");
    EXPECT_EQ(ler(programa_), pacote);
    struct stat info {};
    ASSERT_EQ(::stat(programa_.c_str(), &info), 0);
    // The replaced file keeps mode 0755.
    EXPECT_EQ(info.st_mode & 07777, 0755u);
  }
}

TEST_F(Programa, PacoteAdulteradoNaoInstalaNemExecuta) {
  // The served copy differs in one character and keeps the same length, while the signature covers
  // the unchanged package.
  auto adulterado = nova_versao();
  adulterado.replace(adulterado.find("exit 0"), 6, "exit 7");
  publicar("0.8.54", std::nullopt, nova_versao(), adulterado);
  const auto s = invocar("instalar_atualizacao");
  ASSERT_FALSE(s.linhas.empty());
  EXPECT_EQ(json::parse(s.linhas.back()),
            json({{"falha", "The signature verification failed: the file signature does not match"}}));
  EXPECT_EQ(s.codigo, 1);
  EXPECT_EQ(ler(programa_), original_);
  EXPECT_FALSE(fs::exists(dir_ / "app" / "reiniciado"));
  std::vector<std::string> nomes;
  // Only the program may remain in app: no partial or temporary download file.
  for (const auto& e : fs::directory_iterator(dir_ / "app")) nomes.push_back(e.path().filename());
  EXPECT_EQ(nomes, std::vector<std::string>{"kora-dudi"});
}

TEST_F(Programa, PastaSemPermissaoFalhaEDeixaTudoComoEstava) {
  // Root ignores directory modes, so as root the program runs as nobody instead.
  std::optional<uid_t> usuario;
  if (::geteuid() == 0) {
    usuario = 65534;
  } else {
    ::chmod((dir_ / "app").c_str(), 0555);
  }
  publicar("0.8.54", std::nullopt, nova_versao());
  // Write permission is given back right after this call and before any assertion, so an
  // early-returning ASSERT still leaves TearDown able to delete the tree.
  const auto s = invocar("instalar_atualizacao", usuario);
  ::chmod((dir_ / "app").c_str(), 0755);
  ASSERT_EQ(s.linhas.size(), 1u);
  EXPECT_EQ(json::parse(s.linhas[0]),
            json({{"falha", "Não deu pra instalar a atualização: sem permissão para gravar na pasta do programa (" +
                                (dir_ / "app").string() + ")."}}));
  EXPECT_EQ(s.codigo, 1);
  EXPECT_EQ(ler(programa_), original_);
}

// A package past the manifest's declared size stops downloading there and fails;
// the program file stays as it was and no partial file is left next to it.
TEST_F(Programa, PacoteMaiorQueODeclaradoParaNoLimiteSemTocarNoPrograma) {
  for (const bool com_tamanho : {true, false}) {
    SCOPED_TRACE(com_tamanho ? "com Content-Length" : "sem Content-Length");
    controle("/controle/pacotes/sem-tamanho", com_tamanho ? R"({"ativo":false})" : R"({"ativo":true})");
    const auto pacote = nova_versao();
    // 100000 is below the 400000 padding bytes of nova_versao, so both modes cross the limit.
    const std::size_t declarado = 100000;
    publicar("0.8.54", std::nullopt, pacote, std::nullopt, declarado);

    const auto s = invocar("instalar_atualizacao");
    ASSERT_FALSE(s.linhas.empty());
    EXPECT_EQ(json::parse(s.linhas.back()),
              json({{"falha", "the update download is larger than its limit of 100000 bytes"}}));
    EXPECT_EQ(s.codigo, 1);
    // Every event before the failure line reports at most the declared size.
    for (std::size_t i = 0; i + 1 < s.linhas.size(); ++i) {
      const auto e = json::parse(s.linhas[i]);
      EXPECT_EQ(e["payload"]["fase"], "baixando") << s.linhas[i];
      EXPECT_LE(e["payload"]["baixado"].get<std::size_t>(), declarado);
    }
    EXPECT_EQ(ler(programa_), original_);
    EXPECT_FALSE(fs::exists(dir_ / "app" / "reiniciado"));
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator(dir_ / "app")) nomes.push_back(e.path().filename());
    EXPECT_EQ(nomes, std::vector<std::string>{"kora-dudi"});
  }
}

// Built without self-update (the system-wide package), both commands answer
// null even with a newer version on offer, and the program stays as it is.
TEST_F(Programa, SemAutoatualizacaoNadaEOferecidoNemInstalado) {
  const fs::path sem = dir_ / "app" / "kora-dudi-sistema";
  // Placed in the same app directory as the self-updating copy, so both would see the same marker
  // file.
  fs::copy_file(kBin / "kora-dudi-teste-sem-atualizacao", sem);
  ::chmod(sem.c_str(), 0755);
  const auto antes = ler(sem);
  publicar("0.8.54", "Correções", nova_versao());
  for (const char* comando : {"verificar_atualizacao", "instalar_atualizacao"}) {
    const auto s = invocar_programa(sem, comando);
    EXPECT_EQ(s.linhas, std::vector<std::string>{R"({"ok":null})"}) << comando;
    EXPECT_EQ(s.codigo, 0) << comando;
  }
  EXPECT_EQ(ler(sem), antes);
  EXPECT_FALSE(fs::exists(dir_ / "app" / "reiniciado"));
  // The same offer is seen by a build that updates itself.
  EXPECT_EQ(json::parse(invocar("verificar_atualizacao").linhas.at(0)),
            json::parse(R"({"ok":{"versao":"0.8.54","notas":"Correções"}})"));
}

}  // namespace
