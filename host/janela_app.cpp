// Start-up of the desktop app, in order: shared state and HTTP client, single
// instance, window state, opener and notifications (the GTK backend), command
// handler, tray, window, first zoom; then the event loop until "Sair".
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "comandos.hpp"
#include "estado.hpp"
#include "janela.hpp"
#include "plataforma/fabrica.hpp"
#include "plataforma/instancia.hpp"
#include "plataforma/laco.hpp"
#include "zoom.hpp"

namespace kora {
namespace {

constexpr const char* kFatal = "não foi possível abrir o app da Kora Dudi: ";

// The window, once it exists; read by the single-instance listener's thread.
std::atomic<PlataformaJanela*> g_janela{nullptr};

void mostrar() {
  if (PlataformaJanela* j = g_janela.load()) j->mostrar_janela();
}

void encerrar() {
  if (PlataformaJanela* j = g_janela.load()) j->salvar_estado();
  laco::encerrar();
}

}  // namespace

int rodar_app(int argc, char** argv) {
  auto estado = criar_estado();
  if (!estado) {
    std::cerr << estado.falha() << "\n";
    return 1;
  }

  // A second start hands over its arguments and leaves; the first one only
  // brings its window forward (the arguments carry nothing it acts on).
  PedidoInstancia pedido{laco::pasta_atual(), std::vector<std::string>(argv, argv + argc)};
  auto instancia = InstanciaUnica::iniciar(caminho_instancia_padrao(), pedido, [](const PedidoInstancia&) {
    // Never wait here: the loop may already be gone when a late start arrives.
    laco::no_laco(&mostrar);
  });
  if (instancia->papel() == InstanciaUnica::Papel::outra_rodando) return 0;

  if (!laco::iniciar(argc, argv)) {
    std::cerr << kFatal << "não há tela disponível\n";
    return 1;
  }

  EstadoZoom zoom;
  std::unique_ptr<Contexto> ctx;
  PlataformaJanela* janela_criada = nullptr;

  auto bandeja = criar_bandeja(&mostrar, &encerrar);

  OpcoesJanela op;
  op.ler_ativo = [](std::string_view caminho) { return ler_ativo(pacote_da_janela(), caminho); };
  op.politica = [] { return politica_seguranca(); };
  op.ao_invocar = [&ctx](const std::string& comando, const std::string& args, ResponderPagina responder) {
    if (!ctx) return responder(false, "o app ainda está abrindo");
    despachar(*ctx, comando, args, [responder = std::move(responder)](Desfecho d) { responder(d.ok, d.texto); });
  };
  op.ao_redimensionar = [&zoom, &janela_criada](Tamanho t, double escala) {
    if (janela_criada != nullptr) aplicar_zoom(zoom, *janela_criada, t.largura, t.altura, escala);
  };
  auto janela = criar_plataforma_janela(std::move(op));
  if (!janela) {
    std::cerr << kFatal << janela.falha() << "\n";
    return 1;
  }
  PlataformaJanela& j = *janela.valor();
  ctx = std::make_unique<Contexto>(
      Contexto{*estado.valor(), j, zoom,
               [&j](std::string_view evento, const std::string& payload) { j.emitir_evento(evento, payload); }});
  janela_criada = &j;
  g_janela.store(&j);

  if (auto t = j.tamanho_interno()) aplicar_zoom(zoom, j, t.valor().largura, t.valor().altura, j.escala());

  laco::ao_pedir_encerramento(&encerrar);
  laco::rodar();

  g_janela.store(nullptr);
  instancia.reset();  // no late start may reach the window from here on
  // Async commands may still be running on worker threads with references to
  // the state, the zoom and the window: end here instead of unwinding under them.
  // The window state is already saved.
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace kora
