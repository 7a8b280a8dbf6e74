// Event-stream splitting and UTF-8 carry-over: pure, no I/O.
#include "json_limites.hpp"
#include "stream.hpp"

namespace kora {

namespace {

constexpr std::string_view kTipoFluxo = "text/event-stream";
constexpr std::string_view kSubstituto = "\xEF\xBF\xBD";

// One code point of valid UTF-8 at i: value and byte length.
std::pair<char32_t, std::size_t> ler_caractere(std::string_view s, std::size_t i) {
  // The length comes from the lead byte alone, so only text that is already valid UTF-8 should be
  // passed in. A sequence that runs past the end yields U+FFFD with the remaining byte count, so
  // callers still advance.
  auto b0 = static_cast<unsigned char>(s[i]);
  std::size_t n = b0 < 0x80 ? 1 : b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
  if (i + n > s.size()) return {0xFFFD, s.size() - i};
  char32_t cp = n == 1 ? b0 : n == 2 ? (b0 & 0x1F) : n == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return {cp, n};
}

// Trims whitespace, as espaco_branco judges it, from both ends one code point at a time. At the
// end it steps back over continuation bytes (10xxxxxx) to reach the start of the last character.
std::string_view aparar_unicode(std::string_view s) {
  while (!s.empty()) {
    auto [cp, n] = ler_caractere(s, 0);
    if (!espaco_branco(cp)) break;
    s.remove_prefix(n);
  }
  while (!s.empty()) {
    std::size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    auto [cp, n] = ler_caractere(s, i);
    if (!espaco_branco(cp)) break;
    s.remove_suffix(s.size() - i);
  }
  return s;
}

// Each line, with a trailing CR dropped, that starts with "data:" is trimmed and parsed on its
// own. A line that fails the depth check or the parse is dropped without error. The loop runs
// while inicio equals the size, so a last line without a newline is still handled.
void tratar_evento(std::string_view evento, std::vector<nlohmann::json>& valores) {
  std::size_t inicio = 0;
  while (inicio <= evento.size()) {
    std::size_t fim = evento.find('\n', inicio);
    if (fim == std::string_view::npos) fim = evento.size();
    std::string_view linha = evento.substr(inicio, fim - inicio);
    if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
    if (linha.starts_with("data:")) {
      std::string_view texto = aparar_unicode(linha.substr(5));
      if (profundidade_json_aceitavel(texto)) {
        auto valor = nlohmann::json::parse(texto, nullptr, false);
        if (!valor.is_discarded()) valores.push_back(std::move(valor));
      }
    }
    if (fim == evento.size()) break;
    inicio = fim + 1;
  }
}

}  // namespace

bool canal_valido(std::string_view canal) {
  // Allows at most 64 ASCII letters, digits or hyphens; an empty channel passes.
  if (canal.size() > 64) return false;
  for (char c : canal) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool eh_fluxo_eventos(const std::optional<std::string>& tipo_conteudo) {
  if (!tipo_conteudo) return false;
  for (char c : *tipo_conteudo) {
    auto b = static_cast<unsigned char>(c);
    // Any control byte other than tab, or any non-ASCII byte, rejects the header. After that only
    // a prefix must match, so "text/event-stream; charset=utf-8" counts.
    if (b != '\t' && (b < 0x20 || b > 0x7E)) return false;
  }
  return tipo_conteudo->size() >= kTipoFluxo.size() && tipo_conteudo->starts_with(kTipoFluxo);
}

void decodificar_com_substituicao(std::string_view bytes, std::string& saida, std::string* resto) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    auto b0 = static_cast<unsigned char>(bytes[i]);
    if (b0 < 0x80) {
      saida.push_back(static_cast<char>(b0));
      ++i;
      continue;
    }
    std::size_t extra = 0;
    unsigned char min2 = 0x80, max2 = 0xBF;
    // These ranges refuse overlong forms (C0, C1, E0 below A0, F0 below 90), surrogates (ED from
    // A0 up) and values past U+10FFFF (F4 above 8F). F5–FF and stray continuation bytes take the
    // else branch.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      extra = 1;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      extra = 2;
      if (b0 == 0xE0) min2 = 0xA0;
      if (b0 == 0xED) max2 = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      extra = 3;
      if (b0 == 0xF0) min2 = 0x90;
      if (b0 == 0xF4) max2 = 0x8F;
    } else {
      saida.append(kSubstituto);
      ++i;
      continue;
    }
    // Length of the valid prefix of this sequence (lead byte included).
    std::size_t k = 1;
    bool quebrado = false;
    while (k <= extra) {
      if (i + k >= n) break;
      auto b = static_cast<unsigned char>(bytes[i + k]);
      bool ok = k == 1 ? (b >= min2 && b <= max2) : (b >= 0x80 && b <= 0xBF);
      if (!ok) {
        quebrado = true;
        break;
      }
      ++k;
    }
    // Example: with resto given, E2 82 at the end of the input is moved there whole. E2 41 instead
    // breaks at k=1, so one replacement covers E2 and decoding resumes at 41.
    if (k == extra + 1) {
      saida.append(bytes.substr(i, k));
      i += k;
    } else if (!quebrado && resto != nullptr) {
      resto->assign(bytes.substr(i));  // ran out of input mid-character
      return;
    } else {
      saida.append(kSubstituto);
      i += k;
    }
  }
}

std::vector<nlohmann::json> DivisorEventos::receber(std::string_view pedaco) {
  std::vector<nlohmann::json> valores;
  if (estourou_) return valores;
  // The bytes of a character that was cut at the end of the previous piece go first, so the
  // character decodes whole.
  std::string bytes = std::move(incompleto_);
  incompleto_.clear();
  bytes.append(pedaco);
  decodificar_com_substituicao(bytes, buffer_, &incompleto_);

  std::size_t inicio = 0;
  std::size_t busca = busca_;
  // Searching starts at busca_, so text checked in an earlier call is not searched again. Each
  // event is cut out without its "\n\n".
  for (;;) {
    std::size_t fim = buffer_.find("\n\n", busca);
    if (fim == std::string::npos) break;
    tratar_evento(std::string_view(buffer_).substr(inicio, fim - inicio), valores);
    inicio = fim + 2;
    busca = inicio;
  }
  buffer_.erase(0, inicio);
  // Everything before the last byte was searched already; a separator may still
  // start at that byte and end in the next piece.
  busca_ = buffer_.empty() ? 0 : buffer_.size() - 1;
  // Past the limit the buffer's memory is freed, and every later call returns an empty list.
  if (buffer_.size() > limite_) {
    estourou_ = true;
    std::string().swap(buffer_);
    busca_ = 0;
  }
  return valores;
}

}  // namespace kora
