#pragma once
// The HTTP server both ports use: httplib's, hardened against hostile clients.
// - Every body is read through a size cap per route. The library applies its own limit
//   only to bodies that announce a Content-Length, so a chunked body (or one sent until
//   the connection closes) would otherwise be read whole into memory.
// - The request line and headers must arrive within a deadline as a whole: the library
//   only times out a silent socket, so a client sending a byte now and then would keep a
//   worker forever. When the workers are nearly all taken the deadline shortens, keeping
//   a few free for clients that send their request at once.
// - A listen backlog large enough for a burst of connections.
#include <httplib.h>

#include <atomic>
#include <cstddef>
#include <string>

namespace emu {

// Request bodies: 1 MiB, and 12 MiB on the image upload (8 MiB of picture in Base64).
constexpr std::size_t kCorpoMaximo = 1024 * 1024;
constexpr std::size_t kCorpoImagem = 12 * 1024 * 1024;

class Servidor : public httplib::Server {
 public:
  // `limite_padrao`: body cap of routes registered without one; `trabalhadores`: worker
  // threads; `prazo_cabecalho_ms`: time a connection has to send a request's headers.
  Servidor(std::size_t limite_padrao, std::size_t trabalhadores, int prazo_cabecalho_ms);

  // Wraps the given handler: the header deadline ends when routing begins.
  Servidor& set_pre_routing_handler(HandlerWithResponse h);

  // Binds 127.0.0.1 (`porta` 0: any free port); the port, or -1.
  int ligar(int porta);

  // Like httplib's, with the body read up to `limite` bytes (0: the default cap);
  // a longer body answers 413 CORPO_GRANDE_DEMAIS and closes the connection.
  Servidor& Post(const std::string& padrao, Handler h, std::size_t limite = 0);
  Servidor& Put(const std::string& padrao, Handler h, std::size_t limite = 0);
  Servidor& Patch(const std::string& padrao, Handler h, std::size_t limite = 0);
  Servidor& Delete(const std::string& padrao, Handler h, std::size_t limite = 0);

  // Registered last: a body sent to a path no route takes is still read under the
  // default cap before the 404 goes out.
  void fechar_rotas();

  std::size_t limite_padrao() const { return limite_padrao_; }

 private:
  // Serves one connection (the library's keep-alive loop) over a stream that enforces
  // the header deadline.
  bool process_and_close_socket(socket_t sock) override;
  HandlerWithContentReader com_limite(Handler h, std::size_t limite) const;

  std::size_t limite_padrao_;
  std::size_t trabalhadores_;
  int prazo_ms_;
  std::atomic<std::size_t> ocupados_{0};
};

}  // namespace emu
