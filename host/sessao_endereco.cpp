// Pieces of the sign-in that need no network: the sign-in address and the
// reading of the exchange reply.
#include <curl/curl.h>

#include <memory>

#include "ponte.hpp"
#include "sessao.hpp"

namespace kora {
namespace login {
namespace {

// application/x-www-form-urlencoded, as a browser encodes a form field.
std::string codificar_formulario(std::string_view texto) {
  // Digits indexed by each half of a byte: '/' is 0x2F, so the high half 2 and the low half 15
  // give "%2F".
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string saida;
  for (const char c : texto) {
    const auto b = static_cast<unsigned char>(c);
    // Letters, digits and - . _ * pass unchanged and a space becomes '+'. Every other byte, each
    // byte of a multi-byte UTF-8 character included, becomes %XX in uppercase hex.
    if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
        b == '_' || b == '*') {
      saida.push_back(c);
    } else if (b == ' ') {
      saida.push_back('+');
    } else {
      saida.push_back('%');
      saida.push_back(kHex[b >> 4]);
      saida.push_back(kHex[b & 0x0F]);
    }
  }
  return saida;
}

}  // namespace

// Builds the address by plain concatenation and has libcurl parse it only to reject malformed
// text. On success the concatenated text itself is returned, not libcurl's form of it.
Resultado<std::string> endereco_login(std::string_view origem_api, std::string_view provedor, int porta,
                                      std::string_view desafio) {
  const std::string texto = std::string(origem_api) + "/auth/" + std::string(provedor) +
                            "/login?app_porta=" + codificar_formulario(std::to_string(porta)) +
                            "&app_desafio=" + codificar_formulario(desafio);
  // The handle is released by curl_url_cleanup on every return path, failures included.
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
  if (!url) return Falha{curl_url_strerror(CURLUE_OUT_OF_MEMORY)};
  if (const CURLUcode rc = curl_url_set(url.get(), CURLUPART_URL, texto.c_str(), 0); rc != CURLUE_OK) {
    return Falha{curl_url_strerror(rc)};
  }
  return texto;
}

// A status outside 200–299 fails with the body's error.message when that is a string, or else with
// the generic message. A 2xx reply yields its "data" member, or JSON null when the body is not an
// object or has no "data".
Resultado<nlohmann::json> ler_dados_resposta(const RespostaApi& resposta) {
  const nlohmann::json& corpo = resposta.corpo;
  if (resposta.status < 200 || resposta.status > 299) {
    static const nlohmann::json::json_pointer kMensagem("/error/message");
    if (corpo.is_object() && corpo.contains(kMensagem) && corpo.at(kMensagem).is_string()) {
      return Falha{corpo.at(kMensagem).get<std::string>()};
    }
    return Falha{std::string(kRespostaInesperada)};
  }
  if (corpo.is_object()) {
    if (const auto dados = corpo.find("data"); dados != corpo.end()) return *dados;
  }
  return nlohmann::json(nullptr);
}

}  // namespace login

}  // namespace kora
