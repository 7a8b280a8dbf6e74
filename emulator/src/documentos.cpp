#include "documentos.hpp"

#include "resposta.hpp"

namespace emu {

json Documentos::ler(const std::string& escopo, const std::string& chave, const json& padrao,
                     const std::string& campo_versao) {
  std::lock_guard trava(banco_.trava());
  auto linha = banco_.um("SELECT versao, corpo FROM documentos WHERE escopo = ? AND chave = ?", {escopo, chave});
  json doc;
  std::int64_t versao = 1;
  if (linha.is_null()) {
    doc = padrao.is_null() ? json::object() : padrao;
    banco_.executar("INSERT INTO documentos (escopo, chave, versao, corpo) VALUES (?, ?, 1, ?)",
                    {escopo, chave, doc.dump()});
  } else {
    doc = json::parse(linha["corpo"].get<std::string>());
    versao = linha["versao"].get<std::int64_t>();
  }
  if (doc.is_object()) doc[campo_versao] = versao;
  return doc;
}

Documentos::Resultado Documentos::gravar(const std::string& escopo, const std::string& chave, const json& padrao,
                                         json enviado, Modo modo, const std::string& campo_versao,
                                         const std::string& sub) {
  std::lock_guard trava(banco_.trava());
  auto atual = ler(escopo, chave, padrao, campo_versao);
  const auto versao_atual = atual[campo_versao].get<std::int64_t>();
  if (enviado.is_object() && enviado.contains(campo_versao)) {
    const auto& v = enviado[campo_versao];
    if (!v.is_number_integer() || v.get<std::int64_t>() != versao_atual) return {true, atual};
    enviado.erase(campo_versao);
  }
  json novo;
  if (modo == Modo::substituir) {
    novo = enviado;
  } else {
    novo = atual;
    json& alvo = sub.empty() ? novo : novo[sub];
    if (!alvo.is_object()) alvo = json::object();
    if (enviado.is_object())
      for (auto& [k, v] : enviado.items()) alvo[k] = v;
  }
  if (novo.is_object()) novo.erase(campo_versao);
  banco_.executar("UPDATE documentos SET versao = ?, corpo = ? WHERE escopo = ? AND chave = ?",
                  {versao_atual + 1, novo.dump(), escopo, chave});
  if (novo.is_object()) novo[campo_versao] = versao_atual + 1;
  return {false, novo};
}

void Documentos::por(const std::string& escopo, const std::string& chave, const json& corpo) {
  std::lock_guard trava(banco_.trava());
  json limpo = corpo;
  banco_.executar(
      "INSERT INTO documentos (escopo, chave, versao, corpo) VALUES (?, ?, 1, ?) "
      "ON CONFLICT(escopo, chave) DO UPDATE SET versao = versao + 1, corpo = excluded.corpo",
      {escopo, chave, limpo.dump()});
}

void responder_conflito(httplib::Response& res) {
  falhar(res, 409, "VERSAO_DESATUALIZADA", "Alguém salvou antes de você. Recarregue e tente de novo.");
}

}  // namespace emu
