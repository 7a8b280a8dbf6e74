#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include <condition_variable>
#include <mutex>

#include "plataforma/instancia.hpp"

namespace kora {
namespace {

// A private 0700 folder for this test process, removed at exit.
const std::string& pasta_teste() {
  static const std::string pasta = [] {
    char modelo[] = "/tmp/kora-instancia-XXXXXX";
    const std::string p = ::mkdtemp(modelo) != nullptr ? modelo : "";
    // The folder nome_unico() names, as a first start would make it (each test
    // may run in a process of its own).
    ::mkdir((p + "/sessao").c_str(), 0700);
    std::atexit([] { std::filesystem::remove_all(pasta_teste()); });
    return p;
  }();
  return pasta;
}

std::string nome_unico(const char* sufixo) { return pasta_teste() + "/sessao/instancia-" + sufixo; }

// A listening socket at caminho with its lock held, as a running instance has them.
struct Ouvinte {
  explicit Ouvinte(const std::string& caminho) {
    trava = ::open((caminho + ".trava").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ::flock(trava, LOCK_EX | LOCK_NB);
    sockaddr_un sa{};
    sa.sun_family = AF_UNIX;
    std::memcpy(sa.sun_path, caminho.data(), caminho.size());
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ok = ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0 && ::listen(fd, 4) == 0;
  }
  ~Ouvinte() {
    ::close(fd);
    ::close(trava);
  }
  bool alguem_conectou() const {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
  }
  int fd = -1;
  int trava = -1;
  bool ok = false;
};

TEST(InstanciaUnica, SegundaPartidaEntregaPastaEArgumentosEVai) {
  std::mutex m;
  std::condition_variable cv;
  std::vector<PedidoInstancia> recebidos;
  const std::string nome = nome_unico("a");
  auto primeira = InstanciaUnica::iniciar(nome, {"/primeira", {"kora-dudi"}}, [&](const PedidoInstancia& p) {
    std::lock_guard t(m);
    recebidos.push_back(p);
    cv.notify_all();
  });
  ASSERT_EQ(primeira->papel(), InstanciaUnica::Papel::primeira);

  const PedidoInstancia pedido{"/home/ana/pasta com espaço", {"kora-dudi", "--qualquer", "", "ç"}};
  auto segunda = InstanciaUnica::iniciar(nome, pedido, [](const PedidoInstancia&) { FAIL() << "not the first"; });
  EXPECT_EQ(segunda->papel(), InstanciaUnica::Papel::outra_rodando);
  // The acknowledgement comes after delivery, so the request is already there.
  std::unique_lock t(m);
  ASSERT_TRUE(cv.wait_for(t, std::chrono::seconds(10), [&] { return recebidos.size() == 1; }));
  EXPECT_EQ(recebidos[0].pasta, pedido.pasta);
  EXPECT_EQ(recebidos[0].args, pedido.args);
}

TEST(InstanciaUnica, NomeLiberaQuandoAPrimeiraTermina) {
  const std::string nome = nome_unico("b");
  {
    auto primeira = InstanciaUnica::iniciar(nome, {}, nullptr);
    ASSERT_EQ(primeira->papel(), InstanciaUnica::Papel::primeira);
  }
  auto de_novo = InstanciaUnica::iniciar(nome, {}, nullptr);
  EXPECT_EQ(de_novo->papel(), InstanciaUnica::Papel::primeira);
}

// Holds the instance socket and its lock as another user (nobody) in a child
// process and reports how many bytes a starting instance handed it. Needs root
// to switch user; the socket is made as root (the folder is root's, 0700) and
// listens as nobody, so its peer credentials name nobody.
class OutroUsuario {
 public:
  explicit OutroUsuario(const std::string& caminho) {
    int canos[2];
    if (::pipe(canos) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(canos[0]);
      sockaddr_un sa{};
      sa.sun_family = AF_UNIX;
      std::memcpy(sa.sun_path, caminho.data(), caminho.size());
      const int trava = ::open((caminho + ".trava").c_str(), O_RDWR | O_CREAT, 0600);
      const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
      char pronto =
          (::flock(trava, LOCK_EX | LOCK_NB) == 0 && ::bind(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0 &&
           ::setgid(65534) == 0 && ::setuid(65534) == 0 && ::getuid() == 65534 && ::listen(s, 4) == 0)
              ? 'p'
              : 'x';
      (void)!::write(canos[1], &pronto, 1);
      std::uint32_t recebidos = 0;
      pollfd p{s, POLLIN, 0};
      if (pronto == 'p' && ::poll(&p, 1, 10000) == 1) {
        const int c = ::accept(s, nullptr, nullptr);
        pollfd q{c, POLLIN, 0};
        char buf[4096];
        while (::poll(&q, 1, 1000) == 1) {
          const ssize_t n = ::recv(c, buf, sizeof buf, 0);
          if (n <= 0) break;
          recebidos += static_cast<std::uint32_t>(n);
        }
      }
      (void)!::write(canos[1], &recebidos, sizeof recebidos);
      ::_exit(0);
    }
    ::close(canos[1]);
    fd_ = canos[0];
    char c = 0;
    pronto_ = ::read(fd_, &c, 1) == 1 && c == 'p';
  }
  ~OutroUsuario() {
    if (fd_ >= 0) ::close(fd_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  bool pronto() const { return pronto_; }
  // Bytes the foreign holder received (waits for the child's report).
  std::uint32_t recebidos() {
    std::uint32_t n = 0;
    return ::read(fd_, &n, sizeof n) == sizeof n ? n : UINT32_MAX;
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  bool pronto_ = false;
};

// A socket held by another user is no instance: the start hands it nothing (not
// even the working directory) and runs on its own.
TEST(InstanciaUnica, NomeTomadoPorOutroUsuarioNaoRecebeNada) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to hold the socket as another user";
  const std::string nome = nome_unico("outro");
  std::filesystem::create_directories(pasta_teste() + "/sessao");
  ::chmod((pasta_teste() + "/sessao").c_str(), 0700);
  OutroUsuario outro(nome);
  ASSERT_TRUE(outro.pronto());
  bool chamada = false;
  auto eu = InstanciaUnica::iniciar(nome, {"/home/ana/segredo", {"kora-dudi", "--x"}},
                                    [&](const PedidoInstancia&) { chamada = true; });
  EXPECT_EQ(eu->papel(), InstanciaUnica::Papel::primeira);
  EXPECT_EQ(outro.recebidos(), 0u);
  EXPECT_FALSE(chamada);
}

// A folder others can enter (or someone else's) could hold a planted socket:
// the start trusts nothing in it and runs on its own.
TEST(InstanciaUnica, PastaAbertaAOutrosNaoEUsada) {
  const std::string pasta = pasta_teste() + "/aberta";
  std::filesystem::create_directories(pasta);
  ::chmod(pasta.c_str(), 0755);
  Ouvinte plantado(pasta + "/instancia-x");
  ASSERT_TRUE(plantado.ok);
  auto eu = InstanciaUnica::iniciar(pasta + "/instancia-x", {"/home/ana/segredo", {"kora-dudi"}}, nullptr);
  EXPECT_EQ(eu->papel(), InstanciaUnica::Papel::primeira);
  EXPECT_FALSE(plantado.alguem_conectou());
}

// A socket file left by a crashed instance (nobody holds the lock) is replaced.
TEST(InstanciaUnica, SocketDeixadoPorUmaQueCaiuESubstituido) {
  const std::string nome = nome_unico("caiu");
  { Ouvinte caiu(nome); }  // closed without removing its socket file
  ASSERT_TRUE(std::filesystem::exists(nome));
  auto primeira = InstanciaUnica::iniciar(nome, {}, nullptr);
  ASSERT_EQ(primeira->papel(), InstanciaUnica::Papel::primeira);
  auto segunda = InstanciaUnica::iniciar(nome, {}, nullptr);
  EXPECT_EQ(segunda->papel(), InstanciaUnica::Papel::outra_rodando);
}

TEST(InstanciaUnica, UmaInstanciaPorSessaoGrafica) {
  using Ambiente = std::map<std::string, std::string>;
  const std::pair<Ambiente, std::string> casos[] = {
      {{{"XDG_SESSION_ID", "3"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, "sessao-3"},
      {{{"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ":0"}}, "wayland-wayland-1"},
      {{{"WAYLAND_DISPLAY", "/run/user/1000/w 0"}}, "wayland-%2Frun%2Fuser%2F1000%2Fw%200"},
      {{{"XDG_SESSION_ID", ""}, {"DISPLAY", ":1"}}, "x11-%3A1"},
      {{{"DISPLAY", ":1.0"}}, "x11-%3A1"},
      {{{"DISPLAY", "localhost:10.2"}}, "x11-localhost%3A10"},
      {{{"XDG_SESSION_ID", "../../x"}}, "sessao-..%2F..%2Fx"},
      {{}, "sem-tela"},
  };
  for (const auto& [ambiente, esperado] : casos) {
    const auto ler = [&](const char* nome) -> const char* {
      const auto v = ambiente.find(nome);
      return v == ambiente.end() ? nullptr : v->second.c_str();
    };
    EXPECT_EQ(chave_sessao_grafica(ler), esperado);
  }
}

TEST(InstanciaUnica, CaminhoPadraoNaPastaDeExecucaoDoUsuario) {
  const char* antes = std::getenv("XDG_RUNTIME_DIR");
  const std::string guardado = antes != nullptr ? antes : "";
  ::setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
  const auto caminho = caminho_instancia_padrao();
  if (antes != nullptr) {
    ::setenv("XDG_RUNTIME_DIR", guardado.c_str(), 1);
  } else {
    ::unsetenv("XDG_RUNTIME_DIR");
  }
  EXPECT_EQ(caminho, "/run/user/1000/br.com.koradudi.desktop/instancia-" + chave_sessao_grafica(&std::getenv));
}

}  // namespace
}  // namespace kora
