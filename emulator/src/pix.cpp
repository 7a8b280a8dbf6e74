#include "pix.hpp"

#include "cripto.hpp"
#include "resposta.hpp"

namespace emu {

namespace {
// A 1×1 PNG: stands in for the QR code picture.
const char* const kPngQr =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=";
}  // namespace

void compra_idempotente(Emulador& em, const httplib::Request& req, httplib::Response& res,
                        const std::function<void(const std::string& conta)>& compra) {
  const auto conta = em.conta_exigida(req);
  const auto chave = req.get_header_value("Idempotency-Key");
  std::lock_guard trava(em.banco.trava());
  if (!chave.empty()) {
    auto antes = em.banco.um("SELECT * FROM idempotencia WHERE conta = ? AND chave = ?", {conta, chave});
    if (!antes.is_null()) {
      if (antes["caminho"] != req.path)
        return falhar(res, 422, "IDEMPOTENCIA_REUSADA", "Esse pedido de compra já foi usado pra outra coisa.");
      res.status = static_cast<int>(antes["status"].get<std::int64_t>());
      res.set_content(antes["corpo"].get<std::string>(), "application/json; charset=utf-8");
      return;
    }
  }
  compra(conta);
  if (!chave.empty() && res.status >= 200 && res.status < 300)
    em.banco.executar("INSERT INTO idempotencia (conta, chave, caminho, status, corpo) VALUES (?, ?, ?, ?, ?)",
                      {conta, chave, req.path, res.status, res.body});
}

json criar_pedido_pix(Emulador& em, const std::string& conta, double valor, const std::string& descricao,
                      const json& extra) {
  const auto id = "ord-" + aleatorio_url(9);
  const auto pix = "00020126580014br.gov.bcb.pix0136" + id + "5204000053039865802BR5909KORA DUDI6009SAO PAULO";
  json pedido = {{"order_id", id},
                 {"status", "pendente"},
                 {"valor", valor},
                 {"descricao", descricao},
                 {"pix_qr_code", pix},
                 {"pix_qr_code_base64", kPngQr},
                 {"expira_em", agora_iso(3600)},
                 {"created_at", agora_iso()}};
  for (auto& [k, v] : extra.items()) pedido[k] = v;
  em.banco.executar("INSERT INTO checkouts (order_id, conta, corpo) VALUES (?, ?, ?)", {id, conta, pedido.dump()});
  return pedido;
}

}  // namespace emu
