#pragma once
// The command surface: the only contract between the UI and the host. One
// dispatcher serves the web view, --invocar and --servir.
#include <functional>
#include <string>

#include "estado.hpp"
#include "eventos.hpp"

namespace kora {

class Plataforma;
struct EstadoZoom;

struct Desfecho {
  bool ok = false;
  std::string texto;  // ok: the result as JSON text; otherwise the failure text
};

// May be called from any thread (async commands answer from their worker).
using Responder = std::function<void(Desfecho)>;

struct Contexto {
  Estado& estado;
  Plataforma& plataforma;
  EstadoZoom& zoom;
  Emissor emitir;
};

// args_json: the JSON object of named arguments ("" or "null" = no arguments).
void despachar(Contexto& ctx, const std::string& comando, const std::string& args_json, Responder responder);

}  // namespace kora
