#pragma once
// The subscription's panel collection (store and ticket panels), as the other areas and the
// simulated bot reach it.
#include <nlohmann/json.hpp>
#include <string>

namespace emu {

using json = nlohmann::json;

class Emulador;

// The stored panel `painel` of subscription `a`, or null.
json painel_guardado(Emulador& em, const std::string& a, const std::string& painel);

// What the bot does with a queued panel command (`publicar`, `atualizar`, `despublicar`):
// the result, or std::runtime_error with the text the command fails with.
json efeito_painel(Emulador& em, const std::string& a, const std::string& painel, const json& corpo);

// Owned by the store catalogue: a deleted panel leaves its products' panel lists, order and
// looks (one catalogue write, when any product had it), and its rules go.
void esquecer_painel_na_loja(Emulador& em, const std::string& a, const std::string& painel);

}  // namespace emu
