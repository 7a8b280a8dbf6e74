#pragma once

#include <httplib.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace emu {

using json = nlohmann::json;

// Success envelope {data}.
void responder(httplib::Response& res, const json& data, int status = 200);
// Failure envelope {error:{code,message,details}}.
void falhar(httplib::Response& res, int status, const std::string& code, const std::string& message,
            const json& details = json::object());
// Bodies nested deeper than this are refused before parsing: every later walk of a
// request (masking, dumping, freeing) then stays shallow.
constexpr int kAninhamentoMaximo = 256;
// Whether arrays and objects in `texto` nest deeper than `limite` (strings skipped; a
// linear scan that never parses).
bool aninhamento_excede(std::string_view texto, int limite = kAninhamentoMaximo);
// The request body as JSON; an empty body is an empty object. Malformed JSON answers 400 and gives nullopt.
std::optional<json> ler_corpo(const httplib::Request& req, httplib::Response& res);
// Same, but the body must be an object.
std::optional<json> ler_objeto(const httplib::Request& req, httplib::Response& res);

std::int64_t agora_ms();
// UTC timestamp "YYYY-MM-DDTHH:MM:SSZ", shifted by `deslocamento_s`.
std::string iso(std::int64_t unix_s);
std::string agora_iso(std::int64_t deslocamento_s = 0);
std::string texto_ou(const json& obj, const char* campo, const std::string& padrao = "");
std::string escapar_html(const std::string& texto);
// Length in characters (UTF-8 code points), which is what the service's limits count.
std::size_t caracteres_utf8(std::string_view texto);
// A Discord id (snowflake) as the service sends it: a text of 17 to 20 digits.
bool id_discord(const json& v);
// A record id of ours in a body or path: 1 to 64 of A-Z, a-z, 0-9, "-" and "_".
bool id_registro(const json& v);
int inteiro_param(const httplib::Request& req, const char* nome, int padrao, int minimo, int maximo);

extern const char* const kMsgNaoAutenticado;

}  // namespace emu
