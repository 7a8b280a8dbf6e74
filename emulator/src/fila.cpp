/*
 * Keeps bot commands as rows of the `comandos` table and settles them on a background thread.
 * `enfileirar` inserts each command as `pendente`. After `iniciar`, `laco` runs `trabalhar` about
 * every 50 ms. `trabalhar` settles each pending row once its delay has passed, choosing the
 * outcome from the subscription's mode and the `efeito_` and `recusa_` callbacks. The modes,
 * delays and callbacks are guarded by `trava_`, and the rows by the store's lock. `trabalhar`
 * takes the store lock first and then `trava_`.
 */
#include "fila.hpp"

#include <stdexcept>

#include "resposta.hpp"

namespace emu {

Fila::Fila(Banco& banco, int atraso_ms) : banco_(banco), atraso_ms_(atraso_ms) {}

Fila::~Fila() { parar(); }

void Fila::iniciar() {
  // `exchange` returns the previous flag, so a second `iniciar` starts no second thread.
  if (rodando_.exchange(true)) return;
  thread_ = std::thread([this] { laco(); });
}

void Fila::parar() {
  // Stopping an idle queue does nothing, so the destructor can follow an explicit `parar`.
  if (!rodando_.exchange(false)) return;
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool Fila::modo_de_texto(const std::string& texto, Modo& modo) {
  if (texto == "online")
    modo = Modo::online;
  else if (texto == "offline")
    modo = Modo::offline;
  else if (texto == "recusando")
    modo = Modo::recusando;
  else if (texto == "lento")
    modo = Modo::lento;
  else
    return false;
  return true;
}

void Fila::definir_modo(const std::string& assinatura, Modo modo) {
  std::lock_guard t(trava_);
  modos_[assinatura] = modo;
  cv_.notify_all();
}

void Fila::definir_atraso(int atraso_ms, int atraso_lento_ms) {
  std::lock_guard t(trava_);
  // A negative argument leaves that delay unchanged: `definir_atraso(-1, 500)` changes only the
  // slow delay.
  if (atraso_ms >= 0) atraso_ms_ = atraso_ms;
  if (atraso_lento_ms >= 0) atraso_lento_ms_ = atraso_lento_ms;
}

void Fila::redefinir(int atraso_ms) {
  std::lock_guard t(trava_);
  modos_.clear();
  atraso_ms_ = atraso_ms;
  atraso_lento_ms_ = kAtrasoLentoPadraoMs;
}

void Fila::definir_efeito(Efeito efeito) {
  std::lock_guard t(trava_);
  efeito_ = std::move(efeito);
}

void Fila::definir_recusa(Recusa recusa) {
  std::lock_guard t(trava_);
  recusa_ = std::move(recusa);
}

json Fila::registro(const json& linha) const {
  // `resultado` is stored as JSON text and parsed back here, while `erro` and `concluido_em`
  // appear only once the command has settled.
  json r = {{"id", linha["id"]},         {"acao", linha["acao"]},
            {"status", linha["status"]}, {"criado_em", linha["criado_em_iso"]},
            {"resultado", nullptr},      {"erro", nullptr}};
  if (linha["resultado"].is_string()) r["resultado"] = json::parse(linha["resultado"].get<std::string>());
  if (linha["erro"].is_string()) r["erro"] = linha["erro"];
  if (linha["concluido_em_iso"].is_string()) r["concluido_em"] = linha["concluido_em_iso"];
  if (linha["corpo"].is_string()) {
    // The body is parsed without exceptions. Only an object becomes `parametros`, minus `acao`,
    // which already sits at the top level.
    auto corpo = json::parse(linha["corpo"].get<std::string>(), nullptr, false);
    if (corpo.is_object()) {
      corpo.erase("acao");
      r["parametros"] = corpo;
    }
  }
  return r;
}

json Fila::enfileirar(const std::string& assinatura, const std::string& fila, const json& corpo) {
  std::lock_guard t(banco_.trava());
  const auto agora = agora_ms();
  const auto acao = corpo.value("acao", std::string());
  // The id is inserted blank and then set to `'cmd-' || seq`, so the row with seq 7 becomes
  // "cmd-7". The store lock spans all three statements, so `last_insert_rowid()` still names this
  // insert.
  banco_.executar(
      "INSERT INTO comandos (id, assinatura, fila, acao, corpo, status, criado_em, criado_em_iso) "
      "VALUES ('', ?, ?, ?, ?, 'pendente', ?, ?)",
      {assinatura, fila, acao, corpo.dump(), agora, iso(agora / 1000)});
  banco_.executar("UPDATE comandos SET id = 'cmd-' || seq WHERE seq = last_insert_rowid()");
  auto linha = banco_.um("SELECT * FROM comandos WHERE seq = last_insert_rowid()");
  cv_.notify_all();
  return registro(linha);
}

json Fila::recentes(const std::string& assinatura, const std::string& fila, int limite) {
  auto linhas = banco_.consultar("SELECT * FROM comandos WHERE assinatura = ? AND fila = ? ORDER BY seq DESC LIMIT ?",
                                 {assinatura, fila, limite});
  json lista = json::array();
  for (const auto& l : linhas) lista.push_back(registro(l));
  return lista;
}

void Fila::laco() {
  while (rodando_) {
    {
      std::unique_lock t(trava_);
      // The predicate only tests `rodando_`, so only `parar` ends the wait early. Otherwise each
      // pass starts after at most 50 ms.
      cv_.wait_for(t, std::chrono::milliseconds(50), [this] { return !rodando_.load(); });
    }
    if (!rodando_) break;
    try {
      trabalhar();
    } catch (const std::exception&) {
      // A broken record must not stop the bot; it is retried on the next pass.
    }
  }
}

void Fila::trabalhar() {
  // One pass holds the store: a reset cannot slip in between reading a pending
  // command and settling it (ids restart after a reset).
  std::lock_guard banco(banco_.trava());
  auto pendentes = banco_.consultar("SELECT * FROM comandos WHERE status = 'pendente' ORDER BY seq");
  const auto agora = agora_ms();
  for (const auto& l : pendentes) {
    // A subscription with no mode set counts as online.
    Modo modo = Modo::online;
    int atraso, lento;
    Efeito efeito;
    Recusa recusa;
    {
      std::lock_guard t(trava_);
      auto it = modos_.find(l["assinatura"].get<std::string>());
      if (it != modos_.end()) modo = it->second;
      atraso = atraso_ms_;
      lento = atraso_lento_ms_;
      efeito = efeito_;
      recusa = recusa_;
    }
    // Offline commands stay pending until the mode changes.
    if (modo == Modo::offline) continue;
    const auto espera = modo == Modo::lento ? lento : atraso;
    // A command created at 1000 ms with an 800 ms delay settles on the first pass at or after 1800
    // ms. Slow mode waits 15000 ms by default.
    if (agora < l["criado_em"].get<std::int64_t>() + espera) continue;

    std::string status = "executado";
    json resultado = json::object();
    std::string erro;
    const auto corpo = json::parse(l["corpo"].get<std::string>(), nullptr, false);
    // Refusing mode fails every command without running the effect.
    if (modo == Modo::recusando) {
      status = "falhou";
      erro = "O bot recusou a ação.";
    } else {
      try {
        // Only `std::runtime_error` becomes a failure. Any other exception reaches `laco`, which
        // drops the rest of the pass and leaves the rows pending.
        if (efeito) resultado = efeito(l["assinatura"], l["fila"], corpo);
      } catch (const std::runtime_error& e) {
        status = "falhou";
        erro = e.what();
      }
    }
    if (status == "falhou" && recusa) recusa(l["assinatura"], l["fila"], corpo, erro);
    // The `status = 'pendente'` guard settles a row at most once. All rows settled in one pass
    // share the same completion time.
    banco_.executar(
        "UPDATE comandos SET status = ?, resultado = ?, erro = ?, concluido_em_iso = ? WHERE id = ? AND status = "
        "'pendente'",
        {status, status == "executado" ? json(resultado.dump()) : json(nullptr),
         erro.empty() ? json(nullptr) : json(erro), iso(agora / 1000), l["id"]});
  }
}

}  // namespace emu
