/*
 * Turns purchases into PIX orders stored as invoice rows, and applies a paid order to what it
 * bought. criar_pedido_pix writes the invoice together with the purchase it carries. pagar_pedido
 * is called directly, or through pagar_sozinho for automatic invoices older than the control's
 * delay; it rewrites the stored status. Only on a pending-to-paid move does it hand the purchase
 * on: to the handler registered with registrar_compra for its tipo, or else to the local aplicar
 * for sign-ups, renewals and add-ons. compra_idempotente wraps a purchase handler so that a
 * repeated key replays the stored reply. The handler map is process-wide and has its own mutex,
 * separate from the store lock.
 */
#include "pix.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>

#include "cripto.hpp"
#include "qr.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

// One hour in seconds: expira_em is always created_at plus this.
constexpr std::int64_t kValidadePixS = 3600;
constexpr std::int64_t kDia = 86400;

// Reads the leading year-month-day and time of a timestamp as UTC, ignoring anything after the
// seconds (such as the trailing Z that iso writes); fewer than six numbers gives nullopt, while
// out-of-range fields are normalised by timegm rather than refused.
std::optional<std::int64_t> ler_iso(const std::string& texto) {
  std::tm tm{};
  int ano = 0, mes = 0, dia = 0, h = 0, m = 0, s = 0;
  if (std::sscanf(texto.c_str(), "%d-%d-%dT%d:%d:%d", &ano, &mes, &dia, &h, &m, &s) != 6) return std::nullopt;
  tm.tm_year = ano - 1900;
  tm.tm_mon = mes - 1;
  tm.tm_mday = dia;
  tm.tm_hour = h;
  tm.tm_min = m;
  tm.tm_sec = s;
  return static_cast<std::int64_t>(timegm(&tm));
}

// Applies a paid purchase to its subscription.
void aplicar(Emulador& em, const json& compra, const std::string& assinatura) {
  // A missing subscription row makes this a no-op; the invoice status written by pagar_pedido
  // still stands.
  auto linha = em.banco.um("SELECT corpo FROM assinaturas WHERE id = ?", {assinatura});
  if (linha.is_null()) return;
  auto a = json::parse(linha["corpo"].get<std::string>());
  auto& s = a["assinatura"];
  const auto tipo = texto_ou(compra, "tipo");
  // A sign-up counts from now in fixed days, 30 for a monthly plan and 360 for a yearly one, not
  // in calendar months like a renewal.
  if (tipo == "assinatura") {
    const bool anual = texto_ou(s, "periodicidade") == "anual";
    s["status"] = "ativa";
    s["proximo_faturamento"] = agora_iso((anual ? 360 : 30) * kDia);
  } else if (tipo == "renovacao") {
    // From the current due date while the plan runs, else from today.
    const auto vence = texto_ou(s, "proximo_faturamento");
    const auto quando = ler_iso(vence);
    // A due date that does not parse counts as lapsed, so the renewal then starts from today; an
    // active plan due in five days renewed for one month moves that due date a calendar month on
    // instead.
    const bool corrente = texto_ou(s, "status") == "ativa" && quando && *quando > agora_ms() / 1000;
    // A purchase without meses renews one month.
    s["proximo_faturamento"] = somar_meses(corrente ? vence : agora_iso(), compra.value("meses", 1));
    s["status"] = "ativa";
  } else if (tipo == "adicional") {
    // Slugs are appended only when absent, so paying for an add-on the bot already has leaves a
    // single entry; a missing or non-array list starts empty.
    auto& lista = a["bot"]["features"]["adicionais"];
    if (!lista.is_array()) lista = json::array();
    for (const auto& slug : compra.value("adicionais", json::array()))
      if (std::find(lista.begin(), lista.end(), slug) == lista.end()) lista.push_back(slug);
  } else {
    // An unknown or missing tipo writes nothing.
    return;
  }
  em.banco.executar("UPDATE assinaturas SET corpo = ? WHERE id = ?", {a.dump(), assinatura});
}

// Function-local statics are built on first call, so registration works whenever it happens.
std::mutex& mutex_aplicadores() {
  static std::mutex m;
  return m;
}

std::map<std::string, AplicarCompra>& aplicadores() {
  static std::map<std::string, AplicarCompra> m;
  return m;
}

}  // namespace

void registrar_compra(const std::string& tipo, AplicarCompra aplicar) {
  std::lock_guard trava(mutex_aplicadores());
  // Registering the same tipo again overwrites the earlier handler.
  aplicadores()[tipo] = aplicar;
}

// Months are added on the combined year*12+month count, then split back: tm_year 124 and tm_mon 10
// plus 3 gives 1501, so year 125 and month 1; the time of day is kept, and text ler_iso cannot
// read comes back unchanged.
std::string somar_meses(const std::string& texto, int meses) {
  const auto base = ler_iso(texto);
  if (!base) return texto;
  const std::time_t t = static_cast<std::time_t>(*base);
  std::tm tm{};
  gmtime_r(&t, &tm);
  const int total = tm.tm_year * 12 + tm.tm_mon + meses;
  tm.tm_year = total / 12;
  tm.tm_mon = total % 12;
  static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int ano = tm.tm_year + 1900;
  // Gregorian leap rule, so February is clamped to 29 days only in leap years.
  const bool bissexto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
  const int fim_do_mes = tm.tm_mon == 1 && bissexto ? 29 : dias[tm.tm_mon];
  if (tm.tm_mday > fim_do_mes) tm.tm_mday = fim_do_mes;
  return iso(static_cast<std::int64_t>(timegm(&tm)));
}

void compra_idempotente(Emulador& em, const httplib::Request& req, httplib::Response& res,
                        const std::function<void(const std::string& conta)>& compra) {
  const auto conta = em.conta_exigida(req);
  const auto chave = req.get_header_value("Idempotency-Key");
  // The store lock spans the lookup, the purchase and the recording, so two requests with the same
  // key cannot both miss the lookup and both create an order.
  std::lock_guard trava(em.banco.trava());
  if (!chave.empty()) {
    auto antes = em.banco.um("SELECT * FROM idempotencia WHERE conta = ? AND chave = ?", {conta, chave});
    if (!antes.is_null()) {
      // The same key sent to another path is refused instead of replaying a reply that belongs to
      // a different purchase.
      if (antes["caminho"] != req.path)
        return falhar(res, 422, "IDEMPOTENCIA_REUSADA", "Esse pedido de compra já foi usado pra outra coisa.");
      res.status = static_cast<int>(antes["status"].get<std::int64_t>());
      res.set_content(antes["corpo"].get<std::string>(), "application/json; charset=utf-8");
      return;
    }
  }
  compra(conta);
  // Only 2xx replies are remembered, so a failed attempt can be retried with the same key.
  if (!chave.empty() && res.status >= 200 && res.status < 300)
    em.banco.executar("INSERT INTO idempotencia (conta, chave, caminho, status, corpo) VALUES (?, ?, ?, ?, ?)",
                      {conta, chave, req.path, res.status, res.body});
}

json criar_pedido_pix(Emulador& em, const NovaFatura& f) {
  // Seeded invoices may pass a fixed id; otherwise a random one with the ord- prefix is made.
  const auto id = f.id.empty() ? "ord-" + aleatorio_url(9) : f.id;
  const bool pendente = f.status == "pendente";
  // Unix seconds shifted back by criada_ha_s for seeded history; created_at, expira_em and the
  // stored criado_ms (in milliseconds) all derive from this one value.
  const auto criada = agora_ms() / 1000 - f.criada_ha_s;
  // Only a pending order gets a copy-and-paste code, with the order id spliced into a fixed code
  // text; other statuses store null.
  const json pix =
      pendente ? json("00020126580014br.gov.bcb.pix0136" + id + "5204000053039865802BR5909KORA DUDI6009SAO PAULO")
               : json(nullptr);
  // The QR picture encodes the copy-and-paste code; without one the client shows only the code.
  json qr = nullptr;
  if (pendente) {
    const auto png = png_qr(pix.get<std::string>());
    // If rendering fails the picture stays null while the code is still served.
    if (!png.empty()) qr = base64(png);
  }
  json pedido = {{"id", id},
                 {"order_id", id},
                 {"subscription_id", f.subscription_id},
                 {"nome_bot", f.nome_bot},
                 {"descricao", f.descricao},
                 {"valor", f.valor},
                 {"status", f.status},
                 {"pix_qr_code", pix},
                 {"pix_qr_code_base64", qr},
                 {"created_at", iso(criada)},
                 {"expira_em", iso(criada + kValidadePixS)},
                 {"paid_at", f.paga_em ? json(iso(*f.paga_em)) : json(nullptr)}};
  // automatico marks invoices made by purchases, the only ones pagar_sozinho pays.
  em.banco.executar(
      "INSERT INTO faturas (order_id, conta, criado_ms, compra, automatico, corpo) VALUES (?, ?, ?, ?, ?, ?)",
      {id, f.conta, criada * 1000, f.compra.dump(), f.de_compra ? 1 : 0, pedido.dump()});
  return pedido;
}

bool pagar_pedido(Emulador& em, const std::string& order_id, const std::string& status) {
  std::lock_guard trava(em.banco.trava());
  auto l = em.banco.um("SELECT compra, conta, corpo FROM faturas WHERE order_id = ?", {order_id});
  if (l.is_null()) return false;
  auto corpo = json::parse(l["corpo"].get<std::string>());
  // The purchase is applied only on the pending-to-paid move, so paying an already-paid order
  // changes nothing but the stored status and never applies twice; any other status is written as
  // given.
  const bool aplica = status == "pago" && corpo["status"] == "pendente";
  corpo["status"] = status;
  // An earlier paid_at is kept.
  if (status == "pago" && corpo["paid_at"].is_null()) corpo["paid_at"] = agora_iso();
  // The invoice update and the purchase's effect are committed together, so a failing handler
  // leaves the invoice unchanged as well.
  em.banco.transacao([&] {
    em.banco.executar("UPDATE faturas SET corpo = ? WHERE order_id = ?", {corpo.dump(), order_id});
    if (!aplica) return;
    const auto compra = json::parse(l["compra"].get<std::string>());
    AplicarCompra de_outra_area = nullptr;
    {
      // The handler is copied out under the registry mutex and called after it is released.
      std::lock_guard t(mutex_aplicadores());
      auto it = aplicadores().find(texto_ou(compra, "tipo"));
      if (it != aplicadores().end()) de_outra_area = it->second;
    }
    // A registered handler wins over the built-in one; without either, or without a string
    // subscription_id, only the status changes.
    if (de_outra_area)
      de_outra_area(em, compra, l["conta"].get<std::string>());
    else if (corpo["subscription_id"].is_string())
      aplicar(em, compra, corpo["subscription_id"].get<std::string>());
  });
  return true;
}

void pagar_sozinho(Emulador& em) {
  int apos_s = 0;
  {
    std::lock_guard t(em.controle.trava);
    apos_s = em.controle.pagar_apos_s;
  }
  // Zero or a negative delay turns automatic payment off.
  if (apos_s <= 0) return;
  // With a delay of 30 s, every automatic invoice created 30 s ago or earlier and still pending is
  // selected.
  const auto vencidos = em.banco.consultar(
      "SELECT order_id FROM faturas WHERE automatico = 1 AND criado_ms <= ? AND "
      "json_extract(corpo, '$.status') = 'pendente'",
      {agora_ms() - std::int64_t{apos_s} * 1000});
  // Each order is paid in its own call, lock and transaction.
  for (const auto& v : vencidos) pagar_pedido(em, v["order_id"].get<std::string>(), "pago");
}

}  // namespace emu
