#pragma once
// Desktop services that need no window: notifications and the default URL
// handler. Safe from any thread, with or without a running main loop.
#include <string>

#include "../../resultado.hpp"

namespace kora::gtk {

// Shows a notification under the app's name; the body's markup is escaped.
Resultado<void> notificar_desktop(const std::string& titulo, const std::string& corpo);

// Hands an http(s), mailto or tel URL to the default handler; false otherwise.
bool abrir_no_desktop(const std::string& url);

}  // namespace kora::gtk
