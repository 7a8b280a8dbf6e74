#pragma once
// What the host needs from the desktop, behind one small interface. Public
// operations are safe to call from any thread; they forward to the backend's
// hooks on the UI thread where the toolkit needs it. A backend without a window
// (--invocar, --servir) fails the window operations with kSemJanela.
#include <string>
#include <string_view>

#include "../resultado.hpp"

namespace kora {

enum class Tema { claro, escuro, sistema };

struct Tamanho {
  int largura = 0;  // physical pixels
  int altura = 0;
};

inline constexpr std::string_view kSemJanela = "Este comando precisa da janela do app.";

// The operating system as `config_app` reports it; the interface picks the words
// of its texts that name the system from it.
#ifdef _WIN32
inline constexpr std::string_view kNomePlataforma = "windows";
#else
inline constexpr std::string_view kNomePlataforma = "linux";
#endif

class Plataforma {
 public:
  virtual ~Plataforma() = default;

  Resultado<void> definir_tema(Tema tema) { return fazer_definir_tema(tema); }
  Resultado<Tamanho> tamanho_interno() { return fazer_tamanho_interno(); }
  double escala() { return fazer_escala(); }  // 1.0 when unknown
  void definir_zoom_pagina(double zoom) { fazer_definir_zoom_pagina(zoom); }
  void mostrar_janela() { fazer_mostrar_janela(); }  // show, unminimize, focus
  void trazer_janela() { fazer_trazer_janela(); }    // unminimize, focus (not show)
  Resultado<void> notificar(const std::string& titulo, const std::string& corpo) {
    return fazer_notificar(titulo, corpo);
  }
  // Opens a URL with the system's default handler; false when it refused.
  bool abrir_url(const std::string& url) { return fazer_abrir_url(url); }

 protected:
  virtual Resultado<void> fazer_definir_tema(Tema tema) = 0;
  virtual Resultado<Tamanho> fazer_tamanho_interno() = 0;
  virtual double fazer_escala() = 0;
  virtual void fazer_definir_zoom_pagina(double zoom) = 0;
  virtual void fazer_mostrar_janela() = 0;
  virtual void fazer_trazer_janela() = 0;
  virtual Resultado<void> fazer_notificar(const std::string& titulo, const std::string& corpo) = 0;
  virtual bool fazer_abrir_url(const std::string& url) = 0;
};

}  // namespace kora
