/*
 * Works out a page zoom from the window size in logical pixels against a reference size, then
 * multiplies it by the user factor kept in EstadoZoom. aplicar_zoom skips the platform call when
 * the result equals the zoom it last stored, and definir_zoom stores a new user factor and then
 * goes through aplicar_zoom with the platform's current size and scale.
 */
#include "zoom.hpp"

#include <algorithm>
#include <cmath>

namespace kora {

namespace {
constexpr double kLarguraReferencia = 1280.0;
constexpr double kAlturaReferencia = 800.0;
constexpr double kCrescimentoMax = 1.3;
constexpr double kPassos = 20.0;  // steps of 0.05
}  // namespace

double passo_zoom(double largura, double altura, double escala) {
  const double a = largura / escala / kLarguraReferencia;
  const double b = altura / escala / kAlturaReferencia;
  // A NaN height ratio leaves the width ratio alone in charge; a NaN width still falls through to
  // the check below.
  double f = std::isnan(b) ? a : std::min(a, b);
  // An unreadable size must never reach the web view as NaN.
  if (std::isnan(f)) f = 1.0;
  f = std::clamp(f, 1.0, kCrescimentoMax);
  // Rounds down to a 0.05 step, e.g. 1420 × 900 at scale 1: min(1.109, 1.125) = 1.109, times 20 is
  // 22.19, floor 22, giving 1.10.
  return std::floor(f * kPassos) / kPassos;
}

double aplicar_zoom(EstadoZoom& z, Plataforma& p, double largura, double altura, double escala) {
  if (largura == 0 || altura == 0) return 0;  // minimized
  const double passo = passo_zoom(largura, altura, escala);
  const double usuario = z.fator_usuario.load();
  const double zoom = (usuario > 0 ? usuario : 1.0) * passo;
  // One exchange makes "skip when unchanged" and the update indivisible.
  if (z.ultimo_zoom.exchange(zoom) == zoom) return 0;
  p.definir_zoom_pagina(zoom);
  return zoom;
}

Resultado<double> definir_zoom(EstadoZoom& z, Plataforma& p, double fator) {
  const double guardado = std::isfinite(fator) ? std::clamp(fator, 0.5, 2.0) : 1.0;
  z.fator_usuario.store(guardado);
  auto tamanho = p.tamanho_interno();
  if (!tamanho) return Falha{tamanho.falha()};
  aplicar_zoom(z, p, tamanho.valor().largura, tamanho.valor().altura, p.escala());
  return guardado;
}

}  // namespace kora
