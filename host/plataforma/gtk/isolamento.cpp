#include "isolamento.hpp"

#include <glib.h>

namespace kora::gtk {

bool isolamento_disponivel() {
  gchar* bwrap = g_find_program_in_path("bwrap");
  gchar* proxy = g_find_program_in_path("xdg-dbus-proxy");
  bool ok = bwrap != nullptr && proxy != nullptr;
  if (ok) {
    // The same kinds of namespaces the web process gets; a machine without user
    // namespaces fails here instead of leaving the window blank later.
    const gchar* argv[] = {
        bwrap,  "--unshare-all", "--die-with-parent", "--ro-bind", "/", "/", "--proc", "/proc", "--dev", "/dev", "--",
        "true", nullptr};
    gint estado = -1;
    ok = g_spawn_sync(
             nullptr, const_cast<gchar**>(argv), nullptr,
             static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
             nullptr, nullptr, nullptr, nullptr, &estado, nullptr) &&
         g_spawn_check_wait_status(estado, nullptr);
  }
  g_free(bwrap);
  g_free(proxy);
  return ok;
}

}  // namespace kora::gtk
