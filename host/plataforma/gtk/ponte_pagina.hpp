#pragma once
// The page ↔ host bridge of the web view: the page's invokes (answered
// asynchronously, from any thread), host events delivered to the page, and the
// external links the page hands over. Lives as long as its window.
#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "../fabrica.hpp"
#include "fila.hpp"

namespace kora::gtk {

class PontePagina {
 public:
  PontePagina(const OpcoesJanela& op, std::shared_ptr<Fila> fila, std::thread::id thread_gtk)
      : op_(op), fila_(std::move(fila)), thread_gtk_(thread_gtk) {}

  // Registers the message handlers and the external-links script on the view's content manager.
  void conectar(WebKitUserContentManager* conteudo);

  // The script that hands one event to window.__koraEvento.
  static std::string script_evento(std::string_view evento, const std::string& payload_json);

 private:
  static gboolean ao_mensagem(WebKitUserContentManager*, JSCValue* v, WebKitScriptMessageReply* r, gpointer eu);
  static void ao_abrir_link(WebKitUserContentManager*, WebKitJavascriptResult* r, gpointer);

  const OpcoesJanela& op_;
  std::shared_ptr<Fila> fila_;
  std::thread::id thread_gtk_;
};

}  // namespace kora::gtk
