#include "zoom.hpp"

#include <algorithm>
#include <cmath>

#include "estado.hpp"
#include "ponte.hpp"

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
  double f = std::isnan(b) ? a : std::min(a, b);
  // An unreadable size must never reach the web view as NaN.
  if (std::isnan(f)) f = 1.0;
  f = std::clamp(f, 1.0, kCrescimentoMax);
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

Tema tema_de(std::string_view texto) {
  if (texto == "claro") return Tema::claro;
  if (texto == "escuro") return Tema::escuro;
  return Tema::sistema;
}

std::string primeiros_caracteres(std::string_view texto, std::size_t maximo) {
  std::size_t contados = 0;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    // Every byte that is not a UTF-8 continuation byte starts a character.
    if ((static_cast<unsigned char>(texto[i]) & 0xC0) != 0x80) {
      if (contados == maximo) return std::string(texto.substr(0, i));
      ++contados;
    }
  }
  return std::string(texto);
}

Resultado<void> notificar(Plataforma& p, std::string_view titulo, std::string_view corpo) {
  return p.notificar(primeiros_caracteres(titulo, kMaxTituloNotificacao),
                     primeiros_caracteres(corpo, kMaxCorpoNotificacao));
}

Resultado<void> abrir_no_navegador(const Estado& estado, Plataforma& p, std::string_view caminho) {
  if (!caminho_valido(caminho)) return Falha{"caminho inválido"};
  if (!p.abrir_url(estado.origem_site + std::string(caminho))) return Falha{std::string(kNavegadorFalhou)};
  return {};
}

}  // namespace kora
