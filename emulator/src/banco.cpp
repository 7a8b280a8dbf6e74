/*
 * Wraps one SQLite connection behind a recursive mutex. Each call prepares its statement, binds
 * the JSON parameters in order, steps it and finalizes it before the lock is released. Rows come
 * back as JSON objects keyed by column name, and errors surface as std::runtime_error carrying
 * SQLite's message. transacao runs the other calls inside BEGIN IMMEDIATE and COMMIT under the
 * same lock.
 */
#include "banco.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace emu {

namespace {

// Finalizes the prepared statement on every exit path, including the throws after a failed bind or
// step; SQLite treats finalizing a null statement as a no-op.
struct Comando {
  sqlite3_stmt* st = nullptr;
  ~Comando() { sqlite3_finalize(st); }
};

// Binds parameters to placeholders 1, 2, ... in vector order. Booleans become the integers 0 and
// 1, and arrays and objects are bound as their JSON text, so {"a":1} binds as the text {"a":1} and
// SQL can read it with json_extract. SQLITE_TRANSIENT makes SQLite copy the text, which is needed
// because texto ends with each iteration.
void ligar(sqlite3* db, sqlite3_stmt* st, const std::vector<json>& parametros) {
  int i = 1;
  for (const auto& p : parametros) {
    int rc = SQLITE_OK;
    if (p.is_null()) {
      rc = sqlite3_bind_null(st, i);
    } else if (p.is_boolean()) {
      rc = sqlite3_bind_int64(st, i, p.get<bool>() ? 1 : 0);
    } else if (p.is_number_integer()) {
      rc = sqlite3_bind_int64(st, i, p.get<std::int64_t>());
    } else if (p.is_number_float()) {
      rc = sqlite3_bind_double(st, i, p.get<double>());
    } else {
      const std::string texto = p.is_string() ? p.get<std::string>() : p.dump();
      rc = sqlite3_bind_text(st, i, texto.data(), static_cast<int>(texto.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    ++i;
  }
}

}  // namespace

Banco::Banco(const std::string& arquivo) {
  // An empty path maps to SQLite's private in-memory database, which skips the file mode setup and
  // WAL mode below.
  const std::string alvo = arquivo.empty() ? ":memory:" : arquivo;
  if (!arquivo.empty()) {
    // The store holds sessions and codes: owner-only, whatever the umask. SQLite gives
    // its journal files the same mode as the database.
    const int fd = ::open(arquivo.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("não deu pra abrir o banco: " + arquivo);
    const bool protegido = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    if (!protegido) throw std::runtime_error("não deu pra proteger o banco: " + arquivo);
    // Journal files left by an older run keep their mode otherwise.
    for (const char* sufixo : {"-wal", "-shm"}) ::chmod((arquivo + sufixo).c_str(), 0600);
  }
  if (sqlite3_open_v2(alvo.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    const std::string erro = db_ ? sqlite3_errmsg(db_) : "sem memória";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("não deu pra abrir o banco: " + erro);
  }
  // A statement waits up to 5 seconds on a lock held by another connection before it fails as
  // busy.
  sqlite3_busy_timeout(db_, 5000);
  if (!arquivo.empty()) script("PRAGMA journal_mode=WAL;");
  script("PRAGMA foreign_keys=ON;");
}

Banco::~Banco() { sqlite3_close(db_); }

json Banco::consultar(const std::string& sql, const std::vector<json>& parametros) {
  std::lock_guard trava(trava_);
  Comando c;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &c.st, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db_));
  ligar(db_, c.st, parametros);
  json linhas = json::array();
  for (;;) {
    const int rc = sqlite3_step(c.st);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db_));
    json linha = json::object();
    const int n = sqlite3_column_count(c.st);
    for (int i = 0; i < n; ++i) {
      const char* nome = sqlite3_column_name(c.st, i);
      switch (sqlite3_column_type(c.st, i)) {
        case SQLITE_INTEGER:
          linha[nome] = static_cast<std::int64_t>(sqlite3_column_int64(c.st, i));
          break;
        case SQLITE_FLOAT:
          linha[nome] = sqlite3_column_double(c.st, i);
          break;
        case SQLITE_NULL:
          linha[nome] = nullptr;
          break;
        default: {
          const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(c.st, i));
          // Text is copied with its byte length, so embedded NUL bytes survive; a null pointer (an
          // empty value) gives an empty string.
          linha[nome] = std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(c.st, i)));
        }
      }
    }
    linhas.push_back(std::move(linha));
  }
  return linhas;
}

// Runs the full query and keeps only the first row, so a query that matches many rows still steps
// through them all.
json Banco::um(const std::string& sql, const std::vector<json>& parametros) {
  auto linhas = consultar(sql, parametros);
  return linhas.empty() ? json(nullptr) : linhas[0];
}

int Banco::executar(const std::string& sql, const std::vector<json>& parametros) {
  std::lock_guard trava(trava_);
  Comando c;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &c.st, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db_));
  ligar(db_, c.st, parametros);
  int rc;
  // Any rows a statement returns are stepped through and discarded; sqlite3_changes then reports
  // the rows changed by this statement.
  while ((rc = sqlite3_step(c.st)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
  return sqlite3_changes(db_);
}

void Banco::script(const std::string& sql) {
  std::lock_guard trava(trava_);
  char* erro = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &erro) != SQLITE_OK) {
    std::string texto = erro ? erro : "erro no banco";
    sqlite3_free(erro);
    throw std::runtime_error(texto);
  }
}

// The recursive mutex is held for the whole body, so the body's own Banco calls re-enter it while
// other threads wait. Any exception rolls the transaction back and is rethrown to the caller.
void Banco::transacao(const std::function<void()>& corpo) {
  std::lock_guard trava(trava_);
  script("BEGIN IMMEDIATE");
  try {
    corpo();
    script("COMMIT");
  } catch (...) {
    script("ROLLBACK");
    throw;
  }
}

}  // namespace emu
