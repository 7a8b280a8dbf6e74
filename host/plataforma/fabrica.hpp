#pragma once
// What each desktop backend provides (one folder per backend, chosen by CMake;
// plataforma/gtk/ is GTK + WebKitGTK): the window-less platform, the window
// `main` with its web view, and the tray.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "../ativos.hpp"
#include "plataforma.hpp"

namespace kora {

// Notifications and the URL opener only; window operations fail with kSemJanela.
// Needs no running main loop.
std::unique_ptr<Plataforma> criar_plataforma_sem_janela();

// Answers one invoke of the page: ok → JSON text of the result; otherwise the failure text.
// May be called from any thread, at most once.
using ResponderPagina = std::function<void(bool ok, std::string texto)>;

struct OpcoesJanela {
  std::string pagina;  // the first page to load (the packed index by default)
  // The packed files behind kora://app/ and the policy every answer carries.
  std::function<std::optional<Ativo>(std::string_view caminho)> ler_ativo;
  std::function<std::string()> politica;
  // Every {comando, args} the page sends; args as JSON text.
  std::function<void(const std::string& comando, const std::string& args_json, ResponderPagina)> ao_invocar;
  // Inner size in physical pixels and the scale factor, after creation and on every resize.
  std::function<void(Tamanho, double escala)> ao_redimensionar;
};

// The window `main` and its web view. Created and destroyed on the GTK thread;
// the Plataforma operations and emitir_evento may be called from any thread.
class PlataformaJanela : public Plataforma {
 public:
  // Delivers window.__koraEvento({evento, payload}) to the page, in call order.
  virtual void emitir_evento(std::string_view evento, const std::string& payload_json) = 0;
  // Writes the window state file now (the tray's "Sair", process end).
  virtual void salvar_estado() = 0;
};

// Fails with the toolkit's error text when the window cannot be built.
Resultado<std::unique_ptr<PlataformaJanela>> criar_plataforma_janela(OpcoesJanela opcoes);

// The tray icon "kora" with its menu; on_abrir / on_sair run on the GTK thread.
class Bandeja {
 public:
  virtual ~Bandeja() = default;
};
std::unique_ptr<Bandeja> criar_bandeja(std::function<void()> ao_abrir, std::function<void()> ao_sair);

}  // namespace kora
