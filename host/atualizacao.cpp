// Downloading, checking and installing an update. The package for this platform
// is the new executable itself (see atualizacao.hpp): installing means replacing
// the running program's file atomically and re-executing it.
#include "atualizacao.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "http.hpp"
#include "minisign.hpp"

// The trusted update key, chosen at build time (kora_chave_oficial); nothing at
// run time can replace it.
extern const char kChavePublicaAtualizacao[];

namespace kora {
namespace {

std::string progresso(std::int64_t baixado, std::optional<std::int64_t> total, std::string_view fase) {
  return "{\"baixado\":" + std::to_string(baixado) + ",\"total\":" + (total ? std::to_string(*total) : "null") +
         ",\"fase\":\"" + std::string(fase) + "\"}";
}

std::string erro_sistema(int codigo) { return std::strerror(codigo); }

std::string falha_pasta(const std::string& pasta, int codigo) {
  if (codigo == EACCES || codigo == EPERM || codigo == EROFS) {
    return "Não deu pra instalar a atualização: sem permissão para gravar na pasta do programa (" + pasta + ").";
  }
  return "Não deu pra instalar a atualização: " + erro_sistema(codigo) + ".";
}

bool gravar_tudo(int fd, std::string_view dados) {
  while (!dados.empty()) {
    const ssize_t n = ::write(fd, dados.data(), dados.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    dados.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Owns the temporary file until it is renamed over the destination.
class ArquivoTemporario {
 public:
  ArquivoTemporario() = default;
  ArquivoTemporario(const ArquivoTemporario&) = delete;
  ArquivoTemporario& operator=(const ArquivoTemporario&) = delete;
  ~ArquivoTemporario() {
    fechar();
    if (!caminho_.empty()) ::unlink(caminho_.c_str());
  }

  // Created 0600, so a package is not executable before its signature is checked.
  int criar(const std::string& modelo) {
    std::vector<char> nome(modelo.begin(), modelo.end());
    nome.push_back('\0');
    fd_ = ::mkostemp(nome.data(), O_CLOEXEC);
    if (fd_ < 0) return errno;
    caminho_ = nome.data();
    return 0;
  }
  void fechar() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  void entregue() { caminho_.clear(); }  // renamed: nothing left to remove
  int fd() const { return fd_; }
  const std::string& caminho() const { return caminho_; }

 private:
  int fd_ = -1;
  std::string caminho_;
};

// The original argv, as the kernel recorded it at start.
std::vector<std::string> argumentos_originais() {
  std::ifstream arquivo("/proc/self/cmdline", std::ios::binary);
  const std::string conteudo((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  std::size_t inicio = 0;
  while (inicio < conteudo.size()) {
    const auto fim = conteudo.find('\0', inicio);
    args.emplace_back(conteudo.substr(inicio, fim - inicio));
    if (fim == std::string::npos) break;
    inicio = fim + 1;
  }
  return args;
}

// Descriptors inherited by the new image would keep sockets (the single-instance
// listener among them) and files busy; mark them all close-on-exec.
void fechar_ao_executar() {
  std::vector<int> fds;
  std::error_code erro;
  for (const auto& entrada : std::filesystem::directory_iterator("/proc/self/fd", erro)) {
    const auto nome = entrada.path().filename().string();
    int fd = -1;
    if (std::from_chars(nome.data(), nome.data() + nome.size(), fd).ec == std::errc() && fd > 2) fds.push_back(fd);
  }
  for (const int fd : fds) {
    const int flags = ::fcntl(fd, F_GETFD);
    if (flags >= 0) ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
  }
}

}  // namespace

Resultado<void> baixar_e_substituir(const Estado& estado, const OfertaAtualizacao& oferta,
                                    std::string_view chave_publica, const std::string& destino, const Emissor& emitir) {
  if (!estado.cliente_http) return Falha{"the HTTP client is not available"};
  const auto chave = minisign::ler_chave_publica(chave_publica);
  if (!chave) return Falha{"The update public key is invalid: " + chave.falha()};
  const auto assinatura = minisign::ler_assinatura(oferta.assinatura);
  if (!assinatura) return Falha{"The signature verification failed: " + assinatura.falha()};
  if (!url_atualizacao_permitida(oferta.url)) return Falha{"the download URL must use https"};

  struct stat original {};
  if (::stat(destino.c_str(), &original) != 0) return Falha{falha_pasta(destino, errno)};
  const std::filesystem::path caminho_destino(destino);
  const std::string pasta = caminho_destino.parent_path().string();
  ArquivoTemporario temporario;
  if (const int erro = temporario.criar(pasta + "/." + caminho_destino.filename().string() + ".atualizacao-XXXXXX");
      erro != 0) {
    return Falha{falha_pasta(pasta, erro)};
  }

  long status = 0;
  std::optional<std::int64_t> total;
  std::int64_t baixado = 0;
  int erro_gravacao = 0;
  const std::uint64_t limite = limite_pacote(oferta);
  bool grande_demais = false;
  PedidoHttp pedido;
  pedido.url = oferta.url;
  pedido.limite = std::chrono::hours(1);
  // A cleartext leg anywhere on the way could serve an older signed build.
  pedido.redirecionamento_permitido = url_atualizacao_permitida;
  pedido.ao_cabecalhos = [&](long s, std::string_view, std::optional<std::int64_t> tamanho) {
    status = s;
    total = tamanho;
  };
  pedido.ao_receber = [&](std::string_view pedaco) {
    if (status != 200) return false;
    // Stop at the limit, or at once when the announced length is already past it.
    if ((total && static_cast<std::uint64_t>(*total) > limite) ||
        static_cast<std::uint64_t>(baixado) + pedaco.size() > limite) {
      grande_demais = true;
      return false;
    }
    if (!gravar_tudo(temporario.fd(), pedaco)) {
      erro_gravacao = errno != 0 ? errno : EIO;
      return false;
    }
    baixado += static_cast<std::int64_t>(pedaco.size());
    if (emitir) emitir(kEventoAtualizacao, progresso(baixado, total, "baixando"));
    return true;
  };
  const auto resposta = estado.cliente_http->executar(pedido);
  if (!resposta.recebeu_cabecalhos) return Falha{"error sending request for the update download: " + resposta.erro};
  if (resposta.status != 200) {
    return Falha{"Download request failed with status: " + std::to_string(resposta.status)};
  }
  if (grande_demais) {
    return Falha{"the update download is larger than its limit of " + std::to_string(limite) + " bytes"};
  }
  if (erro_gravacao != 0) return Falha{falha_pasta(pasta, erro_gravacao)};
  if (!resposta.completo || (total && *total != baixado)) {
    return Falha{"the update download was interrupted" + (resposta.erro.empty() ? "" : ": " + resposta.erro)};
  }
  if (emitir) emitir(kEventoAtualizacao, progresso(0, std::nullopt, "instalando"));

  if (::fsync(temporario.fd()) != 0) return Falha{falha_pasta(pasta, errno)};
  // Checked from the file on disk: exactly the bytes that would be run.
  if (auto ok = minisign::verificar_arquivo(chave.valor(), assinatura.valor(), temporario.caminho()); !ok) {
    return Falha{"The signature verification failed: " + ok.falha()};
  }
  if (::fchmod(temporario.fd(), original.st_mode & 0777) != 0 || ::fsync(temporario.fd()) != 0) {
    return Falha{falha_pasta(pasta, errno)};
  }
  temporario.fechar();
  if (::rename(temporario.caminho().c_str(), destino.c_str()) != 0) return Falha{falha_pasta(pasta, errno)};
  temporario.entregue();
  // Make the rename durable before the new program runs.
  if (const int dir = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

Resultado<nlohmann::json> instalar_atualizacao(const Estado& estado, const Emissor& emitir) {
  if (!kAutoAtualizacao) return nlohmann::json(nullptr);
  auto oferta = buscar_oferta(estado, kVersao);
  if (!oferta) return Falha{oferta.falha()};
  if (!oferta.valor()) return nlohmann::json(nullptr);

  std::error_code erro;
  const auto programa = std::filesystem::read_symlink("/proc/self/exe", erro);
  if (erro) return Falha{"Não deu pra instalar a atualização: não achei o arquivo do programa."};
  if (auto ok = baixar_e_substituir(estado, *oferta.valor(), kChavePublicaAtualizacao, programa.string(), emitir);
      !ok) {
    return Falha{ok.falha()};
  }

  // Restart: the new file takes over this process with the same arguments.
  auto args = argumentos_originais();
  if (args.empty()) args.push_back(programa.string());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  fechar_ao_executar();
  ::execv(programa.c_str(), argv.data());
  return Falha{"A atualização foi instalada, mas não deu pra reiniciar o programa: " + erro_sistema(errno) + "."};
}

}  // namespace kora
