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
  std::snprintf(texto, sizeof texto, "%06u", static_cast<unsigned>(randombytes_uniform(1000000)));
  return texto;
}

}  // namespace emu
