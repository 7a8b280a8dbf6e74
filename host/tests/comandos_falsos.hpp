/*
 * Implements the Plataforma hooks as a recorder for command tests. Successful theme, zoom,
 * notification and URL calls are appended to public vectors under the mutex m, so a test can read
 * what commands asked for, even when they ran on other threads. Setting falha_janela makes the
 * theme and size hooks return that text as a Falha. tamanho and fator_escala set what the size and
 * scale hooks report, and abre_url sets the URL hook's result.
 */
#pragma once
// Test doubles shared by the command tests.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "plataforma/plataforma.hpp"

namespace kora::teste {

// Records what the commands asked of the desktop; failures can be forced.
class PlataformaFalsa : public Plataforma {
 public:
  std::mutex m;
  std::vector<Tema> temas;
  std::vector<double> zooms;
  std::vector<std::pair<std::string, std::string>> notificacoes;
  std::vector<std::string> urls;
  Tamanho tamanho{1280, 800};
  double fator_escala = 1.0;
  std::optional<std::string> falha_janela;  // window operations fail with this text
  bool abre_url = true;

 protected:
  Resultado<void> fazer_definir_tema(Tema t) override {
    std::lock_guard<std::mutex> trava(m);
    // The forced failure is checked before recording, so a failed theme call leaves temas
    // unchanged.
    if (falha_janela) return Falha{*falha_janela};
    temas.push_back(t);
    return {};
  }
  Resultado<Tamanho> fazer_tamanho_interno() override {
    std::lock_guard<std::mutex> trava(m);
    if (falha_janela) return Falha{*falha_janela};
    return tamanho;
  }
  // Reads fator_escala without taking m.
  double fazer_escala() override { return fator_escala; }
  void fazer_definir_zoom_pagina(double z) override {
    std::lock_guard<std::mutex> trava(m);
    zooms.push_back(z);
  }
  void fazer_mostrar_janela() override {}
  void fazer_trazer_janela() override {}
  Resultado<void> fazer_notificar(const std::string& titulo, const std::string& corpo) override {
    std::lock_guard<std::mutex> trava(m);
    notificacoes.emplace_back(titulo, corpo);
    return {};
  }
  bool fazer_abrir_url(const std::string& url) override {
    std::lock_guard<std::mutex> trava(m);
    urls.push_back(url);
    return abre_url;
  }
};

}  // namespace kora::teste
