/*
 * Keeps versioned JSON records in the documentos table and turns RotaDocumento entries into HTTP
 * routes. A read creates the record from its default on first use, so later writes always find a
 * row. A write reads the record under the store lock, checks the version the client sent, merges
 * or replaces the members, and bumps the counter. Route handlers take the scope from the URL or
 * the signed-in account and shape the reply by the entry's Forma.
 */
#include "documentos.hpp"

#include "emulador.hpp"
#include "resposta.hpp"

namespace emu {

json Documentos::ler(const std::string& escopo, const std::string& chave, const json& padrao,
                     const std::string& campo_versao) {
  std::lock_guard trava(banco_.trava());
  auto linha = banco_.um("SELECT versao, corpo FROM documentos WHERE escopo = ? AND chave = ?", {escopo, chave});
  json doc;
  std::int64_t versao = 1;
  // A missing record is stored at version 1 right away, so reading alone creates the row.
  if (linha.is_null()) {
    doc = padrao.is_null() ? json::object() : padrao;
    banco_.executar("INSERT INTO documentos (escopo, chave, versao, corpo) VALUES (?, ?, 1, ?)",
                    {escopo, chave, doc.dump()});
  } else {
    doc = json::parse(linha["corpo"].get<std::string>());
    versao = linha["versao"].get<std::int64_t>();
  }
  // Only objects get the version member; a stored array or scalar is returned as it is.
  if (doc.is_object()) doc[campo_versao] = versao;
  return doc;
}

// Example with stored version 3: a sent 3 saves, 2 or 4 is a conflict, the text "3" is invalid,
// and no version member at all saves.
Documentos::Desfecho conferir_versao(const json& enviado, const std::string& campo_versao, std::int64_t atual) {
  if (!enviado.is_object() || !enviado.contains(campo_versao)) return Documentos::Desfecho::salvo;
  const auto& v = enviado[campo_versao];
  if (!v.is_number_integer()) return Documentos::Desfecho::versao_invalida;
  return v.get<std::int64_t>() == atual ? Documentos::Desfecho::salvo : Documentos::Desfecho::conflito;
}

Documentos::Resultado Documentos::gravar(const std::string& escopo, const std::string& chave, const json& padrao,
                                         json enviado, Modo modo, const std::string& campo_versao,
                                         const std::string& sub) {
  // The recursive lock spans the read, the check and the update, so two writers holding the same
  // version cannot both save.
  std::lock_guard trava(banco_.trava());
  auto atual = ler(escopo, chave, padrao, campo_versao);
  const auto versao_atual = atual[campo_versao].get<std::int64_t>();
  if (auto d = conferir_versao(enviado, campo_versao, versao_atual); d != Desfecho::salvo) return {d, atual};
  if (enviado.is_object()) enviado.erase(campo_versao);
  json novo;
  if (modo == Modo::substituir) {
    novo = enviado;
  } else {
    novo = atual;
    // With sub "config", a sent {"a":1} lands in novo["config"]["a"]; a missing or non-object sub
    // member is reset to an empty object first. The merge is one level deep, so a sent nested
    // object replaces the stored one whole.
    json& alvo = sub.empty() ? novo : novo[sub];
    if (!alvo.is_object()) alvo = json::object();
    if (enviado.is_object())
      for (auto& [k, v] : enviado.items()) alvo[k] = v;
  }
  // Removes any version member before storing, so the counter lives only in the versao column.
  if (novo.is_object()) novo.erase(campo_versao);
  banco_.executar("UPDATE documentos SET versao = ?, corpo = ? WHERE escopo = ? AND chave = ?",
                  {versao_atual + 1, novo.dump(), escopo, chave});
  if (novo.is_object()) novo[campo_versao] = versao_atual + 1;
  return {Desfecho::salvo, novo};
}

// Bumps the version even though nothing is checked, so a screen holding the old version gets a
// conflict on its next save.
void Documentos::por(const std::string& escopo, const std::string& chave, const json& corpo) {
  std::lock_guard trava(banco_.trava());
  banco_.executar(
      "INSERT INTO documentos (escopo, chave, versao, corpo) VALUES (?, ?, 1, ?) "
      "ON CONFLICT(escopo, chave) DO UPDATE SET versao = versao + 1, corpo = excluded.corpo",
      {escopo, chave, corpo.dump()});
}

void Documentos::apagar(const std::string& escopo, const std::string& chave) {
  banco_.executar("DELETE FROM documentos WHERE escopo = ? AND chave = ?", {escopo, chave});
}

void responder_conflito(httplib::Response& res) {
  falhar(res, 409, "VERSAO_DESATUALIZADA", "Alguém salvou antes de você. Recarregue e tente de novo.");
}

void responder_versao_invalida(httplib::Response& res) {
  falhar(res, 400, "VERSAO_INVALIDA", "A versão do registro tem que ser um número inteiro.");
}

void responder_gravacao(httplib::Response& res, const Documentos::Resultado& r) {
  switch (r.desfecho) {
    case Documentos::Desfecho::conflito:
      return responder_conflito(res);
    case Documentos::Desfecho::versao_invalida:
      return responder_versao_invalida(res);
    case Documentos::Desfecho::salvo:
      return responder(res, r.documento);
  }
}

// For example, bot_kd with "/settings" gives /dashboard/([^/]+)/kd/settings, where capture 1 is
// the id that the handlers use as the scope.
std::string padrao_de_rota(Escopo escopo, const std::string& caminho) {
  switch (escopo) {
    case Escopo::bot_kd:
      return R"(/dashboard/([^/]+)/kd)" + caminho;
    case Escopo::bot_store:
      return R"(/dashboard/([^/]+)/kora-store)" + caminho;
    case Escopo::assinatura:
      return R"(/dashboard/assinaturas/([^/]+))" + caminho;
    case Escopo::conta:
      return "/dashboard" + caminho;
  }
  return caminho;
}

void servir_documentos(Servidor& srv, Emulador& em, const std::vector<RotaDocumento>& rotas) {
  for (const auto& r : rotas) {
    if (r.caminho.empty()) continue;
    const auto padrao = padrao_de_rota(r.escopo, r.caminho);
    // Account records are kept under "conta:<id>"; the login gate already checked the token.
    auto escopo_de = [&em, por_conta = r.escopo == Escopo::conta](const httplib::Request& req) {
      // conta_exigida throws when the token was revoked between the login gate and this handler,
      // and the server's exception handler turns that into a 500.
      return por_conta ? "conta:" + em.conta_exigida(req) : req.matches[1].str();
    };
    srv.Get(padrao, [&em, escopo_de, r](const httplib::Request& req, httplib::Response& res) {
      auto d = em.documentos.ler(escopo_de(req), r.chave, r.padrao, r.campo_versao);
      switch (r.forma) {
        case Forma::registro:
          return responder(res, d);
        case Forma::sem_versao:
          d.erase(r.campo_versao);
          return responder(res, d);
        case Forma::lista:
          return responder(res, d.value("itens", json::array()));
        case Forma::lista_com_aviso: {
          json envelope = {{"data", d.value("itens", json::array())}};
          if (d.contains("aviso") && d["aviso"].is_string() && !d["aviso"].get<std::string>().empty())
            envelope["aviso"] = d["aviso"];
          res.status = 200;
          return res.set_content(envelope.dump(), "application/json; charset=utf-8");
        }
      }
    });
    if (r.escrita == Escrita::nenhuma) continue;
    auto gravar = [&em, escopo_de, r](const httplib::Request& req, httplib::Response& res) {
      auto corpo = ler_objeto(req, res);
      // An empty result ends the handler without writing a reply here.
      if (!corpo) return;
      responder_gravacao(res, em.documentos.gravar(escopo_de(req), r.chave, r.padrao, *corpo, Documentos::Modo::mesclar,
                                                   r.campo_versao, r.sub));
    };
    if (r.escrita == Escrita::put)
      srv.Put(padrao, gravar);
    else
      srv.Patch(padrao, gravar);
  }
}

}  // namespace emu
