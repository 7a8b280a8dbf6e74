/*
 * Holds the ordered list of areas and the helpers that walk it. Registration hands each area's
 * route function and stored-record routes to the server, seeding calls each area's seed function
 * in the same order, and default lookups search every area's stored-record entries. The list is
 * built once, on first use, and all three walks share it.
 */
#include "areas.hpp"

#include "emulador.hpp"

namespace emu {

// Only the exact texts "demo" and "vazia" map to a seed; any other text, including a different
// case, gives nullopt so the caller can reject it.
std::optional<Semente> semente_de(const std::string& texto) {
  if (texto == "demo") return Semente::demo;
  if (texto == "vazia") return Semente::vazia;
  return std::nullopt;
}

const std::vector<Area>& areas() {
  // Accounts first and subscriptions next: the bot areas seed per subscription.
  // One area per line, so areas added side by side merge cleanly.
  // clang-format off
  static const std::vector<Area> lista = {
      area_auth(),
      area_stepup(),
      area_assinaturas(),
      area_discord(),
      area_verificacao(),
      area_kd(),
      area_kora_store(),
      area_paineis(),
      area_loja_catalogo(),
      area_ia(),
      area_catalogo(),
      area_cobranca(),
      area_site(),
      area_tickets(),
      area_automacoes(),
      area_livres(),
      area_loja_checkout(),
      area_cartao_produto(),
      area_kd_venda(),
      area_vendas(),
      area_ia_config(),
      area_ia_planos(),
      area_textos(),
      area_identidade(),
      area_modelo(),
  };
  // clang-format on
  return lista;
}

// First match wins: if two areas declared the same key, the default from the area earlier in the
// list is returned.
json documento_padrao(const std::string& chave) {
  for (const auto& a : areas())
    for (const auto& r : a.documentos)
      if (r.chave == chave) return r.padrao;
  return nullptr;
}

std::vector<std::string> assinaturas_ativas_com(Emulador& em, const std::string& sistema) {
  auto linhas = em.banco.consultar(
      "SELECT id FROM assinaturas WHERE json_extract(corpo, '$.assinatura.status') = 'ativa' AND EXISTS "
      "(SELECT 1 FROM json_each(corpo, '$.bot.features.sistemas') WHERE value = ?) ORDER BY ordem, id",
      {sistema});
  std::vector<std::string> ids;
  for (const auto& l : linhas) ids.push_back(l["id"].get<std::string>());
  return ids;
}

// An area with no route function still gets its stored-record routes registered.
void registrar_areas(Servidor& srv, Emulador& em) {
  for (const auto& a : areas()) {
    if (a.rotas) a.rotas(srv, em);
    servir_documentos(srv, em, a.documentos);
  }
}

void semear(Emulador& em, Semente semente) {
  for (const auto& a : areas())
    if (a.semear) a.semear(em, semente);
}

}  // namespace emu
