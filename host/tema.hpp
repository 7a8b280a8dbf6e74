#pragma once
// The theme choice the page sends, as the desktop understands it.
#include <string_view>

#include "plataforma/plataforma.hpp"

namespace kora {

// "claro" and "escuro" exactly; any other text follows the system.
Tema tema_de(std::string_view texto);

}  // namespace kora
