#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "areas.hpp"
#include "banco.hpp"
#include "documentos.hpp"
#include "fila.hpp"
#include "stepup.hpp"

namespace emu {

using json = nlohmann::json;

struct Opcoes {
  int porta = 0;
  int porta_controle = 0;
  std::string dados;  // empty: in-memory store
  Semente semente = Semente::demo;
  bool login_automatico = false;
  int atraso_bot_ms = 800;
  // Time a connection has to send a request's line and headers.
  int prazo_cabecalho_ms = 10000;
  // Purchases pending this long are paid by themselves (0: never, as tests want).
  int pagar_apos_s = 0;
};

// A reply forced through the control port.
struct Forcada {
  std::string metodo;  // empty: any
  std::string caminho;
  bool prefixo = false;
  int status = 0;  // 0: only delay, then answer normally
  std::optional<json> corpo;
  std::optional<std::string> bruto;
  std::string tipo = "text/plain; charset=utf-8";
  int atraso_ms = 0;
  int vezes = 1;  // 0: always
};

struct Guardada {
  std::string metodo;
  std::string caminho;
  bool prefixo = false;
  std::string purpose;
};

struct Pacote {
  std::string bytes;
  std::string tipo = "application/octet-stream";
};

// Runtime state that lives outside the store (control switches, request log). Every
// member has its start-up value here, so a reset is one assignment of a fresh copy.
struct ValoresControle {
  std::vector<Forcada> forcadas;
  std::vector<Guardada> guardadas;
  std::vector<json> requisicoes;
  std::optional<json> manifesto;
  std::map<std::string, Pacote> pacotes;
  bool pacotes_sem_tamanho = false;
  bool login_automatico = false;
  int pagar_apos_s = 0;
  std::string conta_login = "conta-1";
  bool stepup_dispensar = false;
  // How AI streams end: "resposta", "erro" (tipo erro) or "cortada" (no final event).
  std::string ia_final = "resposta";
  std::string ia_erro_code = "IA_INDISPONIVEL";
  std::string ia_erro_message = "A IA está indisponível no momento.";
  int ia_atraso_ms = 150;
  // The last POST /controle/ia body (resposta, etapas, details, segurar), read by the AI area.
  json ia_pedido = json::object();
  // Bumped by POST /controle/ia/soltar: streams held after their stages go on.
  int ia_soltas = 0;
};

struct Controle : ValoresControle {
  std::mutex trava;
};

class Emulador {
 public:
  explicit Emulador(Opcoes opcoes);
  ~Emulador();
  Emulador(const Emulador&) = delete;
  Emulador& operator=(const Emulador&) = delete;

  // Binds both loopback ports and starts serving in background threads.
  void iniciar();
  void parar();
  void esperar();
  int porta() const { return porta_; }
  int porta_controle() const { return porta_controle_; }
  const Opcoes& opcoes() const { return opcoes_; }

  // Back to the state of a fresh emulator with the same options, seeded with `semente`:
  // every table emptied and seeded again, and every control switch, forced reply,
  // guard, bot mode and delay, logged request, step-up code, manifest and package dropped.
  void reiniciar(Semente semente);
  // Same, with the seed the emulator started with.
  void redefinir();

  // Account of the bearer token, if it is a live one.
  std::optional<std::string> conta_do_pedido(const httplib::Request& req);
  // Access of an account to a subscription: nullopt = no access; true = owner.
  // Same, for handlers behind the login gate (a token revoked meanwhile throws).
  std::string conta_exigida(const httplib::Request& req);
  std::optional<bool> acesso(const std::string& conta, const std::string& assinatura);
  json perfil(const std::string& conta);
  std::string emitir_token(const std::string& conta);

  Banco banco;
  Documentos documentos;
  Fila fila;
  GuardaStepUp stepup;
  Controle controle;

 private:
  void criar_tabelas();
  void configurar_api();
  void configurar_controle();
  void registrar(const httplib::Request& req, const httplib::Response& res);
  httplib::Server::HandlerResponse antes_da_rota(const httplib::Request& req, httplib::Response& res);

  Opcoes opcoes_;
  Servidor api_;
  Servidor ctl_;
  std::thread t_api_;
  std::thread t_ctl_;
  int porta_ = 0;
  int porta_controle_ = 0;
  std::atomic<bool> parado_{false};
};

// Registers every area's routes (see areas.hpp) and the control port's.
void registrar_areas(Servidor& srv, Emulador& em);
void rotas_controle(Servidor& srv, Emulador& em);
void semear(Emulador& em, Semente semente);
void instalar_bot(Emulador& em);

}  // namespace emu
