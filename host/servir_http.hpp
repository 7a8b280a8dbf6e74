#pragma once
// The small HTTP/1.1 server behind --servir. One reader thread accepts
// connections and reads every request whole (headers and body) under deadlines,
// so a slow or silent client never holds a worker; complete requests go to a
// fixed pool of workers. Requests that may hold a worker for long (event streams,
// commands that wait) never take the last few workers, which stay free for the
// short ones. Every reply closes its connection.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "resultado.hpp"

namespace kora::servir {

struct Pedido {
  std::string metodo;
  std::string caminho;                                          // the target's path, %XX-decoded
  std::string consulta;                                         // the target's query, as sent
  std::vector<std::pair<std::string, std::string>> cabecalhos;  // names in lower case, in order
  std::string corpo;

  // The first value of a header (name in any case).
  std::optional<std::string> cabecalho(std::string_view nome) const;
  std::vector<std::string> valores(std::string_view nome) const;
  // The last value of a query parameter, form-decoded.
  std::optional<std::string> parametro(std::string_view nome) const;
};

// Writes one piece of a streamed body; false once the client is gone.
using Escritor = std::function<bool(std::string_view)>;

struct Resposta {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> cabecalhos;
  std::string corpo;
  // When set, the body is streamed by this function (no Content-Length; the end
  // of the body is the end of the connection). It returns when it is done.
  std::function<void(const Escritor&)> fluxo;
};

Resposta resposta_texto(int status, std::string corpo, std::string tipo);

struct Opcoes {
  std::chrono::milliseconds prazo_cabecalhos{10000};  // the whole header block
  std::chrono::milliseconds prazo_corpo{60000};       // the whole body, after the headers
  std::size_t max_cabecalhos = 16 * 1024;
  std::size_t max_corpo = 16 * 1024 * 1024;
  int fila = 128;  // listen backlog
  std::size_t trabalhadores = 32;
  std::size_t livres = 4;       // workers long requests never take
  std::size_t max_lendo = 256;  // connections being read at once; more wait in the backlog
};

class Servidor {
 public:
  using Tratador = std::function<Resposta(const Pedido&)>;
  using Longo = std::function<bool(const Pedido&)>;

  // tratar runs on a worker for every complete request; longo tells which may hold it for long.
  Servidor(Opcoes opcoes, Tratador tratar, Longo longo);
  ~Servidor();
  Servidor(const Servidor&) = delete;
  Servidor& operator=(const Servidor&) = delete;

  // Binds a literal IPv4/IPv6 address; port 0 picks a free one. Answers the port.
  Resultado<int> escutar(const std::string& host, int porta);
  // Serves until parar(); then waits for the workers. False if not listening.
  bool rodar();
  // From any thread.
  void parar();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kora::servir
