#pragma once
// Desktop notifications from the page, cut to the lengths the desktop shows.
#include <cstddef>
#include <string>
#include <string_view>

#include "plataforma/plataforma.hpp"
#include "resultado.hpp"

namespace kora {

// The first `maximo` characters (code points) of UTF-8 text, never splitting one.
std::string primeiros_caracteres(std::string_view texto, std::size_t maximo);

inline constexpr std::size_t kMaxTituloNotificacao = 80;
inline constexpr std::size_t kMaxCorpoNotificacao = 240;

// Title cut to 80 characters, body to 240, then a desktop notification.
Resultado<void> notificar(Plataforma& p, std::string_view titulo, std::string_view corpo);

}  // namespace kora
