// PKCE (RFC 7636, S256): the verifier stays in this process, only its digest travels.
#include <sodium.h>

#include <array>
#include <stdexcept>

#include "sessao.hpp"

namespace kora::login {
namespace {

void iniciar_sodium() {
  static const int pronto = sodium_init();  // thread-safe once; 1 means "already done"
  if (pronto < 0) throw std::runtime_error("libsodium não iniciou");
}

std::string base64_url(const unsigned char* dados, std::size_t tamanho) {
  const int variante = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  std::string saida(sodium_base64_encoded_len(tamanho, variante), '\0');
  sodium_bin2base64(saida.data(), saida.size(), dados, tamanho, variante);
  saida.resize(saida.size() - 1);  // the encoder's terminating NUL
  return saida;
}

}  // namespace

std::string novo_verificador() {
  iniciar_sodium();
  std::array<unsigned char, 48> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  std::string verificador = base64_url(bytes.data(), bytes.size());
  sodium_memzero(bytes.data(), bytes.size());
  return verificador;
}

std::string desafio(std::string_view verificador) {
  iniciar_sodium();
  std::array<unsigned char, crypto_hash_sha256_BYTES> resumo{};
  crypto_hash_sha256(resumo.data(), reinterpret_cast<const unsigned char*>(verificador.data()), verificador.size());
  return base64_url(resumo.data(), resumo.size());
}

}  // namespace kora::login
