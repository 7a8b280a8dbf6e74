// --invocar COMANDO [JSON]: one command through the same dispatcher the web view
// uses, for scripts and tests. Every host event is one JSON line on stdout, then
// the outcome line.
#include <future>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "comandos.hpp"
#include "estado.hpp"
#include "modos.hpp"
#include "plataforma/fabrica.hpp"
#include "plataforma/plataforma.hpp"
#include "zoom.hpp"

namespace kora {

namespace {
std::string linha_falha(const std::string& texto) {
  return "{\"falha\":" + nlohmann::json(texto).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "}";
}
}  // namespace

int rodar_invocar(const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2) {
    std::cerr << "uso: kora-dudi --invocar COMANDO [JSON]\n";
    return 2;
  }
  std::mutex saida;  // events may come from worker threads
  auto escrever = [&saida](const std::string& linha) {
    std::lock_guard<std::mutex> trava(saida);
    std::cout << linha << '\n' << std::flush;
  };

  auto estado = criar_estado();
  if (!estado) {
    escrever(linha_falha(estado.falha()));
    return 1;
  }
  auto plataforma = criar_plataforma_sem_janela();
  EstadoZoom zoom;
  Contexto ctx{
      *estado.valor(), *plataforma, zoom, [&escrever](std::string_view evento, const std::string& payload_json) {
        escrever("{\"evento\":" + nlohmann::json(std::string(evento)).dump() + ",\"payload\":" + payload_json + "}");
      }};

  std::promise<Desfecho> prometido;
  auto futuro = prometido.get_future();
  despachar(ctx, args[0], args.size() > 1 ? args[1] : std::string(),
            [&prometido](Desfecho d) { prometido.set_value(std::move(d)); });
  Desfecho d = futuro.get();
  if (d.ok) {
    escrever("{\"ok\":" + d.texto + "}");
    return 0;
  }
  escrever(linha_falha(d.texto));
  return 1;
}

}  // namespace kora
