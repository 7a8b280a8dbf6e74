#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace emu {

// Raw 32-byte SHA-256 digest.
std::string sha256(std::string_view dados);
std::string sha256_hex(std::string_view dados);
// URL-safe Base64 without padding (RFC 4648 section 5), as RFC 7636 S256 expects.
std::string base64url(std::string_view dados);
// Standard Base64 with padding (RFC 4648 section 4).
std::string base64(std::string_view dados);
// Strict decode of standard padded Base64: nullopt for any other character or a bad end.
std::optional<std::string> de_base64(std::string_view texto);
// Random URL-safe text made of `bytes` bytes from the system's secure source.
std::string aleatorio_url(std::size_t bytes);
std::string codigo_seis_digitos();
void iniciar_cripto();

}  // namespace emu
