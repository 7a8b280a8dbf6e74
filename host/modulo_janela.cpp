#include "modulo_janela.hpp"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <iostream>
#include <string>

// The stripped module's bytes, placed by the generated modulo_janela_dados.cpp.
extern "C" const unsigned char kora_modulo_janela_inicio[];
extern "C" const unsigned char kora_modulo_janela_fim[];

namespace kora {
namespace {

constexpr const char* kFatal = "não foi possível abrir o app da Kora Dudi: ";

bool gravar_tudo(int fd, const unsigned char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t k = ::write(fd, p, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

}  // namespace

int rodar_app_do_modulo(int argc, char** argv) {
  // An anonymous in-memory file: nothing is written to disk, nothing is left behind.
  const int fd = ::memfd_create("kora-dudi-janela", MFD_CLOEXEC);
  if (fd < 0 || !gravar_tudo(fd, kora_modulo_janela_inicio,
                             static_cast<std::size_t>(kora_modulo_janela_fim - kora_modulo_janela_inicio))) {
    std::cerr << kFatal << "sem memória para a janela\n";
    return 1;
  }
  const std::string caminho = "/proc/self/fd/" + std::to_string(fd);
  // RTLD_NOW: a symbol the program lacks fails here, with its name, not mid-run.
  void* modulo = ::dlopen(caminho.c_str(), RTLD_NOW | RTLD_LOCAL);
  ::close(fd);
  if (modulo == nullptr) {
    const char* erro = ::dlerror();
    std::cerr << kFatal << (erro != nullptr ? erro : "módulo da janela inválido") << "\n";
    return 1;
  }
  using Entrada = int (*)(int, char**);
  auto entrada = reinterpret_cast<Entrada>(::dlsym(modulo, kEntradaModuloJanela));
  if (entrada == nullptr) {
    std::cerr << kFatal << "módulo da janela sem ponto de entrada\n";
    return 1;
  }
  return entrada(argc, argv);
}

}  // namespace kora
