// The window `main`: a GtkWindow holding one WebKitWebView that shows the packed
// UI from the kora:// scheme (esquema.cpp) and talks to the page through
// ponte_pagina.cpp; its size, zoom, theme and saved state live here.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>
#include <future>
#include <iostream>
#include <thread>

#include "../../estado.hpp"
#include "../estado_janela.hpp"
#include "../fabrica.hpp"
#include "../navegacao.hpp"
#include "desktop.hpp"
#include "downloads.hpp"
#include "esquema.hpp"
#include "fila.hpp"
#include "icone.hpp"
#include "isolamento.hpp"
#include "ponte_pagina.hpp"

namespace kora {
namespace {

// This is how long the window waits after the last state change before writing to disk; each new
// change restarts the wait.
constexpr guint kAtrasoSalvarMs = 400;

// True only for names longer than five characters ending in "-dark" in any case: "Adwaita-dark"
// yes, "-dark" alone or nullptr no.
bool termina_em_dark(const char* nome) {
  if (nome == nullptr) return false;
  const std::size_t n = std::strlen(nome);
  return n > 5 && g_ascii_strcasecmp(nome + n - 5, "-dark") == 0;
}

using gtk::Fila;
using gtk::PontePagina;

// The Linux PlataformaJanela. Its public hooks may be called from any thread and reach GTK through
// no_gtk or the queue. The signal handlers already run on the GTK thread. Members are built in
// declaration order, so op_, thread_gtk_ and fila_ exist before ponte_ takes them.
class JanelaGtk final : public PlataformaJanela {
 public:
  // The id of the constructing thread becomes the GTK thread id used by no_gtk and the bridge, so
  // the object must be built on that thread.
  explicit JanelaGtk(OpcoesJanela op)
      : op_(std::move(op)), thread_gtk_(std::this_thread::get_id()), ponte_(op_, fila_, thread_gtk_) {}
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
  static gboolean ao_decidir(WebKitWebView*, WebKitPolicyDecision* d, WebKitPolicyDecisionType t, gpointer);
  static GtkWidget* ao_criar(WebKitWebView*, WebKitNavigationAction* a, gpointer);
  static void ao_alocar(GtkWidget*, GdkRectangle*, gpointer eu);
  static gboolean ao_fechar(GtkWidget*, GdkEvent*, gpointer eu);
  static gboolean ao_configurar(GtkWidget*, GdkEventConfigure*, gpointer eu);
  static gboolean ao_estado(GtkWidget*, GdkEventWindowState* e, gpointer eu);
  static void ao_processo_caiu(WebKitWebView* v, WebKitWebProcessTerminationReason, gpointer);

  // ponte_ keeps a reference to this member. Because op_ is declared first, it is destroyed after
  // ponte_.
  OpcoesJanela op_;
  std::thread::id thread_gtk_;
  GtkWidget* janela_ = nullptr;
  WebKitWebView* view_ = nullptr;
  // This holds the last normal geometry plus the maximized, full-screen and decoration flags; it
  // is read once in construir and written to caminho_estado_.
  EstadoJanela estado_;
  std::string caminho_estado_;
  // This is the id of the armed debounce timeout, or 0 when none is pending.
  guint salvar_id_ = 0;
  // This is the last size and scale sent to ao_redimensionar, so repeated allocations with equal
  // values are not reported again.
  Tamanho ultimo_tamanho_;
  int ultima_escala_ = 0;
  // This is set when fazer_definir_tema replaced a "-dark" theme name, so the next call resets the
  // name to the system value.
  bool tema_trocou_nome_ = false;

  // The queue is shared with the bridge and its pending answers. Closing it in the destructor
  // keeps queued work from touching this object afterwards.
  std::shared_ptr<Fila> fila_ = std::make_shared<Fila>();
  PontePagina ponte_;
};

template <class F>
auto JanelaGtk::no_gtk(F f) -> decltype(f()) {
  // On the GTK thread the call is made directly. Queueing and then waiting there would block the
  // very loop that has to run the task.
  if (std::this_thread::get_id() == thread_gtk_) return f();
  using R = decltype(f());
  std::promise<R> promessa;
  auto futuro = promessa.get_future();
  // The captures refer to locals of this frame, which stays blocked in futuro.get() below while it
  // waits for the value.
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
  // The queue is closed first, so queued scripts and answers are dropped instead of reaching the
  // view. Then the save timeout, whose data is this object, is removed before the window goes.
  fila_->fechar();
  if (salvar_id_ != 0) g_source_remove(salvar_id_);
  if (janela_ != nullptr) gtk_widget_destroy(janela_);
}

// The saved state is read first because it sizes the window. The context, scheme, bridge, view and
// window follow, and the page loads only once every signal is connected.
Resultado<void> JanelaGtk::construir() {
  caminho_estado_ = caminho_estado_janela();
  if (auto lido = ler_estado_janela(caminho_estado_)) estado_ = *lido;

  WebKitWebContext* contexto = webkit_web_context_new();
  // Page content runs in WebKit's sandbox. It needs no extra path: the packed UI
  // comes from memory through the kora:// scheme, answered by this process.
  if (gtk::isolamento_disponivel()) {
    webkit_web_context_set_sandbox_enabled(contexto, TRUE);
  } else {
    std::cerr << "kora-dudi: isolamento do conteúdo web indisponível nesta máquina (bubblewrap não roda aqui); "
                 "a página roda sem ele.\n";
  }
  webkit_web_context_set_cache_model(contexto, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  // The callback's data is this object, with no destroy function, so the window must outlive
  // requests on this context.
  webkit_web_context_register_uri_scheme(contexto, std::string(kEsquemaApp).c_str(), &JanelaGtk::ao_pedir_arquivo, this,
                                         nullptr);
  WebKitSecurityManager* seguranca = webkit_web_context_get_security_manager(contexto);
  // Marking the scheme secure and CORS-enabled lets the packed page count as a secure origin and
  // have its own requests pass CORS checks.
  webkit_security_manager_register_uri_scheme_as_secure(seguranca, std::string(kEsquemaApp).c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(seguranca, std::string(kEsquemaApp).c_str());

  WebKitUserContentManager* conteudo = webkit_user_content_manager_new();
  // The bridge handlers must be registered on the content manager before the view is created with
  // it, so that the first page load already has them.
  ponte_.conectar(conteudo);

  view_ = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", contexto, "user-content-manager", conteudo, nullptr));
  // The view was created holding these two objects, so the local references are released here.
  g_object_unref(contexto);
  g_object_unref(conteudo);
  if (view_ == nullptr) return Falha{"não foi possível criar o navegador embutido"};

  WebKitSettings* ajustes = webkit_web_view_get_settings(view_);
  // The packed UI gets no inspector, no windows opened by script and no swipe back or forward.
  webkit_settings_set_enable_developer_extras(ajustes, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(ajustes, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(ajustes, FALSE);

  g_signal_connect(view_, "decide-policy", G_CALLBACK(&JanelaGtk::ao_decidir), this);
  g_signal_connect(view_, "create", G_CALLBACK(&JanelaGtk::ao_criar), this);
  g_signal_connect(view_, "size-allocate", G_CALLBACK(&JanelaGtk::ao_alocar), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&JanelaGtk::ao_processo_caiu), this);
  gtk::ligar_downloads(webkit_web_view_get_context(view_), view_);
  // The minimum inner size is the web view's own minimum.
  gtk_widget_set_size_request(GTK_WIDGET(view_), kLarguraMinima, kAlturaMinima);

  janela_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_set_name(janela_, "main");
  gtk_window_set_role(GTK_WINDOW(janela_), "main");
  gtk_window_set_title(GTK_WINDOW(janela_), std::string(kNomeProduto).c_str());
  if (GdkPixbuf* icone = gtk::icone_app()) gtk_window_set_icon(GTK_WINDOW(janela_), icone);
  gtk_window_set_default_size(GTK_WINDOW(janela_), estado_.largura, estado_.altura);
  // A position is applied only if one was ever saved; otherwise the window manager places the
  // window.
  if (estado_.tem_posicao) gtk_window_move(GTK_WINDOW(janela_), estado_.x, estado_.y);
  gtk_window_set_decorated(GTK_WINDOW(janela_), estado_.decorada);
  if (estado_.maximizada) gtk_window_maximize(GTK_WINDOW(janela_));
  if (estado_.tela_cheia) gtk_window_fullscreen(GTK_WINDOW(janela_));
  gtk_container_add(GTK_CONTAINER(janela_), GTK_WIDGET(view_));

  g_signal_connect(janela_, "delete-event", G_CALLBACK(&JanelaGtk::ao_fechar), this);
  g_signal_connect(janela_, "configure-event", G_CALLBACK(&JanelaGtk::ao_configurar), this);
  g_signal_connect(janela_, "window-state-event", G_CALLBACK(&JanelaGtk::ao_estado), this);

  // An empty op_.pagina falls back to kPaginaInicial.
  webkit_web_view_load_uri(view_, op_.pagina.empty() ? std::string(kPaginaInicial).c_str() : op_.pagina.c_str());
  gtk_widget_show_all(janela_);
  return {};
}

// ---- packed files and the page bridge ----------------------------------------------

void JanelaGtk::ao_pedir_arquivo(WebKitURISchemeRequest* pedido, gpointer p) {
  // The window arrives as the scheme's user data, and its options supply the reader and the
  // security policy.
  gtk::responder_arquivo(pedido, static_cast<JanelaGtk*>(p)->op_);
}

void JanelaGtk::emitir_evento(std::string_view evento, const std::string& payload_json) {
  // The script is built on the caller's thread and only its evaluation is queued. Events therefore
  // reach the page on the GTK thread in the order they were emitted.
  postar([this, script = PontePagina::script_evento(evento, payload_json)] {
    webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
  });
}

// ---- navigation ----------------------------------------------------------------

gboolean JanelaGtk::ao_decidir(WebKitWebView*, WebKitPolicyDecision* d, WebKitPolicyDecisionType t, gpointer) {
  // Response decisions and any other type return FALSE, so WebKit applies its default handling.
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
  // decidir_navegacao classifies the URL. Every branch settles the decision, hence TRUE at the
  // end.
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

// This runs when the page asks for a new view. The address goes to the desktop, and returning
// nullptr creates no view.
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
  // The result is in device pixels: the logical size times the integer scale, so 800x600 at scale
  // 2 gives 1600x1200.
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
  // Because ultima_escala_ starts at 0 and a GTK scale is at least 1, the first allocation is
  // always reported.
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
  // Hiding instead of destroying keeps the view and its page alive, and returning TRUE stops the
  // default destroy.
  gtk_widget_hide(w);  // the tray keeps the program alive
  return TRUE;
}

gboolean JanelaGtk::ao_configurar(GtkWidget* w, GdkEventConfigure*, gpointer p) {
  auto* eu = static_cast<JanelaGtk*>(p);
  GdkWindow* gw = gtk_widget_get_window(w);
  // An unrealized widget has no GdkWindow yet, and the empty state then counts as the normal
  // state.
  const GdkWindowState s = gw != nullptr ? gdk_window_get_state(gw) : GdkWindowState{};
  // Keep the normal geometry, so leaving maximized or full screen returns to it.
  if ((s & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_TILED |
            GDK_WINDOW_STATE_ICONIFIED)) == 0) {
    // Geometry is taken only in the normal state. A save is still scheduled below for every
    // configure event.
    gtk_window_get_size(GTK_WINDOW(w), &eu->estado_.largura, &eu->estado_.altura);
    gtk_window_get_position(GTK_WINDOW(w), &eu->estado_.x, &eu->estado_.y);
    eu->estado_.tem_posicao = true;
  }
  eu->registrar_mudanca();
  // Returning FALSE lets GTK go on handling the event.
  return FALSE;
}

gboolean JanelaGtk::ao_estado(GtkWidget*, GdkEventWindowState* e, gpointer p) {
  auto* eu = static_cast<JanelaGtk*>(p);
  // Only the maximized and full-screen bits are stored; the normal geometry stays as ao_configurar
  // last recorded it.
  eu->estado_.maximizada = (e->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  eu->estado_.tela_cheia = (e->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  eu->registrar_mudanca();
  return FALSE;
}

void JanelaGtk::registrar_mudanca() {
  // Debounced: a drag produces a burst of events and one write.
  if (salvar_id_ != 0) g_source_remove(salvar_id_);
  // During a drag with events 100 ms apart, each one replaces the timeout, so one write happens
  // 400 ms after the last event.
  salvar_id_ = g_timeout_add(kAtrasoSalvarMs, &JanelaGtk::salvar_adiado, this);
}

gboolean JanelaGtk::salvar_adiado(gpointer p) {
  auto* eu = static_cast<JanelaGtk*>(p);
  // The id is cleared before saving, so salvar_estado does not remove this same source, which
  // already ends by returning G_SOURCE_REMOVE.
  eu->salvar_id_ = 0;
  eu->salvar_estado();
  return G_SOURCE_REMOVE;
}

void JanelaGtk::salvar_estado() {
  // Callers may be on any thread, including ao_fechar on the GTK thread. Any pending debounced
  // save is cancelled so the same state is not written twice, and the current decoration is read
  // just before the write.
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
  // Each call starts again from the system values. Both overrides are reset, and then only what
  // the chosen theme needs is set again.
  return no_gtk([this, tema]() -> Resultado<void> {
    GtkSettings* s = gtk_settings_get_default();
    if (s == nullptr) return Falha{"configurações da janela indisponíveis"};
    // WebKit follows these two settings for prefers-color-scheme, as the frame does.
    gtk_settings_reset_property(s, "gtk-application-prefer-dark-theme");
    if (tema_trocou_nome_) {
      gtk_settings_reset_property(s, "gtk-theme-name");
      tema_trocou_nome_ = false;
    }
    // Tema::sistema stops right after the reset, leaving GTK's own values in place.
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
  // GTK scale factors are integers, so this returns 1.0, 2.0 and so on.
  return no_gtk([this] { return static_cast<double>(gtk_widget_get_scale_factor(janela_)); });
}

void JanelaGtk::fazer_definir_zoom_pagina(double zoom) {
  no_gtk([this, zoom] { webkit_web_view_set_zoom_level(view_, zoom); });
}

void JanelaGtk::fazer_mostrar_janela() {
  no_gtk([this] {
    // A hidden window is moved back to its saved normal position before showing, but not when it
    // is maximized or full screen.
    if (!gtk_widget_get_visible(janela_) && estado_.tem_posicao && !estado_.maximizada && !estado_.tela_cheia) {
      gtk_window_move(GTK_WINDOW(janela_), estado_.x, estado_.y);
    }
    gtk_widget_show(janela_);
    gtk_window_deiconify(GTK_WINDOW(janela_));
    gtk_window_present(GTK_WINDOW(janela_));
  });
}

// Unlike fazer_mostrar_janela, this never shows a hidden window. It only deiconifies, and presents
// the window only when it is visible.
void JanelaGtk::fazer_trazer_janela() {
  no_gtk([this] {
    gtk_window_deiconify(GTK_WINDOW(janela_));
    if (gtk_widget_get_visible(janela_)) gtk_window_present(GTK_WINDOW(janela_));
  });
}

}  // namespace

Resultado<std::unique_ptr<PlataformaJanela>> criar_plataforma_janela(OpcoesJanela opcoes) {
  auto janela = std::make_unique<JanelaGtk>(std::move(opcoes));
  // On failure the half-built window is destroyed along with the unique_ptr, and its Falha is
  // passed on.
  if (auto r = janela->construir(); !r) return Falha{r.falha()};
  return std::unique_ptr<PlataformaJanela>(std::move(janela));
}

}  // namespace kora
