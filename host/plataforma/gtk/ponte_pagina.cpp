/*
 * Connects the web view's content manager to the host. Invokes from the page arrive on the "kora"
 * handler with a reply object. Each becomes a command name plus JSON args and goes to
 * op_.ao_invocar with a completion that takes effect only once. Links caught by the injected click
 * script arrive on "kora_abrir". Each reply sits in a shared Pendente: the first completion call
 * answers it, and if it is still unanswered when the last copy is destroyed, it is rejected with
 * an error. Answers and rejections both reach WebKit through the shared Fila, behind events
 * already queued.
 */
#include "ponte_pagina.hpp"

#include <atomic>
#include <nlohmann/json.hpp>

#include "desktop.hpp"

namespace kora::gtk {
namespace {

// Each name must match the window.webkit.messageHandlers name the page scripts post to.
constexpr const char* kManipulador = "kora";
constexpr const char* kManipuladorAbrir = "kora_abrir";

// Opens links the page marks as external (target=_blank, Ctrl/Shift) with the
// desktop's default handler. A user script, so the page's CSP does not apply.
constexpr const char* kScriptLinks = R"JS((() => {
  document.addEventListener('click', (e) => {
    if (e.defaultPrevented || e.button !== 0 || e.metaKey || e.altKey) return;
    const a = e.target instanceof Element ? e.target.closest('a') : null;
    if (!a || typeof a.href !== 'string' || !a.href) return;
    if (!(a.target === '_blank' || e.ctrlKey || e.shiftKey)) return;
    let u;
    try { u = new URL(a.href, location.href); } catch { return; }
    if (!['http:', 'https:', 'mailto:', 'tel:'].includes(u.protocol)) return;
    e.preventDefault();
    window.webkit.messageHandlers.kora_abrir.postMessage(u.href);
  });
})();)JS";

// One invoke waiting for its answer. The reply and the JS context are only
// touched on the GTK thread.
struct Pendente {
  // This is an owned reference to the page's reply. It becomes nullptr once answered, which tells
  // the deleter not to answer again.
  WebKitScriptMessageReply* resposta = nullptr;
  // This is an owned reference to the context the message came from, used to build the returned
  // value from JSON.
  JSCContext* contexto = nullptr;
};

// An ok answer returns texto parsed as JSON, with empty text becoming null. Ok text that fails to
// parse becomes an error, and a failed answer passes texto as the error message.
void responder(const std::shared_ptr<Fila>& fila, std::thread::id gtk, const std::shared_ptr<Pendente>& p, bool ok,
               const std::string& texto) {
  auto entregar = [p, ok, texto] {
    if (p->resposta == nullptr) return;
    if (ok) {
      JSCValue* valor = jsc_value_new_from_json(p->contexto, texto.empty() ? "null" : texto.c_str());
      if (valor != nullptr) {
        webkit_script_message_reply_return_value(p->resposta, valor);
        g_object_unref(valor);
      } else {
        webkit_script_message_reply_return_error_message(p->resposta, "resposta inválida do app");
      }
    } else {
      webkit_script_message_reply_return_error_message(p->resposta, texto.c_str());
    }
    // The reference taken in ao_mensagem is dropped and resposta cleared, so the Pendente deleter
    // treats the invoke as answered.
    webkit_script_message_reply_unref(p->resposta);
    p->resposta = nullptr;
  };
  // Inline only when nothing is queued: answers stay behind events already sent.
  if (std::this_thread::get_id() == gtk && fila->vazia()) return entregar();
  Fila::postar(fila, std::move(entregar));
}

}  // namespace

void PontePagina::conectar(WebKitUserContentManager* conteudo) {
  // The "::kora" detail limits this handler to messages for the handler registered next under
  // kManipulador.
  g_signal_connect(conteudo, "script-message-with-reply-received::kora", G_CALLBACK(&PontePagina::ao_mensagem), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(conteudo, kManipulador, nullptr);
  g_signal_connect(conteudo, "script-message-received::kora_abrir", G_CALLBACK(&PontePagina::ao_abrir_link), this);
  webkit_user_content_manager_register_script_message_handler(conteudo, kManipuladorAbrir);
  // The script is injected at document start in the top frame only, so its click listener is in
  // place before the page's own scripts run.
  WebKitUserScript* links = webkit_user_script_new(kScriptLinks, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(conteudo, links);
  webkit_user_script_unref(links);
}

std::string PontePagina::script_evento(std::string_view evento, const std::string& payload_json) {
  // The name is encoded as a JSON string, with invalid UTF-8 replaced, while payload_json is
  // inserted as given. For example, evento "x" with an empty payload yields
  // {"evento":"x","payload":null}.
  const std::string nome =
      nlohmann::json(std::string(evento)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return "if (typeof window.__koraEvento === 'function') window.__koraEvento({\"evento\":" + nome +
         ",\"payload\":" + (payload_json.empty() ? "null" : payload_json) + "});";
}

gboolean PontePagina::ao_mensagem(WebKitUserContentManager*, JSCValue* v, WebKitScriptMessageReply* r, gpointer p) {
  auto* eu = static_cast<PontePagina*>(p);
  std::string comando;
  std::string args;
  // Only an object whose comando is a non-empty string is accepted. args is serialized back to
  // JSON and left empty when it is undefined or null.
  if (jsc_value_is_object(v)) {
    JSCValue* c = jsc_value_object_get_property(v, "comando");
    if (jsc_value_is_string(c)) {
      gchar* s = jsc_value_to_string(c);
      comando = s;
      g_free(s);
    }
    g_object_unref(c);
    JSCValue* a = jsc_value_object_get_property(v, "args");
    if (!jsc_value_is_undefined(a) && !jsc_value_is_null(a)) {
      gchar* s = jsc_value_to_json(a, 0);
      if (s != nullptr) args = s;
      g_free(s);
    }
    g_object_unref(a);
  }
  if (comando.empty() || !eu->op_.ao_invocar) {
    webkit_script_message_reply_return_error_message(r, "pedido inválido");
    return TRUE;
  }
  // The deleter runs when the last copy of pendente, held by the completion given to ao_invocar,
  // is destroyed. It queues the cleanup for the GTK thread instead of touching WebKit where it
  // runs.
  auto pendente = std::shared_ptr<Pendente>(
      new Pendente{webkit_script_message_reply_ref(r), JSC_CONTEXT(g_object_ref(jsc_value_get_context(v)))},
      [fila = eu->fila_](Pendente* x) {
        // Never answered: reject rather than leave the page waiting.
        Fila::postar(fila, [x] {
          if (x->resposta != nullptr) {
            webkit_script_message_reply_return_error_message(x->resposta, "o app não respondeu a este pedido");
            webkit_script_message_reply_unref(x->resposta);
          }
          if (x->contexto != nullptr) g_object_unref(x->contexto);
          delete x;
        });
      });
  // This flag is shared by every copy of the completion: exchange lets only the first call answer,
  // and later calls return at once.
  auto usado = std::make_shared<std::atomic<bool>>(false);
  eu->op_.ao_invocar(comando, args,
                     [fila = eu->fila_, gtk = eu->thread_gtk_, pendente, usado](bool ok, std::string texto) {
                       if (usado->exchange(true)) return;
                       responder(fila, gtk, pendente, ok, texto);
                     });
  return TRUE;
}

void PontePagina::ao_abrir_link(WebKitUserContentManager*, WebKitJavascriptResult* r, gpointer) {
  JSCValue* v = webkit_javascript_result_get_js_value(r);
  // Any message that is not a string is ignored.
  if (!jsc_value_is_string(v)) return;
  gchar* url = jsc_value_to_string(v);
  abrir_no_desktop(url);  // refused schemes and failures are ignored
  g_free(url);
}

}  // namespace kora::gtk
