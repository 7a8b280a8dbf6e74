// Control interface for tests and development (separate loopback port).
#include <algorithm>

#include "emulador.hpp"
#include "pix.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

// Copies the keys of `extra` onto {"ok":true}. A key "ok" in `extra` overrides the default, and
// the HTTP status is left unchanged.
void ok(httplib::Response& res, const json& extra = json::object()) {
  json corpo = {{"ok", true}};
  for (auto& [k, v] : extra.items()) corpo[k] = v;
  res.set_content(corpo.dump(), "application/json; charset=utf-8");
}

// Every control error shares the code CONTROLE_INVALIDO, and only the message varies.
void erro(httplib::Response& res, int status, const std::string& texto) {
  falhar(res, status, "CONTROLE_INVALIDO", texto);
}

}  // namespace

void rotas_controle(Servidor& srv, Emulador& em) {
  srv.Get("/controle/estado", [&em](const httplib::Request&, httplib::Response& res) {
    ok(res, {{"porta", em.porta()}, {"porta_controle", em.porta_controle()}});
  });

  srv.Post("/controle/reiniciar", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    // An absent semente means "demo". Text that semente_de does not accept yields an empty
    // optional and a 400.
    const auto semente = semente_de(texto_ou(*corpo, "semente", "demo"));
    if (!semente) return erro(res, 400, "semente: demo ou vazia");
    // Restarts with the seed chosen in the body, whereas /controle/redefinir always uses the
    // start-up seed.
    em.reiniciar(*semente);
    ok(res);
  });
  // Between tests: back to the start-up state, with the start-up seed.
  srv.Post("/controle/redefinir", [&em](const httplib::Request&, httplib::Response& res) {
    em.redefinir();
    ok(res);
  });
  // The record a stored-record route answers before anything was written, for tests
  // that build their fixtures from it.
  srv.Get("/controle/padrao", [](const httplib::Request& req, httplib::Response& res) {
    // A missing query parameter arrives as an empty string. A key with no default record answers
    // 404.
    auto padrao = documento_padrao(req.get_param_value("chave"));
    if (padrao.is_null()) return erro(res, 404, "nenhum registro guardado tem essa chave");
    ok(res, {{"documento", padrao}});
  });

  // The new rule is appended to controle.forcadas under controle.trava, and earlier rules are
  // kept.
  srv.Post("/controle/forcar", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    Forcada f;
    f.metodo = texto_ou(*corpo, "metodo");
    f.caminho = texto_ou(*corpo, "caminho");
    if (f.caminho.empty() || f.caminho[0] != '/') return erro(res, 400, "caminho obrigatório, começando com /");
    if (f.caminho.back() == '*') {
      f.caminho.pop_back();
      f.prefixo = true;
    }
    f.prefixo = corpo->value("prefixo", f.prefixo);
    f.status = corpo->value("status", 0);
    f.atraso_ms = corpo->value("atraso_ms", 0);
    f.vezes = corpo->value("vezes", 1);
    // Status 0 means "not forced", so the rule needs a status, a delay, or both. When status is
    // given, it must lie between 100 and 599 inclusive.
    if (f.status == 0 && f.atraso_ms == 0) return erro(res, 400, "diga status e/ou atraso_ms");
    if (f.status != 0 && (f.status < 100 || f.status > 599)) return erro(res, 400, "status inválido");
    if (corpo->contains("corpo")) f.corpo = (*corpo)["corpo"];
    if (corpo->contains("bruto")) f.bruto = texto_ou(*corpo, "bruto");
    // Without a tipo in the body, the rule keeps the default that Forcada was constructed with.
    f.tipo = texto_ou(*corpo, "tipo", f.tipo);
    std::lock_guard t(em.controle.trava);
    em.controle.forcadas.push_back(std::move(f));
    ok(res);
  });
  // Removes every forced rule at once, with no per-rule removal.
  srv.Delete("/controle/forcar", [&em](const httplib::Request&, httplib::Response& res) {
    std::lock_guard t(em.controle.trava);
    em.controle.forcadas.clear();
    ok(res);
  });

  // Uses the same caminho rules as /controle/forcar. purpose defaults to "teste:guardado".
  srv.Post("/controle/guardar", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    Guardada g;
    g.metodo = texto_ou(*corpo, "metodo");
    g.caminho = texto_ou(*corpo, "caminho");
    if (g.caminho.empty() || g.caminho[0] != '/') return erro(res, 400, "caminho obrigatório, começando com /");
    if (g.caminho.back() == '*') {
      g.caminho.pop_back();
      g.prefixo = true;
    }
    g.prefixo = corpo->value("prefixo", g.prefixo);
    g.purpose = texto_ou(*corpo, "purpose", "teste:guardado");
    std::lock_guard t(em.controle.trava);
    em.controle.guardadas.push_back(std::move(g));
    ok(res);
  });
  srv.Delete("/controle/guardar", [&em](const httplib::Request&, httplib::Response& res) {
    std::lock_guard t(em.controle.trava);
    em.controle.guardadas.clear();
    ok(res);
  });

  // Handles two independent settings in one body: the queue delays and the mode of one
  // subscription. A body containing neither still answers ok.
  srv.Post("/controle/bot", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const auto a = texto_ou(*corpo, "assinatura");
    // modo is filled only by a successful modo_de_texto and is read only after that.
    Fila::Modo modo;
    if (corpo->contains("atraso_ms") || corpo->contains("atraso_lento_ms"))
      em.fila.definir_atraso(corpo->value("atraso_ms", -1), corpo->value("atraso_lento_ms", -1));
    if (corpo->contains("modo")) {
      // Setting a mode requires a subscription id.
      if (a.empty()) return erro(res, 400, "assinatura obrigatória");
      if (!Fila::modo_de_texto(texto_ou(*corpo, "modo"), modo))
        return erro(res, 400, "modo: online, offline, recusando ou lento");
      em.fila.definir_modo(a, modo);
    }
    ok(res);
  });

  srv.Get("/controle/step-up/ultimo-codigo", [&em](const httplib::Request&, httplib::Response& res) {
    auto u = em.stepup.ultimo();
    // Answers 404 until at least one code has been sent.
    if (u.is_null()) return erro(res, 404, "nenhum código enviado ainda");
    ok(res, u);
  });
  srv.Post("/controle/step-up", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    std::lock_guard t(em.controle.trava);
    // dispensar defaults to false, so a body without it turns dispensing off.
    em.controle.stepup_dispensar = corpo->value("dispensar", false);
    ok(res);
  });

  srv.Get("/controle/requisicoes", [&em](const httplib::Request&, httplib::Response& res) {
    std::lock_guard t(em.controle.trava);
    // The list is converted to JSON while the lock is held. The response is the bare array,
    // without the ok wrapper.
    res.set_content(json(em.controle.requisicoes).dump(), "application/json; charset=utf-8");
  });
  srv.Delete("/controle/requisicoes", [&em](const httplib::Request&, httplib::Response& res) {
    std::lock_guard t(em.controle.trava);
    em.controle.requisicoes.clear();
    ok(res);
  });

  srv.Post("/controle/login-automatico", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const auto conta = texto_ou(*corpo, "conta");
    // An empty conta is allowed: the flag toggles and conta_login is left unchanged. An unknown
    // account is rejected before the lock is taken.
    if (!conta.empty() && em.perfil(conta).is_null()) return erro(res, 404, "conta desconhecida");
    std::lock_guard t(em.controle.trava);
    // ativo defaults to true.
    em.controle.login_automatico = corpo->value("ativo", true);
    if (!conta.empty()) em.controle.conta_login = conta;
    ok(res);
  });

  srv.Post("/controle/token", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    // Issues a token for conta-1 when no account is named. The profile is returned alongside it.
    const auto conta = texto_ou(*corpo, "conta", "conta-1");
    const auto perfil = em.perfil(conta);
    if (perfil.is_null()) return erro(res, 404, "conta desconhecida");
    ok(res, {{"token", em.emitir_token(conta)}, {"user", perfil}});
  });

  srv.Post("/controle/manifesto", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_corpo(req, res);
    if (!corpo) return;
    std::lock_guard t(em.controle.trava);
    em.controle.manifesto = *corpo;
    ok(res);
  });
  srv.Delete("/controle/manifesto", [&em](const httplib::Request&, httplib::Response& res) {
    std::lock_guard t(em.controle.trava);
    em.controle.manifesto.reset();
    ok(res);
  });

  // The package name must start with a letter, digit or underscore, and may then also contain dots
  // and hyphens, so no slash or leading dot can appear. A PUT with an existing name replaces that
  // package. tamanho is the raw body size in bytes.
  srv.Put(R"(/controle/pacotes/([A-Za-z0-9_][A-Za-z0-9._-]*))",
          [&em](const httplib::Request& req, httplib::Response& res) {
            Pacote p{req.body, req.get_header_value("Content-Type")};
            // An empty Content-Type is stored as application/octet-stream.
            if (p.tipo.empty()) p.tipo = "application/octet-stream";
            std::lock_guard t(em.controle.trava);
            em.controle.pacotes[req.matches[1].str()] = std::move(p);
            ok(res, {{"tamanho", req.body.size()}});
          });
  srv.Post("/controle/pacotes/sem-tamanho", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    std::lock_guard t(em.controle.trava);
    // ativo defaults to true.
    em.controle.pacotes_sem_tamanho = corpo->value("ativo", true);
    ok(res);
  });

  // A new sale: a Robux/Game Pass order or a store cart appears in the lists.
  srv.Post("/controle/venda", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const auto a = texto_ou(*corpo, "assinatura");
    // An unknown subscription is rejected before the database lock is taken.
    if (em.banco.um("SELECT id FROM assinaturas WHERE id = ?", {a}).is_null())
      return erro(res, 404, "assinatura desconhecida");
    const auto tipo = texto_ou(*corpo, "tipo", "robux");
    // The database lock stays held until the handler returns, covering every MAX read and its
    // INSERT.
    std::lock_guard trava(em.banco.trava());
    if (tipo == "robux" || tipo == "gamepass") {
      // `quantidade`: that many orders at once (list sizes in tests).
      const int quantidade = std::clamp(corpo->value("quantidade", 1), 1, 20000);
      json p;
      for (int k = 0; k < quantidade; ++k) {
        // The CAST compares numero numerically instead of as text. The query runs again on every
        // pass, so a batch of three after a maximum of 1005 gives 1006, 1007 and 1008, and the
        // first order with no rows gets 1001.
        auto max = em.banco.um("SELECT MAX(CAST(numero AS INTEGER)) AS n FROM pedidos WHERE assinatura = ?", {a});
        const auto n = (max["n"].is_number() ? max["n"].get<std::int64_t>() : 1000) + 1;
        p = {{"numero", std::to_string(n)},
             {"clienteDiscord", texto_ou(*corpo, "cliente", "cliente_novo")},
             {"clienteDiscordId", "310000000000009999"},
             {"avatarUrl", nullptr},
             {"nickRoblox", "Roblox_cliente_novo"},
             {"valor", corpo->value("valor", 34.9)},
             {"status", texto_ou(*corpo, "status", "entregue_auto")},
             {"quando", agora_iso()},
             {"entregueEm", agora_iso()},
             {"passUrl", nullptr},
             {"perfilUrl", nullptr}};
        if (tipo == "robux") {
          p["robux"] = corpo->value("robux", 1000);
          p["metodoEntrega"] = "gamepass";
        } else {
          p["itens"] = texto_ou(*corpo, "itens", "1× Passe VIP");
        }
        em.banco.executar("INSERT INTO pedidos (assinatura, tipo, numero, quando, corpo) VALUES (?, ?, ?, ?, ?)",
                          {a, tipo, p["numero"], p["quando"], p.dump()});
      }
      // Answers only the last order created.
      return ok(res, {{"pedido", p}});
    }
    // tipo defaults to robux, so only an explicit unknown value reaches this check.
    if (tipo != "carrinho") return erro(res, 400, "tipo: robux, gamepass ou carrinho");
    auto max = em.banco.um("SELECT MAX(ticket_local_id) AS n FROM carrinhos WHERE assinatura = ?", {a});
    // The first cart of a subscription gets ticket_local_id 301, and its id is, for example,
    // "sub-robux-car-301".
    const auto n = (max["n"].is_number() ? max["n"].get<std::int64_t>() : 300) + 1;
    const auto id = a + "-car-" + std::to_string(n);
    // Money is kept in integer cents, and the single item's price equals the cart total.
    const int centavos = corpo->value("valor_centavos", 1990);
    json c = {{"id", id},
              {"ticket_local_id", n},
              {"autor_nome", texto_ou(*corpo, "cliente", "comprador_novo")},
              {"autor_discord_id", "320000000000009999"},
              {"autor_avatar_url", nullptr},
              {"assumido_por_nome", nullptr},
              {"itens", json::array({{{"quantidade", 1},
                                      {"nome", texto_ou(*corpo, "produto", "Conta Premium 30 dias")},
                                      {"produtoId", texto_ou(*corpo, "produtoId", "prod-1")},
                                      {"variacao", nullptr},
                                      {"valorCentavos", centavos}}})},
              {"valor_centavos", centavos},
              {"status", texto_ou(*corpo, "status", "pago")},
              {"tipo", "carrinho"},
              {"aberto_em", agora_iso()},
              {"atualizado_em", agora_iso()},
              {"canal_nome", "carrinho-" + std::to_string(n)},
              {"eventos", json::array({{{"tipo", "pago"}, {"extra", nullptr}, {"em", agora_iso()}}})}};
    em.banco.executar(
        "INSERT INTO carrinhos (id, assinatura, ticket_local_id, aberto_em, corpo) VALUES (?, ?, ?, ?, ?)",
        {id, a, n, c["aberto_em"], c.dump()});
    ok(res, {{"carrinho", c}});
  });

  srv.Post("/controle/aviso-ia", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    // The notice goes to conta-1 when no account is named, and it is inserted unread (lido 0). The
    // id comes from the millisecond clock.
    const auto conta = texto_ou(*corpo, "conta", "conta-1");
    const auto id = "aviso-" + std::to_string(agora_ms());
    json a = {{"id", id},
              {"titulo", texto_ou(*corpo, "titulo", "Aviso da IA")},
              {"bot", texto_ou(*corpo, "bot", "")},
              {"corpo", texto_ou(*corpo, "corpo", "")},
              {"assinatura_id", corpo->value("assinatura_id", json(nullptr))},
              {"abrir", corpo->value("abrir", json(nullptr))}};
    em.banco.executar("INSERT INTO avisos_ia (id, conta, lido, criado_em, corpo) VALUES (?, ?, 0, ?, ?)",
                      {id, conta, agora_iso(), a.dump()});
    ok(res, {{"aviso", a}});
  });

  // Pays purchases pending for longer than `apos_s` seconds by themselves (0: off).
  srv.Post("/controle/pagar-sozinho", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const auto apos = corpo->value("apos_s", json(nullptr));
    // apos_s must be a JSON integer of at least 0.
    if (!apos.is_number_integer() || apos.get<int>() < 0) return erro(res, 400, "apos_s: segundos, 0 desliga");
    std::lock_guard t(em.controle.trava);
    em.controle.pagar_apos_s = apos.get<int>();
    ok(res);
  });

  srv.Post("/controle/pagar", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    // status defaults to "pago". A false return from pagar_pedido answers 404.
    if (!pagar_pedido(em, texto_ou(*corpo, "order_id"), texto_ou(*corpo, "status", "pago")))
      return erro(res, 404, "pedido desconhecido");
    ok(res);
  });

  srv.Post("/controle/ia", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    // Every call resets all the AI settings: omitted fields return to their defaults, and
    // atraso_ms returns to 150. The whole body is also kept as ia_pedido.
    const auto final = texto_ou(*corpo, "final", "resposta");
    if (final != "resposta" && final != "erro" && final != "cortada")
      return erro(res, 400, "final: resposta, erro ou cortada");
    std::lock_guard t(em.controle.trava);
    em.controle.ia_final = final;
    em.controle.ia_erro_code = texto_ou(*corpo, "code", "IA_INDISPONIVEL");
    em.controle.ia_erro_message = texto_ou(*corpo, "message", "A IA está indisponível no momento.");
    em.controle.ia_atraso_ms = corpo->value("atraso_ms", 150);
    em.controle.ia_pedido = *corpo;
    ok(res);
  });
  srv.Post("/controle/ia/soltar", [&em](const httplib::Request&, httplib::Response& res) {
    std::lock_guard t(em.controle.trava);
    // Each call adds one to ia_soltas, so several calls accumulate.
    ++em.controle.ia_soltas;
    ok(res);
  });

  // Replace any stored document (e.g. kd-saude of a bot) or merge into a subscription record.
  srv.Post("/controle/documento", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const auto escopo = texto_ou(*corpo, "escopo");
    const auto chave = texto_ou(*corpo, "chave");
    // corpo may be any JSON value, including null, but the key must be present. escopo is free
    // text, such as "conta:conta-1".
    if (escopo.empty() || chave.empty() || !corpo->contains("corpo")) return erro(res, 400, "escopo, chave e corpo");
    em.documentos.por(escopo, chave, (*corpo)["corpo"]);
    ok(res);
  });
  srv.Post("/controle/assinatura", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const auto id = texto_ou(*corpo, "id");
    std::lock_guard trava(em.banco.trava());
    auto l = em.banco.um("SELECT corpo FROM assinaturas WHERE id = ?", {id});
    if (l.is_null()) return erro(res, 404, "assinatura desconhecida");
    auto a = json::parse(l["corpo"].get<std::string>());
    // merge_patch follows JSON Merge Patch. A null in mudanca deletes that key, nested objects
    // merge recursively, and arrays are replaced whole. A missing mudanca leaves the record
    // unchanged, but it is still rewritten.
    a.merge_patch(corpo->value("mudanca", json::object()));
    em.banco.executar("UPDATE assinaturas SET corpo = ? WHERE id = ?", {a.dump(), id});
    ok(res, {{"assinatura", a}});
  });
  // Makes `conta` a team member of a bot; with `dono`, hands the bot to that account first.
  srv.Post("/controle/membro", [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const auto id = texto_ou(*corpo, "assinatura");
    const auto conta = texto_ou(*corpo, "conta");
    const auto dono = texto_ou(*corpo, "dono");
    if (id.empty() || conta.empty()) return erro(res, 400, "assinatura e conta");
    std::lock_guard trava(em.banco.trava());
    if (em.banco.um("SELECT 1 AS ok FROM assinaturas WHERE id = ?", {id}).is_null())
      return erro(res, 404, "assinatura desconhecida");
    // Ownership changes before membership is added. Both writes run under the same database lock
    // as the existence check.
    if (!dono.empty()) em.banco.executar("UPDATE assinaturas SET dono = ? WHERE id = ?", {dono, id});
    // A row that a table constraint rejects is skipped instead of failing the request.
    em.banco.executar("INSERT OR IGNORE INTO membros (assinatura, conta) VALUES (?, ?)", {id, conta});
    ok(res);
  });
}

}  // namespace emu
