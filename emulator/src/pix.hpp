#pragma once
// Orders paid by PIX. An order and its invoice are one record: every purchase writes
// an invoice carrying the order id, the payment watch polls it at GET /checkout/{id},
// and the invoices tab lists it.
#include <httplib.h>

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "emulador.hpp"

namespace emu {

// Runs a purchase once per Idempotency-Key and account: a repeat with the same key
// gets the stored reply instead of a second order.
void compra_idempotente(Emulador& em, const httplib::Request& req, httplib::Response& res,
                        const std::function<void(const std::string& conta)>& compra);

struct NovaFatura {
  std::string conta;
  double valor = 0;
  std::string descricao;
  json subscription_id = nullptr;
  json nome_bot = nullptr;
  // What paying applies: {tipo: "assinatura"} | {tipo: "renovacao", meses} |
  // {tipo: "adicional", adicionais, recorrente}; null: nothing.
  json compra = nullptr;
  std::string status = "pendente";
  std::int64_t criada_ha_s = 0;         // seeding: created this long ago
  std::optional<std::int64_t> paga_em;  // seeding: unix time of payment
  std::string id;                       // seeding: a fixed id
  bool de_compra = true;                // paid by the automatic-payment switch
};

// Stores the invoice and answers the order the client shows: order_id, valor, the PIX
// code and its QR picture, subscription_id, status, created_at, expira_em.
json criar_pedido_pix(Emulador& em, const NovaFatura& f);

// Marks an order with `status`; moving a pending order to `pago` applies the purchase
// (sign-up activates, a renewal moves the due date, an add-on joins the bot). False
// when the order does not exist.
bool pagar_pedido(Emulador& em, const std::string& order_id, const std::string& status);

// Purchases another area applies: paying a pending order whose `compra.tipo` is `tipo`
// calls `aplicar` with the purchase and the paying account, inside the payment's
// transaction (store lock held). Registering a type twice keeps the last.
using AplicarCompra = void (*)(Emulador& em, const json& compra, const std::string& conta);
void registrar_compra(const std::string& tipo, AplicarCompra aplicar);

// With the automatic-payment switch on, pays the purchases pending for longer than it says.
void pagar_sozinho(Emulador& em);

// The catalogue (`sistemas_principais`, `adicionais`, `motores_ia`).
const json& catalogo_features();

// A subscription record as the list answers it (see the demo seed).
json registro_assinatura(const std::string& id, const std::string& status, const std::string& nome,
                         const std::vector<std::string>& sistemas, double valor, json guild, bool ia = true);

// `iso` plus whole calendar months, the day clamped to the month's end (31/01 + 1 = 28/02 or 29/02).
std::string somar_meses(const std::string& iso, int meses);

}  // namespace emu
