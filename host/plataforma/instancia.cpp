#include "instancia.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include "../estado.hpp"

namespace kora {
namespace {

constexpr std::uint32_t kMaiorPedido = 64 * 1024;
constexpr char kAck = 'k';

void fechar(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Fills sa with a path socket address; nullopt when the path does not fit.
std::optional<socklen_t> endereco(const std::string& caminho, sockaddr_un& sa) {
  std::memset(&sa, 0, sizeof sa);
  sa.sun_family = AF_UNIX;
  if (caminho.empty() || caminho.size() >= sizeof sa.sun_path) return std::nullopt;
  std::memcpy(sa.sun_path, caminho.data(), caminho.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + caminho.size() + 1);
}

// The folder holding the socket and its lock: made 0700 when missing, and then
// only trusted when it is a real folder of this user that nobody else can enter,
// so no one else can plant a socket or take the lock there.
bool pasta_segura(const std::string& pasta) {
  if (pasta.empty()) return false;
  ::mkdir(pasta.c_str(), 0700);
  struct stat st {};
  return ::lstat(pasta.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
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

std::string chave_sessao_grafica(const std::function<const char*(const char*)>& ler_ambiente) {
  auto valor = [&](const char* nome) -> std::string {
    const char* v = ler_ambiente(nome);
    return v != nullptr ? std::string(v) : std::string();
  };
  std::string tipo;
  std::string id;
  if (id = valor("XDG_SESSION_ID"); !id.empty()) {
    tipo = "sessao-";
  } else if (id = valor("WAYLAND_DISPLAY"); !id.empty()) {
    tipo = "wayland-";
  } else if (id = valor("DISPLAY"); !id.empty()) {
    tipo = "x11-";
    // ":0" and ":0.0" are the same display.
    const auto dois_pontos = id.rfind(':');
    const auto ponto = id.rfind('.');
    if (dois_pontos != std::string::npos && ponto != std::string::npos && ponto > dois_pontos) id.resize(ponto);
  } else {
    return "sem-tela";
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string chave = tipo;
  for (const unsigned char c : id) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
        c == '-') {
      chave.push_back(static_cast<char>(c));
    } else {
      chave += '%';
      chave.push_back(kHex[c >> 4]);
      chave.push_back(kHex[c & 15]);
    }
  }
  return chave;
}

std::string caminho_instancia_padrao() {
  std::string base;
  if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r != nullptr && r[0] == '/') {
    base = r;
  } else if (const char* c = std::getenv("XDG_CACHE_HOME"); c != nullptr && c[0] == '/') {
    base = c;
  } else if (const char* h = std::getenv("HOME"); h != nullptr && h[0] == '/') {
    base = std::string(h) + "/.cache";
  }
  if (base.empty()) return {};
  return base + "/" + std::string(kIdAplicacao) + "/instancia-" + chave_sessao_grafica(&std::getenv);
}

std::unique_ptr<InstanciaUnica> InstanciaUnica::iniciar(const std::string& caminho, const PedidoInstancia& pedido,
                                                        AoChamar ao_chamar) {
  std::unique_ptr<InstanciaUnica> eu(new InstanciaUnica());
  eu->papel_ = Papel::primeira;
  sockaddr_un sa;
  const auto tam = endereco(caminho, sa);
  const auto barra = caminho.rfind('/');
  // Without a usable place the program still runs; it only cannot be found by a second start.
  if (!tam || barra == std::string::npos || !pasta_segura(caminho.substr(0, barra))) return eu;

  // The lock says who serves this session; it is released with the process, so
  // a crashed first instance leaves nothing that blocks the next start.
  eu->trava_ = ::open((caminho + ".trava").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (eu->trava_ < 0) return eu;
  if (::flock(eu->trava_, LOCK_EX | LOCK_NB) != 0) {
    fechar(eu->trava_);
    // Another start holds it; it may still be between taking the lock and listening.
    for (int tentativa = 0; tentativa < 50; ++tentativa) {
      int cliente = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (cliente >= 0 && ::connect(cliente, reinterpret_cast<sockaddr*>(&sa), *tam) == 0) {
        // Only a holder of this same user gets the request (not even the
        // working directory otherwise); this start then runs on its own.
        if (!mesmo_usuario(cliente)) {
          fechar(cliente);
          return eu;
        }
        // A live instance answers, so this start never opens a window, even if the ack gets lost.
        entregar(cliente, pedido);
        fechar(cliente);
        eu->papel_ = Papel::outra_rodando;
        return eu;
      }
      fechar(cliente);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return eu;
  }

  // This process serves the session: a socket left by a crashed one goes first.
  ::unlink(caminho.c_str());
  int servidor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (servidor >= 0 && ::bind(servidor, reinterpret_cast<sockaddr*>(&sa), *tam) == 0) {
    eu->caminho_ = caminho;
    if (::listen(servidor, 8) == 0) {
      eu->fd_ = servidor;
      servidor = -1;
    }
  }
  fechar(servidor);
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
  // Still under the lock: no later start has bound its own socket at this path yet.
  if (!caminho_.empty()) ::unlink(caminho_.c_str());
  fechar(trava_);
}

}  // namespace kora
