/*
 * Reads minisign public keys and signatures, either as raw file text or as Base64 of the whole
 * file, and checks them with libsodium Ed25519. texto_do_arquivo normalizes the input, linhas
 * splits it, and de_base64 decodes each payload line into a fixed byte layout: two algorithm
 * bytes, an 8-byte key id, then the key or signature. Both verification paths first match key ids
 * through conferir_id, which is also where libsodium is initialized. They then check the file
 * signature and finally the global signature over the signature plus the trusted comment.
 */
#include "minisign.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace kora::minisign {
namespace {

constexpr std::string_view kComentarioNaoConfiavel = "untrusted comment:";
constexpr std::string_view kComentarioConfiavel = "trusted comment: ";

bool iniciar_sodium() {
  // The function-local static runs sodium_init only on the first call, even with concurrent
  // callers; later calls return the cached outcome.
  static const bool pronto = sodium_init() >= 0;
  return pronto;
}

std::optional<std::vector<std::uint8_t>> de_base64(std::string_view texto) {
  // Each 4 Base64 characters yield at most 3 bytes, plus 3 bytes of slack. For example, the 56
  // characters of a key line give a 45-byte buffer for the 42 decoded bytes.
  std::vector<std::uint8_t> saida(texto.size() / 4 * 3 + 3);
  std::size_t tamanho = 0;
  const char* fim = nullptr;
  // Spaces, tabs and line breaks are skipped, and the decode fails unless every character was
  // consumed, so trailing non-Base64 text is rejected.
  if (sodium_base642bin(saida.data(), saida.size(), texto.data(), texto.size(), " \t\r\n", &tamanho, &fim,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      fim != texto.data() + texto.size()) {
    return std::nullopt;
  }
  // Shrinks the buffer to the number of bytes actually decoded.
  saida.resize(tamanho);
  return saida;
}

// Splits into lines, dropping a trailing "\r" from each and empty lines at the end.
std::vector<std::string_view> linhas(std::string_view texto) {
  std::vector<std::string_view> resultado;
  while (!texto.empty()) {
    const auto quebra = texto.find('\n');
    auto linha = texto.substr(0, quebra);
    // Empty lines in the middle are kept. For example, "a\r\nb\n\n" yields "a", "b" and "", and
    // the final empty line is then dropped.
    if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
    resultado.push_back(linha);
    if (quebra == std::string_view::npos) break;
    texto.remove_prefix(quebra + 1);
  }
  while (!resultado.empty() && resultado.back().empty()) resultado.pop_back();
  return resultado;
}

std::string_view aparar(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// substr clamps to the string's length, so a string shorter than the prefix simply compares
// unequal.
bool comeca_com(std::string_view s, std::string_view prefixo) { return s.substr(0, prefixo.size()) == prefixo; }

// Raw text when it already looks like a minisign file; otherwise its Base64.
std::optional<std::string> texto_do_arquivo(std::string_view texto) {
  texto = aparar(texto);
  if (comeca_com(texto, kComentarioNaoConfiavel)) return std::string(texto);
  // Anything not starting with the untrusted comment must be Base64 of the whole file, and the
  // decoded text must itself start with that comment.
  auto bytes = de_base64(texto);
  if (!bytes) return std::nullopt;
  std::string decodificado(bytes->begin(), bytes->end());
  if (!comeca_com(aparar(decodificado), kComentarioNaoConfiavel)) return std::nullopt;
  return std::string(aparar(decodificado));
}

Resultado<void> verificar_global(const ChavePublica& chave, const Assinatura& assinatura) {
  // The global signature covers the 64 detached-signature bytes followed by the trusted comment's
  // bytes, checked with the same public key.
  std::vector<std::uint8_t> global(assinatura.assinatura.begin(), assinatura.assinatura.end());
  global.insert(global.end(), assinatura.comentario_confiavel.begin(), assinatura.comentario_confiavel.end());
  if (crypto_sign_verify_detached(assinatura.assinatura_global.data(), global.data(), global.size(),
                                  chave.chave.data()) != 0) {
    return Falha{"the trusted comment signature does not match"};
  }
  return {};
}

Resultado<void> conferir_id(const ChavePublica& chave, const Assinatura& assinatura) {
  // Starts libsodium before any signature call; both verification functions call this first.
  if (!iniciar_sodium()) return Falha{"the signature library could not start"};
  if (chave.id != assinatura.id) return Falha{"the signature was made with a different key"};
  return {};
}

}  // namespace

Resultado<ChavePublica> ler_chave_publica(std::string_view texto) {
  auto arquivo = texto_do_arquivo(texto);
  if (!arquivo) return Falha{"the public key is not a valid minisign key"};
  const auto ls = linhas(*arquivo);
  // A .pub file must have exactly two lines: the untrusted comment and one Base64 line.
  if (ls.size() != 2) return Falha{"the public key is not a valid minisign key"};
  const auto bytes = de_base64(aparar(ls[1]));
  // Decoded layout: "Ed" (2 bytes), key id (bytes 2–9), Ed25519 key (bytes 10–41), 42 bytes in
  // all.
  if (!bytes || bytes->size() != 42 || (*bytes)[0] != 'E' || (*bytes)[1] != 'd') {
    return Falha{"the public key is not a valid minisign key"};
  }
  ChavePublica chave;
  std::memcpy(chave.id.data(), bytes->data() + 2, 8);
  std::memcpy(chave.chave.data(), bytes->data() + 10, 32);
  return chave;
}

Resultado<Assinatura> ler_assinatura(std::string_view texto) {
  const Falha invalida{"the signature is not a valid minisign signature"};
  auto arquivo = texto_do_arquivo(texto);
  if (!arquivo) return invalida;
  const auto ls = linhas(*arquivo);
  // The lines are, in order: untrusted comment, Base64 signature, trusted comment, Base64 global
  // signature.
  if (ls.size() != 4 || !comeca_com(ls[2], kComentarioConfiavel)) return invalida;
  const auto linha_assinatura = de_base64(aparar(ls[1]));
  // 74 bytes: 2 algorithm bytes, an 8-byte id and a 64-byte signature.
  if (!linha_assinatura || linha_assinatura->size() != 74 || (*linha_assinatura)[0] != 'E') return invalida;
  Assinatura assinatura;
  const auto algoritmo = (*linha_assinatura)[1];
  // The second algorithm byte picks the form: 'D' means prehashed, 'd' means the raw message, and
  // any other value is rejected.
  if (algoritmo == 'D') {
    assinatura.pre_hash = true;
  } else if (algoritmo == 'd') {
    assinatura.pre_hash = false;
  } else {
    return invalida;
  }
  std::memcpy(assinatura.id.data(), linha_assinatura->data() + 2, 8);
  std::memcpy(assinatura.assinatura.data(), linha_assinatura->data() + 10, 64);
  // Kept exactly as written after the prefix; linhas has already dropped a trailing "\r".
  assinatura.comentario_confiavel = std::string(ls[2].substr(kComentarioConfiavel.size()));
  const auto global = de_base64(aparar(ls[3]));
  if (!global || global->size() != 64) return invalida;
  std::memcpy(assinatura.assinatura_global.data(), global->data(), 64);
  return assinatura;
}

Resultado<void> verificar(const ChavePublica& chave, const Assinatura& assinatura, std::string_view mensagem) {
  if (auto r = conferir_id(chave, assinatura); !r) return r;
  const auto* dados = reinterpret_cast<const unsigned char*>(mensagem.data());
  int status;
  if (assinatura.pre_hash) {
    // crypto_generichash_BYTES_MAX is 64 bytes, giving an unkeyed BLAKE2b-512 digest that is
    // signed in place of the message.
    std::array<unsigned char, crypto_generichash_BYTES_MAX> resumo{};
    crypto_generichash(resumo.data(), resumo.size(), dados, mensagem.size(), nullptr, 0);
    status =
        crypto_sign_verify_detached(assinatura.assinatura.data(), resumo.data(), resumo.size(), chave.chave.data());
  } else {
    status = crypto_sign_verify_detached(assinatura.assinatura.data(), dados, mensagem.size(), chave.chave.data());
  }
  if (status != 0) return Falha{"the file signature does not match"};
  // Runs only after the file signature holds, so a failure message always names the first check
  // that failed.
  return verificar_global(chave, assinatura);
}

Resultado<void> verificar_arquivo(const ChavePublica& chave, const Assinatura& assinatura, const std::string& caminho) {
  if (auto r = conferir_id(chave, assinatura); !r) return r;
  const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Falha{std::string("could not read the file to verify: ") + std::strerror(errno)};
  struct Fechar {
    int fd;
    // Closes the descriptor on every return path below.
    ~Fechar() { ::close(fd); }
  } fechar{fd};

  if (assinatura.pre_hash) {
    crypto_generichash_state estado;
    crypto_generichash_init(&estado, nullptr, 0, crypto_generichash_BYTES_MAX);
    // Streams the file in 65536-byte blocks, so memory use does not grow with file size.
    std::vector<unsigned char> bloco(1 << 16);
    for (;;) {
      const ssize_t lido = ::read(fd, bloco.data(), bloco.size());
      // A read interrupted by a signal is retried instead of being reported as a failure.
      if (lido < 0 && errno == EINTR) continue;
      if (lido < 0) return Falha{std::string("could not read the file to verify: ") + std::strerror(errno)};
      if (lido == 0) break;
      crypto_generichash_update(&estado, bloco.data(), static_cast<unsigned long long>(lido));
    }
    std::array<unsigned char, crypto_generichash_BYTES_MAX> resumo{};
    crypto_generichash_final(&estado, resumo.data(), resumo.size());
    if (crypto_sign_verify_detached(assinatura.assinatura.data(), resumo.data(), resumo.size(), chave.chave.data()) !=
        0) {
      return Falha{"the file signature does not match"};
    }
    return verificar_global(chave, assinatura);
  }

  // The legacy form signs the raw message, so the whole file is needed at once;
  // map it instead of copying it.
  struct stat info {};
  if (::fstat(fd, &info) != 0) return Falha{std::string("could not read the file to verify: ") + std::strerror(errno)};
  // A zero-length mmap fails, so an empty file is verified directly as an empty message.
  if (info.st_size == 0) return verificar(chave, assinatura, std::string_view());
  void* mapa = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  if (mapa == MAP_FAILED) return Falha{std::string("could not read the file to verify: ") + std::strerror(errno)};
  // The result is taken before unmapping, because the view points into the mapping.
  auto resultado = verificar(chave, assinatura,
                             std::string_view(static_cast<const char*>(mapa), static_cast<std::size_t>(info.st_size)));
  ::munmap(mapa, static_cast<std::size_t>(info.st_size));
  return resultado;
}

}  // namespace kora::minisign
