#include "instancia.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "../estado.hpp"

namespace kora {
namespace {

constexpr std::uint32_t kMaiorPedido = 64 * 1024;
constexpr char kAck = 'k';

void fechar(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

socklen_t endereco(const std::string& nome, sockaddr_un& sa) {
  std::memset(&sa, 0, sizeof sa);
  sa.sun_family = AF_UNIX;
  // Abstract namespace: leading NUL, no file on disk, gone with the process.
  const std::size_t n = std::min(nome.size(), sizeof sa.sun_path - 1);
  std::memcpy(sa.sun_path + 1, nome.data(), n);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

void limitar_tempo(int fd, int segundos) {
  timeval tv{segundos, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

bool escrever_tudo(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t k = ::send(fd, p, n, MSG_NOSIGNAL);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

bool ler_tudo(int fd, char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t k = ::recv(fd, p, n, 0);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

std::string codificar(const PedidoInstancia& p) {
  std::string corpo = p.pasta;
  for (const auto& a : p.args) {
    corpo.push_back('\0');
    corpo += a;
  }
  if (corpo.size() > kMaiorPedido) corpo.resize(kMaiorPedido);
  return corpo;
}

PedidoInstancia decodificar(const std::string& corpo) {
  PedidoInstancia p;
  std::size_t inicio = 0;
  bool primeiro = true;
  while (true) {
    const std::size_t fim = corpo.find('\0', inicio);
    std::string parte = corpo.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
    if (primeiro) {
      p.pasta = std::move(parte);
      primeiro = false;
    } else {
      p.args.push_back(std::move(parte));
    }
    if (fim == std::string::npos) break;
    inicio = fim + 1;
  }
  return p;
}

// The user id of the process on the other end of a connected Unix socket.
std::optional<uid_t> uid_do_par(int fd) {
  ucred cred{};
  socklen_t n = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &n) != 0 || n != sizeof cred) return std::nullopt;
  return cred.uid;
}

bool mesmo_usuario(int fd) {
  const auto uid = uid_do_par(fd);
  return uid && *uid == ::getuid();
}

// Hands the request to the running instance; true once it acknowledged.
bool entregar(int fd, const PedidoInstancia& pedido) {
  limitar_tempo(fd, 5);
  const std::string corpo = codificar(pedido);
  const std::uint32_t n = static_cast<std::uint32_t>(corpo.size());
  char ack = 0;
  return escrever_tudo(fd, reinterpret_cast<const char*>(&n), sizeof n) && escrever_tudo(fd, corpo.data(), n) &&
         ler_tudo(fd, &ack, 1) && ack == kAck;
}

}  // namespace

std::string nome_instancia_padrao() { return std::string(kIdAplicacao) + "." + std::to_string(::getuid()); }

std::unique_ptr<InstanciaUnica> InstanciaUnica::iniciar(const std::string& nome, const PedidoInstancia& pedido,
                                                        AoChamar ao_chamar) {
  std::unique_ptr<InstanciaUnica> eu(new InstanciaUnica());
  sockaddr_un sa;
  const socklen_t tam = endereco(nome, sa);
  // Two tries: a first instance may be between its failed connect and its bind.
  for (int tentativa = 0; tentativa < 2; ++tentativa) {
    int cliente = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (cliente >= 0 && ::connect(cliente, reinterpret_cast<sockaddr*>(&sa), tam) == 0) {
      // The abstract name has no permissions: another user may hold it. Such a
      // holder gets nothing (not even the working directory) and counts as no
      // instance; this start then runs on its own, unreachable by later starts.
      if (!mesmo_usuario(cliente)) {
        fechar(cliente);
        break;
      }
      // A live instance holds the name (abstract names die with their owner),
      // so this start never opens a window, even if the ack gets lost.
      entregar(cliente, pedido);
      fechar(cliente);
      eu->papel_ = Papel::outra_rodando;
      return eu;
    }
    fechar(cliente);
    int servidor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (servidor < 0) break;
    if (::bind(servidor, reinterpret_cast<sockaddr*>(&sa), tam) == 0 && ::listen(servidor, 8) == 0) {
      eu->fd_ = servidor;
      break;
    }
    fechar(servidor);
  }
  eu->papel_ = Papel::primeira;
  // Without a socket the program still runs; it only cannot be found by a second start.
  if (eu->fd_ >= 0 && ::pipe2(eu->despertador_, O_CLOEXEC) == 0) {
    eu->ao_chamar_ = std::move(ao_chamar);
    eu->thread_ = std::thread([p = eu.get()] { p->servir(); });
  }
  return eu;
}

void InstanciaUnica::servir() {
  while (true) {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {despertador_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    if ((fds[0].revents & POLLIN) == 0) continue;
    int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) continue;
    // Only the same user may bring this window forward.
    if (!mesmo_usuario(c)) {
      fechar(c);
      continue;
    }
    limitar_tempo(c, 2);
    std::uint32_t tam = 0;
    std::string corpo;
    bool ok = ler_tudo(c, reinterpret_cast<char*>(&tam), sizeof tam) && tam <= kMaiorPedido;
    if (ok) {
      corpo.resize(tam);
      ok = ler_tudo(c, corpo.data(), tam);
    }
    if (ok) {
      const char ack = kAck;
      escrever_tudo(c, &ack, 1);
      if (ao_chamar_) ao_chamar_(decodificar(corpo));
    }
    fechar(c);
  }
}

InstanciaUnica::~InstanciaUnica() {
  if (thread_.joinable()) {
    const char x = 0;
    [[maybe_unused]] auto r = ::write(despertador_[1], &x, 1);
    thread_.join();
  }
  fechar(despertador_[0]);
  fechar(despertador_[1]);
  fechar(fd_);
}

}  // namespace kora
