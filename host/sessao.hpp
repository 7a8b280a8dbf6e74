#pragma once
// Browser sign-in: PKCE (S256) with a one-shot loopback listener.
#include <nlohmann/json.hpp>
#include <string_view>

#include "estado.hpp"
#include "resultado.hpp"

namespace kora {

class Plataforma;

// Answers the service's `user` value. Runs for up to 30 minutes: call it off the UI thread.
Resultado<nlohmann::json> entrar(const Estado& estado, std::string_view provedor, Plataforma& plataforma);
void cancelar_login(const Estado& estado);

}  // namespace kora
