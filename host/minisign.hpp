#pragma once
// minisign signatures checked with libsodium (Ed25519; BLAKE2b-512 prehash for
// the default "ED" form, raw message for the legacy "Ed" form).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "resultado.hpp"

namespace kora::minisign {

struct ChavePublica {
  std::array<std::uint8_t, 8> id{};
  std::array<std::uint8_t, 32> chave{};
};

struct Assinatura {
  bool pre_hash = true;  // "ED": the signed message is BLAKE2b-512 of the file
  std::array<std::uint8_t, 8> id{};
  std::array<std::uint8_t, 64> assinatura{};
  std::string comentario_confiavel;  // text after "trusted comment: "
  std::array<std::uint8_t, 64> assinatura_global{};
};

// Accepts the two-line .pub file or the standard Base64 of that whole file
// (the 152-character form the program is built with).
Resultado<ChavePublica> ler_chave_publica(std::string_view texto);

// Accepts the full text of a .minisig file or the standard Base64 of it, as
// update manifests often carry it Base64-wrapped.
Resultado<Assinatura> ler_assinatura(std::string_view texto);

// Both the file signature and the global signature (over the signature and the
// trusted comment) must hold, made by the key with the same key id.
Resultado<void> verificar(const ChavePublica& chave, const Assinatura& assinatura, std::string_view mensagem);

// Same as verificar, reading the file from disk; prehashed signatures stream the
// file through BLAKE2b so large files never sit in memory.
Resultado<void> verificar_arquivo(const ChavePublica& chave, const Assinatura& assinatura, const std::string& caminho);

}  // namespace kora::minisign
