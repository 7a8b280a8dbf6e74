/*
 * Builds the host's shared state from two service origins and an HTTP client, checking each origin
 * by hand before use. validar_origem splits an origin into scheme, host and optional port. It
 * checks each piece with small character-class helpers and returns a lowercase, normalised form.
 * criar_estado reads both origins from the environment, falls back to built-in defaults, and stops
 * at the first failure.
 */
#include "estado.hpp"

#include <cstdlib>
#include <string>

#include "http.hpp"

namespace kora {

namespace {

// ASCII only: bytes outside A–Z, including non-ASCII ones, pass through unchanged whatever the
// locale.
char minuscula(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string em_minusculas(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = minuscula(c);
  return r;
}

bool digito(char c) { return c >= '0' && c <= '9'; }

// 127.0.0.0/8 written as a plain dotted quad.
bool ipv4_loopback(std::string_view host) {
  int partes = 0;
  int primeira = -1;
  std::size_t i = 0;
  while (i <= host.size()) {
    std::size_t fim = host.find('.', i);
    if (fim == std::string_view::npos) fim = host.size();
    std::string_view parte = host.substr(i, fim - i);
    if (parte.empty() || parte.size() > 3) return false;
    int valor = 0;
    for (char c : parte) {
      if (!digito(c)) return false;
      valor = valor * 10 + (c - '0');
    }
    if (valor > 255) return false;
    if (partes == 0) primeira = valor;
    ++partes;
    i = fim + 1;
    if (fim == host.size()) break;
  }
  return partes == 4 && primeira == 127;
}

bool nome_de_host(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  for (char c : host) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || digito(c) || c == '-' || c == '.';
    if (!ok) return false;
  }
  // Only the first character is restricted; dots and hyphens may appear anywhere after it.
  return host.front() != '.' && host.front() != '-';
}

bool ipv6_literal(std::string_view host) {
  // At least 4 characters, so "[]" and "[:]" are rejected. The content is only checked for hex
  // digits, colons and dots, not parsed as an address.
  if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
  for (char c : host.substr(1, host.size() - 2)) {
    bool ok = digito(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
    if (!ok) return false;
  }
  return true;
}

Falha invalida(std::string_view nome_variavel, std::string_view motivo) {
  return Falha{std::string(nome_variavel) + " inválida: " + std::string(motivo)};
}

std::string ler_ambiente(const char* nome, std::string_view padrao) {
  const char* v = std::getenv(nome);
  // An empty variable counts as unset and gets the default.
  if (v == nullptr || *v == '\0') return std::string(padrao);
  return v;
}

}  // namespace

Resultado<std::string> validar_origem(std::string_view origem, std::string_view nome_variavel) {
  std::size_t sep = origem.find("://");
  if (sep == std::string_view::npos) return invalida(nome_variavel, "use https://host[:porta]");
  std::string esquema = em_minusculas(origem.substr(0, sep));
  if (esquema != "https" && esquema != "http") return invalida(nome_variavel, "use https://host[:porta]");

  std::string_view autoridade = origem.substr(sep + 3);
  if (!autoridade.empty() && autoridade.back() == '/') autoridade.remove_suffix(1);
  // Rejecting @ keeps user info out of the authority; backslash, path, query and fragment
  // characters are refused as well.
  if (autoridade.find_first_of("/?#@\\") != std::string_view::npos) {
    return invalida(nome_variavel, "só esquema, host e porta (sem caminho, consulta ou usuário)");
  }

  std::string_view host = autoridade;
  std::string_view porta;
  // Bracketed host: a port may only follow the closing bracket after a colon. "[::1]:8080" gives
  // host "[::1]" and port "8080", while "[::1]x" fails.
  if (!host.empty() && host.front() == '[') {
    std::size_t fecha = host.find(']');
    if (fecha == std::string_view::npos) return invalida(nome_variavel, "host inválido");
    if (fecha + 1 < host.size()) {
      if (host[fecha + 1] != ':') return invalida(nome_variavel, "host inválido");
      porta = host.substr(fecha + 2);
      if (porta.empty()) return invalida(nome_variavel, "porta inválida");
    }
    host = host.substr(0, fecha + 1);
    if (!ipv6_literal(host)) return invalida(nome_variavel, "host inválido");
  } else {
    // The first colon splits host from port, so any second colon lands in the port and fails the
    // digit check.
    std::size_t dois_pontos = host.find(':');
    if (dois_pontos != std::string_view::npos) {
      porta = host.substr(dois_pontos + 1);
      host = host.substr(0, dois_pontos);
      if (porta.empty()) return invalida(nome_variavel, "porta inválida");
    }
    if (!nome_de_host(host)) return invalida(nome_variavel, "host inválido");
  }
  if (!porta.empty()) {
    // Capping at five digits keeps n from overflowing before the range check; "00080" still passes
    // as 80.
    if (porta.size() > 5) return invalida(nome_variavel, "porta inválida");
    long n = 0;
    for (char c : porta) {
      if (!digito(c)) return invalida(nome_variavel, "porta inválida");
      n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 65535) return invalida(nome_variavel, "porta inválida");
  }

  std::string host_min = em_minusculas(host);
  if (esquema == "http") {
    // Loopback is judged after lowercasing, so "LOCALHOST" counts.
    bool local = host_min == "localhost" || host_min == "[::1]" || ipv4_loopback(host_min);
    if (!local) return invalida(nome_variavel, "http só é aceito para o próprio computador; use https");
  }

  std::string r = esquema + "://" + host_min;
  if (!porta.empty()) r += ":" + std::string(porta);
  return r;
}

Resultado<std::shared_ptr<Estado>> criar_estado() {
  // The client is built first, so its failure is reported even when the origins are also bad.
  auto cliente = ClienteHttp::criar(std::string(kAgenteUsuario));
  if (!cliente) return Falha{"cliente HTTP: " + cliente.falha()};

  auto api = validar_origem(ler_ambiente("KORA_API_ORIGIN", kOrigemApiPadrao), "KORA_API_ORIGIN");
  if (!api) return Falha{api.falha()};
  auto site = validar_origem(ler_ambiente("KORA_SITE_ORIGIN", kOrigemSitePadrao), "KORA_SITE_ORIGIN");
  if (!site) return Falha{site.falha()};

  auto estado = std::make_shared<Estado>();
  estado->origem_api = std::move(api).valor();
  estado->origem_site = std::move(site).valor();
  estado->cliente_http = std::move(cliente).valor();
  return estado;
}

}  // namespace kora
