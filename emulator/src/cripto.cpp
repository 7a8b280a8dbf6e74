/*
 * Wraps libsodium for SHA-256 hashing, Base64 in two variants, and random tokens and codes.
 * iniciar_cripto has to run before the random helpers are used. The encoders size their buffers
 * with libsodium's length helpers, which count the terminating NUL, and then trim that NUL off.
 */
#include "cripto.hpp"

#include <sodium.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace emu {

void iniciar_cripto() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium não iniciou");
}

std::string sha256(std::string_view dados) {
  unsigned char saida[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(saida, reinterpret_cast<const unsigned char*>(dados.data()), dados.size());
  return std::string(reinterpret_cast<const char*>(saida), sizeof saida);
}

std::string sha256_hex(std::string_view dados) {
  const auto bruto = sha256(dados);
  // The buffer holds two hex characters per byte plus the NUL that sodium_bin2hex writes: 32 bytes
  // need 65 characters, and pop_back leaves 64.
  std::string hex(bruto.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(bruto.data()), bruto.size());
  hex.pop_back();
  return hex;
}

std::string base64url(std::string_view dados) {
  const auto variante = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  std::string saida(sodium_base64_encoded_len(dados.size(), variante), '\0');
  sodium_bin2base64(saida.data(), saida.size(), reinterpret_cast<const unsigned char*>(dados.data()), dados.size(),
                    variante);
  // The encoded length counts the NUL, so the text is cut at the first NUL.
  saida.resize(std::char_traits<char>::length(saida.c_str()));
  return saida;
}

std::string aleatorio_url(std::size_t bytes) {
  std::vector<unsigned char> buf(bytes);
  randombytes_buf(buf.data(), buf.size());
  return base64url(std::string_view(reinterpret_cast<const char*>(buf.data()), buf.size()));
}

std::string codigo_seis_digitos() {
  char texto[8];
  // randombytes_uniform gives 0 to 999999 without modulo bias, and %06u pads with zeros, so 42
  // becomes "000042".
  std::snprintf(texto, sizeof texto, "%06u", static_cast<unsigned>(randombytes_uniform(1000000)));
  return texto;
}

std::string base64(std::string_view dados) {
  const auto variante = sodium_base64_VARIANT_ORIGINAL;
  std::string saida(sodium_base64_encoded_len(dados.size(), variante), '\0');
  sodium_bin2base64(saida.data(), saida.size(), reinterpret_cast<const unsigned char*>(dados.data()), dados.size(),
                    variante);
  saida.pop_back();  // the terminating NUL
  return saida;
}

std::optional<std::string> de_base64(std::string_view texto) {
  // Padded Base64 always comes in groups of 4 characters. Eight characters decode to at most 6
  // bytes, which is the buffer size here, and the result is trimmed to the real length afterwards.
  if (texto.size() % 4 != 0) return std::nullopt;
  std::string saida(texto.size() / 4 * 3, '\0');
  std::size_t tamanho = 0;
  const char* fim = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(saida.data()), saida.size(), texto.data(), texto.size(),
                        nullptr, &tamanho, &fim, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      fim != texto.data() + texto.size())
    return std::nullopt;
  saida.resize(tamanho);
  return saida;
}

}  // namespace emu
