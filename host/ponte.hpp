#pragma once
// Request bridge: every plain service call of the UI goes through here.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "estado.hpp"
#include "resultado.hpp"

namespace kora {

struct RespostaApi {
  long status = 0;
  nlohmann::json corpo;  // null for an empty or non-JSON body
  nlohmann::json para_json() const { return nlohmann::json{{"status", status}, {"corpo", corpo}}; }
};

using Cabecalhos = std::vector<std::pair<std::string, std::string>>;  // caller's order

// A reply body is held whole in memory: anything larger is refused with this text.
inline constexpr std::size_t kMaxCorpoResposta = 16 * 1024 * 1024;
inline constexpr std::string_view kRespostaGrandeDemais = "A resposta da Kora passou do limite de 16 MB.";

// A reply body as JSON: null when empty, not JSON, or nested beyond kProfundidadeMaximaJson.
nlohmann::json ler_corpo_json(std::string_view corpo);

bool caminho_valido(std::string_view caminho);

// Text rules shared by the bridges. Code points, not bytes.
bool espaco_branco(char32_t c);       // Unicode White_Space
bool caractere_controle(char32_t c);  // below U+0020 or U+007F..U+009F
// Strict UTF-8 decoding: none on any invalid, overlong, surrogate or truncated sequence.
std::optional<std::u32string> decodificar_utf8(std::string_view texto);

// Header text checks of enviar_requisicao, exposed for tests.
bool cabecalho_permitido(std::string_view nome);
bool valor_cabecalho_valido(std::string_view valor);

// token: none sends no Authorization. corpo/cabecalhos: nullptr means absent.
Resultado<RespostaApi> enviar_requisicao(const Estado& estado, const std::optional<std::string>& token,
                                         std::string_view metodo, std::string_view caminho, const nlohmann::json* corpo,
                                         const Cabecalhos* cabecalhos);

// The `api` command: reads the saved token, then enviar_requisicao.
Resultado<RespostaApi> api(const Estado& estado, std::string_view metodo, std::string_view caminho,
                           const nlohmann::json* corpo, const Cabecalhos* cabecalhos);

}  // namespace kora
