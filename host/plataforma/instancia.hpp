#pragma once
// Single instance per graphical session: the first process of a session holds a
// lock file and listens on a Unix socket beside it, both named after the session
// in the user's own runtime folder (0700); a later start in the same session hands
// it its working directory and arguments, waits for the acknowledgement and
// leaves. Another session (a second login or display) gets a window of its own.
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace kora {

struct PedidoInstancia {
  std::string pasta;              // the second start's working directory
  std::vector<std::string> args;  // its argv
};

class InstanciaUnica {
 public:
  // Called on the listener's own thread for every accepted start.
  using AoChamar = std::function<void(const PedidoInstancia&)>;

  ~InstanciaUnica();
  InstanciaUnica(const InstanciaUnica&) = delete;
  InstanciaUnica& operator=(const InstanciaUnica&) = delete;

  enum class Papel { primeira, outra_rodando };

  // caminho: the socket's path; the lock is caminho + ".trava". Its folder is
  // created (0700) when missing and must belong to this user with no access for
  // anyone else; otherwise, or when the path does not fit a socket address, this
  // process runs on its own, unreachable by later starts. If another instance of
  // this user answers, it receives pedido and outra_rodando is returned
  // (papel()); otherwise this process becomes the first and serves ao_chamar.
  static std::unique_ptr<InstanciaUnica> iniciar(const std::string& caminho, const PedidoInstancia& pedido,
                                                 AoChamar ao_chamar);

  Papel papel() const { return papel_; }

 private:
  InstanciaUnica() = default;
  void servir();

  Papel papel_ = Papel::outra_rodando;
  int fd_ = -1;
  int trava_ = -1;
  std::string caminho_;  // the socket this process bound (removed at the end)
  int despertador_[2] = {-1, -1};
  AoChamar ao_chamar_;
  std::thread thread_;
};

// The graphical session as a file-name-safe key: "sessao-" + XDG_SESSION_ID,
// else "wayland-" + WAYLAND_DISPLAY, else "x11-" + DISPLAY (without the screen
// number); "sem-tela" when none is set. Bytes outside [A-Za-z0-9._-] become %XX.
// ler_ambiente stands for getenv.
std::string chave_sessao_grafica(const std::function<const char*(const char*)>& ler_ambiente);

// "<runtime folder>/<app id>/instancia-<session key>": XDG_RUNTIME_DIR when it
// is an absolute path, else the user's cache folder (as GLib does).
std::string caminho_instancia_padrao();

}  // namespace kora
