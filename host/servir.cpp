// --servir 127.0.0.1:PORT: the packed UI and the command surface over loopback
// HTTP, so a browser can drive the real host logic in development and tests.
// Every request must name this server in Host, carry the per-run secret (cookie,
// or ?chave once) and no foreign Origin; the secret is printed once, in the URL,
// and never logged.
#include <arpa/inet.h>
#include <fcntl.h>
#include <signal.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <iostream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "ativos.hpp"
#include "comandos.hpp"
#include "estado.hpp"
#include "json_limites.hpp"
#include "modos.hpp"
#include "plataforma/fabrica.hpp"
#include "plataforma/plataforma.hpp"
#include "servir_http.hpp"
#include "sessao.hpp"
#include "zoom.hpp"

namespace kora {

namespace {

int g_cano_sinal[2] = {-1, -1};

void ao_sinal(int) {
  const char c = 1;
  (void)!::write(g_cano_sinal[1], &c, 1);
}

constexpr auto kIntervaloComentario = std::chrono::seconds(15);
constexpr std::string_view kNomeCookie = "kora_chave";

// Fans host events out to every connected event stream, in emission order.
class Difusor {
 public:
  struct Assinante {
    std::deque<std::string> fila;
  };

  std::shared_ptr<Assinante> assinar() {
    auto a = std::make_shared<Assinante>();
    std::lock_guard<std::mutex> trava(m_);
    lista_.push_back(a);
    return a;
  }

  void cancelar(const std::shared_ptr<Assinante>& a) {
    std::lock_guard<std::mutex> trava(m_);
    std::erase(lista_, a);
  }

  void publicar(const std::string& linha) {
    {
      std::lock_guard<std::mutex> trava(m_);
      for (auto& a : lista_) a->fila.push_back(linha);
    }
    cv_.notify_all();
  }

  // Takes the pending lines, waiting up to `limite` for the first one.
  // False once the server is stopping.
  bool esperar(Assinante& a, std::deque<std::string>& saida, std::chrono::seconds limite) {
    std::unique_lock<std::mutex> trava(m_);
    cv_.wait_for(trava, limite, [&] { return encerrado_ || !a.fila.empty(); });
    if (encerrado_) return false;
    saida.swap(a.fila);
    return true;
  }

  void encerrar() {
    {
      std::lock_guard<std::mutex> trava(m_);
      encerrado_ = true;
    }
    cv_.notify_all();
  }

  bool encerrado() {
    std::lock_guard<std::mutex> trava(m_);
    return encerrado_;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<std::shared_ptr<Assinante>> lista_;
  bool encerrado_ = false;
};

struct Endereco {
  std::string host;    // as bound: "127.0.0.1" or "::1"
  std::string origem;  // host as written in URLs: "127.0.0.1" or "[::1]"
  int porta = 0;
};

// Only literal loopback addresses: this mode must never be reachable from the network.
std::optional<Endereco> ler_endereco(const std::string& texto) {
  auto dois_pontos = texto.rfind(':');
  if (dois_pontos == std::string::npos) return std::nullopt;
  std::string host = texto.substr(0, dois_pontos);
  std::string porta = texto.substr(dois_pontos + 1);
  if (porta.empty() || porta.size() > 5 || porta.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  int numero = std::stoi(porta);
  if (numero > 65535) return std::nullopt;
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    std::string v6 = host.substr(1, host.size() - 2);
    in6_addr a{};
    if (inet_pton(AF_INET6, v6.c_str(), &a) != 1 || !IN6_IS_ADDR_LOOPBACK(&a)) return std::nullopt;
    return Endereco{v6, host, numero};
  }
  in_addr a{};
  if (inet_pton(AF_INET, host.c_str(), &a) != 1) return std::nullopt;
  if ((ntohl(a.s_addr) >> 24) != 127) return std::nullopt;
  return Endereco{host, host, numero};
}

bool segredo_confere(const std::string& recebido, const std::string& segredo) {
  // Constant time over the secret's length; the length itself is not secret.
  return recebido.size() == segredo.size() && sodium_memcmp(recebido.data(), segredo.data(), segredo.size()) == 0;
}

bool cookie_confere(const servir::Pedido& req, const std::string& segredo) {
  for (const std::string& valor : req.valores("Cookie")) {
    std::string_view cabecalho = valor;
    while (!cabecalho.empty()) {
      auto fim = cabecalho.find(';');
      std::string_view par = cabecalho.substr(0, fim);
      cabecalho = fim == std::string_view::npos ? std::string_view() : cabecalho.substr(fim + 1);
      while (!par.empty() && par.front() == ' ') par.remove_prefix(1);
      auto igual = par.find('=');
      if (igual == std::string_view::npos || par.substr(0, igual) != kNomeCookie) continue;
      if (segredo_confere(std::string(par.substr(igual + 1)), segredo)) return true;
    }
  }
  return false;
}

servir::Resposta responder_json(int status, std::string corpo) {
  auto r = servir::resposta_texto(status, std::move(corpo), "application/json");
  r.cabecalhos.emplace_back("Cache-Control", "no-store");
  return r;
}

servir::Resposta proibido() { return servir::resposta_texto(403, "proibido\n", "text/plain; charset=utf-8"); }

std::string linha_falha(const std::string& texto) {
  return nlohmann::json{{"falha", texto}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Everything the command workers may still touch after the server stops; it is
// kept for the rest of the process on purpose (detached workers hold references).
struct Ambiente {
  std::shared_ptr<Estado> estado;
  std::unique_ptr<Plataforma> plataforma;
  EstadoZoom zoom;
  Difusor difusor;
  std::unique_ptr<Contexto> ctx;
  std::unique_ptr<servir::Servidor> svr;
};

}  // namespace

int rodar_servir(const std::string& endereco_texto) {
  // A signal only writes to a pipe; a watcher thread does the actual stopping,
  // so nothing async-signal-unsafe runs in the handler (whatever thread gets it).
  if (::pipe2(g_cano_sinal, O_CLOEXEC) != 0) {
    std::cerr << "não deu pra preparar o encerramento\n";
    return 1;
  }
  struct sigaction acao {};
  acao.sa_handler = ao_sinal;
  sigemptyset(&acao.sa_mask);
  sigaction(SIGINT, &acao, nullptr);
  sigaction(SIGTERM, &acao, nullptr);
  signal(SIGPIPE, SIG_IGN);

  auto endereco = ler_endereco(endereco_texto);
  if (!endereco) {
    std::cerr << "endereço inválido: use um endereço de loopback, por exemplo 127.0.0.1:5173\n";
    return 2;
  }
  if (sodium_init() < 0) {
    std::cerr << "não deu pra iniciar o gerador de números aleatórios\n";
    return 1;
  }
  auto estado = criar_estado();
  if (!estado) {
    std::cerr << estado.falha() << '\n';
    return 1;
  }

  auto* amb = new Ambiente{};  // see Ambiente: intentionally never freed
  amb->estado = std::move(estado.valor());
  amb->plataforma = criar_plataforma_sem_janela();
  Difusor& difusor = amb->difusor;
  amb->ctx.reset(new Contexto{*amb->estado, *amb->plataforma, amb->zoom,
                              [&difusor](std::string_view evento, const std::string& payload_json) {
                                difusor.publicar("{\"evento\":" + nlohmann::json(std::string(evento)).dump() +
                                                 ",\"payload\":" + payload_json + "}");
                              }});
  Contexto& ctx = *amb->ctx;

  unsigned char bruto[32];
  randombytes_buf(bruto, sizeof bruto);
  char hex[sizeof bruto * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bruto, sizeof bruto);
  const std::string segredo = hex;
  sodium_memzero(bruto, sizeof bruto);
  sodium_memzero(hex, sizeof hex);

  std::string origem;
  std::string host_impresso;
  std::string host_numerico;
  auto tratar = [&](const servir::Pedido& req) -> servir::Resposta {
    // Only requests addressed to this server by its own address: a name that
    // merely resolves to loopback (DNS rebinding) is refused.
    const auto host = req.cabecalho("Host");
    if (!host || (*host != host_numerico && *host != host_impresso)) return proibido();
    // A page from another origin must never drive the host, even with the cookie.
    if (const auto o = req.cabecalho("Origin"); o && *o != origem) return proibido();
    if (const auto chave = req.parametro("chave"); chave && segredo_confere(*chave, segredo)) {
      if (req.metodo == "GET" || req.metodo == "HEAD") {
        // Trade the secret in the address for a cookie the page's scripts cannot read.
        servir::Resposta r;
        r.status = 302;
        r.cabecalhos = {
            {"Set-Cookie", std::string(kNomeCookie) + "=" + segredo + "; HttpOnly; SameSite=Strict; Path=/"},
            {"Cache-Control", "no-store"},
            {"Location", "/"}};
        return r;
      }
    } else if (!cookie_confere(req, segredo)) {
      return proibido();
    }

    if (req.metodo == "POST" && req.caminho == "/__kora/invocar") {
      // Nesting is checked before parsing: the arguments are converted and printed recursively.
      auto pedido = profundidade_json_aceitavel(req.corpo)
                        ? nlohmann::ordered_json::parse(req.corpo, nullptr, false)
                        : nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
      // Ordered, so the arguments keep the caller's member order (header order matters).
      if (!pedido.is_object() || !pedido.contains("comando") || !pedido["comando"].is_string()) {
        return responder_json(400, linha_falha("pedido inválido"));
      }
      const std::string args = pedido.contains("args") ? pedido["args"].dump() : std::string();
      auto prometido = std::make_shared<std::promise<Desfecho>>();
      auto futuro = prometido->get_future();
      despachar(ctx, pedido["comando"].get<std::string>(), args,
                [prometido](Desfecho d) { prometido->set_value(std::move(d)); });
      while (futuro.wait_for(std::chrono::milliseconds(250)) != std::future_status::ready) {
        if (difusor.encerrado()) return responder_json(503, linha_falha("O servidor está encerrando."));
      }
      Desfecho d = futuro.get();
      return responder_json(200, d.ok ? "{\"ok\":" + d.texto + "}" : linha_falha(d.texto));
    }

    const bool leitura = req.metodo == "GET" || req.metodo == "HEAD";
    if (leitura && req.caminho == "/__kora/eventos") {
      servir::Resposta r;
      r.cabecalhos = {{"Content-Type", "text/event-stream"}, {"Cache-Control", "no-store"}};
      r.fluxo = [&difusor](const servir::Escritor& escrever) {
        auto assinante = difusor.assinar();
        bool vivo = escrever(": pronto\n\n");
        while (vivo) {
          std::deque<std::string> linhas;
          if (!difusor.esperar(*assinante, linhas, kIntervaloComentario)) break;
          if (linhas.empty()) {
            vivo = escrever(": viva\n\n");
            continue;
          }
          std::string bloco;
          for (const auto& l : linhas) bloco += "data: " + l + "\n\n";
          vivo = escrever(bloco);
        }
        difusor.cancelar(assinante);
      };
      return r;
    }

    auto ativo = !leitura || req.caminho.rfind("/__kora/", 0) == 0 ? std::nullopt : ler_ativo(req.caminho);
    if (!ativo) return servir::resposta_texto(404, "não encontrado\n", "text/plain; charset=utf-8");
    auto r = servir::resposta_texto(200, std::move(ativo->conteudo), ativo->mime);
    r.cabecalhos.emplace_back("Content-Security-Policy", politica_seguranca());
    r.cabecalhos.emplace_back("X-Content-Type-Options", "nosniff");
    r.cabecalhos.emplace_back("Cache-Control", "no-cache");
    return r;
  };
  // Event streams hold a worker for as long as the page is open; however many
  // are open, a few workers stay free for commands and files.
  auto longo = [](const servir::Pedido& req) { return req.caminho == "/__kora/eventos"; };
  amb->svr = std::make_unique<servir::Servidor>(servir::Opcoes{}, tratar, longo);
  servir::Servidor& svr = *amb->svr;

  auto escutando = svr.escutar(endereco->host, endereco->porta);
  if (!escutando) {
    std::cerr << "não deu pra escutar em " << endereco_texto << '\n';
    return 1;
  }
  const int porta = escutando.valor();
  host_impresso = endereco->origem + ":" + std::to_string(porta);
  host_numerico = "127.0.0.1:" + std::to_string(porta);
  origem = "http://" + host_impresso;

  std::thread([amb]() {
    char c;
    while (::read(g_cano_sinal[0], &c, 1) < 0 && errno == EINTR) {
    }
    amb->difusor.encerrar();
    cancelar_login(*amb->estado);
    amb->svr->parar();
  }).detach();

  std::cout << origem << "/?chave=" << segredo << '\n' << std::flush;
  const bool ok = svr.rodar();
  difusor.encerrar();
  return ok ? 0 : 1;
}

}  // namespace kora
