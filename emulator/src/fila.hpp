#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "banco.hpp"

namespace emu {

using json = nlohmann::json;

// Command queues behind every ".../comandos" path, and the simulated bot that
// works them off in a background thread.
class Fila {
 public:
  enum class Modo { online, offline, recusando, lento };
  // What the bot does when it runs a command: fills `resultado` or throws std::runtime_error(erro).
  using Efeito = std::function<json(const std::string& assinatura, const std::string& fila, const json& corpo)>;
  // Told when a command ends `falhou` (refused by the bot or failed in its effect).
  using Recusa = std::function<void(const std::string& assinatura, const std::string& fila, const json& corpo,
                                    const std::string& erro)>;

  Fila(Banco& banco, int atraso_ms);
  ~Fila();

  void iniciar();
  void parar();

  // Queues a command and answers its record ({id, status:"pendente", ...}).
  json enfileirar(const std::string& assinatura, const std::string& fila, const json& corpo);
  json recentes(const std::string& assinatura, const std::string& fila, int limite);

  void definir_modo(const std::string& assinatura, Modo modo);
  void definir_atraso(int atraso_ms, int atraso_lento_ms);
  // Start-up state: every bot online, the given delay, the default slow delay.
  void redefinir(int atraso_ms);
  void definir_efeito(Efeito efeito);
  void definir_recusa(Recusa recusa);
  static bool modo_de_texto(const std::string& texto, Modo& modo);

 private:
  void laco();
  void trabalhar();
  json registro(const json& linha) const;

  Banco& banco_;
  std::mutex trava_;
  std::condition_variable cv_;
  std::map<std::string, Modo> modos_;
  int atraso_ms_;
  static constexpr int kAtrasoLentoPadraoMs = 15000;
  int atraso_lento_ms_ = kAtrasoLentoPadraoMs;
  Efeito efeito_;
  Recusa recusa_;
  std::atomic<bool> rodando_{false};
  std::thread thread_;
};

}  // namespace emu
