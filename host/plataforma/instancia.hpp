#pragma once
// Single instance: the first process listens on an abstract Unix socket named
// after the application id and the user id; a later start hands it its working
// directory and arguments, waits for the acknowledgement and leaves.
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

  // nome: the socket's name (without the leading NUL). If another instance
  // answers, it receives pedido and outra_rodando is returned (papel()).
  // Otherwise this process becomes the first and serves ao_chamar.
  static std::unique_ptr<InstanciaUnica> iniciar(const std::string& nome, const PedidoInstancia& pedido,
                                                 AoChamar ao_chamar);

  Papel papel() const { return papel_; }

 private:
  InstanciaUnica() = default;
  void servir();

  Papel papel_ = Papel::outra_rodando;
  int fd_ = -1;
  int despertador_[2] = {-1, -1};
  AoChamar ao_chamar_;
  std::thread thread_;
};

// "<app id>.<uid>"
std::string nome_instancia_padrao();

}  // namespace kora
