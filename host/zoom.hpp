#pragma once
// Automatic zoom: the page grows in 5 % steps (up to 30 %) when the window is
// larger than the 1280 × 800 reference, on top of the user's own factor. Also the
// other small window and desktop conveniences the command surface offers.
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

#include "plataforma/plataforma.hpp"
#include "resultado.hpp"

namespace kora {

struct Estado;

struct EstadoZoom {
  std::atomic<double> fator_usuario{0.0};  // 0 reads as 1.0
  std::atomic<double> ultimo_zoom{0.0};
};

// The growth step for a window (physical pixels, scale factor): 1.00 … 1.30.
double passo_zoom(double largura, double altura, double escala);

// Returns the zoom handed to the page, or 0 when nothing changed (0 × 0 window,
// or the same zoom as last time).
double aplicar_zoom(EstadoZoom& z, Plataforma& p, double largura, double altura, double escala);

// Stores the user's factor (clamped to 0.5 … 2, 1.0 when not finite), then
// re-applies the zoom to the window. Answers the stored factor.
Resultado<double> definir_zoom(EstadoZoom& z, Plataforma& p, double fator);

// "claro" and "escuro" exactly; any other text follows the system.
Tema tema_de(std::string_view texto);

// The first `maximo` characters (code points) of UTF-8 text, never splitting one.
std::string primeiros_caracteres(std::string_view texto, std::size_t maximo);

inline constexpr std::size_t kMaxTituloNotificacao = 80;
inline constexpr std::size_t kMaxCorpoNotificacao = 240;

// Title cut to 80 characters, body to 240, then a desktop notification.
Resultado<void> notificar(Plataforma& p, std::string_view titulo, std::string_view corpo);

inline constexpr std::string_view kNavegadorFalhou = "Não deu pra abrir o navegador.";

// Opens origem_site + caminho in the default browser.
Resultado<void> abrir_no_navegador(const Estado& estado, Plataforma& p, std::string_view caminho);

}  // namespace kora
