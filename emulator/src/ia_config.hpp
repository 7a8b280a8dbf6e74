#pragma once
// The AI settings a bot's `personalizar` write carries besides the switches the chat uses:
// channel rules, persona, instructions, disallowed tools and the co-admin switch.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace emu {

class Emulador;

struct RecusaIa {
  int status;
  std::string codigo;
  std::string mensagem;
};

// Checks every AI member of `corpo` and, when all pass, writes them into `bot` (channel
// rules get their ids) and the tool list into the bot's tool grid. Nothing changes on a
// refusal. `dono`: the caller owns the bot (the co-admin switch is the owner's).
std::optional<RecusaIa> aplicar_campos_ia(Emulador& em, const std::string& assinatura, nlohmann::json& bot,
                                          const nlohmann::json& corpo, bool dono);

// The AI members of a bot record, as the write answers them.
nlohmann::json campos_ia(const nlohmann::json& bot);

}  // namespace emu
