#pragma once
// The service's areas. Each area file owns its routes, its stored-record routes and
// its part of the demo seed; `areas()` is the one list that registers them all.
#include <httplib.h>

#include <optional>
#include <string>
#include <vector>

#include "documentos.hpp"

namespace emu {

class Emulador;

enum class Semente { vazia, demo };
std::optional<Semente> semente_de(const std::string& texto);

struct Area {
  const char* nome;
  void (*rotas)(Servidor& srv, Emulador& em);  // null: stored records only
  std::vector<RotaDocumento> documentos;
  // Seeds this area's records; runs in list order, so later areas may read earlier ones.
  void (*semear)(Emulador& em, Semente semente);  // null: nothing to seed
};

// In registration and seeding order.
const std::vector<Area>& areas();

// The record a stored-record route answers before anything was written (null when unknown).
json documento_padrao(const std::string& chave);

// Seeding aid: ids of the active subscriptions whose bot has `sistema` (e.g. "sis-robux").
std::vector<std::string> assinaturas_ativas_com(Emulador& em, const std::string& sistema);

// Every area, one per file.
Area area_auth();
Area area_stepup();
Area area_assinaturas();
Area area_discord();
Area area_verificacao();
Area area_kd();
Area area_kora_store();
Area area_paineis();
Area area_loja_catalogo();
Area area_ia();
Area area_catalogo();
Area area_cobranca();
Area area_site();
Area area_tickets();
Area area_automacoes();
Area area_livres();
Area area_loja_checkout();
Area area_cartao_produto();
Area area_kd_venda();
Area area_vendas();
Area area_ia_config();
Area area_ia_planos();
Area area_textos();
Area area_identidade();
Area area_modelo();

}  // namespace emu
