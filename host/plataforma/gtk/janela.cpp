// The window `main`: a GtkWindow holding one WebKitWebView that shows the packed
// UI from the kora:// scheme, answers the page's invokes and receives events.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "../../estado.hpp"
#include "../estado_janela.hpp"
#include "../navegacao.hpp"
#include "desktop.hpp"
#include "fabrica.hpp"
#include "icone.hpp"

namespace kora {
namespace {

constexpr const char* kManipulador = "kora";
constexpr const char* kManipuladorAbrir = "kora_abrir";
constexpr guint kAtrasoSalvarMs = 400;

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

std::string texto_json(std::string_view s) {
  std::string r = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        r += "\\\"";
        break;
      case '\\':
        r += "\\\\";
        break;
      case '\n':
        r += "\\n";
        break;
      case '\r':
        r += "\\r";
        break;
      case '\t':
        r += "\\t";
        break;
      default:
        if (c < 0x20) {
          char b[8];
          g_snprintf(b, sizeof b, "\\u%04x", c);
          r += b;
        } else {
          r.push_back(static_cast<char>(c));
        }
    }
  }
  return r + "\"";
}

bool termina_em_dark(const char* nome) {
  if (nome == nullptr) return false;
  const std::size_t n = std::strlen(nome);
  return n > 5 && g_ascii_strcasecmp(nome + n - 5, "-dark") == 0;
}

// Tasks for the GTK thread, run in the order they were queued. Shared with the
// idle callbacks and pending answers so that nothing runs on a destroyed window.
struct Fila {
  std::mutex mutex;
  std::deque<std::function<void()>> tarefas;
  bool agendada = false;
  bool fechada = false;

  static void postar(const std::shared_ptr<Fila>& fila, std::function<void()> f) {
    {
      std::lock_guard trava(fila->mutex);
      if (fila->fechada) return;
      fila->tarefas.push_back(std::move(f));
      if (fila->agendada) return;
      fila->agendada = true;
    }
    // Always through the loop (never inline), so a queued task runs after the current one.
    g_idle_add_full(G_PRIORITY_DEFAULT, &Fila::drenar, new std::shared_ptr<Fila>(fila),
                    [](gpointer p) { delete static_cast<std::shared_ptr<Fila>*>(p); });
  }

  static gboolean drenar(gpointer p) {
    Fila& fila = **static_cast<std::shared_ptr<Fila>*>(p);
    while (true) {
      std::function<void()> f;
      {
        std::lock_guard trava(fila.mutex);
        if (fila.tarefas.empty() || fila.fechada) {
          fila.agendada = false;
          return G_SOURCE_REMOVE;
        }
        f = std::move(fila.tarefas.front());
        fila.tarefas.pop_front();
      }
      f();
    }
  }

  bool vazia() {
    std::lock_guard trava(mutex);
    return tarefas.empty();
  }

  void fechar() {
    std::deque<std::function<void()>> descartadas;
    {
      std::lock_guard trava(mutex);
      fechada = true;
      descartadas.swap(tarefas);
    }
  }
};

// One invoke waiting for its answer. The reply and the JS context are only
// touched on the GTK thread.
struct Pendente {
  WebKitScriptMessageReply* resposta = nullptr;
  JSCContext* contexto = nullptr;
};

class JanelaGtk final : public PlataformaJanela {
 public:
  explicit JanelaGtk(OpcoesJanela op) : op_(std::move(op)), thread_gtk_(std::this_thread::get_id()) {}
  ~JanelaGtk() override;

  Resultado<void> construir();
  void emitir_evento(std::string_view evento, const std::string& payload_json) override;
  void salvar_estado() override;

 protected:
  Resultado<void> fazer_definir_tema(Tema tema) override;
  Resultado<Tamanho> fazer_tamanho_interno() override;
  double fazer_escala() override;
  void fazer_definir_zoom_pagina(double zoom) override;
  void fazer_mostrar_janela() override;
  void fazer_trazer_janela() override;
  Resultado<void> fazer_notificar(const std::string& titulo, const std::string& corpo) override {
    return gtk::notificar_desktop(titulo, corpo);
  }
  bool fazer_abrir_url(const std::string& url) override { return gtk::abrir_no_desktop(url); }

 private:
  // Runs f on the GTK thread: inline when already there, otherwise queued and waited for.
  template <class F>
  auto no_gtk(F f) -> decltype(f());
  // Queues f for the GTK thread; everything queued runs in order.
  void postar(std::function<void()> f);

  Tamanho tamanho_agora() const;
  void registrar_mudanca();
  static gboolean salvar_adiado(gpointer eu);

  // Web view callbacks.
  static void ao_pedir_arquivo(WebKitURISchemeRequest* pedido, gpointer eu);
  static gboolean ao_mensagem(WebKitUserContentManager*, JSCValue* v, WebKitScriptMessageReply* r, gpointer eu);
  static void ao_abrir_link(WebKitUserContentManager*, WebKitJavascriptResult* r, gpointer);
  static gboolean ao_decidir(WebKitWebView*, WebKitPolicyDecision* d, WebKitPolicyDecisionType t, gpointer);
  static GtkWidget* ao_criar(WebKitWebView*, WebKitNavigationAction* a, gpointer);
  static void ao_alocar(GtkWidget*, GdkRectangle*, gpointer eu);
  static gboolean ao_fechar(GtkWidget*, GdkEvent*, gpointer eu);
  static gboolean ao_configurar(GtkWidget*, GdkEventConfigure*, gpointer eu);
  static gboolean ao_estado(GtkWidget*, GdkEventWindowState* e, gpointer eu);
  static void ao_processo_caiu(WebKitWebView* v, WebKitWebProcessTerminationReason, gpointer);

  static void responder(const std::shared_ptr<Fila>& fila, std::thread::id gtk, const std::shared_ptr<Pendente>& p,
                        bool ok, const std::string& texto);

  OpcoesJanela op_;
  std::thread::id thread_gtk_;
  GtkWidget* janela_ = nullptr;
  WebKitWebView* view_ = nullptr;
  EstadoJanela estado_;
  std::string caminho_estado_;
  guint salvar_id_ = 0;
  Tamanho ultimo_tamanho_;
  int ultima_escala_ = 0;
  bool tema_trocou_nome_ = false;

  std::shared_ptr<Fila> fila_ = std::make_shared<Fila>();
};

template <class F>
auto JanelaGtk::no_gtk(F f) -> decltype(f()) {
  if (std::this_thread::get_id() == thread_gtk_) return f();
  using R = decltype(f());
  std::promise<R> promessa;
  auto futuro = promessa.get_future();
  postar([&] {
    if constexpr (std::is_void_v<R>) {
      f();
      promessa.set_value();
    } else {
      promessa.set_value(f());
    }
  });
  return futuro.get();
}

void JanelaGtk::postar(std::function<void()> f) { Fila::postar(fila_, std::move(f)); }

JanelaGtk::~JanelaGtk() {
  fila_->fechar();
  if (salvar_id_ != 0) g_source_remove(salvar_id_);
  if (janela_ != nullptr) gtk_widget_destroy(janela_);
}

Resultado<void> JanelaGtk::construir() {
  caminho_estado_ = caminho_estado_janela();
  if (auto lido = ler_estado_janela(caminho_estado_)) estado_ = *lido;

  WebKitWebContext* contexto = webkit_web_context_new();
  webkit_web_context_set_cache_model(contexto, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  webkit_web_context_register_uri_scheme(contexto, std::string(kEsquemaApp).c_str(), &JanelaGtk::ao_pedir_arquivo, this,
                                         nullptr);
  WebKitSecurityManager* seguranca = webkit_web_context_get_security_manager(contexto);
  webkit_security_manager_register_uri_scheme_as_secure(seguranca, std::string(kEsquemaApp).c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(seguranca, std::string(kEsquemaApp).c_str());

  WebKitUserContentManager* conteudo = webkit_user_content_manager_new();
  g_signal_connect(conteudo, "script-message-with-reply-received::kora", G_CALLBACK(&JanelaGtk::ao_mensagem), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(conteudo, kManipulador, nullptr);
  g_signal_connect(conteudo, "script-message-received::kora_abrir", G_CALLBACK(&JanelaGtk::ao_abrir_link), this);
  webkit_user_content_manager_register_script_message_handler(conteudo, kManipuladorAbrir);
  WebKitUserScript* links = webkit_user_script_new(kScriptLinks, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(conteudo, links);
  webkit_user_script_unref(links);

  view_ = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", contexto, "user-content-manager", conteudo, nullptr));
  g_object_unref(contexto);
  g_object_unref(conteudo);
  if (view_ == nullptr) return Falha{"não foi possível criar o navegador embutido"};

  WebKitSettings* ajustes = webkit_web_view_get_settings(view_);
  webkit_settings_set_enable_developer_extras(ajustes, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(ajustes, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(ajustes, FALSE);

  g_signal_connect(view_, "decide-policy", G_CALLBACK(&JanelaGtk::ao_decidir), this);
  g_signal_connect(view_, "create", G_CALLBACK(&JanelaGtk::ao_criar), this);
  g_signal_connect(view_, "size-allocate", G_CALLBACK(&JanelaGtk::ao_alocar), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&JanelaGtk::ao_processo_caiu), this);
  // The minimum inner size is the web view's own minimum.
  gtk_widget_set_size_request(GTK_WIDGET(view_), kLarguraMinima, kAlturaMinima);

  janela_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_set_name(janela_, "main");
  gtk_window_set_role(GTK_WINDOW(janela_), "main");
  gtk_window_set_title(GTK_WINDOW(janela_), std::string(kNomeProduto).c_str());
  if (GdkPixbuf* icone = gtk::icone_app()) gtk_window_set_icon(GTK_WINDOW(janela_), icone);
  gtk_window_set_default_size(GTK_WINDOW(janela_), estado_.largura, estado_.altura);
  if (estado_.tem_posicao) gtk_window_move(GTK_WINDOW(janela_), estado_.x, estado_.y);
  gtk_window_set_decorated(GTK_WINDOW(janela_), estado_.decorada);
  if (estado_.maximizada) gtk_window_maximize(GTK_WINDOW(janela_));
  if (estado_.tela_cheia) gtk_window_fullscreen(GTK_WINDOW(janela_));
  gtk_container_add(GTK_CONTAINER(janela_), GTK_WIDGET(view_));

  g_signal_connect(janela_, "delete-event", G_CALLBACK(&JanelaGtk::ao_fechar), this);
  g_signal_connect(janela_, "configure-event", G_CALLBACK(&JanelaGtk::ao_configurar), this);
  g_signal_connect(janela_, "window-state-event", G_CALLBACK(&JanelaGtk::ao_estado), this);

  webkit_web_view_load_uri(view_, op_.pagina.empty() ? std::string(kPaginaInicial).c_str() : op_.pagina.c_str());
  gtk_widget_show_all(janela_);
  return {};
}

// ---- packed files -------------------------------------------------------------

void JanelaGtk::ao_pedir_arquivo(WebKitURISchemeRequest* pedido, gpointer p) {
  auto* eu = static_cast<JanelaGtk*>(p);
  std::optional<Ativo> ativo;
  GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(pedido), G_URI_FLAGS_NONE, nullptr);
  if (uri != nullptr) {
    const char* host = g_uri_get_host(uri);
    if (host != nullptr && g_ascii_strcasecmp(host, std::string(kHostApp).c_str()) == 0 && eu->op_.ler_ativo) {
      ativo = eu->op_.ler_ativo(g_uri_get_path(uri));
    }
    g_uri_unref(uri);
  }
  const std::string politica = eu->op_.politica ? eu->op_.politica() : std::string();
  std::string corpo = ativo ? std::move(ativo->conteudo) : std::string("não encontrado");
  const std::string tipo = ativo ? ativo->mime : std::string("text/plain; charset=utf-8");
  const gsize tamanho = corpo.size();
  GBytes* bytes = g_bytes_new_take(g_memdup2(corpo.data(), tamanho), tamanho);
  GInputStream* entrada = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* r = webkit_uri_scheme_response_new(entrada, static_cast<gint64>(tamanho));
  webkit_uri_scheme_response_set_status(r, ativo ? 200 : 404, nullptr);
  SoupMessageHeaders* cab = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // set_content_type is ignored once headers are set: the type goes in here.
  soup_message_headers_append(cab, "Content-Type", tipo.c_str());
  if (!politica.empty()) soup_message_headers_append(cab, "Content-Security-Policy", politica.c_str());
  soup_message_headers_append(cab, "X-Content-Type-Options", "nosniff");
  webkit_uri_scheme_response_set_http_headers(r, cab);
  webkit_uri_scheme_request_finish_with_response(pedido, r);
  g_object_unref(r);
  g_object_unref(entrada);
  g_bytes_unref(bytes);
}

// ---- page ↔ host ---------------------------------------------------------------

gboolean JanelaGtk::ao_mensagem(WebKitUserContentManager*, JSCValue* v, WebKitScriptMessageReply* r, gpointer p) {
  auto* eu = static_cast<JanelaGtk*>(p);
  std::string comando;
  std::string args;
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
  auto usado = std::make_shared<std::atomic<bool>>(false);
  eu->op_.ao_invocar(comando, args,
                     [fila = eu->fila_, gtk = eu->thread_gtk_, pendente, usado](bool ok, std::string texto) {
                       if (usado->exchange(true)) return;
                       responder(fila, gtk, pendente, ok, texto);
                     });
  return TRUE;
}

void JanelaGtk::responder(const std::shared_ptr<Fila>& fila, std::thread::id gtk, const std::shared_ptr<Pendente>& p,
                          bool ok, const std::string& texto) {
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
    webkit_script_message_reply_unref(p->resposta);
    p->resposta = nullptr;
  };
  // Inline only when nothing is queued: answers stay behind events already sent.
  if (std::this_thread::get_id() == gtk && fila->vazia()) return entregar();
  Fila::postar(fila, std::move(entregar));
}

void JanelaGtk::emitir_evento(std::string_view evento, const std::string& payload_json) {
  std::string script =
      "if (typeof window.__koraEvento === 'function') window.__koraEvento({\"evento\":" + texto_json(evento) +
      ",\"payload\":" + (payload_json.empty() ? "null" : payload_json) + "});";
  postar([this, script = std::move(script)] {
    webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
  });
}

void JanelaGtk::ao_abrir_link(WebKitUserContentManager*, WebKitJavascriptResult* r, gpointer) {
  JSCValue* v = webkit_javascript_result_get_js_value(r);
  if (!jsc_value_is_string(v)) return;
  gchar* url = jsc_value_to_string(v);
  gtk::abrir_no_desktop(url);  // refused schemes and failures are ignored
  g_free(url);
}

// ---- navigation ----------------------------------------------------------------

gboolean JanelaGtk::ao_decidir(WebKitWebView*, WebKitPolicyDecision* d, WebKitPolicyDecisionType t, gpointer) {
  if (t != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && t != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  WebKitNavigationAction* acao =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(d));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(acao));
  const std::string url = uri != nullptr ? uri : "";
  if (t == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    // No second window, ever: the address goes to the default browser.
    gtk::abrir_no_desktop(url);
    webkit_policy_decision_ignore(d);
    return TRUE;
  }
  switch (decidir_navegacao(url)) {
    case Navegacao::permitir:
      webkit_policy_decision_use(d);
      break;
    case Navegacao::abrir_fora:
      gtk::abrir_no_desktop(url);
      webkit_policy_decision_ignore(d);
      break;
    case Navegacao::cancelar:
      webkit_policy_decision_ignore(d);
      break;
  }
  return TRUE;
}

GtkWidget* JanelaGtk::ao_criar(WebKitWebView*, WebKitNavigationAction* a, gpointer) {
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(a));
  if (uri != nullptr) gtk::abrir_no_desktop(uri);
  return nullptr;  // window.open answers null
}

void JanelaGtk::ao_processo_caiu(WebKitWebView* v, WebKitWebProcessTerminationReason, gpointer) {
  // A crashed or killed web process leaves a blank window: start the UI again.
  webkit_web_view_reload(v);
}

// ---- size, zoom and window state -------------------------------------------------

Tamanho JanelaGtk::tamanho_agora() const {
  const int escala = gtk_widget_get_scale_factor(janela_);
  int w = gtk_widget_get_allocated_width(GTK_WIDGET(view_));
  int h = gtk_widget_get_allocated_height(GTK_WIDGET(view_));
  if (!gtk_widget_get_realized(GTK_WIDGET(view_)) || w <= 1 || h <= 1) {
    // Not laid out yet: the size it is about to get.
    gtk_window_get_size(GTK_WINDOW(janela_), &w, &h);
  }
  return Tamanho{w * escala, h * escala};
}

void JanelaGtk::ao_alocar(GtkWidget*, GdkRectangle*, gpointer p) {
  auto* eu = static_cast<JanelaGtk*>(p);
  const Tamanho t = eu->tamanho_agora();
  const int escala = gtk_widget_get_scale_factor(eu->janela_);
  if (t.largura == eu->ultimo_tamanho_.largura && t.altura == eu->ultimo_tamanho_.altura &&
      escala == eu->ultima_escala_) {
    return;
  }
  eu->ultimo_tamanho_ = t;
  eu->ultima_escala_ = escala;
  if (eu->op_.ao_redimensionar) eu->op_.ao_redimensionar(t, static_cast<double>(escala));
}

gboolean JanelaGtk::ao_fechar(GtkWidget* w, GdkEvent*, gpointer p) {
  auto* eu = static_cast<JanelaGtk*>(p);
  eu->salvar_estado();
  gtk_widget_hide(w);  // the tray keeps the program alive
  return TRUE;
}

gboolean JanelaGtk::ao_configurar(GtkWidget* w, GdkEventConfigure*, gpointer p) {
  auto* eu = static_cast<JanelaGtk*>(p);
  GdkWindow* gw = gtk_widget_get_window(w);
  const GdkWindowState s = gw != nullptr ? gdk_window_get_state(gw) : GdkWindowState{};
  // Keep the normal geometry, so leaving maximized or full screen returns to it.
  if ((s & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_TILED |
            GDK_WINDOW_STATE_ICONIFIED)) == 0) {
    gtk_window_get_size(GTK_WINDOW(w), &eu->estado_.largura, &eu->estado_.altura);
    gtk_window_get_position(GTK_WINDOW(w), &eu->estado_.x, &eu->estado_.y);
    eu->estado_.tem_posicao = true;
  }
  eu->registrar_mudanca();
  return FALSE;
}

gboolean JanelaGtk::ao_estado(GtkWidget*, GdkEventWindowState* e, gpointer p) {
  auto* eu = static_cast<JanelaGtk*>(p);
  eu->estado_.maximizada = (e->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  eu->estado_.tela_cheia = (e->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  eu->registrar_mudanca();
  return FALSE;
}

void JanelaGtk::registrar_mudanca() {
  // Debounced: a drag produces a burst of events and one write.
  if (salvar_id_ != 0) g_source_remove(salvar_id_);
  salvar_id_ = g_timeout_add(kAtrasoSalvarMs, &JanelaGtk::salvar_adiado, this);
}

gboolean JanelaGtk::salvar_adiado(gpointer p) {
  auto* eu = static_cast<JanelaGtk*>(p);
  eu->salvar_id_ = 0;
  eu->salvar_estado();
  return G_SOURCE_REMOVE;
}

void JanelaGtk::salvar_estado() {
  no_gtk([this] {
    if (salvar_id_ != 0) {
      g_source_remove(salvar_id_);
      salvar_id_ = 0;
    }
    estado_.decorada = gtk_window_get_decorated(GTK_WINDOW(janela_));
    gravar_estado_janela(caminho_estado_, estado_);
  });
}

// ---- Plataforma hooks ------------------------------------------------------------

Resultado<void> JanelaGtk::fazer_definir_tema(Tema tema) {
  return no_gtk([this, tema]() -> Resultado<void> {
    GtkSettings* s = gtk_settings_get_default();
    if (s == nullptr) return Falha{"configurações da janela indisponíveis"};
    // WebKit follows these two settings for prefers-color-scheme, as the frame does.
    gtk_settings_reset_property(s, "gtk-application-prefer-dark-theme");
    if (tema_trocou_nome_) {
      gtk_settings_reset_property(s, "gtk-theme-name");
      tema_trocou_nome_ = false;
    }
    if (tema == Tema::sistema) return {};
    g_object_set(s, "gtk-application-prefer-dark-theme", tema == Tema::escuro, nullptr);
    if (tema == Tema::claro) {
      gchar* nome = nullptr;
      g_object_get(s, "gtk-theme-name", &nome, nullptr);
      if (termina_em_dark(nome)) {
        // A "-dark" system theme is dark regardless of the preference: use its light variant.
        std::string claro(nome, std::strlen(nome) - 5);
        g_object_set(s, "gtk-theme-name", claro.c_str(), nullptr);
        tema_trocou_nome_ = true;
      }
      g_free(nome);
    }
    return {};
  });
}

Resultado<Tamanho> JanelaGtk::fazer_tamanho_interno() {
  return no_gtk([this]() -> Resultado<Tamanho> { return tamanho_agora(); });
}

double JanelaGtk::fazer_escala() {
  return no_gtk([this] { return static_cast<double>(gtk_widget_get_scale_factor(janela_)); });
}

void JanelaGtk::fazer_definir_zoom_pagina(double zoom) {
  no_gtk([this, zoom] { webkit_web_view_set_zoom_level(view_, zoom); });
}

void JanelaGtk::fazer_mostrar_janela() {
  no_gtk([this] {
    if (!gtk_widget_get_visible(janela_) && estado_.tem_posicao && !estado_.maximizada && !estado_.tela_cheia) {
      gtk_window_move(GTK_WINDOW(janela_), estado_.x, estado_.y);
    }
    gtk_widget_show(janela_);
    gtk_window_deiconify(GTK_WINDOW(janela_));
    gtk_window_present(GTK_WINDOW(janela_));
  });
}

void JanelaGtk::fazer_trazer_janela() {
  no_gtk([this] {
    gtk_window_deiconify(GTK_WINDOW(janela_));
    if (gtk_widget_get_visible(janela_)) gtk_window_present(GTK_WINDOW(janela_));
  });
}

}  // namespace

Resultado<std::unique_ptr<PlataformaJanela>> criar_plataforma_janela(OpcoesJanela opcoes) {
  auto janela = std::make_unique<JanelaGtk>(std::move(opcoes));
  if (auto r = janela->construir(); !r) return Falha{r.falha()};
  return std::unique_ptr<PlataformaJanela>(std::move(janela));
}

}  // namespace kora
