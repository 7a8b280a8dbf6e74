#pragma once
// The bot's identity members of PATCH …/personalizar (`nome_bot`, `descricao`),
// shared with the area that owns that route.
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

namespace emu {

class Emulador;

// Applies `nome_bot` and `descricao` of `corpo` to the subscription record `a` and
// adds the answer's members to `resposta` (`descricao`, `aviso_discord`). On a
// malformed member it answers 400 in `res` and returns false.
bool aplicar_identidade(Emulador& em, const std::string& assinatura, const nlohmann::json& corpo, nlohmann::json& a,
                        nlohmann::json& resposta, httplib::Response& res);

}  // namespace emu
