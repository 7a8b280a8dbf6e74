// Baseline for bench/arranque.sh: a bare GTK window with one WebKitGTK view
// loading a one-line page, nothing else.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* janela = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(janela), "janela nua");
  gtk_window_set_default_size(GTK_WINDOW(janela), 1280, 800);
  GtkWidget* view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(janela), view);
  g_signal_connect(janela, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_html(
      WEBKIT_WEB_VIEW(view),
      "<body style=\"margin:0;height:100vh;display:grid;place-items:center;font:48px sans-serif\">ok</body>", nullptr);
  gtk_widget_show_all(janela);
  gtk_main();
  return 0;
}
