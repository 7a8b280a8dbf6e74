// Hostile clients: deeply nested bodies, oversized chunked bodies and connections that
// trickle their headers. Each case checks the sound answer and that the emulator still serves.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "fixture.hpp"

using json = nlohmann::json;
using namespace std::chrono_literals;

namespace {

// Opens a TCP connection to the loopback address on `porta`. Returns -1 when connect fails,
// closing the socket first. Otherwise returns the descriptor with 10-second receive and send
// timeouts, so a server that goes silent makes a call fail instead of hanging the test.
int conectar(int porta) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in end{};
  end.sin_family = AF_INET;
  end.sin_port = htons(static_cast<uint16_t>(porta));
  end.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&end), sizeof end) != 0) {
    ::close(fd);
    return -1;
  }
  // {10, 0} is 10 seconds and 0 microseconds. It is applied to both directions, so a blocked recv
  // or send returns an error after 10 s.
  timeval espera{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &espera, sizeof espera);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &espera, sizeof espera);
  return fd;
}

// Sends `cabecalho` and then `corpo` in chunked encoding (64 KiB pieces) while reading
// the answer; gives back the status line ("" when none came).
std::string enviar_em_pedacos(int porta, const std::string& cabecalho, const std::string& corpo) {
  const int fd = conectar(porta);
  if (fd < 0) return "";
  // The body is written on its own thread while this thread reads the answer. A server that
  // answers early (413) and stops reading therefore cannot leave both sides blocked on full socket
  // buffers.
  std::thread envio([fd, &cabecalho, &corpo] {
    std::string tudo = cabecalho;
    // Each pass frames at most 65536 bytes as hex size, CRLF, data, CRLF. A 2 MiB body (2097152
    // bytes) becomes 32 such chunks, and the zero-size chunk after the loop ends the body.
    for (std::size_t i = 0; i < corpo.size(); i += 65536) {
      const auto pedaco = corpo.substr(i, 65536);
      char tamanho[32];
      // %zx writes the size in lowercase hex, as chunked encoding expects: a full piece gives
      // "10000" and a 100-byte tail gives "64".
      std::snprintf(tamanho, sizeof tamanho, "%zx\r\n", pedaco.size());
      tudo += tamanho + pedaco + "\r\n";
    }
    tudo += "0\r\n\r\n";
    // send may take only part of the buffer, so the loop resumes from `enviado`. It stops at the
    // first error, which is what happens once the server closes or after the shutdown below.
    // MSG_NOSIGNAL turns a write to a closed peer into an error return rather than SIGPIPE.
    for (std::size_t enviado = 0; enviado < tudo.size();) {
      const auto n = ::send(fd, tudo.data() + enviado, tudo.size() - enviado, MSG_NOSIGNAL);
      if (n <= 0) break;
      enviado += static_cast<std::size_t>(n);
    }
  });
  std::string resposta;
  char buf[4096];
  // Reads only until the first CRLF, that is, the status line; nothing after it is needed. An
  // error or timeout ends the loop with whatever had arrived.
  while (resposta.find("\r\n") == std::string::npos) {
    const auto n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    resposta.append(buf, static_cast<std::size_t>(n));
  }
  ::shutdown(fd, SHUT_RDWR);
  envio.join();
  ::close(fd);
  // With no CRLF, find gives npos and substr(0, npos) returns all that arrived, possibly "".
  return resposta.substr(0, resposta.find("\r\n"));
}

class Endurecimento : public emu_teste::BaseEmulador {
 protected:
  // True only when both the API port (an authenticated /auth/me) and the control port (the request
  // log) answer 200. Used after hostile requests to show that neither listener went down.
  bool vivo() {
    auto r = api_->Get("/auth/me", {{"Authorization", "Bearer " + token_}});
    auto c = ctl_->Get("/controle/requisicoes");
    return r && r->status == 200 && c && c->status == 200;
  }
};

TEST_F(Endurecimento, CorpoAninhadoDemaisERecusadoSemDerrubar) {
  // 100000 '[' then 100000 ']': a valid JSON array nested 100000 deep, 200000 bytes long.
  const std::string listas = std::string(100000, '[') + std::string(100000, ']');
  std::string objetos;
  // 50000 objects of the form {"codigo": …}, each holding the next one, with 1 innermost. At 10
  // bytes per opening plus 1 plus 50000 braces, the body is 550001 bytes.
  for (int i = 0; i < 50000; ++i) objetos += "{\"codigo\":";
  objetos += "1" + std::string(50000, '}');
  std::string raso = "1";
  // Wraps "1" in 200 arrays, giving 401 bytes nested only 200 deep. This is the input the last
  // case uses to show that moderate nesting is still parsed.
  for (int i = 0; i < 200; ++i) raso = "[" + raso + "]";
  struct Caso {
    std::string metodo, caminho, corpo;
    int status;
  };
  const Caso casos[] = {
      {"POST", "/auth/app/trocar", listas, 400},
      {"POST", "/auth/app/trocar", objetos, 400},
      {"POST", "/dashboard/assinaturas/sub-robux/relatos", objetos, 400},
      {"PATCH", "/dashboard/sub-robux/kd/settings", listas, 400},
      {"POST", "/rota/que/nao/existe", objetos, 404},
      // Within the limit: parsed, then refused for its shape only.
      {"POST", "/dashboard/assinaturas/sub-robux/relatos", "{\"texto\":" + raso + "}", 400},
  };
  for (const auto& c : casos) {
    httplib::Headers h{{"Authorization", "Bearer " + token_}};
    auto r = c.metodo == "POST" ? api_->Post(c.caminho, h, c.corpo, "application/json")
                                : api_->Patch(c.caminho, h, c.corpo, "application/json");
    ASSERT_TRUE(r) << c.caminho;
    EXPECT_EQ(r->status, c.status) << c.caminho;
    // Only the two huge nested bodies (200000 and 550001 bytes) get the JSON_INVALIDO check, since
    // their 400 must come from the parser. The shallow body is far under 100000 bytes and its 400
    // is the route's own, so its code is not checked. The 404 case is skipped by the status test.
    if (c.status == 400 && c.corpo.size() > 100000) {
      EXPECT_EQ(json::parse(r->body)["error"]["code"], "JSON_INVALIDO") << c.caminho;
    }
  }
  // The request log (masked and dumped on read) survived them.
  ASSERT_TRUE(vivo());
  // Parsing the log and dumping it again walks entries that hold the deeply nested bodies. The
  // size check only confirms that a dump came out.
  auto log = json::parse(ctl_->Get("/controle/requisicoes")->body);
  EXPECT_GE(log.dump().size(), 1u);
}

TEST_F(Endurecimento, CorpoEmPedacosRespeitaOLimiteDaRota) {
  // A raw request with Transfer-Encoding: chunked and no Content-Length, so the server learns the
  // body size only while reading chunks.
  const auto cabecalho = [this](const std::string& caminho) {
    return "POST " + caminho + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token_ +
           "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";
  };
  const auto imagem = [](std::size_t tamanho) {
    return "{\"nome\":\"a.png\",\"base64\":\"" + std::string(tamanho, 'A') + "\"}";
  };
  struct Caso {
    std::string caminho, corpo, status;
  };
  // 2 << 20 is 2 MiB (2097152 bytes) and 13 << 20 is 13 MiB. Relatos and an unknown route refuse 2
  // MiB, while the image route takes 2 MiB of base64 and refuses 13 MiB. The last case shows a
  // small body is still accepted after the refusals.
  const Caso casos[] = {
      {"/dashboard/assinaturas/sub-robux/relatos", "{\"texto\":\"" + std::string(2 << 20, 'a') + "\"}", "413"},
      {"/rota/que/nao/existe", std::string(2 << 20, 'a'), "413"},
      {"/dashboard/assinaturas/sub-vendas/imagens", imagem(2 << 20), "200"},
      {"/dashboard/assinaturas/sub-vendas/imagens", imagem(13 << 20), "413"},
      {"/dashboard/assinaturas/sub-robux/relatos", "{\"texto\":\"um relato curto\"}", "200"},
  };
  for (const auto& c : casos) {
    const auto linha = enviar_em_pedacos(em_->porta(), cabecalho(c.caminho), c.corpo);
    // "HTTP/1.1 " plus a three-digit code is exactly 12 characters. An empty status line, when no
    // answer came, fails the comparison.
    EXPECT_EQ(linha.substr(0, 12), "HTTP/1.1 " + c.status) << c.caminho << " (" << c.corpo.size() << " bytes)";
  }
  EXPECT_TRUE(vivo());
}

// A client that sends a header byte now and then never trips the per-read timeout; the
// whole header read has a deadline instead, and a full pool cuts the slowest first.
TEST(ConexoesLentas, NaoPrendemAsPortas) {
  emu::Opcoes o;
  // Header deadline of 1.5 s. The waits below are sized around it: 300 ms before the probe and
  // 2000 ms after it put every trickling connection well past the deadline.
  o.prazo_cabecalho_ms = 1500;
  emu::Emulador em(o);
  em.iniciar();
  struct Caso {
    const char* porta_nome;
    int porta;
    int conexoes;
    const char* caminho;
  };
  const Caso casos[] = {
      {"api", em.porta(), 8, "/catalogo/features"},
      {"api", em.porta(), 100, "/catalogo/features"},
      {"controle", em.porta_controle(), 40, "/controle/estado"},
  };
  for (const auto& c : casos) {
    std::vector<int> lentas;
    for (int i = 0; i < c.conexoes; ++i) {
      const int fd = conectar(c.porta);
      ASSERT_GE(fd, 0);
      // The request is left unfinished, with no blank line and the X-Lento value still open. Every
      // trickled byte extends a header the server can never complete.
      const std::string inicio = "GET /catalogo/features HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Lento: ";
      ::send(fd, inicio.data(), inicio.size(), MSG_NOSIGNAL);
      lentas.push_back(fd);
    }
    std::atomic<bool> parar{false};
    // Sends one byte per connection every 200 ms, which is often enough that no single read times
    // out. MSG_DONTWAIT keeps a full or closed socket from blocking the loop.
    std::thread gotejar([&] {
      while (!parar) {
        for (int fd : lentas) ::send(fd, "a", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        std::this_thread::sleep_for(200ms);
      }
    });
    // Gives the trickling connections time to be accepted and start sending before the probe
    // request.
    std::this_thread::sleep_for(300ms);
    httplib::Client cliente("127.0.0.1", c.porta);
    cliente.set_connection_timeout(5);
    cliente.set_read_timeout(5);
    const auto antes = std::chrono::steady_clock::now();
    auto r = cliente.Get(c.caminho);
    const auto levou = std::chrono::steady_clock::now() - antes;
    EXPECT_TRUE(r && r->status == 200) << c.porta_nome << " com " << c.conexoes;
    // A fresh request on the same port must succeed within 2.5 s while all the trickling
    // connections are still open.
    EXPECT_LT(levou, 2500ms) << c.porta_nome << " com " << c.conexoes;
    // Past the deadline every trickling connection has been answered 400 and closed.
    std::this_thread::sleep_for(2000ms);
    int fechadas = 0;
    for (int fd : lentas) {
      // The buffer is zeroed and at most 63 bytes are read, so a NUL always follows the data and
      // std::string(b) stops there.
      char b[64] = "";
      // 200000 µs = 0.2 s, the longest a still-open connection can delay this check.
      timeval curto{0, 200000};
      ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &curto, sizeof curto);
      const auto n = ::recv(fd, b, sizeof b - 1, 0);
      // A connection counts as cut when it returned a reply starting with "HTTP/1.1 400", or end
      // of stream, or an error other than a receive timeout. EAGAIN or EWOULDBLOCK means it is
      // still open and it is not counted.
      if (n > 0 ? std::string(b).rfind("HTTP/1.1 400", 0) == 0 : (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)))
        ++fechadas;
    }
    // Stops the trickling thread before the descriptors are closed, so it never sends on a closed
    // descriptor.
    parar = true;
    gotejar.join();
    for (int fd : lentas) ::close(fd);
    EXPECT_EQ(fechadas, c.conexoes) << c.porta_nome << " com " << c.conexoes;
  }
  httplib::Client cliente("127.0.0.1", em.porta());
  auto r = cliente.Get("/catalogo/features");
  EXPECT_TRUE(r && r->status == 200);
  em.parar();
}

TEST(Armazenamento, BancoSoDoDonoECodigosSoComoResumo) {
  // The directory name carries the process id, so concurrent test processes do not share a
  // database file.
  const auto pasta = std::filesystem::temp_directory_path() / ("emu-banco-" + std::to_string(::getpid()));
  std::filesystem::create_directories(pasta);
  const auto arquivo = (pasta / "emulador.db").string();
  // With the mask at 0, the modes checked below come only from what the emulator sets itself.
  // Otherwise a restrictive mask could produce 0600 on its own. The old mask is restored after the
  // block.
  const auto antes = ::umask(0);
  {
    emu::Opcoes o;
    o.dados = arquivo;
    emu::Emulador em(o);
    em.iniciar();
    httplib::Client ctl("127.0.0.1", em.porta_controle());
    const auto token = json::parse(ctl.Post("/controle/token", "{}", "application/json")->body)["token"];
    httplib::Client api("127.0.0.1", em.porta());
    httplib::Headers h{{"Authorization", "Bearer " + token.get<std::string>()}};
    auto r = api.Post("/auth/step-up/solicitar", h,
                      json{{"subscriptionId", "sub-robux"}, {"purpose", "teste:protegido"}}.dump(), "application/json");
    ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "");
    const auto ultimo = json::parse(ctl.Get("/controle/step-up/ultimo-codigo")->body);
    const auto codigo = ultimo["codigo"].get<std::string>();
    // Reads the stored row straight from the emulator's database. It must differ from the code
    // that was issued and be a fixed 64 characters long.
    const auto guardado = em.banco.um("SELECT codigo FROM stepup_desafios WHERE id = ?", {ultimo["challengeId"]});
    EXPECT_NE(guardado["codigo"].get<std::string>(), codigo);
    EXPECT_EQ(guardado["codigo"].get<std::string>().size(), 64u);
    // The digest still confirms the right code.
    r = api.Post("/auth/step-up/confirmar", h, json{{"challengeId", ultimo["challengeId"]}, {"codigo", codigo}}.dump(),
                 "application/json");
    EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "");
    // The emulator is stopped inside the block, so the files are checked only after it has shut
    // down.
    em.parar();
  }
  ::umask(antes);
  // The write-ahead log file may be absent, in which case it is skipped. `& 0777` keeps only the
  // permission bits, which must be owner read/write only.
  for (const char* nome : {"emulador.db", "emulador.db-wal"}) {
    const auto p = pasta / nome;
    if (!std::filesystem::exists(p)) continue;
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << nome;
  }
  std::filesystem::remove_all(pasta);
}

// A reply given before the route reads the body (a forced one, no session, a bot of
// someone else) must not leave that body on a kept-alive connection, where it would be
// taken for the next request; the dropped body still shows in the request log.
TEST_F(Endurecimento, RespostaAntesDaRotaNaoDeixaOCorpoNaConexao) {
  httplib::Client cliente("127.0.0.1", em_->porta());
  // With keep-alive every request in the loop shares one connection. A body left unread by an
  // early reply would then be read as the start of the next request.
  cliente.set_keep_alive(true);
  const httplib::Headers com_token{{"Authorization", "Bearer " + token_}};
  const std::string corpo = json{{"sistemas", {"sis-tickets"}}, {"adicionais", json::array()}}.dump();
  struct Caso {
    const char* nome;
    httplib::Headers cabecalhos;
    std::string caminho;
    int status;
  };
  const Caso casos[] = {
      {"forçada", com_token, "/configurador/preco", 500},
      {"sem sessão", {}, "/configurador/preco", 401},
      {"bot de outra conta", com_token, "/dashboard/assinaturas/nao-existe/renovar", 404},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Forces a 500 on this POST route. The follow-up POST to the same path expects 200, so the
    // forced answer covers one request.
    if (c.status == 500) controle("/controle/forcar", {{"metodo", "POST"}, {"caminho", c.caminho}, {"status", 500}});
    auto r = cliente.Post(c.caminho, c.cabecalhos, corpo, "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status) << r->body;
    // A leftover body on the connection would make this request malformed, so a 200 here shows the
    // previous body was consumed.
    auto depois = cliente.Post("/configurador/preco", com_token, corpo, "application/json");
    ASSERT_TRUE(depois);
    EXPECT_EQ(depois->status, 200) << depois->body;
  }
  auto log = ctl_->Get("/controle/requisicoes");
  ASSERT_TRUE(log);
  const auto registros = json::parse(log->body);
  ASSERT_FALSE(registros.empty());
  bool achou = false;
  for (const auto& r : registros)
    if (r["status"] == 500) {
      achou = true;
      EXPECT_EQ(r["corpo"], json::parse(corpo));
    }
  EXPECT_TRUE(achou);
}

}  // namespace
