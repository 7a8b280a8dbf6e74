/*
 * Decodes the PNG bytes embedded in the executable into a pixbuf once, on the first call, and
 * keeps it for the rest of the program. A failed load or close leaves it nullptr for every later
 * call.
 */
#include "icone.hpp"

#include <cstddef>

extern const unsigned char kora_icone[];
extern const std::size_t kora_icone_tamanho;

namespace kora::gtk {

GdkPixbuf* icone_app() {
  static GdkPixbuf* const icone = [] {
    GdkPixbufLoader* leitor = gdk_pixbuf_loader_new_with_type("png", nullptr);
    if (leitor == nullptr) return static_cast<GdkPixbuf*>(nullptr);
    GdkPixbuf* p = nullptr;
    if (gdk_pixbuf_loader_write(leitor, kora_icone, kora_icone_tamanho, nullptr) &&
        gdk_pixbuf_loader_close(leitor, nullptr)) {
      p = gdk_pixbuf_loader_get_pixbuf(leitor);
      if (p != nullptr) g_object_ref(p);
    } else {
      gdk_pixbuf_loader_close(leitor, nullptr);
    }
    g_object_unref(leitor);
    return p;
  }();
  return icone;
}

}  // namespace kora::gtk
