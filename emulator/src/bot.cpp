// What the simulated bot does when it runs a queued command.
#include <stdexcept>

#include "emulador.hpp"
#include "paineis.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

// Turns a JSON member into text for ids: a string stays as it is, null becomes an empty text, and
// anything else becomes its JSON dump, so the number 42 becomes "42".
std::string texto_de(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return "";
  return v.dump();
}

// Only statuses that start with "entregue" (entregue_auto, entregue_manual) stamp entregueEm. The
// time is passed as dumped JSON text so json(?) stores a string, while the text "null" stores JSON
// null. The update throws when no order of that subscription has the number.
void status_pedido(Emulador& em, const std::string& a, const std::string& numero, const std::string& status) {
  const bool entregue = status.rfind("entregue", 0) == 0;
  const int n = em.banco.executar(
      "UPDATE pedidos SET corpo = json_set(corpo, '$.status', ?, '$.entregueEm', json(?)) WHERE assinatura = ? AND "
      "numero = ?",
      {status, entregue ? json(agora_iso()).dump() : "null", a, numero});
  if (n == 0) throw std::runtime_error("Pedido #" + numero + " não encontrado.");
}

// Holds the store lock across the read and the write, so two block commands on the same list
// cannot interleave. The client is removed from the list first, so blocking again replaces its
// entry and unblocking just leaves it out.
void bloqueio(Emulador& em, const std::string& a, const std::string& fila, const json& corpo, bool bloquear) {
  std::lock_guard trava(em.banco.trava());
  const auto chave = fila + "-bloqueados";
  auto d = em.documentos.ler(a, chave, {{"bloqueados", json::array()}});
  const auto id = texto_de(corpo.value("clienteId", json(nullptr)));
  if (id.empty()) throw std::runtime_error("Faltou dizer qual cliente.");
  json lista = json::array();
  for (const auto& b : d["bloqueados"])
    if (b.value("clienteId", std::string()) != id) lista.push_back(b);
  // `diasBloqueio` above 0 makes the block end; without it the block is for ever.
  const auto dias = corpo.value("diasBloqueio", json(nullptr));
  // Days may be fractional: 1.5 expires 129600 seconds from now. Zero, negative or non-numeric
  // values leave expiraEm null.
  const json expira = dias.is_number() && dias.get<double>() > 0
                          ? json(agora_iso(static_cast<std::int64_t>(dias.get<double>() * 86400)))
                          : json(nullptr);
  if (bloquear)
    lista.push_back({{"clienteId", id},
                     {"nome", corpo.value("nome", json(nullptr))},
                     {"motivo", corpo.value("motivo", json(nullptr))},
                     {"em", agora_iso()},
                     {"expiraEm", expira}});
  em.documentos.por(a, chave, {{"bloqueados", lista}});
}

// Dispatches on the queue name and the command's acao. Unknown queues or actions change nothing
// and answer an empty object.
json efeito(Emulador& em, const std::string& a, const std::string& fila, const json& corpo) {
  const auto acao = corpo.value("acao", std::string());
  if (fila == "kd") {
    const auto numero = texto_de(corpo.value("numero", json(nullptr)));
    if (acao == "confirmar_pagamento" || acao == "aprovar_pedido" || acao == "reprocessar_entrega")
      status_pedido(em, a, numero, "entregue_auto");
    else if (acao == "recusar_pedido")
      status_pedido(em, a, numero, "cancelado");
    else if (acao == "entregar_robux" || acao == "entregar_gamepass" || acao == "grupo_entregar_manual")
      status_pedido(em, a, numero, "entregue_manual");
    else if (acao == "reembolsar_pedido")
      status_pedido(em, a, numero, "reembolsado");
    else if (acao == "grupo_listar")
      return {{"grupos", json::array({{{"id", "34567001"},
                                       {"nome", "Kora Robux Group"},
                                       {"cargo", "Dono"},
                                       {"dono", true},
                                       {"podePagar", true}},
                                      {{"id", "34567002"},
                                       {"nome", "Grupo Reserva"},
                                       {"cargo", "Membro"},
                                       {"dono", false},
                                       {"podePagar", false}}})}};
    else if (acao == "trocar_cookie" || acao == "roblox_desconectar") {
      // Both actions rewrite the whole kd-saude record, so any other members it held are dropped.
      const bool conectar = acao == "trocar_cookie";
      em.documentos.por(a, "kd-saude",
                        {{"cookieValido", conectar},
                         {"cookieCheckadoHa", agora_iso()},
                         {"canaryEstavel", true},
                         {"saldoEstoque", conectar ? 48250 : 0}});
    } else if (acao == "bloquear_cliente" || acao == "desbloquear_cliente")
      bloqueio(em, a, fila, corpo, acao == "bloquear_cliente");
  } else if (fila.rfind("paineis:", 0) == 0) {
    // A queue named "paineis:<x>" passes <x>, the text after the 8-character prefix, to the panel
    // effects.
    return efeito_painel(em, a, fila.substr(8), corpo);
  } else if (fila == "kora-store") {
    if (acao == "reembolsar_pedido") {
      // The id matches either the cart's local ticket number, compared as text, or its row id.
      const auto id = texto_de(corpo.value("carrinhoId", json(nullptr)));
      const int n = em.banco.executar(
          "UPDATE carrinhos SET corpo = json_set(corpo, '$.status', 'reembolsado', '$.atualizado_em', ?) "
          "WHERE assinatura = ? AND (CAST(ticket_local_id AS TEXT) = ? OR id = ?)",
          {agora_iso(), a, id, id});
      if (n == 0) throw std::runtime_error("Carrinho #" + id + " não encontrado.");
    } else if (acao == "bloquear_cliente" || acao == "desbloquear_cliente") {
      bloqueio(em, a, fila, corpo, acao == "bloquear_cliente");
    }
  }
  return json::object();
}

}  // namespace

// em owns the queue, so the reference the lambda captures lives as long as the queue does.
void instalar_bot(Emulador& em) {
  em.fila.definir_efeito(
      [&em](const std::string& a, const std::string& fila, const json& corpo) { return efeito(em, a, fila, corpo); });
}

}  // namespace emu
