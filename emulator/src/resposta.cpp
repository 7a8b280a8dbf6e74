/*
 * Shared helpers for the HTTP handlers: the JSON success and error envelopes, reading request
 * bodies, UTC time and timestamp text, and small validators for strings, ids and query integers.
 * Body reading rejects nesting that is too deep before it parses anything. ler_objeto builds on
 * ler_corpo, which builds on aninhamento_excede. Whenever they fail they have already written a
 * 400 reply, so callers only return.
 */
#include "resposta.hpp"

#include <cctype>
#include <chrono>
#include <ctime>

namespace emu {

const char* const kMsgNaoAutenticado = "Sua sessão expirou. Entre de novo.";

void responder(httplib::Response& res, const json& data, int status) {
  res.status = status;
  res.set_content(json{{"data", data}}.dump(), "application/json; charset=utf-8");
}

void falhar(httplib::Response& res, int status, const std::string& code, const std::string& message,
            const json& details) {
  res.status = status;
  json erro = {{"code", code}, {"message", message}, {"details", details}};
  res.set_content(json{{"error", erro}}.dump(), "application/json; charset=utf-8");
}

bool aninhamento_excede(std::string_view texto, int limite) {
  int nivel = 0;
  bool em_texto = false;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    // Inside a string a backslash skips the next character, so an escaped quote does not end it
    // and brackets in strings are not counted.
    if (em_texto) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        em_texto = false;
    } else if (c == '"') {
      em_texto = true;
    } else if (c == '[' || c == '{') {
      // With limite 2, "[[[" fails at the third bracket; the balance of brackets is not checked
      // here and is left to the parser.
      if (++nivel > limite) return true;
    } else if (c == ']' || c == '}') {
      --nivel;
    }
  }
  return false;
}

std::optional<json> ler_corpo(const httplib::Request& req, httplib::Response& res) {
  // A body of only whitespace counts as an empty object.
  if (req.body.find_first_not_of(" \t\r\n") == std::string::npos) return json::object();
  if (aninhamento_excede(req.body)) {
    falhar(res, 400, "JSON_INVALIDO", "O pedido chegou num formato que a Kora não entendeu.");
    return std::nullopt;
  }
  // Non-throwing parse: malformed text yields a discarded value.
  auto corpo = json::parse(req.body, nullptr, false);
  if (corpo.is_discarded()) {
    falhar(res, 400, "JSON_INVALIDO", "O pedido chegou num formato que a Kora não entendeu.");
    return std::nullopt;
  }
  return corpo;
}

std::optional<json> ler_objeto(const httplib::Request& req, httplib::Response& res) {
  auto corpo = ler_corpo(req, res);
  if (!corpo) return std::nullopt;
  // A literal null body is treated like an empty one.
  if (corpo->is_null()) return json::object();
  if (!corpo->is_object()) {
    falhar(res, 400, "JSON_INVALIDO", "O pedido chegou num formato que a Kora não entendeu.");
    return std::nullopt;
  }
  return corpo;
}

std::int64_t agora_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string iso(std::int64_t unix_s) {
  std::time_t t = static_cast<std::time_t>(unix_s);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  // The buffer holds the 20-character result for four-digit years.
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

std::string agora_iso(std::int64_t deslocamento_s) { return iso(agora_ms() / 1000 + deslocamento_s); }

// Returns padrao when obj is not an object, lacks the field or holds a non-string there; numbers
// are not converted.
std::string texto_ou(const json& obj, const char* campo, const std::string& padrao) {
  if (!obj.is_object()) return padrao;
  auto it = obj.find(campo);
  if (it == obj.end() || !it->is_string()) return padrao;
  return it->get<std::string>();
}

std::string escapar_html(const std::string& texto) {
  std::string s;
  s.reserve(texto.size());
  for (char c : texto) {
    switch (c) {
      case '&':
        s += "&amp;";
        break;
      case '<':
        s += "&lt;";
        break;
      case '>':
        s += "&gt;";
        break;
      case '"':
        s += "&quot;";
        break;
      case '\'':
        s += "&#39;";
        break;
      default:
        s += c;
    }
  }
  return s;
}

std::size_t caracteres_utf8(std::string_view texto) {
  std::size_t n = 0;
  // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), so each code point counts
  // once: "ção" is 5 bytes and 3 characters.
  for (const char c : texto) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

bool id_discord(const json& v) {
  if (!v.is_string()) return false;
  const auto& t = v.get_ref<const std::string&>();
  return t.size() >= 17 && t.size() <= 20 && t.find_first_not_of("0123456789") == std::string::npos;
}

bool id_registro(const json& v) {
  if (!v.is_string()) return false;
  const auto& t = v.get_ref<const std::string&>();
  if (t.empty() || t.size() > 64) return false;
  for (const char c : t)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

int inteiro_param(const httplib::Request& req, const char* nome, int padrao, int minimo, int maximo) {
  if (!req.has_param(nome)) return padrao;
  const auto v = req.get_param_value(nome);
  // At most 9 digits keeps stoi inside int range; signs, spaces or other characters give padrao
  // rather than an error.
  if (v.empty() || v.size() > 9 || v.find_first_not_of("0123456789") != std::string::npos) return padrao;
  const int n = std::stoi(v);
  // Out-of-range values are clamped, not refused: limit=5000 with maximo 1000 gives 1000.
  return n < minimo ? minimo : (n > maximo ? maximo : n);
}

}  // namespace emu
