#pragma once
// What the web view may do with a URL: the top-level navigation filter and
// the schemes the host agrees to hand to the desktop's default handler.
#include <string>
#include <string_view>

namespace kora {

// The packed UI's own origin: kora://app/…
inline constexpr std::string_view kEsquemaApp = "kora";
inline constexpr std::string_view kHostApp = "app";
inline constexpr std::string_view kPaginaInicial = "kora://app/index.html";

enum class Navegacao {
  permitir,    // stays in the web view
  abrir_fora,  // cancelled here, handed to the default browser
  cancelar,    // cancelled, opened nowhere
};

// Decides a top-level navigation of the web view.
Navegacao decidir_navegacao(std::string_view url);

// True for the schemes the host hands to the desktop: http, https, mailto, tel.
bool esquema_externo_permitido(std::string_view url);

}  // namespace kora
