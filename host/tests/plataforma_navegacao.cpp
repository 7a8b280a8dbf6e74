/*
 * Checks the two navigation rules against fixed tables of addresses. decidir_navegacao chooses
 * whether the web view keeps an address, hands it to the desktop, or drops it.
 * esquema_externo_permitido says whether an address may leave for the desktop at all. Every
 * failure prints the address it was checking.
 */
#include <gtest/gtest.h>

#include "plataforma/navegacao.hpp"

namespace kora {
namespace {

// One address with the decision expected for it.
struct Caso {
  const char* url;
  Navegacao esperado;
};

TEST(Navegacao, DecideCadaEndereco) {
  // Scheme and host compare case-insensitively, and the own host is trusted only under the kora
  // scheme. data: with an authority is cancelled, while a plain data: is kept. Unknown schemes,
  // web addresses without a host, text that is no address, and the empty string are all cancelled.
  const Caso casos[] = {
      {"kora://app/index.html", Navegacao::permitir},
      {"kora://app/", Navegacao::permitir},
      {"KORA://APP/assets/x.js", Navegacao::permitir},
      {"about:blank", Navegacao::permitir},
      {"data:text/plain,oi", Navegacao::permitir},
      {"blob:kora://app/4f1c", Navegacao::permitir},
      {"kora:index.html", Navegacao::permitir},
      // The own host name under another scheme is a network host, not the UI.
      {"http://app/index.html", Navegacao::abrir_fora},
      {"https://app/", Navegacao::abrir_fora},
      {"kora://outro/index.html", Navegacao::cancelar},
      {"https://koradudi.com.br/termos", Navegacao::abrir_fora},
      {"http://127.0.0.1:8000/x", Navegacao::abrir_fora},
      {"mailto:ajuda@koradudi.com.br", Navegacao::abrir_fora},
      {"tel:+5511999999999", Navegacao::abrir_fora},
      {"data://evil.example/x", Navegacao::cancelar},
      {"file:///etc/passwd", Navegacao::cancelar},
      {"ftp://example.com/a", Navegacao::cancelar},
      {"javascript:alert(1)", Navegacao::cancelar},
      {"steam://run/1", Navegacao::cancelar},
      {"https:///sem-host", Navegacao::cancelar},
      {"não é url", Navegacao::cancelar},
      {"", Navegacao::cancelar},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(decidir_navegacao(c.url), c.esperado) << c.url;
  }
}

TEST(Navegacao, SoEsquemasDaWebCorreioETelefoneSaemParaODesktop) {
  // Only http, https, mailto and tel may leave, in any letter case. An https address with nothing
  // after the scheme is refused.
  const std::pair<const char*, bool> casos[] = {
      {"https://discord.com/developers", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"mailto:a@b.c", true},
      {"tel:123", true},
      {"file:///tmp/x", false},
      {"kora://app/", false},
      {"javascript:void(0)", false},
      {"vbscript:x", false},
      {"smb://server/share", false},
      {"https://", false},
      {"", false},
  };
  for (const auto& [url, esperado] : casos) {
    EXPECT_EQ(esquema_externo_permitido(url), esperado) << url;
  }
}

}  // namespace
}  // namespace kora
