/*
 * Parses URLs with GLib's GUri parser and sorts top-level web view navigations into three
 * outcomes: stay in the view, hand off to the desktop, or drop. Host-less data, blob, about and
 * kora URLs stay in the view, and so does kora with exactly the app host. Everything else goes
 * through esquema_externo_permitido, which passes only http and https with a non-empty host, plus
 * mailto and tel. A URL that fails to parse is refused by both functions.
 */
#include "navegacao.hpp"

#include <glib.h>

#include <array>
#include <memory>

namespace kora {
namespace {

// Lets the unique_ptr release the parsed GUri with g_uri_unref on every return path.
struct LiberaUri {
  void operator()(GUri* u) const { g_uri_unref(u); }
};
using Uri = std::unique_ptr<GUri, LiberaUri>;

// g_uri_parse needs a NUL-terminated string and a string_view may not end in one, so the URL is
// copied first. A parse failure yields a null Uri.
Uri analisar(std::string_view url) {
  const std::string texto(url);
  return Uri(g_uri_parse(texto.c_str(), G_URI_FLAGS_NONE, nullptr));
}

// Matches the whole text ignoring ASCII case. For example, "https" against "http" passes the
// four-character compare, but a[4] is 's', so it fails. A null scheme or host never matches.
bool igual_sem_caixa(const char* a, std::string_view b) {
  return a != nullptr && g_ascii_strncasecmp(a, b.data(), b.size()) == 0 && a[b.size()] == '\0';
}

}  // namespace

bool esquema_externo_permitido(std::string_view url) {
  const Uri uri = analisar(url);
  if (!uri) return false;
  const char* esquema = g_uri_get_scheme(uri.get());
  constexpr std::array<std::string_view, 4> kPermitidos{"http", "https", "mailto", "tel"};
  for (auto e : kPermitidos) {
    if (igual_sem_caixa(esquema, e)) {
      // A web address without a host opens nothing useful.
      if ((e == "http" || e == "https")) {
        const char* host = g_uri_get_host(uri.get());
        return host != nullptr && *host != '\0';
      }
      return true;
    }
  }
  return false;
}

Navegacao decidir_navegacao(std::string_view url) {
  const Uri uri = analisar(url);
  if (!uri) return Navegacao::cancelar;
  const char* esquema = g_uri_get_scheme(uri.get());
  const char* host = g_uri_get_host(uri.get());
  const bool sem_host = host == nullptr || *host == '\0';
  if (sem_host) {
    constexpr std::array<std::string_view, 4> kLocais{"data", "blob", "about", kEsquemaApp};
    for (auto e : kLocais) {
      if (igual_sem_caixa(esquema, e)) return Navegacao::permitir;
    }
  } else if (igual_sem_caixa(esquema, kEsquemaApp) && igual_sem_caixa(host, kHostApp)) {
    // Only the packed origin itself: http://app/ would be a network host.
    return Navegacao::permitir;
  }
  return esquema_externo_permitido(url) ? Navegacao::abrir_fora : Navegacao::cancelar;
}

}  // namespace kora
