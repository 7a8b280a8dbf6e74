#pragma once
// The free-message libraries of a bot, as the simulated bot reaches them.
#include <nlohmann/json.hpp>
#include <string>

namespace emu {

using json = nlohmann::json;

class Emulador;

// What the bot does with a queued store `publicar_embed` command: posts (or edits) the
// embed in its channel and stamps it; std::runtime_error when the embed is gone.
json efeito_publicar_embed(Emulador& em, const std::string& a, const json& corpo);

}  // namespace emu
