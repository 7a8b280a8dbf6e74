/*
 * Decides which page downloads are accepted and prepares where they land. download_permitido
 * matches the URL, with an optional blob: prefix, against the app's own origin. nome_do_download
 * reduces the suggested name to a bare file name. reservar_download then creates that file
 * exclusively in the folder, numbering it on collisions, and returns the path for the download to
 * fill.
 */
#include "downloads.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "navegacao.hpp"

namespace kora {
namespace {

constexpr std::size_t kMaxNome = 200;
constexpr int kMaxTentativas = 1000;

// Only texto is lowered, and only ASCII letters, so prefixo must already be lowercase to ever
// match.
bool comeca_sem_caixa(std::string_view texto, std::string_view prefixo) {
  if (texto.size() < prefixo.size()) return false;
  for (std::size_t i = 0; i < prefixo.size(); ++i) {
    char c = texto[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefixo[i]) return false;
  }
  return true;
}

// Cuts at most n bytes without splitting a UTF-8 character.
std::string cortar_utf8(std::string texto, std::size_t n) {
  if (texto.size() <= n) return texto;
  // Backs off continuation bytes from the cut point: with n = 200 and byte 200 continuing a
  // two-byte character, the cut moves to 199 and that whole character is dropped.
  std::size_t fim = n;
  while (fim > 0 && (static_cast<unsigned char>(texto[fim]) & 0xC0) == 0x80) --fim;
  texto.resize(fim);
  return texto;
}

std::string sem_espacos_no_fim(std::string texto) {
  while (!texto.empty() && (texto.back() == ' ' || texto.back() == '.')) texto.pop_back();
  return texto;
}

}  // namespace

bool download_permitido(std::string_view url) {
  const std::string origem = std::string(kEsquemaApp) + "://" + std::string(kHostApp) + "/";
  if (comeca_sem_caixa(url, "blob:")) url.remove_prefix(5);
  return comeca_sem_caixa(url, origem);
}

std::string nome_do_download(std::string_view sugerido) {
  if (auto barra = sugerido.find_last_of("/\\"); barra != std::string_view::npos) sugerido.remove_prefix(barra + 1);
  std::string nome;
  for (const char c : sugerido) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) continue;
    nome.push_back(c);
  }
  // Leading spaces and dots go here. Trailing ones are trimmed only after the length cut, because
  // the cut can leave new ones at the end.
  const std::size_t inicio = nome.find_first_not_of(" .");
  nome = inicio == std::string::npos ? std::string() : nome.substr(inicio);
  nome = sem_espacos_no_fim(cortar_utf8(std::move(nome), kMaxNome));
  return nome.empty() ? "download" : nome;
}

Resultado<std::filesystem::path> reservar_download(const std::filesystem::path& pasta, const std::string& nome) {
  std::error_code erro;
  std::filesystem::create_directories(pasta, erro);
  const std::filesystem::path base(nome);
  // "relatorio.csv" → "relatorio" + ".csv"; a name without a dot keeps it all.
  const std::string tronco = base.stem().string();
  const std::string extensao = base.extension().string();
  for (int n = 1; n <= kMaxTentativas; ++n) {
    const std::filesystem::path caminho = pasta / (n == 1 ? nome : tronco + " (" + std::to_string(n) + ")" + extensao);
    const int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd >= 0) {
      ::close(fd);
      return caminho;
    }
    // O_EXCL makes any existing entry, a symlink included, fail with EEXIST, and the loop moves on
    // to the next number. Any other error ends the search, such as a folder that
    // create_directories could not make.
    if (errno != EEXIST) return Falha{std::string("não deu pra criar o arquivo: ") + std::strerror(errno)};
  }
  return Falha{"nomes demais ocupados na pasta de downloads"};
}

}  // namespace kora
