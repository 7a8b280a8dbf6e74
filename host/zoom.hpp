#pragma once
// Automatic zoom: the page grows in 5 % steps (up to 30 %) when the window is
// larger than the 1280 × 800 reference, on top of the user's own factor.
#include <atomic>

#include "plataforma/plataforma.hpp"
#include "resultado.hpp"

namespace kora {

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

}  // namespace kora
