#include "servidor.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <functional>
#include <utility>

#include "resposta.hpp"

namespace emu {

namespace {

constexpr int kFilaDeEscuta = 128;
// Oversized bodies up to this size are read and dropped rather than cut off.
constexpr std::uint64_t kDescartavel = 64u * 1024 * 1024;
// Bodies dropped before routing are still logged up to this size.
constexpr std::uint64_t kGuardadoParaRegistro = 64u * 1024;
// Workers kept for clients that send their request at once.
constexpr std::size_t kTrabalhadoresLivres = 4;
// Under pressure, headers that take longer than this are cut (a local client sends
// them in well under a millisecond).
constexpr std::int64_t kPrazoApertadoMs = 500;

std::int64_t agora_mono_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int ms_de(time_t s, time_t us) { return static_cast<int>(s * 1000 + us / 1000); }

bool esperar(int fd, short evento, int ms) {
  pollfd p{fd, evento, 0};
  int r;
  do r = ::poll(&p, 1, ms);
  while (r < 0 && errno == EINTR);
  return r > 0;
}

void endereco(const sockaddr_storage& end, std::string& ip, int& porta) {
  char texto[INET6_ADDRSTRLEN] = "";
  if (end.ss_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&end);
    ::inet_ntop(AF_INET, &v4->sin_addr, texto, sizeof texto);
    porta = ntohs(v4->sin_port);
  } else if (end.ss_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&end);
    ::inet_ntop(AF_INET6, &v6->sin6_addr, texto, sizeof texto);
    porta = ntohs(v6->sin6_port);
  }
  ip = texto;
}

// A connection's stream. While a request's line and headers are being read, every read
// waits only for what is left of the deadline; once routing begins the deadline is off
// and reads wait the ordinary per-read timeout.
class FluxoComPrazo : public httplib::Stream {
 public:
  // `prazo_ms` is asked at every wait: the deadline shrinks when the pool fills up.
  FluxoComPrazo(int fd, int leitura_ms, int escrita_ms, std::function<std::int64_t()> prazo_ms)
      : fd_(fd), leitura_ms_(leitura_ms), escrita_ms_(escrita_ms), prazo_ms_(std::move(prazo_ms)) {}

  void comecar_pedido() { desde_ = agora_mono_ms(); }
  void cabecalho_lido() { desde_ = 0; }

  bool is_readable() const override { return inicio_ < fim_ || esperar(fd_, POLLIN, leitura_ms_); }
  bool is_writable() const override { return esperar(fd_, POLLOUT, escrita_ms_); }

  ssize_t read(char* ptr, size_t size) override {
    if (inicio_ == fim_) {
      // Waits in short steps so a deadline shortened meanwhile applies at once.
      const auto inicio_espera = agora_mono_ms();
      for (;;) {
        int espera = std::min(leitura_ms_, 100);
        if (desde_ > 0) {
          const auto resta = prazo_ms_() - (agora_mono_ms() - desde_);
          if (resta <= 0) return -1;
          espera = static_cast<int>(std::min<std::int64_t>(espera, resta));
        }
        if (esperar(fd_, POLLIN, espera)) break;
        if (agora_mono_ms() - inicio_espera >= leitura_ms_) return -1;
      }
      ssize_t n;
      do n = ::recv(fd_, buf_.data(), buf_.size(), 0);
      while (n < 0 && errno == EINTR);
      if (n <= 0) return n;
      inicio_ = 0;
      fim_ = static_cast<std::size_t>(n);
    }
    const auto n = std::min(size, fim_ - inicio_);
    std::memcpy(ptr, buf_.data() + inicio_, n);
    inicio_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    ssize_t n;
    do n = ::send(fd_, ptr, size, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    return n;
  }

  void get_remote_ip_and_port(std::string& ip, int& porta) const override {
    sockaddr_storage end{};
    socklen_t t = sizeof end;
    if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&end), &t) == 0) endereco(end, ip, porta);
  }
  void get_local_ip_and_port(std::string& ip, int& porta) const override {
    sockaddr_storage end{};
    socklen_t t = sizeof end;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&end), &t) == 0) endereco(end, ip, porta);
  }
  socket_t socket() const override { return fd_; }

 private:
  int fd_;
  int leitura_ms_;
  int escrita_ms_;
  std::function<std::int64_t()> prazo_ms_;
  std::int64_t desde_ = 0;
  std::array<char, 4096> buf_{};
  std::size_t inicio_ = 0;
  std::size_t fim_ = 0;
};

// The connection this worker thread is serving, for the routing hooks.
thread_local FluxoComPrazo* fluxo_atual = nullptr;
thread_local bool fechar_conexao = false;

void grande_demais(httplib::Response& res) {
  falhar(res, 413, "CORPO_GRANDE_DEMAIS", "O pedido é grande demais.");
  // The rest of the body was never read: it must not be taken for the next request.
  res.set_header("Connection", "close");
  fechar_conexao = true;
}

// A reply given before routing (forced, 401, 404, step-up) leaves the request's body
// unread on a kept-alive connection, where it would be parsed as the next request. The
// body is read and dropped; a chunked or oversized one closes the connection instead.
void descartar_corpo(const httplib::Request& req, httplib::Response& res) {
  std::uint64_t resta = 0;
  const bool em_pedacos = req.get_header_value("Transfer-Encoding").find("chunked") != std::string::npos;
  if (!em_pedacos) {
    if (!req.has_header("Content-Length")) return;
    const auto anunciado = req.get_header_value("Content-Length");
    const auto [fim, erro] = std::from_chars(anunciado.data(), anunciado.data() + anunciado.size(), resta);
    if (erro == std::errc() && resta == 0) return;
    if (erro != std::errc()) resta = kDescartavel + 1;
  }
  if (!em_pedacos && resta <= kDescartavel && fluxo_atual) {
    std::array<char, 4096> lixo{};
    // Kept for the request log when small.
    const bool guardar = resta <= kGuardadoParaRegistro;
    std::string corpo;
    while (resta > 0) {
      const auto n =
          fluxo_atual->read(lixo.data(), static_cast<std::size_t>(std::min<std::uint64_t>(resta, lixo.size())));
      if (n <= 0) break;
      if (guardar) corpo.append(lixo.data(), static_cast<std::size_t>(n));
      resta -= static_cast<std::uint64_t>(n);
    }
    if (resta == 0) {
      if (guardar) const_cast<httplib::Request&>(req).body = std::move(corpo);
      return;
    }
  }
  res.set_header("Connection", "close");
  fechar_conexao = true;
}

}  // namespace

Servidor::Servidor(std::size_t limite_padrao, std::size_t trabalhadores, int prazo_cabecalho_ms)
    : limite_padrao_(limite_padrao), trabalhadores_(trabalhadores), prazo_ms_(prazo_cabecalho_ms) {
  new_task_queue = [n = trabalhadores_] { return new httplib::ThreadPool(n); };
  set_pre_routing_handler(nullptr);
}

int Servidor::ligar(int porta) {
  const int ligada = porta == 0 ? bind_to_any_port("127.0.0.1") : (bind_to_port("127.0.0.1", porta) ? porta : -1);
  // The library listens with a backlog of 5; listening again only widens it.
  if (ligada > 0) ::listen(svr_sock_, kFilaDeEscuta);
  return ligada;
}

Servidor& Servidor::set_pre_routing_handler(HandlerWithResponse h) {
  httplib::Server::set_pre_routing_handler([h = std::move(h)](const httplib::Request& req, httplib::Response& res) {
    if (fluxo_atual) fluxo_atual->cabecalho_lido();
    const auto r = h ? h(req, res) : HandlerResponse::Unhandled;
    if (r == HandlerResponse::Handled) descartar_corpo(req, res);
    return r;
  });
  return *this;
}

bool Servidor::process_and_close_socket(socket_t sock) {
  ++ocupados_;
  const auto prazo = [this]() -> std::int64_t {
    const bool apertado = ocupados_ + kTrabalhadoresLivres >= trabalhadores_;
    return apertado ? std::min<std::int64_t>(prazo_ms_, kPrazoApertadoMs) : prazo_ms_;
  };
  FluxoComPrazo fluxo(sock, ms_de(read_timeout_sec_, read_timeout_usec_),
                      ms_de(write_timeout_sec_, write_timeout_usec_), prazo);
  fluxo_atual = &fluxo;
  bool ok = false;
  // The library's keep-alive loop: up to keep_alive_max_count requests, each waiting at
  // most keep_alive_timeout for its first byte.
  for (std::size_t resta = keep_alive_max_count_; resta > 0 && svr_sock_ != INVALID_SOCKET; --resta) {
    if (!esperar(sock, POLLIN, static_cast<int>(keep_alive_timeout_sec_ * 1000))) break;
    fechar_conexao = false;
    fluxo.comecar_pedido();
    bool fechada = false;
    ok = process_request(fluxo, resta == 1, fechada, nullptr);
    if (!ok || fechada || fechar_conexao) break;
  }
  fluxo_atual = nullptr;
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  --ocupados_;
  return ok;
}

httplib::Server::HandlerWithContentReader Servidor::com_limite(Handler h, std::size_t limite) const {
  const std::size_t maximo = limite ? limite : limite_padrao_;
  return [h = std::move(h), maximo](const httplib::Request& req, httplib::Response& res,
                                    const httplib::ContentReader& ler) {
    if (req.has_header("Content-Length")) {
      const auto anunciado = req.get_header_value("Content-Length");
      std::uint64_t tamanho = 0;
      const auto [fim, erro] = std::from_chars(anunciado.data(), anunciado.data() + anunciado.size(), tamanho);
      // Out of range counts as too large; anything unreadable is left to the library's own reading.
      if (erro == std::errc::result_out_of_range) return grande_demais(res);
      if (erro == std::errc() && tamanho > maximo) {
        // A body of announced size is read and dropped (as the library does past its own
        // limit) so the client gets to read the answer; a huge one closes the connection.
        if (tamanho <= kDescartavel && ler([](const char*, std::size_t) { return true; })) {
          falhar(res, 413, "CORPO_GRANDE_DEMAIS", "O pedido é grande demais.");
          return;
        }
        return grande_demais(res);
      }
    }
    // No route takes form uploads; the library would parse them into parts instead.
    if (req.is_multipart_form_data()) {
      falhar(res, 415, "TIPO_NAO_ACEITO", "O pedido chegou num formato que a Kora não entendeu.");
      res.set_header("Connection", "close");
      fechar_conexao = true;
      return;
    }
    std::string corpo;
    bool estourou = false;
    const bool lido = ler([&](const char* dados, std::size_t n) {
      if (n > maximo - corpo.size()) {
        estourou = true;
        return false;
      }
      corpo.append(dados, n);
      return true;
    });
    if (estourou) return grande_demais(res);
    if (!lido) {
      falhar(res, 400, "PEDIDO_INVALIDO", "O pedido chegou num formato que a Kora não entendeu.");
      res.set_header("Connection", "close");
      fechar_conexao = true;
      return;
    }
    // The request object is the server's own, writable one; handlers read the body from it.
    const_cast<httplib::Request&>(req).body = std::move(corpo);
    h(req, res);
  };
}

Servidor& Servidor::Post(const std::string& padrao, Handler h, std::size_t limite) {
  httplib::Server::Post(padrao, com_limite(std::move(h), limite));
  return *this;
}

Servidor& Servidor::Put(const std::string& padrao, Handler h, std::size_t limite) {
  httplib::Server::Put(padrao, com_limite(std::move(h), limite));
  return *this;
}

Servidor& Servidor::Patch(const std::string& padrao, Handler h, std::size_t limite) {
  httplib::Server::Patch(padrao, com_limite(std::move(h), limite));
  return *this;
}

Servidor& Servidor::Delete(const std::string& padrao, Handler h, std::size_t limite) {
  httplib::Server::Delete(padrao, com_limite(std::move(h), limite));
  return *this;
}

void Servidor::fechar_rotas() {
  const auto nenhuma = [](const httplib::Request&, httplib::Response& res) {
    falhar(res, 404, "NAO_ENCONTRADO", "Essa rota não existe na Kora.");
  };
  Post(".*", nenhuma);
  Put(".*", nenhuma);
  Patch(".*", nenhuma);
  Delete(".*", nenhuma);
}

}  // namespace emu
