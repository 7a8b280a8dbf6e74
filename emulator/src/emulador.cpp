/*
 * Builds the emulator: one SQLite store shared by the record layer, the command queue and the
 * step-up checks, plus two HTTP servers, the API and a control server. Construction creates the
 * schema, seeds the store only when it is empty, installs the bot effect and registers the routes.
 * iniciar then binds both ports, starts the queue and runs each server on its own thread, and
 * parar undoes this once. Each API request passes through antes_da_rota first (forced replies,
 * login gate, subscription access, step-up) and registrar last, which appends a redacted entry to
 * a capped log.
 */
#include "emulador.hpp"

#include <chrono>
#include <regex>
#include <stdexcept>

#include "cripto.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

constexpr std::size_t kPacoteMaximo = 512u * 1024 * 1024;
// The request log keeps the newest 2000 entries; older ones are dropped one at a time from the
// front.
constexpr std::size_t kMaxRegistros = 2000;
constexpr std::size_t kTrabalhadoresApi = 64;
constexpr std::size_t kTrabalhadoresControle = 16;

// Every statement uses IF NOT EXISTS, so running the schema against a store file from an earlier
// run keeps its data.
const char* const kEsquema = R"SQL(
CREATE TABLE IF NOT EXISTS contas (id TEXT PRIMARY KEY, username TEXT, email TEXT, avatar_url TEXT,
  discord_id TEXT, is_admin INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS tokens (hash TEXT PRIMARY KEY, conta TEXT NOT NULL, criado_em INTEGER);
CREATE TABLE IF NOT EXISTS codigos_login (hash TEXT PRIMARY KEY, desafio TEXT NOT NULL, conta TEXT NOT NULL,
  expira INTEGER NOT NULL, usado INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS assinaturas (id TEXT PRIMARY KEY, dono TEXT NOT NULL, ordem INTEGER, corpo TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS membros (assinatura TEXT NOT NULL, conta TEXT NOT NULL, PRIMARY KEY (assinatura, conta));
CREATE TABLE IF NOT EXISTS documentos (escopo TEXT NOT NULL, chave TEXT NOT NULL, versao INTEGER NOT NULL,
  corpo TEXT NOT NULL, PRIMARY KEY (escopo, chave));
CREATE TABLE IF NOT EXISTS pedidos (assinatura TEXT NOT NULL, tipo TEXT NOT NULL, numero TEXT NOT NULL,
  quando TEXT NOT NULL, corpo TEXT NOT NULL, PRIMARY KEY (assinatura, tipo, numero));
CREATE TABLE IF NOT EXISTS carrinhos (id TEXT PRIMARY KEY, assinatura TEXT NOT NULL, ticket_local_id INTEGER,
  aberto_em TEXT NOT NULL, corpo TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS comandos (seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL, assinatura TEXT NOT NULL,
  fila TEXT NOT NULL, acao TEXT, corpo TEXT, status TEXT NOT NULL, resultado TEXT, erro TEXT,
  criado_em INTEGER NOT NULL, criado_em_iso TEXT, concluido_em_iso TEXT);
CREATE TABLE IF NOT EXISTS stepup_desafios (id TEXT PRIMARY KEY, conta TEXT, assinatura TEXT, purpose TEXT,
  context_hash TEXT, codigo TEXT, expira INTEGER, tentativas INTEGER, usado INTEGER);
CREATE TABLE IF NOT EXISTS stepup_tokens (hash TEXT PRIMARY KEY, conta TEXT, assinatura TEXT, purpose TEXT,
  context_hash TEXT, expira INTEGER, usado INTEGER, dispensa INTEGER);
CREATE TABLE IF NOT EXISTS idempotencia (conta TEXT NOT NULL, chave TEXT NOT NULL, caminho TEXT NOT NULL,
  status INTEGER NOT NULL, corpo TEXT NOT NULL, PRIMARY KEY (conta, chave));
CREATE TABLE IF NOT EXISTS avisos_ia (id TEXT PRIMARY KEY, conta TEXT NOT NULL, lido INTEGER NOT NULL DEFAULT 0,
  criado_em TEXT NOT NULL, corpo TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS estoque_itens (seq INTEGER PRIMARY KEY AUTOINCREMENT, assinatura TEXT NOT NULL,
  produto TEXT NOT NULL, variacao TEXT NOT NULL, conteudo TEXT NOT NULL, usado INTEGER NOT NULL DEFAULT 0,
  usado_em TEXT);
CREATE INDEX IF NOT EXISTS estoque_por_unidade ON estoque_itens (assinatura, produto, variacao, usado);
CREATE TABLE IF NOT EXISTS faturas (order_id TEXT PRIMARY KEY, conta TEXT NOT NULL, criado_ms INTEGER NOT NULL,
  compra TEXT NOT NULL, automatico INTEGER NOT NULL DEFAULT 0, corpo TEXT NOT NULL);
)SQL";

// Members whose values are secrets: the request log shows that they were sent, never what.
bool campo_secreto(const std::string& nome) {
  // Members are matched by exact name at any depth, so "token" hides {"token":...} but not
  // "access_token".
  static const char* const nomes[] = {"codigo",  "verificador",   "cookie",      "bot_token",         "chave",
                                      "pix_key", "client_secret", "credenciais", "certificadoBase64", "token"};
  for (const auto* n : nomes)
    if (nome == n) return true;
  return false;
}

constexpr std::size_t kTextoRegistrado = 4096;

// Replaces secret members by a marker and cuts long texts (an image upload is megabytes
// of Base64), walking with an explicit stack so no body can exhaust the thread's.
void ocultar(json& raiz) {
  std::vector<json*> pendentes{&raiz};
  while (!pendentes.empty()) {
    json& v = *pendentes.back();
    pendentes.pop_back();
    if (v.is_object()) {
      for (auto& [k, filho] : v.items()) {
        // A null secret stays null, so the log still shows that it was not sent; a hidden member
        // is not walked any further.
        if (campo_secreto(k) && !filho.is_null())
          filho = "<oculto>";
        else
          pendentes.push_back(&filho);
      }
    } else if (v.is_array()) {
      for (auto& filho : v) pendentes.push_back(&filho);
    } else if (v.is_string() && v.get_ref<const std::string&>().size() > kTextoRegistrado) {
      v = v.get_ref<const std::string&>().substr(0, kTextoRegistrado) + "…";
    }
  }
}

// An empty method matches any method. A rule path containing '?' is compared with the rebuilt path
// plus query, otherwise with the bare path. With prefixo only the rule's length is compared, so
// /dashboard matches both /dashboard/x and /dashboardy.
bool casa(const std::string& metodo_regra, const std::string& caminho_regra, bool prefixo, const httplib::Request& req,
          const std::string& alvo) {
  if (!metodo_regra.empty() && metodo_regra != req.method) return false;
  const std::string& comparado = caminho_regra.find('?') != std::string::npos ? alvo : req.path;
  if (prefixo) return comparado.compare(0, caminho_regra.size(), caminho_regra) == 0;
  return comparado == caminho_regra;
}

// This is a prefix test, so "/dashboard" also covers every path under it.
bool exige_login(const std::string& caminho) {
  static const char* const prefixos[] = {"/dashboard",    "/auth/me",  "/auth/logout",
                                         "/auth/step-up", "/checkout", "/configurador"};
  for (const auto* p : prefixos)
    if (caminho.rfind(p, 0) == 0) return true;
  return false;
}

}  // namespace

// documentos, fila and stepup all take banco, and members are initialised in declaration order, so
// banco has to be declared before them.
Emulador::Emulador(Opcoes opcoes)
    : banco(opcoes.dados),
      documentos(banco),
      fila(banco, opcoes.atraso_bot_ms),
      stepup(banco),
      opcoes_(std::move(opcoes)),
      api_(kCorpoMaximo, kTrabalhadoresApi, opcoes_.prazo_cabecalho_ms),
      ctl_(kPacoteMaximo, kTrabalhadoresControle, opcoes_.prazo_cabecalho_ms) {
  iniciar_cripto();
  criar_tabelas();
  controle.login_automatico = opcoes_.login_automatico;
  controle.pagar_apos_s = opcoes_.pagar_apos_s;
  // Seeds only when there are no accounts, so a store file reused across runs keeps its data
  // instead of getting the seed a second time.
  const auto ja_tem = banco.um("SELECT COUNT(*) AS n FROM contas");
  if (ja_tem["n"].get<std::int64_t>() == 0) semear(*this, opcoes_.semente);
  instalar_bot(*this);
  configurar_api();
  configurar_controle();
}

Emulador::~Emulador() { parar(); }

void Emulador::criar_tabelas() { banco.script(kEsquema); }

// Empties and reseeds in one transaction, so a failed seed rolls back and leaves the old data. The
// queue, the step-up state and the control values are reset afterwards, outside the transaction.
void Emulador::reiniciar(Semente semente) {
  banco.transacao([&] {
    // Every table the schema has, so a table added later is emptied too; the
    // AUTOINCREMENT counters restart with them (command ids begin at cmd-1 again).
    const auto tabelas = banco.consultar("SELECT name FROM sqlite_master WHERE type = 'table'");
    for (const auto& t : tabelas) {
      const auto nome = t["name"].get<std::string>();
      // SQLite's internal tables are skipped, except sqlite_sequence, whose rows hold the
      // AUTOINCREMENT counters.
      if (nome.rfind("sqlite_", 0) == 0 && nome != "sqlite_sequence") continue;
      banco.executar("DELETE FROM \"" + nome + "\"");
    }
    semear(*this, semente);
  });
  fila.redefinir(opcoes_.atraso_bot_ms);
  stepup.esquecer();
  std::lock_guard t(controle.trava);
  // Assigns a fresh ValoresControle through the base-class reference, under the lock, so only that
  // base's members are reset; the two option values are applied again after it.
  static_cast<ValoresControle&>(controle) = ValoresControle{};
  controle.login_automatico = opcoes_.login_automatico;
  controle.pagar_apos_s = opcoes_.pagar_apos_s;
}

void Emulador::redefinir() { reiniciar(opcoes_.semente); }

std::optional<std::string> Emulador::conta_do_pedido(const httplib::Request& req) {
  const auto auth = req.get_header_value("Authorization");
  // The header needs the exact "Bearer " prefix and a non-empty token. Only the token's SHA-256
  // hex is stored, so the lookup hashes the received token the same way.
  if (auth.rfind("Bearer ", 0) != 0 || auth.size() <= 7) return std::nullopt;
  auto linha = banco.um("SELECT conta FROM tokens WHERE hash = ?", {sha256_hex(auth.substr(7))});
  if (linha.is_null()) return std::nullopt;
  return linha["conta"].get<std::string>();
}

std::string Emulador::conta_exigida(const httplib::Request& req) {
  auto conta = conta_do_pedido(req);
  if (!conta) throw std::runtime_error("sessão revogada durante o pedido");
  return *conta;
}

// There are three outcomes: true for the owner, false for a team member, and nullopt when the
// subscription is missing or the account has no link to it. A caller testing !acesso(...)
// therefore lets members through.
std::optional<bool> Emulador::acesso(const std::string& conta, const std::string& assinatura) {
  auto a = banco.um("SELECT dono FROM assinaturas WHERE id = ?", {assinatura});
  if (a.is_null()) return std::nullopt;
  if (a["dono"] == conta) return true;
  auto m = banco.um("SELECT 1 AS ok FROM membros WHERE assinatura = ? AND conta = ?", {assinatura, conta});
  if (m.is_null()) return std::nullopt;
  return false;
}

json Emulador::perfil(const std::string& conta) {
  auto c = banco.um("SELECT * FROM contas WHERE id = ?", {conta});
  if (c.is_null()) return nullptr;
  return {{"id", c["id"]},
          {"username", c["username"]},
          {"email", c["email"]},
          {"avatar_url", c["avatar_url"]},
          {"discord_id", c["discord_id"]},
          {"is_admin", c["is_admin"].get<std::int64_t>() != 0}};
}

// 32 random bytes give a 43-character URL-safe token. The token is returned once, and only its
// hash is kept.
std::string Emulador::emitir_token(const std::string& conta) {
  const auto token = aleatorio_url(32);
  banco.executar("INSERT INTO tokens (hash, conta, criado_em) VALUES (?, ?, ?)",
                 {sha256_hex(token), conta, agora_ms()});
  return token;
}

void Emulador::registrar(const httplib::Request& req, const httplib::Response& res) {
  // Query parameters are appended unescaped and in the params map's key order, only for display.
  std::string alvo = req.path;
  if (!req.params.empty()) {
    std::string q;
    for (const auto& [k, v] : req.params) q += (q.empty() ? "?" : "&") + k + "=" + v;
    alvo += q;
  }
  const auto conta = conta_do_pedido(req);
  // Secrets are replaced by markers before anything is kept.
  {
    json cab = json::object();
    for (const auto& [k, v] : req.headers) {
      std::string nome = k;
      for (auto& c : nome) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (nome == "authorization") {
        // The bearer token is replaced by the account it resolves to, or by "desconhecido" when it
        // resolves to none.
        cab["Authorization"] = "Bearer <token:" + (conta ? *conta : std::string("desconhecido")) + ">";
      } else if (nome == "x-step-up-token") {
        cab["X-Step-Up-Token"] = v.empty() ? "" : "<step-up>";
      } else if (nome == "idempotency-key") {
        cab["Idempotency-Key"] = v;
      } else if (nome == "content-type" || nome == "accept" || nome == "user-agent" || nome == "origin") {
        cab[k] = v;
      }
    }
    json corpo = nullptr;
    if (!req.body.empty()) {
      bool lido = false;
      if (!aninhamento_excede(req.body)) {
        // parse is called with exceptions turned off, so invalid JSON yields a discarded value
        // instead of a throw.
        corpo = json::parse(req.body, nullptr, false);
        lido = !corpo.is_discarded();
      }
      // Not JSON (or nested past what the routes accept): the start of the raw text.
      if (!lido)
        corpo = req.body.size() > kTextoRegistrado ? req.body.substr(0, kTextoRegistrado) : req.body;
      else
        ocultar(corpo);
    }
    std::lock_guard t(controle.trava);
    // At 2000 entries the oldest is erased before the new one is appended, so the log never holds
    // more than 2000.
    if (controle.requisicoes.size() >= kMaxRegistros) controle.requisicoes.erase(controle.requisicoes.begin());
    controle.requisicoes.push_back({{"metodo", req.method},
                                    {"caminho", alvo},
                                    {"cabecalhos", cab},
                                    {"corpo", corpo},
                                    {"em", agora_iso()},
                                    {"status", res.status}});
  }
}

httplib::Server::HandlerResponse Emulador::antes_da_rota(const httplib::Request& req, httplib::Response& res) {
  using HR = httplib::Server::HandlerResponse;
  std::string alvo = req.path;
  if (!req.params.empty()) {
    std::string q;
    for (const auto& [k, v] : req.params) q += (q.empty() ? "?" : "&") + k + "=" + v;
    alvo += q;
  }
  const auto conta = conta_do_pedido(req);

  // Forced replies (tests use them for 401/409/428/5xx, non-JSON bodies and delays).
  std::optional<Forcada> forcada;
  {
    std::lock_guard t(controle.trava);
    // The first matching rule wins. vezes counts the uses left: a rule with vezes 2 fires twice
    // and is then erased, while vezes 0 or below never runs out.
    for (auto it = controle.forcadas.begin(); it != controle.forcadas.end(); ++it) {
      if (!casa(it->metodo, it->caminho, it->prefixo, req, alvo)) continue;
      forcada = *it;
      if (it->vezes > 0 && --it->vezes == 0) controle.forcadas.erase(it);
      break;
    }
  }
  if (forcada) {
    // The delay runs outside the control lock, so other requests are not held up. A rule with
    // status 0 only adds the delay, and the request then goes on normally.
    if (forcada->atraso_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(forcada->atraso_ms));
    if (forcada->status > 0) {
      res.status = forcada->status;
      if (forcada->bruto)
        res.set_content(*forcada->bruto, forcada->tipo);
      else if (forcada->corpo)
        res.set_content(forcada->corpo->dump(), "application/json; charset=utf-8");
      else
        falhar(res, forcada->status, "FORCADO", "Resposta forçada pelo emulador.");
      res.status = forcada->status;
      return HR::Handled;
    }
  }

  // Forced replies are checked before the login gate, so a test can force an answer on a protected
  // path without sending a token.
  if (!exige_login(req.path)) return HR::Unhandled;
  if (!conta) {
    falhar(res, 401, "NAO_AUTENTICADO", kMsgNaoAutenticado);
    return HR::Handled;
  }

  // Subscription paths: only the owner and team members get in.
  static const std::regex por_assinatura(R"(^/dashboard/assinaturas/([^/]+)(/.*)?$)");
  static const std::regex por_bot(R"(^/dashboard/([^/]+)/(kd|kora-store)(/.*)?$)");
  std::smatch m;
  std::string assinatura;
  // The second pattern matches /dashboard/<id>/kd or /dashboard/<id>/kora-store; with either
  // pattern, capture 1 is the subscription id.
  if (std::regex_match(req.path, m, por_assinatura) || std::regex_match(req.path, m, por_bot)) {
    assinatura = m[1].str();
    // A subscription that does not exist and one the account cannot reach get the same 404.
    if (!acesso(*conta, assinatura)) {
      falhar(res, 404, "ASSINATURA_NAO_ENCONTRADA", "Não achei esse bot na sua conta.");
      return HR::Handled;
    }
  }

  std::optional<Guardada> guardada;
  {
    std::lock_guard t(controle.trava);
    for (const auto& g : controle.guardadas)
      if (casa(g.metodo, g.caminho, g.prefixo, req, alvo)) {
        guardada = g;
        break;
      }
  }
  // On paths that are not per subscription, assinatura is still empty when it reaches the step-up
  // check.
  if (guardada && !stepup.exigir(req, res, *conta, assinatura, guardada->purpose)) return HR::Handled;
  return HR::Unhandled;
}

void Emulador::configurar_api() {
  // The routes cap their bodies themselves (1 MiB, more on the image upload).
  api_.set_payload_max_length(kCorpoImagem);
  api_.set_keep_alive_timeout(5);
  // Any exception from the checks, such as a store error, becomes a 500 with the API's JSON error
  // body.
  api_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    try {
      return antes_da_rota(req, res);
    } catch (const std::exception&) {
      falhar(res, 500, "ERRO_INTERNO", "A Kora teve um problema aqui. Tente de novo.");
      return httplib::Server::HandlerResponse::Handled;
    }
  });
  // Runs after the body was read, before the reply is written: the log is complete
  // by the time the client sees the answer.
  api_.set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    try {
      registrar(req, res);
    } catch (const std::exception&) {
      // The log is a test aid; it never fails a request.
    }
  });
  api_.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    falhar(res, 500, "ERRO_INTERNO", "A Kora teve um problema aqui. Tente de novo.");
  });
  api_.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
    // A body already set by a route or a forced reply is kept; only bare error statuses get the
    // JSON error shape.
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    switch (res.status) {
      case 404:
        falhar(res, 404, "NAO_ENCONTRADO", "Essa rota não existe na Kora.");
        break;
      case 413:
        falhar(res, 413, "CORPO_GRANDE_DEMAIS", "O pedido é grande demais.");
        break;
      case 400:
        falhar(res, 400, "PEDIDO_INVALIDO", "O pedido chegou num formato que a Kora não entendeu.");
        break;
      default:
        falhar(res, res.status, "ERRO", "A Kora não conseguiu atender esse pedido.");
    }
    return httplib::Server::HandlerResponse::Handled;
  }));
  registrar_areas(api_, *this);
  api_.fechar_rotas();
}

void Emulador::configurar_controle() {
  ctl_.set_payload_max_length(kPacoteMaximo);
  // Unlike the API, the control server puts the exception's own message in the 500 body.
  ctl_.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
    std::string texto = "erro interno";
    try {
      if (ep) std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      texto = e.what();
    }
    falhar(res, 500, "ERRO_INTERNO", texto);
  });
  ctl_.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    falhar(res, res.status, res.status == 404 ? "NAO_ENCONTRADO" : "ERRO", "Pedido de controle não atendido.");
    return httplib::Server::HandlerResponse::Handled;
  }));
  rotas_controle(ctl_, *this);
  ctl_.fechar_rotas();
}

void Emulador::iniciar() {
  // Both ports are bound before any thread starts, so a bind failure throws from here while no
  // server thread is running.
  porta_ = api_.ligar(opcoes_.porta);
  if (porta_ <= 0) throw std::runtime_error("não deu pra abrir a porta " + std::to_string(opcoes_.porta));
  porta_controle_ = ctl_.ligar(opcoes_.porta_controle);
  if (porta_controle_ <= 0)
    throw std::runtime_error("não deu pra abrir a porta de controle " + std::to_string(opcoes_.porta_controle));
  fila.iniciar();
  t_api_ = std::thread([this] { api_.listen_after_bind(); });
  t_ctl_ = std::thread([this] { ctl_.listen_after_bind(); });
}

void Emulador::parar() {
  // exchange makes parar run only once, even when it is called directly and again from the
  // destructor. The servers are stopped before their threads are joined, and the queue stops last.
  if (parado_.exchange(true)) return;
  api_.stop();
  ctl_.stop();
  if (t_api_.joinable()) t_api_.join();
  if (t_ctl_.joinable()) t_ctl_.join();
  fila.parar();
}

// Blocks until both server threads end, which happens once parar stops the servers.
void Emulador::esperar() {
  if (t_api_.joinable()) t_api_.join();
  if (t_ctl_.joinable()) t_ctl_.join();
}

}  // namespace emu
