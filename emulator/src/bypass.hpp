#pragma once
// What the simulated Robux bot does for the stock-account and payout-group commands.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace emu {

class Emulador;

// Runs `acao` when it is one of grupo_listar, grupo_testar_conexao, trocar_cookie or
// roblox_desconectar: the command's `resultado`, or std::runtime_error(erro) for a refusal.
// nullopt when the action is not one of these.
std::optional<nlohmann::json> efeito_bypass(Emulador& em, const std::string& assinatura, const std::string& acao,
                                            const nlohmann::json& corpo);

// Decided when the command is queued, so the cookie itself never rests in the queue.
bool cookie_aceito(const std::string& cookie);

}  // namespace emu
