#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "banco.hpp"
#include "servidor.hpp"

namespace emu {

using json = nlohmann::json;

class Emulador;

// Versioned JSON documents: each (escopo, chave) holds one object and a counter.
// Reads add the counter under the record's version member; writes that carry an
// older counter are refused so a stale screen cannot overwrite a newer save.
class Documentos {
 public:
  explicit Documentos(Banco& banco) : banco_(banco) {}

  enum class Modo { mesclar, substituir };
  enum class Desfecho { salvo, conflito, versao_invalida };
  struct Resultado {
    Desfecho desfecho = Desfecho::salvo;
    json documento;  // with the version member (the current one when not saved)
  };

  // Missing documents start from `padrao` with version 1.
  json ler(const std::string& escopo, const std::string& chave, const json& padrao,
           const std::string& campo_versao = "version");
  // `enviado` may carry the version it was read at; absent means last write wins, and
  // anything but an integer is refused as malformed rather than stale.
  // With `sub`, the members are merged into that nested object (e.g. "config").
  Resultado gravar(const std::string& escopo, const std::string& chave, const json& padrao, json enviado, Modo modo,
                   const std::string& campo_versao = "version", const std::string& sub = "");
  // Raw store without a version check (seeding and bot effects).
  void por(const std::string& escopo, const std::string& chave, const json& corpo);
  // Drops the record: the next read starts again from its default.
  void apagar(const std::string& escopo, const std::string& chave);

 private:
  Banco& banco_;
};

// How a write's version compares with the stored one.
Documentos::Desfecho conferir_versao(const json& enviado, const std::string& campo_versao, std::int64_t atual);

// Replies for a write: the saved record, 409 for a stale version, 400 for a malformed one.
void responder_gravacao(httplib::Response& res, const Documentos::Resultado& r);
// Answers the usual 409 for a stale write.
void responder_conflito(httplib::Response& res);
// Answers 400 for a version member that is not an integer.
void responder_versao_invalida(httplib::Response& res);

// Which record a stored-record route reaches: per bot (under the bot's area path),
// per subscription, or per signed-in account.
enum class Escopo { bot_kd, bot_store, assinatura, conta };
enum class Escrita { nenhuma, put, patch };
enum class Forma {
  registro,    // the record with its version member
  sem_versao,  // the record alone (read-only status documents)
  lista,       // the record's `itens` array
  // The `itens` array, with the record's `aviso` beside `data` when it is a non-empty text.
  lista_com_aviso,
};

// A stored-record route as data. GET answers the record; the write (when given)
// merges the sent members after checking the version. `padrao` is the record
// before anything was written, and the one copy tests read defaults from.
struct RotaDocumento {
  RotaDocumento(Escopo escopo_, std::string caminho_, std::string chave_, json padrao_,
                Escrita escrita_ = Escrita::nenhuma, Forma forma_ = Forma::registro,
                std::string campo_versao_ = "version", std::string sub_ = "")
      : escopo(escopo_),
        caminho(std::move(caminho_)),
        chave(std::move(chave_)),
        padrao(std::move(padrao_)),
        escrita(escrita_),
        forma(forma_),
        campo_versao(std::move(campo_versao_)),
        sub(std::move(sub_)) {}

  Escopo escopo;
  // After the scope's base, e.g. "/settings". Empty: no route of its own (the area's
  // routes read and write the record); the entry still holds the default.
  std::string caminho;
  std::string chave;
  json padrao;
  Escrita escrita;
  Forma forma;
  std::string campo_versao;
  std::string sub;  // merge the sent members into this member of the record
};

// The route pattern of a scope plus `caminho`; bot and subscription scopes capture the id.
std::string padrao_de_rota(Escopo escopo, const std::string& caminho);

// Registers the read (and the write) of each route.
void servir_documentos(Servidor& srv, Emulador& em, const std::vector<RotaDocumento>& rotas);

}  // namespace emu
