#pragma once
// The session token lives only in the system vault (Secret Service):
// service = application id, account = "sessao".
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "resultado.hpp"

namespace kora {

// Absent on any failure (no vault, no entry, unreadable), silently.
std::optional<std::string> ler_token();
// data: the `data` member of the sign-in exchange. Answers data.user (null when absent).
Resultado<nlohmann::json> guardar_login(const nlohmann::json& data);
// Deletes the entry; every failure is ignored.
void sair();

}  // namespace kora
