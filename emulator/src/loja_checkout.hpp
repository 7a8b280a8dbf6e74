#pragma once
// Store checkout pieces the simulated bot reaches: applying the store settings and
// carrying out a product card's posting commands.
#include <nlohmann/json.hpp>
#include <string>

namespace emu {

using json = nlohmann::json;

class Emulador;

// Queue names: the store settings waiting to be applied, and one queue per product card.
inline constexpr const char* kFilaConfigLoja = "kora-store-config";
inline constexpr const char* kPrefixoFilaCartao = "cartao:";

// The bot took in the store settings: `aplicado_version` reaches the record's version
// (without moving it).
void aplicar_config_loja(Emulador& em, const std::string& a);

// What the bot does with a card command (`postar`, `atualizar`, `tirar`) of `produto`.
json efeito_cartao(Emulador& em, const std::string& a, const std::string& produto, const json& corpo);

// A card command the bot refused or failed: its text lands in the product's `postagem.erro`.
void recusa_cartao(Emulador& em, const std::string& a, const std::string& produto, const std::string& erro);

}  // namespace emu
