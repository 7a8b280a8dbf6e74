// The backend of the window-less modes (--invocar, --servir): notifications and
// the URL opener work, everything that needs the window fails with kSemJanela.
#include "../fabrica.hpp"
#include "desktop.hpp"

namespace kora {
namespace {

class PlataformaSemJanela final : public Plataforma {
 protected:
  Resultado<void> fazer_definir_tema(Tema) override { return Falha{std::string(kSemJanela)}; }
  Resultado<Tamanho> fazer_tamanho_interno() override { return Falha{std::string(kSemJanela)}; }
  double fazer_escala() override { return 1.0; }
  void fazer_definir_zoom_pagina(double) override {}
  void fazer_mostrar_janela() override {}
  void fazer_trazer_janela() override {}
  Resultado<void> fazer_notificar(const std::string& titulo, const std::string& corpo) override {
    return gtk::notificar_desktop(titulo, corpo);
  }
  bool fazer_abrir_url(const std::string& url) override { return gtk::abrir_no_desktop(url); }
};

}  // namespace

std::unique_ptr<Plataforma> criar_plataforma_sem_janela() { return std::make_unique<PlataformaSemJanela>(); }

}  // namespace kora
