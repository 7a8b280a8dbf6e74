// The tray icon "kora". A StatusNotifierItem on the session bus (left click =
// Activate = show the window; the menu is served by libdbusmenu and opens on a
// right click), registered with the watcher whenever one appears. Without a
// watcher, a GtkStatusIcon in the X11 notification area does the same job.
#include <gtk/gtk.h>
#include <libdbusmenu-glib/dbusmenu-glib.h>
#include <unistd.h>

#include "../../estado.hpp"
#include "../fabrica.hpp"
#include "icone.hpp"

namespace kora {
namespace {

// Object paths for the item and its menu; the Menu property hands kCaminhoMenu to the host so it
// can fetch the menu from the dbusmenu server.
constexpr const char* kCaminhoItem = "/StatusNotifierItem";
constexpr const char* kCaminhoMenu = "/MenuBar";
constexpr const char* kIdBandeja = "kora";
constexpr const char* kTextoAbrir = "Abrir a Kora";
constexpr const char* kTextoSair = "Sair";

// Introspection data for the one interface exported at kCaminhoItem; exportar_item parses it once,
// and ao_metodo and ao_propriedade answer its methods and properties.
constexpr const char* kInterfaceItem = R"XML(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)XML";

// ARGB32 in network byte order, as the protocol wants.
GVariant* pixmap(int lado) {
  // Each call yields one (width, height, bytes) entry, or an empty array when there is no app
  // icon.
  GVariantBuilder lista;
  g_variant_builder_init(&lista, G_VARIANT_TYPE("a(iiay)"));
  GdkPixbuf* base = gtk::icone_app();
  if (base != nullptr) {
    GdkPixbuf* p = gdk_pixbuf_scale_simple(base, lado, lado, GDK_INTERP_BILINEAR);
    // Pixbufs without alpha have three bytes per pixel; adding alpha guarantees the four-byte step
    // the loop below relies on. Either way rgba holds its own reference, released together with p
    // at the end.
    GdkPixbuf* rgba =
        gdk_pixbuf_get_has_alpha(p) ? GDK_PIXBUF(g_object_ref(p)) : gdk_pixbuf_add_alpha(p, FALSE, 0, 0, 0);
    const int passo = gdk_pixbuf_get_rowstride(rgba);
    const guchar* px = gdk_pixbuf_read_pixels(rgba);
    std::string dados;
    dados.reserve(static_cast<std::size_t>(lado * lado * 4));
    for (int y = 0; y < lado; ++y) {
      for (int x = 0; x < lado; ++x) {
        // Rows are addressed by passo because the stride can exceed lado * 4. gdk-pixbuf stores R,
        // G, B, A, and each pixel is reordered to A, R, G, B: bytes 10 20 30 FF become FF 10 20
        // 30.
        const guchar* c = px + y * passo + x * 4;
        dados.push_back(static_cast<char>(c[3]));
        dados.push_back(static_cast<char>(c[0]));
        dados.push_back(static_cast<char>(c[1]));
        dados.push_back(static_cast<char>(c[2]));
      }
    }
    GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, dados.data(), dados.size(), 1);
    g_variant_builder_add(&lista, "(ii@ay)", lado, lado, bytes);
    g_object_unref(rgba);
    g_object_unref(p);
  }
  return g_variant_builder_end(&lista);
}

// Owns both tray paths, the StatusNotifierItem on the session bus and the GtkStatusIcon fallback,
// and they share one GTK menu. Its address is the user data of every signal and D-Bus callback, so
// it must stay put and alive until the destructor removes those registrations.
class BandejaGtk final : public Bandeja {
 public:
  BandejaGtk(std::function<void()> abrir, std::function<void()> sair)
      : abrir_(std::move(abrir)), sair_(std::move(sair)) {}
  ~BandejaGtk() override;
  void iniciar();

 private:
  void criar_menu_gtk();
  void criar_icone_gtk();
  void exportar_item();
  void registrar_no_observador();

  static void ao_item_dbusmenu(DbusmenuMenuitem* item, guint, gpointer eu);
  static void ao_metodo(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* metodo, GVariant*,
                        GDBusMethodInvocation* inv, gpointer eu);
  static GVariant* ao_propriedade(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* nome,
                                  GError**, gpointer eu);
  static void ao_observador_surgiu(GDBusConnection*, const gchar*, const gchar*, gpointer eu);
  static void ao_observador_sumiu(GDBusConnection*, const gchar*, gpointer eu);

  std::function<void()> abrir_;
  std::function<void()> sair_;
  GtkWidget* menu_ = nullptr;
  GtkStatusIcon* icone_ = nullptr;
  GDBusConnection* barramento_ = nullptr;
  DbusmenuServer* servidor_menu_ = nullptr;
  DbusmenuMenuitem* raiz_ = nullptr;
  // The bus name, kept so RegisterStatusNotifierItem can be sent again each time a watcher
  // appears.
  std::string nome_;
  // GDBus ids for the exported object, the owned name and the watch, where 0 means not set up. A
  // nonzero observador_ is what tells iniciar that the bus path is live.
  guint registro_ = 0;
  guint dono_ = 0;
  guint observador_ = 0;
};

void BandejaGtk::iniciar() {
  // The menu comes first because both paths show menu_: ContextMenu over D-Bus and popup-menu on
  // the status icon.
  criar_menu_gtk();
  barramento_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (barramento_ != nullptr) exportar_item();
  // observador_ stays 0 when there is no session bus or the object could not be registered. With a
  // watch in place, the watcher callbacks choose between the two paths instead.
  if (observador_ == 0) criar_icone_gtk();  // no session bus: the X11 tray only
}

void BandejaGtk::criar_menu_gtk() {
  menu_ = gtk_menu_new();
  // gtk_menu_new returns a floating widget; sinking it gives menu_ a reference this object owns
  // until the destructor.
  g_object_ref_sink(menu_);
  GtkWidget* abrir = gtk_menu_item_new_with_label(kTextoAbrir);
  GtkWidget* sair = gtk_menu_item_new_with_label(kTextoSair);
  g_signal_connect_swapped(abrir, "activate", G_CALLBACK(+[](BandejaGtk* eu) { eu->abrir_(); }), this);
  g_signal_connect_swapped(sair, "activate", G_CALLBACK(+[](BandejaGtk* eu) { eu->sair_(); }), this);
  gtk_menu_shell_append(GTK_MENU_SHELL(menu_), abrir);
  gtk_menu_shell_append(GTK_MENU_SHELL(menu_), sair);
  gtk_widget_show_all(menu_);
}

void BandejaGtk::criar_icone_gtk() {
  // The icon is created only once and is kept while a watcher is present, so later calls just show
  // it again.
  if (icone_ != nullptr) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_status_icon_set_visible(icone_, TRUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
    return;
  }
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  icone_ = gtk::icone_app() != nullptr ? gtk_status_icon_new_from_pixbuf(gtk::icone_app()) : gtk_status_icon_new();
  gtk_status_icon_set_name(icone_, kIdBandeja);
  gtk_status_icon_set_title(icone_, std::string(kNomeProduto).c_str());
  gtk_status_icon_set_tooltip_text(icone_, std::string(kNomeProduto).c_str());
  // "activate" is the left click; the menu only on "popup-menu" (right click).
  g_signal_connect_swapped(icone_, "activate", G_CALLBACK(+[](BandejaGtk* eu) { eu->abrir_(); }), this);
  g_signal_connect(icone_, "popup-menu", G_CALLBACK(+[](GtkStatusIcon*, guint, guint, gpointer p) {
                     gtk_menu_popup_at_pointer(GTK_MENU(static_cast<BandejaGtk*>(p)->menu_), nullptr);
                   }),
                   this);
  gtk_status_icon_set_visible(icone_, TRUE);
  G_GNUC_END_IGNORE_DEPRECATIONS
}

void BandejaGtk::exportar_item() {
  // Parsed once per process and shared by every instance; interfaces[0] is the only interface in
  // kInterfaceItem. The table is static, so it outlives this call and every registration.
  static GDBusNodeInfo* no = g_dbus_node_info_new_for_xml(kInterfaceItem, nullptr);
  static const GDBusInterfaceVTable tabela = {&BandejaGtk::ao_metodo, &BandejaGtk::ao_propriedade, nullptr, {}};
  registro_ =
      g_dbus_connection_register_object(barramento_, kCaminhoItem, no->interfaces[0], &tabela, this, nullptr, nullptr);
  // Without the exported object, no menu, name or watch is set up, and iniciar falls back to the
  // status icon.
  if (registro_ == 0) return;

  raiz_ = dbusmenu_menuitem_new();
  const std::pair<const char*, bool> itens[] = {{kTextoAbrir, false}, {kTextoSair, true}};
  for (const auto& [texto, e_sair] : itens) {
    DbusmenuMenuitem* item = dbusmenu_menuitem_new();
    dbusmenu_menuitem_property_set(item, DBUSMENU_MENUITEM_PROP_LABEL, texto);
    g_object_set_data(G_OBJECT(item), "kora-sair", GINT_TO_POINTER(e_sair ? 1 : 0));
    g_signal_connect(item, DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED, G_CALLBACK(&BandejaGtk::ao_item_dbusmenu), this);
    dbusmenu_menuitem_child_append(raiz_, item);
    g_object_unref(item);
  }
  servidor_menu_ = dbusmenu_server_new(kCaminhoMenu);
  dbusmenu_server_set_root(servidor_menu_, raiz_);

  // The pid keeps two running copies from claiming the same bus name.
  nome_ = "org.kde.StatusNotifierItem-" + std::to_string(::getpid()) + "-1";
  dono_ = g_bus_own_name_on_connection(barramento_, nome_.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE, nullptr, nullptr,
                                       nullptr, nullptr);
  // The watch also reports the watcher's current state right away, so one of the two handlers runs
  // soon after. surgiu registers the item; sumiu brings up the status icon.
  observador_ = g_bus_watch_name_on_connection(barramento_, "org.kde.StatusNotifierWatcher",
                                               G_BUS_NAME_WATCHER_FLAGS_NONE, &BandejaGtk::ao_observador_surgiu,
                                               &BandejaGtk::ao_observador_sumiu, this, nullptr);
}

void BandejaGtk::ao_item_dbusmenu(DbusmenuMenuitem* item, guint, gpointer p) {
  auto* eu = static_cast<BandejaGtk*>(p);
  // The flag set in exportar_item picks the callback; an item without it counts as Abrir.
  if (GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), "kora-sair")) != 0) {
    eu->sair_();
  } else {
    eu->abrir_();
  }
}

// Every method call, known or not, gets an empty reply so the host never waits for a timeout.
// ContextMenu ignores the given x and y and opens the menu at the pointer.
void BandejaGtk::ao_metodo(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* metodo, GVariant*,
                           GDBusMethodInvocation* inv, gpointer p) {
  auto* eu = static_cast<BandejaGtk*>(p);
  const std::string m = metodo;
  if (m == "Activate") {
    eu->abrir_();
  } else if (m == "ContextMenu") {
    gtk_menu_popup_at_pointer(GTK_MENU(eu->menu_), nullptr);
  }
  // SecondaryActivate (middle click) and Scroll do nothing.
  g_dbus_method_invocation_return_value(inv, nullptr);
}

GVariant* BandejaGtk::ao_propriedade(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* nome,
                                     GError**, gpointer) {
  const std::string n = nome;
  const std::string produto(kNomeProduto);
  if (n == "Category") return g_variant_new_string("ApplicationStatus");
  if (n == "Id") return g_variant_new_string(kIdBandeja);
  if (n == "Title") return g_variant_new_string(produto.c_str());
  if (n == "Status") return g_variant_new_string("Active");
  if (n == "WindowId") return g_variant_new_int32(0);
  // Empty, so the icon is carried only by IconPixmap.
  if (n == "IconName") return g_variant_new_string("");
  if (n == "IconPixmap") {
    GVariantBuilder lista;
    g_variant_builder_init(&lista, G_VARIANT_TYPE("a(iiay)"));
    // Offers 22, 32 and 64 pixel sizes in one array by copying each single-entry result of pixmap
    // into lista. The sink followed by unref frees pixmap's floating result.
    for (int lado : {22, 32, 64}) {
      GVariant* um = pixmap(lado);
      GVariantIter it;
      g_variant_iter_init(&it, um);
      while (GVariant* filho = g_variant_iter_next_value(&it)) {
        g_variant_builder_add_value(&lista, filho);
        g_variant_unref(filho);
      }
      g_variant_unref(g_variant_ref_sink(um));
    }
    return g_variant_builder_end(&lista);
  }
  if (n == "ToolTip") {
    return g_variant_new("(s@a(iiay)ss)", "", g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0),
                         produto.c_str(), "");
  }
  // False, so a left click arrives as Activate and opens the window rather than the menu.
  if (n == "ItemIsMenu") return g_variant_new_boolean(FALSE);
  if (n == "Menu") return g_variant_new_object_path(kCaminhoMenu);
  return nullptr;
}

void BandejaGtk::registrar_no_observador() {
  // There is no reply callback, so a refused registration goes unnoticed here; it is sent again
  // only when a watcher next appears.
  g_dbus_connection_call(barramento_, "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                         "org.kde.StatusNotifierWatcher", "RegisterStatusNotifierItem",
                         g_variant_new("(s)", nome_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr,
                         nullptr);
}

void BandejaGtk::ao_observador_surgiu(GDBusConnection*, const gchar*, const gchar*, gpointer p) {
  auto* eu = static_cast<BandejaGtk*>(p);
  // A new watcher (or a restarted one) knows nothing of us: register again.
  eu->registrar_no_observador();
  // A host now shows the item, so the fallback icon is hidden rather than destroyed, and
  // ao_observador_sumiu can show it again.
  if (eu->icone_ != nullptr) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_status_icon_set_visible(eu->icone_, FALSE);
    G_GNUC_END_IGNORE_DEPRECATIONS
  }
}

void BandejaGtk::ao_observador_sumiu(GDBusConnection*, const gchar*, gpointer p) {
  static_cast<BandejaGtk*>(p)->criar_icone_gtk();
}

BandejaGtk::~BandejaGtk() {
  // Bus callbacks carry this, so the watch, the name and the object are removed before the objects
  // they use and before the connection reference is dropped.
  if (observador_ != 0) g_bus_unwatch_name(observador_);
  if (dono_ != 0) g_bus_unown_name(dono_);
  if (registro_ != 0) g_dbus_connection_unregister_object(barramento_, registro_);
  if (servidor_menu_ != nullptr) g_object_unref(servidor_menu_);
  if (raiz_ != nullptr) g_object_unref(raiz_);
  if (barramento_ != nullptr) g_object_unref(barramento_);
  if (icone_ != nullptr) g_object_unref(icone_);
  if (menu_ != nullptr) {
    // Destroying the menu takes its items and their handlers with it; the unref then drops the
    // reference sunk in criar_menu_gtk.
    gtk_widget_destroy(menu_);
    g_object_unref(menu_);
  }
}

}  // namespace

std::unique_ptr<Bandeja> criar_bandeja(std::function<void()> ao_abrir, std::function<void()> ao_sair) {
  auto b = std::make_unique<BandejaGtk>(std::move(ao_abrir), std::move(ao_sair));
  // iniciar runs only after the object sits at its final heap address, since that address is what
  // every callback receives.
  b->iniciar();
  return b;
}

}  // namespace kora
