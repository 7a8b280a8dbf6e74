#pragma once
// Saves what the page downloads into the Downloads folder (see ../downloads.hpp)
// and says where it went with a desktop notification.
#include <webkit2/webkit2.h>

namespace kora::gtk {

// Handles every download the context starts; only those of view are kept.
void ligar_downloads(WebKitWebContext* contexto, WebKitWebView* view);

}  // namespace kora::gtk
