#pragma once

#include <httplib.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "emulador.hpp"

namespace emu {

// Runs a purchase once per Idempotency-Key and account: a repeat with the same key
// gets the stored reply instead of a second order.
void compra_idempotente(Emulador& em, const httplib::Request& req, httplib::Response& res,
                        const std::function<void(const std::string& conta)>& compra);
// A pending PIX order the payment watch can poll at GET /checkout/{order_id}.
json criar_pedido_pix(Emulador& em, const std::string& conta, double valor, const std::string& descricao,
                      const json& extra = json::object());

}  // namespace emu
