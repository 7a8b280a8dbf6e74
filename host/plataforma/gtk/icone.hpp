#pragma once
// The application icon (window and tray), shipped inside the executable.
#include <gdk-pixbuf/gdk-pixbuf.h>

namespace kora::gtk {

// Owned by the module; never unref it. nullptr only if the embedded image is damaged.
GdkPixbuf* icone_app();

}  // namespace kora::gtk
