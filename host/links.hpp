#pragma once
// Site pages the page asks to open in the default browser, and the one text for a browser that would not open.
#include <string_view>

#include "plataforma/plataforma.hpp"
#include "resultado.hpp"

namespace kora {

struct Estado;

inline constexpr std::string_view kNavegadorFalhou = "Não deu pra abrir o navegador.";

// Opens origem_site + caminho in the default browser.
Resultado<void> abrir_no_navegador(const Estado& estado, Plataforma& p, std::string_view caminho);

}  // namespace kora
