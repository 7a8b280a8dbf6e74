/*
 * Wires WebKit's download signals to the rules in ../downloads.hpp. A download is vetted when it
 * starts, and its destination is reserved on decide-destination. A failure deletes the partial
 * file, and a successful finish posts a desktop notification. The per-download kChaveFalhou flag
 * links the failure and finish handlers.
 */
#include "downloads.hpp"

#include <glib/gstdio.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "../downloads.hpp"
#include "desktop.hpp"

namespace kora::gtk {
namespace {

constexpr const char* kChaveFalhou = "kora-falhou";

std::filesystem::path pasta_downloads() {
  if (const char* pasta = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) return pasta;
  // Fallback for when no XDG download folder is configured.
  return std::filesystem::path(g_get_home_dir()) / "Downloads";
}

gboolean ao_decidir_destino(WebKitDownload* d, gchar* sugerido, gpointer) {
  auto reserva = reservar_download(pasta_downloads(), nome_do_download(sugerido != nullptr ? sugerido : ""));
  if (!reserva) {
    std::cerr << "kora-dudi: download recusado: " << reserva.falha() << "\n";
    webkit_download_cancel(d);
    // TRUE tells WebKit the destination was handled, here by cancelling.
    return TRUE;
  }
  // The empty file just made holds the name; the download fills it.
  webkit_download_set_allow_overwrite(d, TRUE);
  // Overwriting must be allowed because the reserved empty file already exists at that path.
  webkit_download_set_destination(d, reserva.valor().c_str());
  return TRUE;
}

void ao_falhar(WebKitDownload* d, GError*, gpointer) {
  g_object_set_data(G_OBJECT(d), kChaveFalhou, GINT_TO_POINTER(1));
  if (const char* destino = webkit_download_get_destination(d)) g_remove(destino);
}

void ao_terminar(WebKitDownload* d, gpointer) {
  const char* destino = webkit_download_get_destination(d);
  // finished also arrives after failed, so the flag keeps a failed download from being announced
  // as saved.
  if (g_object_get_data(G_OBJECT(d), kChaveFalhou) != nullptr || destino == nullptr) return;
  const std::filesystem::path caminho(destino);
  notificar_desktop("Arquivo salvo",
                    caminho.filename().string() + " está na pasta " + caminho.parent_path().string() + ".");
}

// view is the web view given to ligar_downloads; a download started by any other view of the same
// context is cancelled before a destination is chosen.
void ao_comecar(WebKitWebContext*, WebKitDownload* d, gpointer view) {
  WebKitURIRequest* pedido = webkit_download_get_request(d);
  const char* uri = pedido != nullptr ? webkit_uri_request_get_uri(pedido) : nullptr;
  // Only the app's own page may put files on disk, and only its own data.
  if (webkit_download_get_web_view(d) != view || uri == nullptr || !download_permitido(uri)) {
    webkit_download_cancel(d);
    return;
  }
  g_signal_connect(d, "decide-destination", G_CALLBACK(ao_decidir_destino), nullptr);
  g_signal_connect(d, "failed", G_CALLBACK(ao_falhar), nullptr);
  g_signal_connect(d, "finished", G_CALLBACK(ao_terminar), nullptr);
}

}  // namespace

void ligar_downloads(WebKitWebContext* contexto, WebKitWebView* view) {
  g_signal_connect(contexto, "download-started", G_CALLBACK(ao_comecar), view);
}

}  // namespace kora::gtk
