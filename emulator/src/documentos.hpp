#pragma once

#include <httplib.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "banco.hpp"

namespace emu {

using json = nlohmann::json;

// Versioned JSON documents: each (escopo, chave) holds one object and a counter.
// Reads add the counter under the record's version member; writes that carry an
// older counter are refused so a stale screen cannot overwrite a newer save.
class Documentos {
 public:
  explicit Documentos(Banco& banco) : banco_(banco) {}

  enum class Modo { mesclar, substituir };
  struct Resultado {
    bool conflito = false;
    json documento;  // with the version member
  };

  // Missing documents start from `padrao` with version 1.
  json ler(const std::string& escopo, const std::string& chave, const json& padrao,
           const std::string& campo_versao = "version");
  // `enviado` may carry the version it was read at; absent means last write wins.
  // With `sub`, the members are merged into that nested object (e.g. "config").
  Resultado gravar(const std::string& escopo, const std::string& chave, const json& padrao, json enviado, Modo modo,
                   const std::string& campo_versao = "version", const std::string& sub = "");
  // Raw store without a version check (seeding and bot effects).
  void por(const std::string& escopo, const std::string& chave, const json& corpo);

 private:
  Banco& banco_;
};

// Answers the usual 409 for a stale write.
void responder_conflito(httplib::Response& res);

}  // namespace emu
