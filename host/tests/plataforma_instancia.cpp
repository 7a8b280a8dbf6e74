#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

#include <condition_variable>
#include <mutex>

#include "plataforma/instancia.hpp"

namespace kora {
namespace {

std::string nome_unico(const char* sufixo) { return "kora-teste." + std::to_string(::getpid()) + "." + sufixo; }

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

// Holds the instance name as another user (nobody) in a child process and
// reports how many bytes a starting instance handed it. Needs root to switch user.
class OutroUsuario {
 public:
  explicit OutroUsuario(const std::string& nome) {
    int canos[2];
    if (::pipe(canos) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(canos[0]);
      sockaddr_un sa{};
      sa.sun_family = AF_UNIX;
      std::memcpy(sa.sun_path + 1, nome.data(), nome.size());
      const auto tam = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + nome.size());
      const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
      char pronto = (::setgid(65534) == 0 && ::setuid(65534) == 0 && ::getuid() == 65534 &&
                     ::bind(s, reinterpret_cast<sockaddr*>(&sa), tam) == 0 && ::listen(s, 4) == 0)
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

// A name held by another user is no instance: the start hands it nothing (not
// even the working directory) and runs on its own.
TEST(InstanciaUnica, NomeTomadoPorOutroUsuarioNaoRecebeNada) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to hold the name as another user";
  const std::string nome = nome_unico("outro");
  OutroUsuario outro(nome);
  ASSERT_TRUE(outro.pronto());
  bool chamada = false;
  auto eu = InstanciaUnica::iniciar(nome, {"/home/ana/segredo", {"kora-dudi", "--x"}},
                                    [&](const PedidoInstancia&) { chamada = true; });
  EXPECT_EQ(eu->papel(), InstanciaUnica::Papel::primeira);
  EXPECT_EQ(outro.recebidos(), 0u);
  EXPECT_FALSE(chamada);
}

TEST(InstanciaUnica, NomePadraoLevaAppEUsuario) {
  EXPECT_EQ(nome_instancia_padrao(), "br.com.koradudi.desktop." + std::to_string(::getuid()));
}

}  // namespace
}  // namespace kora
