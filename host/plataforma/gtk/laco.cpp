// The GTK main loop behind plataforma/laco.hpp.
#include "../laco.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>
#include <memory>

#include "../../estado.hpp"

namespace kora::laco {
namespace {

gboolean rodar_uma_vez(gpointer p) {
  (*static_cast<std::function<void()>*>(p))();
  return G_SOURCE_REMOVE;
}

void apagar(gpointer p) { delete static_cast<std::function<void()>*>(p); }

}  // namespace

bool iniciar(int& argc, char**& argv) {
  g_set_prgname(std::string(kIdAplicacao).c_str());
  g_set_application_name(std::string(kNomeProduto).c_str());
  if (!gtk_init_check(&argc, &argv)) return false;
  // WM_CLASS is "<app id>", "<app id>" (GDK would capitalise the class), the
  // StartupWMClass of the desktop entry, so docks group the window with it. On
  // Wayland the app id is the program name set above.
  gdk_set_program_class(std::string(kIdAplicacao).c_str());
  return true;
}

void rodar() { gtk_main(); }

void encerrar() { gtk_main_quit(); }

void no_laco(std::function<void()> f) {
  g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, &rodar_uma_vez, new std::function<void()>(std::move(f)), &apagar);
}

void ao_pedir_encerramento(std::function<void()> f) {
  for (const int sinal : {SIGTERM, SIGINT}) {
    g_unix_signal_add_full(G_PRIORITY_DEFAULT, sinal, &rodar_uma_vez, new std::function<void()>(f), &apagar);
  }
}

std::string pasta_atual() {
  gchar* p = g_get_current_dir();
  std::string s(p);
  g_free(p);
  return s;
}

}  // namespace kora::laco
