/*
 * Keeps the session token in the desktop Secret Service through libsecret, under one schema whose
 * two string attributes are the application id and a fixed account name. Each public call first
 * checks that the service can be reached. It then performs one synchronous lookup, store or clear
 * with the same attribute pair, so reading, saving and signing out address the same entry.
 * Failures while reading or clearing are dropped; saving reports them as text.
 */
#include "cofre.hpp"

#include <libsecret/secret.h>

#include "estado.hpp"

namespace kora {

namespace {

// Fixed value of the account attribute; with the application id it is the whole key of the entry.
constexpr const char* kConta = "sessao";

// Built once on first call and returned by address. libsecret reads attribute names up to the
// null-named entry that closes the list.
const SecretSchema* esquema() {
  // DONT_MATCH_NAME: the entry is found by its two attributes alone, whoever wrote it.
  static const SecretSchema s = {"br.com.koradudi.desktop.Sessao",
                                 SECRET_SCHEMA_DONT_MATCH_NAME,
                                 {
                                     {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                     {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                     {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                 },
                                 0,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr};
  return &s;
}

// Held as a static string so the c_str() handed to libsecret stays valid on every call.
const std::string& id_servico() {
  static const std::string id(kIdAplicacao);
  return id;
}

// Takes ownership of erro: the message is copied out before the GError is freed. A null error or
// null message gives the fallback text.
std::string texto_erro(GError* erro) {
  std::string t = (erro != nullptr && erro->message != nullptr) ? erro->message : "erro desconhecido";
  if (erro != nullptr) g_error_free(erro);
  return t;
}

// Opening the entry means reaching the Secret Service; it does not touch the secret.
Resultado<void> entrada_cofre() {
  GError* erro = nullptr;
  SecretService* servico = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &erro);
  if (servico == nullptr) return Falha{"cofre de senhas indisponível: " + texto_erro(erro)};
  g_object_unref(servico);
  return {};
}

}  // namespace

std::optional<std::string> ler_token() {
  // An unreachable service and a lookup error both end as an absent token. No error and no value
  // means nothing is stored under this key.
  if (!entrada_cofre()) return std::nullopt;
  GError* erro = nullptr;
  SecretValue* valor = secret_password_lookup_binary_sync(esquema(), nullptr, &erro, "service", id_servico().c_str(),
                                                          "account", kConta, nullptr);
  if (erro != nullptr) {
    g_error_free(erro);
    if (valor != nullptr) secret_value_unref(valor);
    return std::nullopt;
  }
  if (valor == nullptr) return std::nullopt;
  gsize tamanho = 0;
  const gchar* dados = secret_value_get(valor, &tamanho);
  // Built from pointer and length, so embedded zero bytes survive; the copy is taken before the
  // value is released.
  std::string token(dados, tamanho);
  secret_value_unref(valor);
  return token;
}

Resultado<nlohmann::json> guardar_login(const nlohmann::json& data) {
  if (!data.is_object()) return Falha{"resposta sem chave de acesso"};
  auto it = data.find("token");
  // A non-object reply and a missing or non-string token give the same failure, before the vault
  // is touched.
  if (it == data.end() || !it->is_string()) return Falha{"resposta sem chave de acesso"};
  const auto& token = it->get_ref<const std::string&>();

  if (auto entrada = entrada_cofre(); !entrada) return Falha{entrada.falha()};

  // Binary form so the token is stored byte for byte, whatever it holds.
  SecretValue* valor = secret_value_new(token.data(), static_cast<gssize>(token.size()), "text/plain");
  GError* erro = nullptr;
  gboolean ok = secret_password_store_binary_sync(esquema(), SECRET_COLLECTION_DEFAULT, "Kora Dudi", valor, nullptr,
                                                  &erro, "service", id_servico().c_str(), "account", kConta, nullptr);
  secret_value_unref(valor);
  // texto_erro frees the error on this path; the next line frees one left behind on success.
  if (!ok) return Falha{"não deu pra guardar o login no cofre do sistema: " + texto_erro(erro)};
  if (erro != nullptr) g_error_free(erro);

  auto user = data.find("user");
  // Any JSON type under user is returned as is; only its absence becomes null.
  return user == data.end() ? nlohmann::json(nullptr) : *user;
}

void sair() {
  if (!entrada_cofre()) return;
  GError* erro = nullptr;
  secret_password_clear_sync(esquema(), nullptr, &erro, "service", id_servico().c_str(), "account", kConta, nullptr);
  if (erro != nullptr) g_error_free(erro);
}

}  // namespace kora
