// Text rules for paths and header values, on code points.
#include "ponte.hpp"

namespace kora {

// The Unicode White_Space set, including the non-ASCII spaces, so none of them can hide inside a
// path.
bool espaco_branco(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// C0 controls, DEL and the C1 range.
bool caractere_controle(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::optional<std::u32string> decodificar_utf8(std::string_view texto) {
  std::u32string r;
  r.reserve(texto.size());
  std::size_t i = 0;
  const std::size_t n = texto.size();
  while (i < n) {
    auto b0 = static_cast<unsigned char>(texto[i]);
    if (b0 < 0x80) {
      r.push_back(b0);
      ++i;
      continue;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t minimo = 0;
    // Lead bytes C0 and C1 could only encode overlong ASCII, so the ranges start at C2. Lead bytes
    // above F4 would exceed U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      extra = 1;
      cp = b0 & 0x1F;
      minimo = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      extra = 2;
      cp = b0 & 0x0F;
      minimo = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      extra = 3;
      cp = b0 & 0x07;
      minimo = 0x10000;
    } else {
      return std::nullopt;
    }
    // n - i counts the lead byte, so extra + 1 bytes must remain. For example, "\xE2\x82" at the
    // end gives 2 <= 2, which is truncated.
    if (n - i <= static_cast<std::size_t>(extra)) return std::nullopt;  // truncated
    for (int k = 1; k <= extra; ++k) {
      auto b = static_cast<unsigned char>(texto[i + k]);
      if ((b & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms, such as E0 80 80 decoding to 0, below 0x800. Also rejects values
    // past U+10FFFF (F4 90 80 80) and UTF-16 surrogates.
    if (cp < minimo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    r.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return r;
}

// The path is appended to the API origin. A leading "//", an embedded "://" or a backslash is
// refused, and so is invalid UTF-8.
bool caminho_valido(std::string_view caminho) {
  if (caminho.empty() || caminho.front() != '/') return false;
  if (caminho.starts_with("//")) return false;
  if (caminho.find("://") != std::string_view::npos) return false;
  if (caminho.find('\\') != std::string_view::npos) return false;
  auto pontos = decodificar_utf8(caminho);
  if (!pontos) return false;
  for (char32_t c : *pontos) {
    if (espaco_branco(c) || caractere_controle(c)) return false;
  }
  return true;
}

namespace {
// Folds only ASCII letters, which is enough for header names.
bool igual_ascii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto m = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (m(a[i]) != m(b[i])) return false;
  }
  return true;
}
}  // namespace

bool cabecalho_permitido(std::string_view nome) {
  return igual_ascii(nome, "Idempotency-Key") || igual_ascii(nome, "X-Step-Up-Token");
}

bool valor_cabecalho_valido(std::string_view valor) {
  // The limit counts bytes, not code points.
  if (valor.size() > 512) return false;
  auto pontos = decodificar_utf8(valor);
  if (!pontos) return false;
  for (char32_t c : *pontos) {
    // Rejecting controls keeps CR and LF out, so a value cannot start a second header line.
    if (caractere_controle(c)) return false;
  }
  return true;
}

}  // namespace kora
