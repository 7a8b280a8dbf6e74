// entrar end to end in one process: a fake desktop whose "browser" follows the
// sign-in address back to the real loopback listener, and a loopback stand-in
// for the service's code exchange.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "cofre.hpp"
#include "http.hpp"
#include "plataforma/plataforma.hpp"
#include "sessao.hpp"

namespace kora {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// The query value `nome` of a sign-in address (values here are never escaped).
std::string parametro(const std::string& url, const std::string& nome) {
  // Matches the first occurrence of nome= anywhere in the address. A name that is absent gives an
  // empty string.
  const auto i = url.find(nome + "=");
  if (i == std::string::npos) return {};
  const auto inicio = i + nome.size() + 1;
  // When no & follows, find returns npos and substr takes the rest of the address.
  return url.substr(inicio, url.find('&', inicio) - inicio);
}

// Stands in for the desktop. It records every address it is asked to open and counts window raises
// and shows, so tests can check what entrar asked of it.
class PlataformaFalsa : public Plataforma {
 public:
  // What the browser does with the address, on its own thread (none: nothing).
  std::function<void(const std::string& url)> navegador;
  // When false, fazer_abrir_url reports failure and no browser thread is started.
  bool abre = true;
  std::atomic<int> trazidas{0};
  std::atomic<int> mostradas{0};

  // Joins every browser thread, so the platform cannot go away while one of its threads still
  // runs.
  ~PlataformaFalsa() override {
    for (auto& t : threads_) t.join();
  }
  std::vector<std::string> urls() {
    std::lock_guard trava(mutex_);
    return urls_;
  }

 protected:
  // Starts the browser on its own thread so entrar keeps running and can wait for the call back.
  // The lock guards both the address list and the thread list.
  bool fazer_abrir_url(const std::string& url) override {
    std::lock_guard trava(mutex_);
    urls_.push_back(url);
    if (abre && navegador) threads_.emplace_back(navegador, url);
    return abre;
  }
  // trazidas counts raises. Tests expect one after the browser came back, and none on cancel or
  // timeout.
  void fazer_trazer_janela() override { ++trazidas; }
  void fazer_mostrar_janela() override { ++mostradas; }
  Resultado<void> fazer_definir_tema(Tema) override { return {}; }
  Resultado<Tamanho> fazer_tamanho_interno() override { return Tamanho{}; }
  double fazer_escala() override { return 1.0; }
  void fazer_definir_zoom_pagina(double) override {}
  Resultado<void> fazer_notificar(const std::string&, const std::string&) override { return {}; }

 private:
  std::mutex mutex_;
  std::vector<std::string> urls_;
  std::vector<std::thread> threads_;
};

// A browser that comes back to the listener with `alvo` and keeps what it saw.
struct Navegador {
  // Guards resposta, which the browser thread writes and the test reads.
  std::mutex mutex;
  std::string resposta;  // the listener's reply, byte for byte

  std::function<void(const std::string&)> voltar_com(std::string alvo) {
    return [this, alvo](const std::string& url) {
      // A raw request: the target must reach the listener exactly as written.
      const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in endereco{};
      endereco.sin_family = AF_INET;
      // Takes the listener's port from the app_porta parameter of the address entrar opened.
      // std::stoi throws if the parameter is missing.
      endereco.sin_port = htons(static_cast<uint16_t>(std::stoi(parametro(url, "app_porta"))));
      endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      std::string resposta;
      if (::connect(fd, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco) == 0) {
        // Sends alvo verbatim, with escapes such as + and %21 untouched, so any decoding is done
        // by the listener.
        const std::string pedido = "GET " + alvo + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        ::send(fd, pedido.data(), pedido.size(), MSG_NOSIGNAL);
        char bloco[1024];
        // Reads until the listener closes the connection, so resposta holds the whole reply.
        for (ssize_t n; (n = ::recv(fd, bloco, sizeof bloco, 0)) > 0;) resposta.append(bloco, std::size_t(n));
      }
      ::close(fd);
      std::lock_guard trava(mutex);
      this->resposta = resposta;
    };
  }
};

// The service's POST /auth/app/trocar; answers whatever the test sets.
class ServicoFalso {
 public:
  // By default the exchange succeeds with token "tok" and user u1.
  std::function<std::pair<int, std::string>(const json& pedido)> responder = [](const json&) {
    return std::pair<int, std::string>{200, R"({"data":{"token":"tok","user":{"id":"u1"}}})"};
  };

  ServicoFalso() {
    servidor_.Post("/auth/app/trocar", [this](const httplib::Request& pedido, httplib::Response& resposta) {
      // A body that is not JSON becomes a discarded value rather than throwing. Each body is
      // recorded, along with whether any request carried an Authorization header.
      const json corpo = json::parse(pedido.body, nullptr, false);
      {
        std::lock_guard trava(mutex_);
        pedidos_.push_back(corpo);
        if (pedido.has_header("Authorization")) com_autorizacao_ = true;
      }
      const auto [status, texto] = responder(corpo);
      resposta.status = status;
      resposta.set_content(texto, "application/json");
    });
    // Already listening once bound: requests queue until the loop starts.
    porta_ = servidor_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { servidor_.listen_after_bind(); });
    // stop() is a no-op until the loop runs.
    while (!servidor_.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~ServicoFalso() {
    servidor_.stop();
    thread_.join();
  }
  // estado_para uses this as both the API and the site origin, so the sign-in address and the code
  // exchange both point here.
  std::string origem() const { return "http://127.0.0.1:" + std::to_string(porta_); }
  std::vector<json> pedidos() {
    std::lock_guard trava(mutex_);
    return pedidos_;
  }
  bool com_autorizacao() {
    std::lock_guard trava(mutex_);
    return com_autorizacao_;
  }

 private:
  httplib::Server servidor_;
  int porta_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<json> pedidos_;
  bool com_autorizacao_ = false;
};

// Builds a state whose origins both point at origem, with a real HTTP client using the app's user
// agent.
Estado estado_para(const std::string& origem) {
  Estado estado;
  estado.origem_api = origem;
  estado.origem_site = origem;
  auto cliente = ClienteHttp::criar(std::string(kAgenteUsuario));
  EXPECT_TRUE(cliente.ok());
  estado.cliente_http = cliente.valor();
  return estado;
}

// The vault is reached over the session D-Bus. Without its address, vault tests are skipped or
// their vault checks are left out.
bool tem_cofre() { return std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr; }

// Keeps whatever token the test keyring held and puts it back afterwards.
class CofreGuardado {
 public:
  // Reads the current token before the test changes it. The destructor writes that token back, or
  // signs out if there was none.
  CofreGuardado() : anterior_(ler_token()) {}
  ~CofreGuardado() {
    if (anterior_) {
      guardar_login(json{{"token", *anterior_}});
    } else {
      sair();
    }
  }

 private:
  std::optional<std::string> anterior_;
};

// Members are built in declaration order, so the fake service exists before estado reads its
// origin.
class Entrar : public ::testing::Test {
 protected:
  ServicoFalso servico;
  Estado estado = estado_para(servico.origem());
  PlataformaFalsa plataforma;
  Navegador navegador;
};

TEST_F(Entrar, ProvedorForaDaListaNaoAbreNada) {
  // Only exact lower-case names pass. Other letter cases, the empty name and a trailing space are
  // all refused before any address is opened.
  for (std::string_view provedor : {"Discord", "GOOGLE", "", "github", "discord "}) {
    auto r = entrar(estado, provedor, plataforma);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.falha(), "provedor inválido");
  }
  EXPECT_TRUE(plataforma.urls().empty());
}

TEST_F(Entrar, NavegadorQueNaoAbre) {
  plataforma.abre = false;
  auto r = entrar(estado, "google", plataforma);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.falha(), "Não deu pra abrir o navegador.");
  // When the browser cannot open, nothing is sent to the service.
  EXPECT_TRUE(servico.pedidos().empty());
}

TEST_F(Entrar, TrocaOCodigoComOVerificadorDoDesafio) {
  // The service's refusal carries what it received, so no vault is needed here.
  servico.responder = [](const json& p) {
    // Echoes the received code as the error message, so the failure text shows how the listener
    // decoded it: "a+b%21" arrives as "a b!".
    return std::pair<int, std::string>{400, json{{"error", {{"message", p.value("codigo", "")}}}}.dump()};
  };
  plataforma.navegador = navegador.voltar_com("/retorno?codigo=a+b%21");
  auto r = entrar(estado, "discord", plataforma);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.falha(), "a b!");

  const auto urls = plataforma.urls();
  ASSERT_EQ(urls.size(), 1u);
  const std::string porta = parametro(urls[0], "app_porta"), desafio = parametro(urls[0], "app_desafio");
  // The address is the site origin plus /auth/, the provider and /login, with exactly the port and
  // challenge parameters in that order.
  EXPECT_EQ(urls[0], servico.origem() + "/auth/discord/login?app_porta=" + porta + "&app_desafio=" + desafio);
  // 43 characters is the length of a 32-byte digest in unpadded base64url.
  EXPECT_EQ(desafio.size(), 43u);

  const auto pedidos = servico.pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  // The exchange body holds exactly codigo and verificador, and no request carried an
  // Authorization header.
  EXPECT_EQ(pedidos[0].size(), 2u);
  EXPECT_EQ(pedidos[0]["codigo"], "a b!");
  const std::string verificador = pedidos[0]["verificador"];
  // The verifier has 64 characters. login::desafio of it must equal the challenge sent in the
  // address, which ties the exchange to this sign-in.
  EXPECT_EQ(verificador.size(), 64u);
  EXPECT_EQ(login::desafio(verificador), desafio);
  EXPECT_FALSE(servico.com_autorizacao());

  // The browser gets the ready page byte for byte, and the window is raised once but never shown.
  EXPECT_EQ(navegador.resposta, login::pagina_pronto());
  EXPECT_EQ(plataforma.trazidas, 1);
  EXPECT_EQ(plataforma.mostradas, 0);
}

TEST_F(Entrar, RecusasDoServico) {
  // Each row holds the service status, the body, and the text entrar must fail with. A message
  // from the service is passed on as is. A non-JSON body or a null message becomes a generic text.
  // A success without a string token is reported as a missing key.
  const std::tuple<int, std::string, std::string> casos[] = {
      {400, R"({"error":{"code":"CODIGO_INVALIDO","message":"Esse código já foi usado."}})",
       "Esse código já foi usado."},
      {500, "<html>erro</html>", "A Kora não respondeu como esperado. Tente de novo."},
      {401, R"({"error":{"message":null}})", "A Kora não respondeu como esperado. Tente de novo."},
      {200, R"({"data":{"token":42,"user":{"id":"u1"}}})", "resposta sem chave de acesso"},
      {200, R"({"data":{"user":{"id":"u1"}}})", "resposta sem chave de acesso"},
      {200, "", "resposta sem chave de acesso"},
  };
  // With a vault, an earlier token is planted first, so each refusal can be shown to leave it
  // unchanged.
  std::optional<CofreGuardado> guardado;
  if (tem_cofre()) {
    guardado.emplace();
    ASSERT_TRUE(guardar_login(json{{"token", "anterior"}}).ok());
  }
  for (const auto& [status, corpo, texto] : casos) {
    servico.responder = [&](const json&) { return std::pair<int, std::string>{status, corpo}; };
    // A fresh platform per row, so its destructor joins that row's browser thread before the next
    // row starts.
    PlataformaFalsa p;
    p.navegador = navegador.voltar_com("/retorno?codigo=abc");
    auto r = entrar(estado, "google", p);
    ASSERT_FALSE(r.ok()) << corpo;
    EXPECT_EQ(r.falha(), texto) << corpo;
    if (tem_cofre()) {
      EXPECT_EQ(ler_token(), std::optional<std::string>("anterior"));
    }
  }
}

TEST_F(Entrar, GuardaOTokenERespondeOUsuario) {
  if (!tem_cofre()) GTEST_SKIP() << "sem barramento de sessão (cofre)";
  CofreGuardado guardado;
  servico.responder = [](const json&) {
    return std::pair<int, std::string>{
        200, R"({"data":{"token":"tok-ção-1","user":{"id":"u1","username":"ana","is_admin":false}}})"};
  };
  plataforma.navegador = navegador.voltar_com("/retorno?codigo=abc");
  auto r = entrar(estado, "discord", plataforma);
  ASSERT_TRUE(r.ok()) << r.falha();
  // The user object is returned as the service sent it, and the token is stored in the vault.
  EXPECT_EQ(r.valor(), json({{"id", "u1"}, {"username", "ana"}, {"is_admin", false}}));
  EXPECT_EQ(ler_token(), std::optional<std::string>("tok-ção-1"));
  EXPECT_EQ(plataforma.trazidas, 1);
}

TEST_F(Entrar, SemCodigoNaoTrocaNada) {
  // A cancel from before this sign-in does not count: entrar clears the flag.
  cancelar_login(estado);
  // An error parameter, even next to a code, or an empty code all count as not completed. The
  // window is still raised once in each case.
  for (const char* alvo : {"/retorno?erro=access_denied", "/retorno?codigo=abc&erro=x", "/retorno?codigo="}) {
    PlataformaFalsa p;
    p.navegador = navegador.voltar_com(alvo);
    auto r = entrar(estado, "discord", p);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.falha(), "O login não foi concluído no navegador. Tente de novo.") << alvo;
    EXPECT_EQ(p.trazidas, 1);
  }
  EXPECT_TRUE(servico.pedidos().empty());
}

TEST_F(Entrar, CancelarDuranteAEspera) {
  // Cancels from the browser thread while entrar waits. The result is the cancel text, with no
  // raise and no call to the service.
  plataforma.navegador = [this](const std::string&) {
    std::this_thread::sleep_for(200ms);
    cancelar_login(estado);
  };
  auto r = entrar(estado, "discord", plataforma);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.falha(), "Login cancelado.");
  EXPECT_EQ(plataforma.trazidas, 0);
  EXPECT_TRUE(servico.pedidos().empty());
}

TEST_F(Entrar, DesisteNoLimiteDeTempo) {
  // No navegador is set, so nothing comes back and entrar's own time limit ends the wait.
  auto r = entrar(estado, "google", plataforma);  // the browser never comes back
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.falha(), "O login demorou demais. Tente de novo.");
  EXPECT_EQ(plataforma.trazidas, 0);
}

TEST_F(Entrar, ServicoForaDoAr) {
  // Opens and closes a listener to get a port that was free a moment ago, so the service origin
  // refuses connections.
  int porta_livre = 0;
  {
    auto o = login::Ouvinte::abrir();
    ASSERT_TRUE(o.ok());
    porta_livre = o.valor()->porta();
  }
  Estado sem_servico = estado_para("http://127.0.0.1:" + std::to_string(porta_livre));
  plataforma.navegador = navegador.voltar_com("/retorno?codigo=abc");
  auto r = entrar(sem_servico, "discord", plataforma);
  ASSERT_FALSE(r.ok());
  // A refused connection is reported as the SEM_CONEXAO code.
  EXPECT_EQ(r.falha(), "SEM_CONEXAO");
}

TEST_F(Entrar, DoisLoginsAoMesmoTempoTemOuvinteEVerificadorProprios) {
  // The refusal echoes the code and the challenge derived from the verifier, so each result shows
  // which code and verifier its exchange used.
  servico.responder = [](const json& p) {
    const std::string texto = p.value("codigo", "") + "|" + login::desafio(p.value("verificador", ""));
    return std::pair<int, std::string>{400, json{{"error", {{"message", texto}}}}.dump()};
  };
  PlataformaFalsa a, b;
  Navegador na, nb;
  a.navegador = na.voltar_com("/retorno?codigo=A");
  b.navegador = nb.voltar_com("/retorno?codigo=B");
  auto fa = std::async(std::launch::async, [&] { return entrar(estado, "discord", a); });
  auto fb = std::async(std::launch::async, [&] { return entrar(estado, "google", b); });
  auto ra = fa.get();
  auto rb = fb.get();
  ASSERT_EQ(a.urls().size(), 1u);
  ASSERT_EQ(b.urls().size(), 1u);
  // Two sign-ins running at once must get distinct listener ports, and each exchange must pair its
  // own code with its own challenge.
  EXPECT_NE(parametro(a.urls()[0], "app_porta"), parametro(b.urls()[0], "app_porta"));
  EXPECT_EQ(ra.falha(), "A|" + parametro(a.urls()[0], "app_desafio"));
  EXPECT_EQ(rb.falha(), "B|" + parametro(b.urls()[0], "app_desafio"));
}

}  // namespace
}  // namespace kora
