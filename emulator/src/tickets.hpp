#pragma once
// The ticket bot's side of the command queue.
#include <nlohmann/json.hpp>
#include <string>

namespace emu {

using json = nlohmann::json;

class Emulador;

// What the bot does with a queued ticket command (`assumir`, `prioridade`, `transferir`,
// `gerar_pix`, `fechar`, `fechar_motivo`): the result, or std::runtime_error with the text
// the command fails with.
json efeito_ticket(Emulador& em, const std::string& a, const json& corpo);

}  // namespace emu
