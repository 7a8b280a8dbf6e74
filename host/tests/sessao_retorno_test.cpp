// The PKCE pieces and the loopback listener, driven by real client sockets.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <regex>
#include <thread>
#include <vector>

#include "ponte.hpp"
#include "sessao.hpp"

namespace kora::login {
namespace {

using namespace std::chrono_literals;

// Connects to the listener, sends `pedido` (optionally closing the write side),
// and reads the reply until the listener closes.
std::string conversar(int porta, std::string_view pedido, bool fechar_escrita = false) {
  // The socket is blocking, so the read loop below returns only when the listener closes or
  // errors; each call therefore also checks that the listener hangs up after its reply.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_port = htons(static_cast<uint16_t>(porta));
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco), 0);
  if (!pedido.empty()) {
    EXPECT_EQ(::send(fd, pedido.data(), pedido.size(), MSG_NOSIGNAL), ssize_t(pedido.size()));
  }
  // Half-closing signals end of input, so the listener must answer from what it already has
  // instead of waiting for more bytes.
  if (fechar_escrita) ::shutdown(fd, SHUT_WR);
  std::string resposta;
  char bloco[1024];
  // Replies split across several segments are joined here; recv returning 0 (orderly close) or -1
  // ends the loop.
  for (ssize_t n; (n = ::recv(fd, bloco, sizeof bloco, 0)) > 0;) resposta.append(bloco, static_cast<std::size_t>(n));
  ::close(fd);
  return resposta;
}

// The header block ends with the blank line, so the request is complete without half-closing the
// socket.
std::string get(std::string_view alvo) { return "GET " + std::string(alvo) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"; }

// Opens a listener and starts aguardar_retorno on another thread right away, so a test can connect
// to porta() while the wait runs. The task holds `this`, so an Espera must stay where it was
// built. Members are destroyed in reverse order: fim first, whose std::async destructor blocks
// until the wait ends, so the listener outlives the waiting call.
struct Espera {
  std::unique_ptr<Ouvinte> ouvinte;
  // Shared with the waiting call; setting it to true is how a test cancels the wait.
  std::shared_ptr<std::atomic<bool>> cancelado = std::make_shared<std::atomic<bool>>(false);
  std::future<Resultado<std::optional<std::string>>> fim;

  explicit Espera(std::chrono::seconds limite = 60s) {
    auto aberto = Ouvinte::abrir();
    EXPECT_TRUE(aberto.ok());
    ouvinte = std::move(aberto).valor();
    fim = std::async(std::launch::async, [this, limite] { return aguardar_retorno(*ouvinte, cancelado, limite); });
  }
  int porta() const { return ouvinte->porta(); }
};

// A fixed known verifier and challenge pair pins the exact transform.
TEST(Pkce, DesafioDoVetorDoApendiceB) {
  EXPECT_EQ(desafio("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"), "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(Pkce, VerificadorTem64CaracteresUrlSegurosENuncaSeRepete) {
  const std::string a = novo_verificador(), b = novo_verificador();
  const std::regex url_seguro("[A-Za-z0-9_-]+");
  for (const auto& v : {a, b}) {
    EXPECT_EQ(v.size(), 64u);
    EXPECT_TRUE(std::regex_match(v, url_seguro)) << v;
    const std::string d = desafio(v);
    // 43 is the unpadded base64url length of 32 bytes: 256 bits over 6 bits per character, rounded
    // up.
    EXPECT_EQ(d.size(), 43u);
    EXPECT_TRUE(std::regex_match(d, url_seguro)) << d;
  }
  // Two consecutive verifiers differing shows the generator is not returning a fixed value.
  EXPECT_NE(a, b);
}

TEST(Formulario, Decodifica) {
  // '+' becomes a space and hex digits may be either case; malformed escapes (%ZZ, a trailing %,
  // %4) stay literal, and decoded bytes that are not valid UTF-8 become the replacement sequence,
  // a cut-off multibyte sequence giving just one.
  const std::pair<std::string_view, std::string_view> casos[] = {
      {"a+b%21", "a b!"},
      {"%C3%A9", "é"},
      {"%c3%a9", "é"},
      {"%ZZ", "%ZZ"},
      {"100%", "100%"},
      {"%4", "%4"},
      {"%FF", "\xEF\xBF\xBD"},
      {"a%2Bb", "a+b"},
      {"", ""},
      {"%E2%82", "\xEF\xBF\xBD"},
      {"x%80y", "x\xEF\xBF\xBDy"},
  };
  for (const auto& [entrada, esperado] : casos) EXPECT_EQ(decodificar_formulario(entrada), esperado) << entrada;
}

// Overlong and surrogate encodings give one replacement per byte (two and three), a truncated but
// well-started sequence gives one, and a following ASCII byte survives.
TEST(Formulario, Utf8InvalidoViraSubstituto) {
  const std::pair<std::string_view, std::string_view> casos[] = {
      {"ok", "ok"},
      {"\xC3\xA9", "\xC3\xA9"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"\xF0\x9F\x98", "\xEF\xBF\xBD"},                          // truncated: one replacement
      {"\xE2\x82z", "\xEF\xBF\xBDz"},
  };
  for (const auto& [entrada, esperado] : casos) EXPECT_EQ(utf8_tolerante(entrada), esperado);
}

TEST(Paginas, BytePorByte) {
  EXPECT_EQ(pagina_nao_encontrada(), "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  // 64 is the exact byte length of the 404 reply with its empty body.
  EXPECT_EQ(pagina_nao_encontrada().size(), 64u);

  const std::string_view pronto = pagina_pronto();
  const std::string_view cabecalho =
      "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 411\r\nConnection: "
      "close\r\nCache-Control: no-store\r\n\r\n";
  // The header is matched first so the body can be measured against the declared Content-Length of
  // 411.
  ASSERT_TRUE(pronto.starts_with(cabecalho));
  const std::string_view corpo = pronto.substr(cabecalho.size());
  EXPECT_EQ(corpo.size(), 411u);
  EXPECT_EQ(corpo,
            "<!doctype html><html lang=\"pt-BR\"><head><meta charset=\"utf-8\"><title>Kora Dudi</title><style>"
            "body{margin:0;height:100vh;display:grid;place-items:center;background:#f5f4f0;color:#1c1b19;font:16px/"
            "1.5 system-ui,sans-serif}main{text-align:center}h1{font:400 30px Georgia,serif;margin:0 0 6px}"
            "</style></head><body><main><h1>Pronto!</h1><p>Pode fechar esta aba e voltar pro app da Kora Dudi."
            "</p></main></body></html>");
}

// Two listeners open at once must get distinct nonzero ports, and the bound address must be
// loopback only.
TEST(Ouvinte, EscutaSoNoLoopbackEmPortaLivre) {
  auto a = Ouvinte::abrir();
  auto b = Ouvinte::abrir();
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_GT(a.valor()->porta(), 0);
  EXPECT_NE(a.valor()->porta(), b.valor()->porta());
  sockaddr_in endereco{};
  socklen_t tamanho = sizeof endereco;
  ASSERT_EQ(::getsockname(a.valor()->descritor(), reinterpret_cast<sockaddr*>(&endereco), &tamanho), 0);
  EXPECT_EQ(ntohl(endereco.sin_addr.s_addr), INADDR_LOOPBACK);
}

TEST(Ouvinte, FechaAoSair) {
  int porta = 0;
  {
    auto aberto = Ouvinte::abrir();
    ASSERT_TRUE(aberto.ok());
    porta = aberto.valor()->porta();
  }
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_port = htons(static_cast<uint16_t>(porta));
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Once the Ouvinte has left scope, its port must refuse connections, so destroying it closes the
  // socket.
  EXPECT_NE(::connect(fd, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco), 0);
  ::close(fd);
}

TEST(AguardarRetorno, OutrosPedidosRecebem404EAEsperaContinua) {
  Espera espera;
  // Each is refused with a 404: another path, a POST, a trailing slash, different case, a request
  // line without a target, and text that is not HTTP.
  for (const std::string& pedido :
       {get("/favicon.ico"), std::string("POST /retorno?codigo=x HTTP/1.1\r\n\r\n"), get("/retorno/"),
        get("/Retorno?codigo=x"), std::string("GET\r\n\r\n"), std::string("lixo sem formato")}) {
    EXPECT_EQ(conversar(espera.porta(), pedido, true), pagina_nao_encontrada()) << pedido;
  }
  // wait_for(0s) checks without blocking that none of the refused requests ended the wait.
  EXPECT_EQ(espera.fim.wait_for(0s), std::future_status::timeout);
  EXPECT_EQ(conversar(espera.porta(), get("/retorno?codigo=a+b%21")), pagina_pronto());
  auto fim = espera.fim.get();
  ASSERT_TRUE(fim.ok()) << fim.falha();
  EXPECT_EQ(fim.valor(), std::optional<std::string>("a b!"));
}

// Any erro parameter gives nullopt wherever it appears; an empty codigo counts as absent, so among
// repeats the last non-empty one wins; empty pairs are skipped, a fragment is dropped, and a path
// with .. is normalized before matching.
TEST(AguardarRetorno, LeOCodigoDaConsulta) {
  const std::pair<std::string_view, std::optional<std::string>> casos[] = {
      {"/retorno?codigo=abc", "abc"},
      {"/retorno?codigo=a+b%21", "a b!"},
      {"/retorno?codigo=abc&erro=x", std::nullopt},
      {"/retorno?erro=x&codigo=abc", std::nullopt},
      {"/retorno?erro=", std::nullopt},
      {"/retorno?codigo=", std::nullopt},
      {"/retorno", std::nullopt},
      {"/retorno?codigo=um&codigo=dois", "dois"},
      {"/retorno?codigo=um&codigo=", "um"},
      {"/retorno?&&outro=1&codigo=z&", "z"},
      {"/retorno?codigo=%C3%A9%FF", "é\xEF\xBF\xBD"},
      {"/retorno?codigo=x#fragmento", "x"},
      {"/a/../retorno?codigo=y", "y"},
  };
  // A fresh listener per case, since a /retorno request ends the wait.
  for (const auto& [alvo, codigo] : casos) {
    Espera espera;
    EXPECT_EQ(conversar(espera.porta(), get(alvo)), pagina_pronto()) << alvo;
    auto fim = espera.fim.get();
    ASSERT_TRUE(fim.ok()) << fim.falha();
    EXPECT_EQ(fim.valor(), codigo) << alvo;
  }
}

TEST(AguardarRetorno, UsaOQueChegouQuandoOClienteFechaAntesDoFimDoCabecalho) {
  Espera espera;
  // Without the blank line the header never ends; the half-close makes the listener answer from
  // the partial request line.
  EXPECT_EQ(conversar(espera.porta(), "GET /retorno?codigo=parcial", true), pagina_pronto());
  EXPECT_EQ(espera.fim.get().valor(), std::optional<std::string>("parcial"));
}

TEST(AguardarRetorno, ConexaoMudaRecebe404DepoisDoPrazoEAEsperaContinua) {
  Espera espera;
  // This connection sends nothing and never half-closes, so conversar returns only when the
  // listener gives up on it and sends its 404.
  EXPECT_EQ(conversar(espera.porta(), ""), pagina_nao_encontrada());
  EXPECT_EQ(espera.fim.wait_for(0s), std::future_status::timeout);
  EXPECT_EQ(conversar(espera.porta(), get("/retorno?codigo=depois")), pagina_pronto());
  EXPECT_EQ(espera.fim.get().valor(), std::optional<std::string>("depois"));
}

TEST(AguardarRetorno, PedidoGrandeDemaisEhLidoAte8192Bytes) {
  Espera espera;
  // The target alone fills the buffer: the request line is cut, still a GET of /retorno.
  const std::string alvo = "/retorno?codigo=" + std::string(9000, 'k');
  const std::string resposta = conversar(espera.porta(), get(alvo));
  EXPECT_EQ(resposta, pagina_pronto());
  auto fim = espera.fim.get();
  ASSERT_TRUE(fim.ok() && fim.valor());
  // Only 8192 bytes are read; "GET /retorno?codigo=" takes 20 of them, leaving 8172 'k' characters
  // as the code.
  EXPECT_EQ(fim.valor()->size(), 8192u - std::string_view("GET /retorno?codigo=").size());
}

// A connection to the listener that sends nothing (or trickles) until closed.
class Parada {
 public:
  // Connects at construction and holds the socket open, tying up the listener until destroyed.
  explicit Parada(int porta) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_port = htons(static_cast<uint16_t>(porta));
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd_, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco), 0);
  }
  ~Parada() {
    // The trickling thread is joined before closing so it never sends on a closed descriptor.
    if (gotejar_.joinable()) gotejar_.join();
    ::close(fd_);
  }
  // One byte of a request every 300 ms, for about `duracao`.
  void gotejar(std::chrono::milliseconds duracao) {
    gotejar_ = std::thread([this, duracao] {
      const std::string pedido = get("/retorno?codigo=lento" + std::string(100, 'l'));
      // Stops at the end of the request or once i × 300 ms reaches duracao; with 20 s that is at
      // most 67 bytes, well short of the request's blank line.
      for (std::size_t i = 0; i < pedido.size() && i * 300 < std::size_t(duracao.count()); ++i) {
        // A failed send means the listener dropped the connection; MSG_NOSIGNAL keeps that from
        // raising SIGPIPE.
        if (::send(fd_, pedido.data() + i, 1, MSG_NOSIGNAL) != 1) return;
        std::this_thread::sleep_for(300ms);
      }
    });
  }

 private:
  int fd_;
  std::thread gotejar_;
};

// Connections queued ahead of the browser's (idle ones, or one trickling its
// request) are each cut short, and cancel or the time limit is seen between them.
TEST(AguardarRetorno, ConexoesParadasNaFilaNaoSeguramOLogin) {
  struct Caso {
    const char* nome;
    int paradas;
    bool gotejando;
    bool cancelar;
    std::chrono::seconds limite;
    std::optional<std::string_view> falha;
    std::chrono::seconds ate;  // the old listener took 5 s per idle connection, forever for a trickle
  };
  const Caso casos[] = {
      {"mudas e uma gotejando, depois o navegador", 3, true, false, 60s, std::nullopt, 16s},
      {"cancelar com vinte mudas na fila", 20, false, true, 60s, kCancelado, 4s},
      {"limite com vinte mudas na fila", 20, false, false, 1s, kDemorou, 5s},
  };
  for (const auto& c : casos) {
    const auto inicio = std::chrono::steady_clock::now();
    Espera espera(c.limite);
    std::vector<std::unique_ptr<Parada>> paradas;
    // The trickling connection is made first so it sits first in the accept queue.
    if (c.gotejando) {
      paradas.push_back(std::make_unique<Parada>(espera.porta()));
      paradas.back()->gotejar(20s);
    }
    for (int i = 0; i < c.paradas; ++i) paradas.push_back(std::make_unique<Parada>(espera.porta()));
    std::future<std::string> navegador;
    if (c.cancelar) {
      // The pause lets the wait start working through the queued connections before cancel is set.
      std::this_thread::sleep_for(300ms);
      espera.cancelado->exchange(true);
    } else if (!c.falha) {
      // On its own thread because conversar blocks until the listener reaches this connection
      // behind the queued ones.
      navegador = std::async(std::launch::async, [&] { return conversar(espera.porta(), get("/retorno?codigo=ok")); });
    }
    ASSERT_EQ(espera.fim.wait_for(c.ate), std::future_status::ready) << c.nome;
    auto fim = espera.fim.get();
    if (c.falha) {
      ASSERT_FALSE(fim.ok()) << c.nome;
      EXPECT_EQ(fim.falha(), *c.falha) << c.nome;
    } else {
      ASSERT_TRUE(fim.ok()) << c.nome << ": " << fim.falha();
      EXPECT_EQ(fim.valor(), std::optional<std::string>("ok")) << c.nome;
      EXPECT_EQ(navegador.get(), pagina_pronto()) << c.nome;
    }
    // Measured from before the listener opened, so setup counts against the same budget.
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, c.ate + 1s) << c.nome;
  }
}

TEST(AguardarRetorno, CancelarEncerraAEspera) {
  Espera espera;
  // After 300 ms with no request the wait must still be pending.
  EXPECT_EQ(espera.fim.wait_for(300ms), std::future_status::timeout);
  espera.cancelado->exchange(true);
  auto fim = espera.fim.get();
  ASSERT_FALSE(fim.ok());
  EXPECT_EQ(fim.falha(), kCancelado);
}

TEST(AguardarRetorno, DesisteDepoisDoLimite) {
  // With a 1 s limit and no connection at all, the wait ends with kDemorou.
  Espera espera(1s);
  auto fim = espera.fim.get();
  ASSERT_FALSE(fim.ok());
  EXPECT_EQ(fim.falha(), kDemorou);
}

// The build defines KORA_LIMITE_LOGIN_S, and limite_espera must follow it.
TEST(AguardarRetorno, LimiteDoBuildDeTeste) { EXPECT_EQ(limite_espera(), std::chrono::seconds(KORA_LIMITE_LOGIN_S)); }

TEST(EnderecoLogin, MontaPortaEDesafioNaOrdem) {
  auto e = endereco_login("http://127.0.0.1:8080", "discord", 41234, "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
  ASSERT_TRUE(e.ok()) << e.falha();
  // Query parameters come in this order, porta then desafio, after origin plus
  // /auth/<provider>/login.
  EXPECT_EQ(e.valor(),
            "http://127.0.0.1:8080/auth/discord/login?app_porta=41234&app_desafio="
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(EnderecoLogin, OrigemQueNaoViraEnderecoFalhaComOTextoDoParser) {
  // An unclosed IPv6 bracket cannot be parsed; the failure must carry the parser's own text.
  auto e = endereco_login("http://[::1", "google", 1, "x");
  ASSERT_FALSE(e.ok());
  EXPECT_FALSE(e.falha().empty());
}

TEST(LerDadosResposta, Casos) {
  using nlohmann::json;
  struct Caso {
    long status;
    json corpo;
    bool ok;
    json dados;
    std::string falha;
  };
  // Any 2xx is ok and yields the data member, or null when the body is not an object or lacks it;
  // outside 200–299, error.message is used only when it is a string, anything else gives
  // kRespostaInesperada.
  const Caso casos[] = {
      {200, json{{"data", {{"token", "t"}, {"user", {{"id", 1}}}}}}, true, json{{"token", "t"}, {"user", {{"id", 1}}}},
       ""},
      {201, json{{"outro", 1}}, true, nullptr, ""},
      {204, nullptr, true, nullptr, ""},
      {200, json::array({1}), true, nullptr, ""},
      {400, json{{"error", {{"message", "Código expirado."}}}}, false, nullptr, "Código expirado."},
      {401, json{{"error", {{"message", 7}}}}, false, nullptr, std::string(kRespostaInesperada)},
      {502, nullptr, false, nullptr, std::string(kRespostaInesperada)},
      {199, json{{"data", 1}}, false, nullptr, std::string(kRespostaInesperada)},
      {300, json{{"error", "texto"}}, false, nullptr, std::string(kRespostaInesperada)},
  };
  for (const auto& c : casos) {
    RespostaApi r;
    r.status = c.status;
    r.corpo = c.corpo;
    auto d = ler_dados_resposta(r);
    ASSERT_EQ(d.ok(), c.ok) << c.status << " " << c.corpo;
    if (c.ok) {
      EXPECT_EQ(d.valor(), c.dados);
    } else {
      EXPECT_EQ(d.falha(), c.falha);
    }
  }
}

}  // namespace
}  // namespace kora::login
