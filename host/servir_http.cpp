/*
 * A small HTTP/1.1 server. In rodar, one thread polls a self-pipe, the listening socket and every
 * connection still being read. For each readable connection, ler appends its bytes until the
 * header block and the announced body are complete, then despachar queues the request as a Tarefa.
 * Worker threads in trabalhar take short tasks first, and take long ones only while fewer than
 * max_longos are running; atender calls the handler, writes the reply and closes the socket. parar
 * writes one byte to the pipe, which ends the poll loop; rodar then sets parando and joins the
 * workers. escutar must succeed before rodar will run.
 */
#include "servir_http.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace kora::servir {
namespace {

using Relogio = std::chrono::steady_clock;

// Send timeout set on each worker's socket, so a client that stops reading frees its worker after
// 30 seconds of blocked send.
constexpr int kEsperaEnvioS = 30;

// ASCII only: bytes outside A–Z pass through unchanged, so name matching ignores case only for
// ASCII letters.
char minuscula(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool mesmo_nome(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (minuscula(a[i]) != minuscula(b[i])) return false;
  }
  return true;
}

// Strips only spaces and tabs, from both ends, as used around header values.
std::string_view aparar(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

int valor_hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XX escapes (a malformed one stays as written); in a query "+" is a space.
std::string decodificar(std::string_view s, bool mais_e_espaco) {
  std::string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Needs two more characters after '%', both hex digits: "a%2Fb" becomes "a/b", while "%2" at
    // the end and "%zz" are copied as they are.
    if (s[i] == '%' && i + 2 < s.size() && valor_hex(s[i + 1]) >= 0 && valor_hex(s[i + 2]) >= 0) {
      r.push_back(static_cast<char>(valor_hex(s[i + 1]) * 16 + valor_hex(s[i + 2])));
      i += 2;
    } else if (mais_e_espaco && s[i] == '+') {
      r.push_back(' ');
    } else {
      r.push_back(s[i]);
    }
  }
  return r;
}

// Any status not listed gets the generic phrase "Status".
const char* frase(int status) {
  switch (status) {
    case 100:
      return "Continue";
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 302:
      return "Found";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 408:
      return "Request Timeout";
    case 411:
      return "Length Required";
    case 413:
      return "Payload Too Large";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

// send may write only part of the buffer, so this loops until everything is sent. EINTR retries,
// and an error or a zero-byte write gives false. MSG_NOSIGNAL makes a vanished peer return an
// error instead of raising SIGPIPE.
bool enviar_tudo(int fd, std::string_view dados) {
  while (!dados.empty()) {
    const ssize_t n = ::send(fd, dados.data(), dados.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    dados.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void fechar(int fd) {
  ::shutdown(fd, SHUT_WR);
  ::close(fd);
}

// Content-Length is added only when the body is not streamed, for example "Content-Length: 10" for
// a 404 with body "Not Found\n". Connection: close is always added because every reply ends its
// connection.
std::string cabeca(const Resposta& r, bool com_tamanho) {
  std::string s = "HTTP/1.1 " + std::to_string(r.status) + " " + frase(r.status) + "\r\n";
  for (const auto& [nome, valor] : r.cabecalhos) s += nome + ": " + valor + "\r\n";
  if (com_tamanho) s += "Content-Length: " + std::to_string(r.corpo.size()) + "\r\n";
  return s + "Connection: close\r\n\r\n";
}

// A refusal from the reader thread: best effort, never blocks.
void recusar(int fd, int status) {
  // The body is the reason phrase plus a newline. Because the send never blocks, a full socket
  // buffer can cut the reply short, and the socket is closed anyway.
  const Resposta r = resposta_texto(status, std::string(frase(status)) + "\n", "text/plain; charset=utf-8");
  const std::string s = cabeca(r, true) + r.corpo;
  (void)!::send(fd, s.data(), s.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  fechar(fd);
}

// Parses the request line and headers (without the blank line). Status on error.
int ler_cabecalho(std::string_view bloco, Pedido& p, std::size_t& tamanho_corpo) {
  // With no CRLF, the whole block is the request line and there are no headers.
  std::size_t fim = bloco.find("\r\n");
  const std::string_view linha = bloco.substr(0, fim);
  bloco = fim == std::string_view::npos ? std::string_view() : bloco.substr(fim + 2);
  const auto e1 = linha.find(' ');
  const auto e2 = e1 == std::string_view::npos ? e1 : linha.find(' ', e1 + 1);
  // Exactly two spaces are required: method, target and version, as in "GET /a?b=1 HTTP/1.1". An
  // empty method or any extra space gives 400.
  if (e1 == 0 || e2 == std::string_view::npos || linha.find(' ', e2 + 1) != std::string_view::npos) return 400;
  const std::string_view alvo = linha.substr(e1 + 1, e2 - e1 - 1);
  // Only targets that begin with '/' are accepted, and the version must start with "HTTP/1.".
  if (!linha.substr(e2 + 1).starts_with("HTTP/1.") || alvo.empty() || alvo.front() != '/') return 400;
  p.metodo = std::string(linha.substr(0, e1));
  const auto interrogacao = alvo.find('?');
  // In the path, '+' stays literal. The query is stored raw and decoded per parameter by
  // parametro.
  p.caminho = decodificar(alvo.substr(0, interrogacao), false);
  if (interrogacao != std::string_view::npos) p.consulta = std::string(alvo.substr(interrogacao + 1));

  bool tem_tamanho = false;
  while (!bloco.empty()) {
    fim = bloco.find("\r\n");
    const std::string_view l = bloco.substr(0, fim);
    bloco = fim == std::string_view::npos ? std::string_view() : bloco.substr(fim + 2);
    const auto dois_pontos = l.find(':');
    // A header line with no colon, or with an empty name, is rejected.
    if (dois_pontos == 0 || dois_pontos == std::string_view::npos) return 400;
    const std::string_view nome = l.substr(0, dois_pontos);
    if (nome.find_first_of(" \t") != std::string_view::npos) return 400;  // also rules out folded lines
    std::string n(nome);
    for (auto& c : n) c = minuscula(c);
    const std::string_view valor = aparar(l.substr(dois_pontos + 1));
    // Refusing Transfer-Encoding means chunked bodies never need parsing.
    if (n == "transfer-encoding") return 411;  // bodies must announce their length
    if (n == "content-length") {
      std::size_t v = 0;
      const auto [q, erro] = std::from_chars(valor.data(), valor.data() + valor.size(), v);
      // The value must be only decimal digits and fit in size_t. A repeated Content-Length must
      // match the first: "10" then "10" is accepted, "10" then "12" gives 400. With no
      // Content-Length, the caller's zero stays as the body size.
      if (erro != std::errc() || q != valor.data() + valor.size() || (tem_tamanho && v != tamanho_corpo)) return 400;
      tem_tamanho = true;
      tamanho_corpo = v;
    }
    // Names are stored in lower case, in arrival order, and duplicates are kept.
    p.cabecalhos.emplace_back(std::move(n), std::string(valor));
  }
  return 0;
}

// Per-connection read state, owned by rodar until the request is queued or the socket is closed.
struct Leitura {
  int fd = -1;
  Relogio::time_point prazo;
  std::string dados;
  // Offset in dados where the next search for the blank line starts.
  std::size_t busca = 0;
  bool cabecalho_lido = false;
  // Offset of the first body byte, just past the blank line.
  std::size_t inicio_corpo = 0;
  std::size_t tamanho_corpo = 0;
  Pedido pedido;
};

struct Tarefa {
  int fd = -1;
  Pedido pedido;
  // Tells whether this task counts against longos_ativos.
  bool longo = false;
};

}  // namespace

std::optional<std::string> Pedido::cabecalho(std::string_view nome) const {
  for (const auto& [n, v] : cabecalhos) {
    if (mesmo_nome(n, nome)) return v;
  }
  return std::nullopt;
}

std::vector<std::string> Pedido::valores(std::string_view nome) const {
  std::vector<std::string> r;
  for (const auto& [n, v] : cabecalhos) {
    if (mesmo_nome(n, nome)) r.push_back(v);
  }
  return r;
}

// Every pair is scanned, so the last match wins. A name with no '=' gives an empty value:
// "a=1&a=2" gives "2", and "a" gives "".
std::optional<std::string> Pedido::parametro(std::string_view nome) const {
  std::optional<std::string> achado;
  std::string_view resto = consulta;
  while (!resto.empty()) {
    const auto e = resto.find('&');
    const std::string_view par = resto.substr(0, e);
    resto = e == std::string_view::npos ? std::string_view() : resto.substr(e + 1);
    const auto igual = par.find('=');
    if (decodificar(par.substr(0, igual), true) != nome) continue;
    achado = igual == std::string_view::npos ? std::string() : decodificar(par.substr(igual + 1), true);
  }
  return achado;
}

Resposta resposta_texto(int status, std::string corpo, std::string tipo) {
  Resposta r;
  r.status = status;
  r.cabecalhos.emplace_back("Content-Type", std::move(tipo));
  r.corpo = std::move(corpo);
  return r;
}

struct Servidor::Impl {
  Opcoes op;
  Tratador tratar;
  Longo longo;
  int escuta = -1;
  // Self-pipe: rodar polls the read end [0], and parar writes to [1].
  int cano[2] = {-1, -1};

  std::mutex m;
  std::condition_variable cv;
  std::deque<Tarefa> curtas, longas;
  std::size_t longos_ativos = 0;
  bool parando = false;
  std::vector<std::thread> trabalhadores;

  // Example: 32 workers with 4 kept free allows 28 long tasks. When livres is at least
  // trabalhadores, the limit is 1.
  std::size_t max_longos() const { return op.trabalhadores > op.livres ? op.trabalhadores - op.livres : 1; }

  void despachar(Leitura& l) {
    Tarefa t{l.fd, std::move(l.pedido), false};
    // Copies exactly tamanho_corpo bytes; any bytes past the body are dropped. The fd now belongs
    // to the queued task.
    t.pedido.corpo = l.dados.substr(l.inicio_corpo, l.tamanho_corpo);
    // Without a longo function, every task is short.
    t.longo = longo && longo(t.pedido);
    {
      std::lock_guard trava(m);
      (t.longo ? longas : curtas).push_back(std::move(t));
    }
    cv.notify_one();
  }

  void trabalhar() {
    for (;;) {
      Tarefa t;
      {
        std::unique_lock trava(m);
        // A queued long task wakes a worker only while the long limit has room.
        cv.wait(trava, [&] { return parando || !curtas.empty() || (!longas.empty() && longos_ativos < max_longos()); });
        // The first worker to see parando closes every queued connection unanswered; the other
        // workers find the queues empty and exit.
        if (parando) {
          for (auto* fila : {&curtas, &longas}) {
            for (auto& x : *fila) fechar(x.fd);
            fila->clear();
          }
          return;
        }
        if (!curtas.empty()) {
          t = std::move(curtas.front());
          curtas.pop_front();
        } else {
          t = std::move(longas.front());
          longas.pop_front();
          // The count rises before the lock is released, so two workers cannot both take the last
          // long slot.
          ++longos_ativos;
        }
      }
      atender(t);
      if (t.longo) {
        std::lock_guard trava(m);
        --longos_ativos;
      }
      // notify_all, because a freed long slot may suit a waiting worker other than the one
      // notify_one would wake.
      cv.notify_all();
    }
  }

  void atender(Tarefa& t) {
    // Accepted sockets are non-blocking. Clearing that flag lets sends block, up to the
    // SO_SNDTIMEO limit.
    const int opcoes = ::fcntl(t.fd, F_GETFL);
    if (opcoes >= 0) ::fcntl(t.fd, F_SETFL, opcoes & ~O_NONBLOCK);
    timeval espera{kEsperaEnvioS, 0};
    ::setsockopt(t.fd, SOL_SOCKET, SO_SNDTIMEO, &espera, sizeof espera);
    Resposta r;
    try {
      r = tratar(t.pedido);
    } catch (const std::exception&) {
      // An exception derived from std::exception thrown by the handler becomes a 500 reply.
      r = resposta_texto(500, "erro interno\n", "text/plain; charset=utf-8");
    }
    // A HEAD reply still carries the Content-Length of the full body, but the body itself is not
    // sent.
    const bool cabeca_so = t.pedido.metodo == "HEAD";
    if (r.fluxo) {
      // The stream function runs only if the header went out. Its writer returns false once a send
      // fails.
      if (enviar_tudo(t.fd, cabeca(r, false)) && !cabeca_so) {
        r.fluxo([fd = t.fd](std::string_view pedaco) { return enviar_tudo(fd, pedaco); });
      }
    } else if (enviar_tudo(t.fd, cabeca(r, true)) && !cabeca_so) {
      enviar_tudo(t.fd, r.corpo);
    }
    fechar(t.fd);
  }

  // Reads what is there; false when the connection was closed here.
  bool ler(Leitura& l) {
    // Reads until the socket has no more data (EAGAIN), so one readiness event drains everything
    // available.
    char bloco[16384];
    for (;;) {
      const ssize_t n = ::recv(l.fd, bloco, sizeof bloco, MSG_DONTWAIT);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
      // A zero-byte read means the peer closed the connection; it is closed here without a reply.
      if (n <= 0) {
        ::close(l.fd);  // gone before the request was complete
        return false;
      }
      l.dados.append(bloco, static_cast<std::size_t>(n));
      if (!l.cabecalho_lido) {
        // The search starts at busca, so each read rescans only the new bytes plus the 3 before
        // them.
        const auto fim = l.dados.find("\r\n\r\n", l.busca);
        if (fim == std::string::npos) {
          if (l.dados.size() > op.max_cabecalhos) return recusar(l.fd, 431), false;
          // Backing up 3 bytes finds a CRLFCRLF split across reads. Example: after 100 bytes, the
          // next search starts at 97.
          l.busca = l.dados.size() >= 3 ? l.dados.size() - 3 : 0;
          continue;
        }
        // The terminator was found, but the header block before it is over the limit.
        if (fim > op.max_cabecalhos) return recusar(l.fd, 431), false;
        if (const int erro = ler_cabecalho(std::string_view(l.dados).substr(0, fim), l.pedido, l.tamanho_corpo)) {
          return recusar(l.fd, erro), false;
        }
        if (l.tamanho_corpo > op.max_corpo) return recusar(l.fd, 413), false;
        l.cabecalho_lido = true;
        l.inicio_corpo = fim + 4;
        // From here, the body deadline replaces the header deadline.
        l.prazo = Relogio::now() + op.prazo_corpo;
        const auto expect = l.pedido.cabecalho("expect");
        // 100 Continue is sent only if the body has not already fully arrived.
        if (expect && mesmo_nome(*expect, "100-continue") && l.dados.size() - l.inicio_corpo < l.tamanho_corpo) {
          static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
          (void)!::send(l.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
      }
      // Also true at once when the body length is 0. Returning false drops the Leitura, because
      // the queue now owns the fd.
      if (l.dados.size() - l.inicio_corpo >= l.tamanho_corpo) {
        despachar(l);
        return false;
      }
    }
  }
};

Servidor::Servidor(Opcoes opcoes, Tratador tratar, Longo longo) : impl_(std::make_unique<Impl>()) {
  impl_->op = opcoes;
  impl_->tratar = std::move(tratar);
  impl_->longo = std::move(longo);
  // If pipe2 fails, both ends are set to -1 and rodar refuses to run.
  if (::pipe2(impl_->cano, O_CLOEXEC | O_NONBLOCK) != 0) impl_->cano[0] = impl_->cano[1] = -1;
}

Servidor::~Servidor() {
  for (int fd : {impl_->escuta, impl_->cano[0], impl_->cano[1]}) {
    if (fd >= 0) ::close(fd);
  }
}

// Accepts only literal addresses (no name lookup). getsockname reads back the port actually bound,
// which matters for port 0.
Resultado<int> Servidor::escutar(const std::string& host, int porta) {
  sockaddr_storage ss{};
  socklen_t tam = 0;
  auto* v4 = reinterpret_cast<sockaddr_in*>(&ss);
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&ss);
  if (inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(static_cast<uint16_t>(porta));
    tam = sizeof *v4;
  } else if (inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(static_cast<uint16_t>(porta));
    tam = sizeof *v6;
  } else {
    return Falha{"endereço inválido"};
  }
  const int fd = ::socket(ss.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return Falha{std::strerror(errno)};
  const int sim = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&ss), tam) != 0 || ::listen(fd, impl_->op.fila) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&ss), &tam) != 0) {
    const int erro = errno;
    ::close(fd);
    return Falha{std::strerror(erro)};
  }
  impl_->escuta = fd;
  return static_cast<int>(ntohs(ss.ss_family == AF_INET ? v4->sin_port : v6->sin6_port));
}

void Servidor::parar() {
  const char c = 1;
  // If the pipe is full the write fails, but a byte already waiting there still wakes rodar.
  if (impl_->cano[1] >= 0) (void)!::write(impl_->cano[1], &c, 1);
}

bool Servidor::rodar() {
  Impl& s = *impl_;
  // False when escutar has not succeeded or the pipe could not be created.
  if (s.escuta < 0 || s.cano[0] < 0) return false;
  // At least one worker starts, even when trabalhadores is 0.
  for (std::size_t i = 0; i < std::max<std::size_t>(1, s.op.trabalhadores); ++i) {
    s.trabalhadores.emplace_back([&s] { s.trabalhar(); });
  }
  std::vector<Leitura> lendo;
  std::vector<pollfd> fds;
  for (;;) {
    fds.clear();
    fds.push_back({s.cano[0], POLLIN, 0});
    const bool aceita = lendo.size() < s.op.max_lendo;
    // At max_lendo, the listener's slot gets fd -1, which poll ignores, so new connections wait in
    // the backlog.
    fds.push_back({aceita ? s.escuta : -1, POLLIN, 0});
    auto agora = Relogio::now();
    // Waits at most 1 second, or until the nearest deadline. The +1 ms makes the wake-up land
    // after the deadline: a deadline 250 ms away gives a 251 ms timeout.
    auto proximo = agora + std::chrono::seconds(1);
    for (const auto& l : lendo) {
      fds.push_back({l.fd, POLLIN, 0});
      proximo = std::min(proximo, l.prazo);
    }
    const auto espera = std::chrono::duration_cast<std::chrono::milliseconds>(proximo - agora).count();
    if (::poll(fds.data(), fds.size(), static_cast<int>(std::max<long>(0, espera)) + 1) < 0 && errno != EINTR) break;
    // Any event on the pipe ends serving.
    if (fds[0].revents != 0) break;

    agora = Relogio::now();
    std::vector<Leitura> seguem;
    seguem.reserve(lendo.size());
    for (std::size_t i = 0; i < lendo.size(); ++i) {
      Leitura& l = lendo[i];
      // Offset by 2 for the pipe and listener slots. revents also reports hang-ups and errors, so
      // ler sees the closed connection.
      if (fds[i + 2].revents != 0) {
        if (s.ler(l)) seguem.push_back(std::move(l));
      } else if (agora >= l.prazo) {
        // Either the header deadline or the body deadline, whichever is in force.
        recusar(l.fd, 408);  // the whole request did not arrive in time
      } else {
        seguem.push_back(std::move(l));
      }
    }
    lendo.swap(seguem);

    if (aceita && (fds[1].revents & POLLIN) != 0) {
      // The listener is non-blocking, so this loop accepts until accept fails or the limit is
      // reached.
      while (lendo.size() < s.op.max_lendo) {
        const int c = ::accept4(s.escuta, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (c < 0) break;
        Leitura l;
        l.fd = c;
        l.prazo = Relogio::now() + s.op.prazo_cabecalhos;
        lendo.push_back(std::move(l));
      }
    }
  }
  // Connections still being read are closed without a reply.
  for (auto& l : lendo) ::close(l.fd);
  {
    std::lock_guard trava(s.m);
    // Set under the lock so that workers waiting on cv see it.
    s.parando = true;
  }
  s.cv.notify_all();
  for (auto& t : s.trabalhadores) t.join();
  s.trabalhadores.clear();
  return true;
}

}  // namespace kora::servir
