// The loopback listener the browser comes back to after signing in, and the
// wait for its one GET /retorno.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "sessao.hpp"

namespace kora::login {
namespace {

constexpr std::chrono::milliseconds kIntervaloAceite{150};
// A browser sends its request as soon as it connects; an idle connection must
// not hold the one-at-a-time listener, so each gets a short first-byte wait and
// a deadline on the whole request.
constexpr std::chrono::milliseconds kEsperaPrimeiroByte{2000};
constexpr std::chrono::milliseconds kEsperaPedido{5000};
constexpr int kEsperaEnvioMs = 5000;
constexpr std::size_t kMaxPedido = 8192;
constexpr int kFila = 128;

#ifdef KORA_LIMITE_LOGIN_S
// Test builds only: a short limit so the give-up path can be exercised.
constexpr std::chrono::seconds kLimiteEspera{KORA_LIMITE_LOGIN_S};
#else
constexpr std::chrono::seconds kLimiteEspera{1800};
#endif

constexpr std::string_view kNaoEncontrada = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
static_assert(kNaoEncontrada.size() == 64);

constexpr char kPaginaCorpo[] =
    "<!doctype html>"
    "<html lang=\"pt-BR\">"
    "<head><meta charset=\"utf-8\"><title>Kora Dudi</title><style>"
    "body{margin:0;height:100vh;display:grid;place-items:center;background:#f5f4f0;color:#1c1b19;"
    "font:16px/1.5 system-ui,sans-serif}main{text-align:center}h1{font:400 30px Georgia,serif;margin:0 0 6px}"
    "</style></head><body><main><h1>Pronto!</h1><p>"
    "Pode fechar esta aba e voltar pro app da Kora Dudi."
    "</p></main></body></html>";
static_assert(sizeof(kPaginaCorpo) - 1 == 411, "the header below announces 411 bytes");

constexpr std::string_view kCabecalhoPronto =
    "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 411\r\n"
    "Connection: close\r\nCache-Control: no-store\r\n\r\n";

std::string texto_erro(int codigo) { return std::system_category().message(codigo); }

// Closes an accepted connection on every way out.
class Conexao {
 public:
  explicit Conexao(int fd) : fd_(fd) {}
  ~Conexao() {
    ::shutdown(fd_, SHUT_WR);
    ::close(fd_);
  }
  Conexao(const Conexao&) = delete;
  Conexao& operator=(const Conexao&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Reads until the end of the header block, a full buffer, the peer's close, an
// error, the first-byte wait or the request deadline, whichever comes first.
// Polls in short steps so a cancel is seen within one step. A request cut by the
// deadline counts only if its request line is whole.
std::string ler_pedido(int fd, const std::atomic<bool>& cancelado) {
  timeval espera{};
  espera.tv_sec = kEsperaEnvioMs / 1000;
  espera.tv_usec = (kEsperaEnvioMs % 1000) * 1000;
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &espera, sizeof espera);

  const auto inicio = std::chrono::steady_clock::now();
  std::string lido(kMaxPedido, '\0');
  std::size_t n = 0;
  while (n < kMaxPedido && !cancelado.load(std::memory_order_seq_cst)) {
    const auto agora = std::chrono::steady_clock::now();
    const auto prazo = inicio + (n == 0 ? kEsperaPrimeiroByte : kEsperaPedido);
    if (agora >= prazo) {
      if (std::string_view(lido.data(), n).find('\n') == std::string_view::npos) n = 0;
      break;
    }
    const auto passo = std::min(std::chrono::duration_cast<std::chrono::milliseconds>(prazo - agora), kIntervaloAceite);
    pollfd p{fd, POLLIN, 0};
    const int pronto = ::poll(&p, 1, static_cast<int>(passo.count()) + 1);
    if (pronto < 0 && errno != EINTR) break;
    if (pronto <= 0) continue;
    const ssize_t r = ::recv(fd, lido.data() + n, kMaxPedido - n, MSG_DONTWAIT);
    if (r < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (r <= 0) break;
    const std::size_t inicio_busca = n >= 3 ? n - 3 : 0;
    n += static_cast<std::size_t>(r);
    if (std::string_view(lido.data(), n).find("\r\n\r\n", inicio_busca) != std::string_view::npos) break;
  }
  lido.resize(n);
  return lido;
}

void enviar_tudo(int fd, std::string_view dados) {
  while (!dados.empty()) {
    // MSG_NOSIGNAL: a browser that already hung up must not kill the process.
    const ssize_t r = ::send(fd, dados.data(), dados.size(), MSG_NOSIGNAL);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return;
    dados.remove_prefix(static_cast<std::size_t>(r));
  }
}

bool espaco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The query of a "GET /retorno…" request line, or none for anything else.
std::optional<std::string> consulta_do_retorno(std::string_view pedido) {
  std::string_view linha = pedido.substr(0, pedido.find('\n'));
  if (linha.ends_with('\r')) linha.remove_suffix(1);
  std::vector<std::string_view> palavras;
  while (palavras.size() < 2) {
    while (!linha.empty() && espaco(linha.front())) linha.remove_prefix(1);
    if (linha.empty()) break;
    std::size_t fim = 0;
    while (fim < linha.size() && !espaco(linha[fim])) ++fim;
    palavras.push_back(linha.substr(0, fim));
    linha.remove_prefix(fim);
  }
  if (palavras.size() < 2 || palavras[0] != "GET") return std::nullopt;

  const std::string endereco = "http://127.0.0.1" + std::string(palavras[1]);
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
  if (!url || curl_url_set(url.get(), CURLUPART_URL, endereco.c_str(), 0) != CURLUE_OK) return std::nullopt;
  char* caminho = nullptr;
  if (curl_url_get(url.get(), CURLUPART_PATH, &caminho, 0) != CURLUE_OK) return std::nullopt;
  const bool eh_retorno = std::string_view(caminho) == "/retorno";
  curl_free(caminho);
  if (!eh_retorno) return std::nullopt;

  std::string consulta;
  char* bruta = nullptr;
  if (curl_url_get(url.get(), CURLUPART_QUERY, &bruta, 0) == CURLUE_OK && bruta) consulta = bruta;
  curl_free(bruta);
  return consulta;
}

// Last value wins for each name; an empty `codigo` counts as no code.
std::optional<std::string> codigo_da_consulta(std::string_view consulta) {
  std::optional<std::string> codigo;
  bool erro = false;
  while (!consulta.empty()) {
    const std::size_t e = consulta.find('&');
    const std::string_view parte = consulta.substr(0, e);
    consulta = e == std::string_view::npos ? std::string_view{} : consulta.substr(e + 1);
    if (parte.empty()) continue;
    const std::size_t igual = parte.find('=');
    const std::string nome = decodificar_formulario(parte.substr(0, igual));
    const std::string valor =
        igual == std::string_view::npos ? std::string{} : decodificar_formulario(parte.substr(igual + 1));
    if (nome == "erro") {
      erro = true;
    } else if (nome == "codigo" && !valor.empty()) {
      codigo = valor;
    }
  }
  if (erro) return std::nullopt;
  return codigo;
}

int valor_hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string_view pagina_nao_encontrada() { return kNaoEncontrada; }
std::string_view pagina_pronto() {
  static const std::string pagina = std::string(kCabecalhoPronto) + kPaginaCorpo;
  return pagina;
}
std::chrono::seconds limite_espera() { return kLimiteEspera; }

std::string utf8_tolerante(std::string_view bytes) {
  static constexpr std::string_view kSubstituto = "\xEF\xBF\xBD";
  std::string saida;
  saida.reserve(bytes.size());
  std::size_t i = 0;
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  while (i < bytes.size()) {
    const unsigned char b = byte(i);
    if (b < 0x80) {
      saida.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    std::size_t falta = 0;
    unsigned char min2 = 0x80, max2 = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      falta = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      falta = 2;
      if (b == 0xE0) min2 = 0xA0;
      if (b == 0xED) max2 = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      falta = 3;
      if (b == 0xF0) min2 = 0x90;
      if (b == 0xF4) max2 = 0x8F;
    }
    // Consume the longest valid prefix of a sequence and replace it as one unit.
    std::size_t k = 1;
    bool valido = falta > 0;
    for (; valido && k <= falta; ++k) {
      if (i + k >= bytes.size()) {
        valido = false;
        break;
      }
      const unsigned char c = byte(i + k);
      const unsigned char lo = k == 1 ? min2 : 0x80, hi = k == 1 ? max2 : 0xBF;
      if (c < lo || c > hi) {
        valido = false;
        break;
      }
    }
    if (valido) {
      saida.append(bytes.substr(i, falta + 1));
      i += falta + 1;
    } else {
      saida.append(kSubstituto);
      i += k;
    }
  }
  return saida;
}

std::string decodificar_formulario(std::string_view texto) {
  std::string bytes;
  bytes.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (c == '+') {
      bytes.push_back(' ');
    } else if (c == '%' && i + 2 < texto.size() && valor_hex(texto[i + 1]) >= 0 && valor_hex(texto[i + 2]) >= 0) {
      bytes.push_back(static_cast<char>(valor_hex(texto[i + 1]) * 16 + valor_hex(texto[i + 2])));
      i += 2;
    } else {
      bytes.push_back(c);
    }
  }
  return utf8_tolerante(bytes);
}

Resultado<std::unique_ptr<Ouvinte>> Ouvinte::abrir() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Falha{texto_erro(errno)};
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_port = 0;
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t tamanho = sizeof endereco;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco) != 0 || ::listen(fd, kFila) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0) {
    const int codigo = errno;
    ::close(fd);
    return Falha{texto_erro(codigo)};
  }
  return std::unique_ptr<Ouvinte>(new Ouvinte(fd, ntohs(endereco.sin_port)));
}

Ouvinte::~Ouvinte() { ::close(fd_); }

Resultado<std::optional<std::string>> aguardar_retorno(Ouvinte& ouvinte,
                                                       const std::shared_ptr<std::atomic<bool>>& cancelado,
                                                       std::chrono::seconds limite) {
  const int fd = ouvinte.descritor();
  const int opcoes = ::fcntl(fd, F_GETFL);
  if (opcoes < 0 || ::fcntl(fd, F_SETFL, opcoes | O_NONBLOCK) != 0) return Falha{texto_erro(errno)};
  const auto inicio = std::chrono::steady_clock::now();

  // Cancel and the time limit are checked before every connection, however
  // many are queued.
  for (;;) {
    if (cancelado->load(std::memory_order_seq_cst)) return Falha{std::string(kCancelado)};
    if (std::chrono::steady_clock::now() - inicio > limite) return Falha{std::string(kDemorou)};
    const int cliente = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (cliente < 0) {
      const int codigo = errno;
      if (codigo == EAGAIN || codigo == EWOULDBLOCK) {
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(kIntervaloAceite.count()));
        continue;
      }
      // A signal, or a peer that gave up before we accepted it, is not the
      // browser's answer: keep waiting rather than failing the sign-in.
      if (codigo == EINTR || codigo == ECONNABORTED) continue;
      return Falha{texto_erro(codigo)};
    }

    Conexao conexao(cliente);
    const std::string pedido = ler_pedido(conexao.fd(), *cancelado);
    if (cancelado->load(std::memory_order_seq_cst)) return Falha{std::string(kCancelado)};
    const std::optional<std::string> consulta = consulta_do_retorno(utf8_tolerante(pedido));
    if (!consulta) {
      enviar_tudo(conexao.fd(), kNaoEncontrada);
      continue;
    }
    std::optional<std::string> codigo = codigo_da_consulta(*consulta);
    enviar_tudo(conexao.fd(), pagina_pronto());
    return codigo;
  }
}

}  // namespace kora::login
