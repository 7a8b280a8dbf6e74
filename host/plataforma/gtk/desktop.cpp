#include "desktop.hpp"

#include <gio/gio.h>
#include <libnotify/notify.h>

#include <mutex>

#include "../../estado.hpp"
#include "../navegacao.hpp"

namespace kora::gtk {
namespace {

std::mutex g_notificacoes;

}  // namespace

Resultado<void> notificar_desktop(const std::string& titulo, const std::string& corpo) {
  std::lock_guard trava(g_notificacoes);
  if (!notify_is_initted() && !notify_init(std::string(kNomeProduto).c_str())) {
    return Falha{"serviço de notificações indisponível"};
  }
  // Servers may render the body as markup: a "<b>" from a customer stays text.
  gchar* seguro = g_markup_escape_text(corpo.c_str(), -1);
  NotifyNotification* n = notify_notification_new(titulo.c_str(), seguro, nullptr);
  g_free(seguro);
  notify_notification_set_app_name(n, std::string(kNomeProduto).c_str());
  notify_notification_set_hint_string(n, "desktop-entry", std::string(kIdAplicacao).c_str());
  GError* erro = nullptr;
  const bool ok = notify_notification_show(n, &erro);
  g_object_unref(n);
  if (!ok) {
    std::string texto = erro != nullptr ? erro->message : "a notificação não foi mostrada";
    g_clear_error(&erro);
    return Falha{std::move(texto)};
  }
  return {};
}

bool abrir_no_desktop(const std::string& url) {
  // Only web, mail and phone addresses: other schemes would start arbitrary handlers.
  if (!esquema_externo_permitido(url)) return false;
  GError* erro = nullptr;
  const bool ok = g_app_info_launch_default_for_uri(url.c_str(), nullptr, &erro);
  g_clear_error(&erro);
  return ok;
}

}  // namespace kora::gtk
