#pragma once

#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct sqlite3;

namespace emu {

using json = nlohmann::json;

// The one SQLite store. Every statement is prepared with bound parameters; one
// recursive mutex serialises use so the HTTP thread pool and the bot thread can share it.
class Banco {
 public:
  // An empty path opens a private in-memory database.
  explicit Banco(const std::string& arquivo);
  ~Banco();
  Banco(const Banco&) = delete;
  Banco& operator=(const Banco&) = delete;

  // Rows as JSON objects keyed by column name.
  json consultar(const std::string& sql, const std::vector<json>& parametros = {});
  // First row or null.
  json um(const std::string& sql, const std::vector<json>& parametros = {});
  // Number of rows changed.
  int executar(const std::string& sql, const std::vector<json>& parametros = {});
  void script(const std::string& sql);
  void transacao(const std::function<void()>& corpo);
  std::recursive_mutex& trava() { return trava_; }

 private:
  sqlite3* db_ = nullptr;
  std::recursive_mutex trava_;
};

}  // namespace emu
