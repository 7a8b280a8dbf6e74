// kora-emulator: local stand-in for the Kora service.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "emulador.hpp"

namespace {

// Printed for `--ajuda` and after an unknown option or a missing value.
const char* const kUso =
    "uso: kora-emulator [--porta N] [--porta-controle M] [--dados ARQUIVO.db | --memoria]\n"
    "                   [--semente demo|vazia] [--login-automatico] [--atraso-bot MS]\n"
    "                   [--pagar-sozinho S]\n";

// Parses base-10 text, rejecting empty text, trailing characters ("80x") and values outside
// [minimo, maximo] before narrowing to int.
bool numero(const char* texto, int minimo, int maximo, int& saida) {
  char* fim = nullptr;
  const long v = std::strtol(texto, &fim, 10);
  if (!*texto || *fim || v < minimo || v > maximo) return false;
  saida = static_cast<int>(v);
  return true;
}

// Uses `$XDG_CACHE_HOME`, then `$HOME/.cache`, then the system temp directory, and creates the
// `kora-dudi` folder inside it.
std::string arquivo_padrao() {
  std::filesystem::path base;
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache)
    base = cache;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::filesystem::path(home) / ".cache";
  else
    base = std::filesystem::temp_directory_path();
  base /= "kora-dudi";
  std::filesystem::create_directories(base);
  return (base / "emulador.db").string();
}

}  // namespace

int main(int argc, char** argv) {
  emu::Opcoes o;
  bool memoria = false;
  bool dados = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Consumes the next argument as this option's value, or exits with status 2 when none is left.
    auto valor = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::cerr << "falta o valor de " << a << "\n" << kUso;
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--porta") {
      // The comma operator prints the message, then returns 2.
      if (!numero(valor(), 0, 65535, o.porta)) return std::cerr << "porta inválida\n", 2;
    } else if (a == "--porta-controle") {
      if (!numero(valor(), 0, 65535, o.porta_controle)) return std::cerr << "porta de controle inválida\n", 2;
    } else if (a == "--dados") {
      o.dados = valor();
      dados = true;
    } else if (a == "--memoria") {
      memoria = true;
    } else if (a == "--semente") {
      const auto semente = emu::semente_de(valor());
      if (!semente) return std::cerr << "semente: demo ou vazia\n", 2;
      o.semente = *semente;
    } else if (a == "--login-automatico") {
      o.login_automatico = true;
    } else if (a == "--atraso-bot") {
      if (!numero(valor(), 0, 600000, o.atraso_bot_ms)) return std::cerr << "atraso inválido\n", 2;
    } else if (a == "--pagar-sozinho") {
      if (!numero(valor(), 0, 86400, o.pagar_apos_s)) return std::cerr << "segundos inválidos\n", 2;
    } else if (a == "--ajuda" || a == "--help" || a == "-h") {
      std::cout << kUso;
      return 0;
    } else {
      std::cerr << "opção desconhecida: " << a << "\n" << kUso;
      return 2;
    }
  }
  // With neither `--dados` nor `--memoria`, the default file is used. `--memoria` alone leaves
  // `dados` empty, which selects the in-memory store.
  if (memoria && dados) return std::cerr << "use --dados ou --memoria, não os dois\n", 2;
  if (!memoria && !dados) o.dados = arquivo_padrao();

  // Signals are taken synchronously below; every thread inherits the mask.
  sigset_t sinais;
  sigemptyset(&sinais);
  sigaddset(&sinais, SIGINT);
  sigaddset(&sinais, SIGTERM);
  // The mask is set before `iniciar` creates the server threads. That keeps SIGINT and SIGTERM
  // pending for `sigwait` instead of reaching a worker.
  pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
  // Writing to a closed socket then fails with an error instead of ending the process.
  signal(SIGPIPE, SIG_IGN);

  try {
    emu::Emulador em(o);
    em.iniciar();
    // One JSON line with both ports, flushed so a parent process reading stdout gets it at once.
    std::printf("{\"porta\":%d,\"porta_controle\":%d}\n", em.porta(), em.porta_controle());
    std::fflush(stdout);
    int sinal = 0;
    // Blocks until SIGINT or SIGTERM arrives.
    sigwait(&sinais, &sinal);
    em.parar();
  } catch (const std::exception& e) {
    // Startup failures end with status 1.
    std::cerr << "kora-emulator: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
