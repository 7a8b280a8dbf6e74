// Subscriptions: list, server power, runtime settings, carts, metrics and the
// subscription-level command queues.
#include <algorithm>
#include <map>

#include "emulador.hpp"
#include "pix.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

const char* const kBase = R"(/dashboard/assinaturas/([^/]+))";

std::string rota(const std::string& resto) { return std::string(kBase) + resto; }

bool carrinho_ativo(const std::string& status) {
  return status == "aberto" || status == "assumido" || status == "aguardando_pagamento" ||
         status == "aguardando_aprovacao" || status == "pago" || status == "reembolso_falhou";
}

bool carrinho_pago(const std::string& status) {
  return status == "pago" || status == "entregue" || status == "fechado";
}

std::string mascarar_pix(const std::string& chave) {
  if (chave.size() <= 4) return "****";
  return chave.substr(0, 2) + std::string(chave.size() - 4, '*') + chave.substr(chave.size() - 2);
}

// The simulated hosting takes this long to carry out a power action.
int atraso_energia_ms(const Emulador& em) { return std::max(100, 2 * em.opcoes().atraso_bot_ms); }

// Applies a power action whose moment has come: the process state, then the bot's
// presence on Discord (it arrives a moment after the process is up).
json assentar_energia(Emulador& em, const std::string& a) {
  std::lock_guard trava(em.banco.trava());
  auto s = em.documentos.ler(a, "servidor", {{"running", false}, {"inicio_ms", 0}});
  s.erase("version");
  const auto agora = agora_ms();
  bool mudou = false;
  const auto mudar_guild = [&](const char* bot_status, const char* processo) {
    em.banco.executar(
        "UPDATE assinaturas SET corpo = json_set(corpo, '$.guild.bot_status', ?, '$.guild.square_last_status', ?) "
        "WHERE id = ? AND json_type(corpo, '$.guild') = 'object'",
        {bot_status, processo, a});
  };
  if (s.contains("transicao") && s["transicao"].is_object()) {
    const auto t = s["transicao"];
    const auto em_ms = t.value("em_ms", std::int64_t{0});
    if (agora >= em_ms) {
      const auto acao = t.value("acao", std::string());
      s.erase("transicao");
      mudou = true;
      if (acao == "parar") {
        s["running"] = false;
        s["inicio_ms"] = 0;
        s.erase("entra_em_ms");
        mudar_guild("offline", "stopped");
      } else {
        if (acao == "reiniciar" || !s.value("running", false)) {
          s["inicio_ms"] = em_ms;
          s["entra_em_ms"] = em_ms + atraso_energia_ms(em);
          mudar_guild("offline", "running");
        }
        s["running"] = true;
      }
    }
  }
  if (s.contains("entra_em_ms") && agora >= s.value("entra_em_ms", std::int64_t{0})) {
    s.erase("entra_em_ms");
    mudou = true;
    if (s.value("running", false)) mudar_guild("online", "running");
  }
  if (mudou) em.documentos.por(a, "servidor", s);
  return s;
}

}  // namespace

json carrinhos_de(Emulador& em, const std::string& a) {
  auto linhas = em.banco.consultar("SELECT corpo FROM carrinhos WHERE assinatura = ? ORDER BY aberto_em DESC", {a});
  json lista = json::array();
  for (const auto& l : linhas) lista.push_back(json::parse(l["corpo"].get<std::string>()));
  return lista;
}

json metricas_vendas(Emulador& em, const std::string& a, int dias) {
  const auto desde = agora_iso(-86400LL * dias);
  double total = 0;
  int eventos = 0;
  std::map<std::string, std::pair<double, int>> por_dia;
  for (const auto& c : carrinhos_de(em, a)) {
    if (!carrinho_pago(c["status"]) || c["aberto_em"].get<std::string>() < desde) continue;
    const double reais = c["valor_centavos"].get<double>() / 100.0;
    total += reais;
    ++eventos;
    auto& d = por_dia[c["aberto_em"].get<std::string>().substr(0, 10)];
    d.first += reais;
    d.second += 1;
  }
  json serie = json::array();
  for (int i = dias - 1; i >= 0; --i) {
    const auto dia = agora_iso(-86400LL * i).substr(0, 10);
    auto it = por_dia.find(dia);
    serie.push_back({{"dia", dia},
                     {"total", it == por_dia.end() ? 0.0 : it->second.first},
                     {"quantidade", it == por_dia.end() ? 0 : it->second.second}});
  }
  return {{"total_periodo", total}, {"eventos_periodo", eventos}, {"serie", serie}, {"dias", dias}};
}

void rotas_assinaturas(httplib::Server& srv, Emulador& em) {
  srv.Get("/dashboard/assinaturas", [&em](const httplib::Request& req, httplib::Response& res) {
    const auto conta = em.conta_exigida(req);
    for (const auto& l : em.banco.consultar("SELECT escopo FROM documentos WHERE chave = 'servidor'", {}))
      assentar_energia(em, l["escopo"].get<std::string>());
    auto linhas = em.banco.consultar(
        "SELECT id, dono, corpo FROM assinaturas WHERE dono = ? OR id IN (SELECT assinatura FROM membros WHERE conta = "
        "?) ORDER BY ordem, id",
        {conta, conta});
    json lista = json::array();
    for (const auto& l : linhas) {
      auto a = json::parse(l["corpo"].get<std::string>());
      a["is_owner"] = l["dono"] == conta;
      lista.push_back(std::move(a));
    }
    responder(res, lista);
  });

  // Process status and power actions (owner only). An action is accepted at once
  // and takes effect a moment later, like the real hosting; the bot then needs a
  // little longer to reach Discord.
  srv.Get(rota("/servidor/status"), [&em](const httplib::Request& req, httplib::Response& res) {
    const auto s = assentar_energia(em, req.matches[1]);
    const bool running = s.value("running", false);
    const auto inicio = s.value("inicio_ms", std::int64_t{0});
    // Up-time in whole seconds, rounded up: 0 would read as "unknown".
    const auto uptime = running && inicio > 0 ? std::max<std::int64_t>(1, (agora_ms() - inicio + 999) / 1000) : 0;
    responder(res, {{"running", running}, {"uptime", uptime}, {"status", running ? "running" : "stopped"}});
  });
  srv.Post(rota("/servidor/(iniciar|reiniciar|parar)"), [&em](const httplib::Request& req, httplib::Response& res) {
    const std::string a = req.matches[1];
    const std::string acao = req.matches[2];
    if (!em.acesso(em.conta_exigida(req), a).value_or(false))
      return falhar(res, 403, "SO_DONO", "Só o dono do bot pode fazer isso.");
    std::lock_guard trava(em.banco.trava());
    auto s = assentar_energia(em, a);
    s["transicao"] = {{"acao", acao}, {"em_ms", agora_ms() + atraso_energia_ms(em)}};
    s.erase("version");
    em.documentos.por(a, "servidor", s);
    responder(res, {{"ok", true}, {"acao", acao}});
  });
  srv.Post(rota("/servidor/atualizar"), [&em](const httplib::Request& req, httplib::Response& res) {
    const std::string a = req.matches[1];
    if (!em.acesso(em.conta_exigida(req), a).value_or(false))
      return falhar(res, 403, "SO_DONO", "Só o dono do bot pode fazer isso.");
    std::lock_guard trava(em.banco.trava());
    auto v = em.documentos.ler(a, "versoes", documento_padrao("versoes"));
    v.erase("version");
    const auto mais_nova = v.value("mais_nova", json(nullptr));
    v["instalada"] = mais_nova;
    v["atualizado"] = true;
    v["correcoes_novas"] = false;
    v["pode_atualizar"] = false;
    if (v.contains("versoes") && v["versoes"].is_array())
      for (auto& item : v["versoes"])
        if (item.is_object()) item["instalada"] = item.value("versao", json(nullptr)) == mais_nova;
    em.documentos.por(a, "versoes", v);
    responder(res, {{"ok", true}, {"instalada", mais_nova}});
  });

  // Runtime settings: versioned by config_version.
  srv.Get(rota("/runtime-settings"), [&em](const httplib::Request& req, httplib::Response& res) {
    responder(res, em.documentos.ler(req.matches[1], "runtime-settings", json::object(), "config_version"));
  });
  srv.Patch(rota("/runtime-settings"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    std::lock_guard trava(em.banco.trava());
    auto atual = em.documentos.ler(a, "runtime-settings", json::object(), "config_version");
    if (corpo->contains("config_version") && (*corpo)["config_version"] != atual["config_version"])
      return responder_conflito(res);
    const bool troca_pix = texto_ou(*corpo, "pix_key_action") == "replace";
    if (troca_pix && !em.stepup.exigir(req, res, em.conta_exigida(req), a, "pagamento:destino")) return;
    auto novo = atual;
    auto copiar = [&](const char* de, json::json_pointer para) {
      if (corpo->contains(de)) novo[para] = (*corpo)[de];
    };
    copiar("presence", json::json_pointer("/presence"));
    copiar("timezone_name", json::json_pointer("/timezone_name"));
    copiar("brand_color", json::json_pointer("/theme/brand_color"));
    copiar("brand_image_url", json::json_pointer("/theme/brand_image_url"));
    copiar("pix_enabled", json::json_pointer("/pix/enabled"));
    copiar("pix_key_type", json::json_pointer("/pix/tipo"));
    copiar("pix_receiver_name", json::json_pointer("/pix/receiver_name"));
    copiar("pix_receiver_city", json::json_pointer("/pix/receiver_city"));
    copiar("presence_texto", json::json_pointer("/presence_texto"));
    if (troca_pix) {
      const auto chave = texto_ou(*corpo, "pix_key");
      // Only the masked form is kept and served.
      novo["pix"]["key"] = chave.empty() ? json(nullptr) : json(mascarar_pix(chave));
      novo["pix"]["key_mascarada"] = !chave.empty();
    }
    novo["config_version"] = atual["config_version"];
    auto r = em.documentos.gravar(a, "runtime-settings", json::object(), novo, Documentos::Modo::substituir,
                                  "config_version");
    if (r.conflito) return responder_conflito(res);
    responder(res, r.documento);
  });

  srv.Get(rota("/suporte"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto d = em.documentos.ler(req.matches[1], "suporte", {{"acessos", json::array()}});
    d.erase("version");
    responder(res, d);
  });

  srv.Get(rota("/oauth"), [&em](const httplib::Request& req, httplib::Response& res) {
    responder(res, em.documentos.ler(req.matches[1], "oauth",
                                     {{"enabled", false}, {"membros_ativos", 0}, {"membros_revogados", 0}}));
  });
  srv.Put(rota("/oauth"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    corpo->erase("version");
    const auto acao = texto_ou(*corpo, "client_secret_action");
    if (acao == "replace") (*corpo)["client_secret_configurado"] = !texto_ou(*corpo, "client_secret").empty();
    corpo->erase("client_secret");
    corpo->erase("client_secret_action");
    auto r = em.documentos.gravar(req.matches[1], "oauth", json::object(), *corpo, Documentos::Modo::mesclar);
    responder(res, r.documento);
  });

  srv.Get(rota("/metricas"), [&em](const httplib::Request& req, httplib::Response& res) {
    responder(res, metricas_vendas(em, req.matches[1], inteiro_param(req, "dias", 30, 1, 365)));
  });

  // The ticket collection: store carts (and ticket-bot tickets).
  srv.Get(rota("/tickets"), [&em](const httplib::Request& req, httplib::Response& res) {
    const bool so_ativos = req.get_param_value("ativos") == "true";
    const int limite = inteiro_param(req, "limit", 50, 1, 1000);
    json lista = json::array();
    for (auto& c : carrinhos_de(em, req.matches[1])) {
      if (so_ativos && !carrinho_ativo(c["status"])) continue;
      if (static_cast<int>(lista.size()) >= limite) break;
      lista.push_back(std::move(c));
    }
    responder(res, lista);
  });

  // Queues that only answer the POST (tickets, panels).
  auto fila_simples = [&em](const std::string& nome_fila) {
    return [&em, nome_fila](const httplib::Request& req, httplib::Response& res) {
      auto corpo = ler_objeto(req, res);
      if (!corpo) return;
      if (texto_ou(*corpo, "acao").empty())
        return falhar(res, 400, "ACAO_INVALIDA", "Diga qual ação o bot deve fazer.");
      std::string fila = nome_fila;
      if (req.matches.size() > 2) fila += ":" + req.matches[2].str();
      responder(res, em.fila.enfileirar(req.matches[1], fila, *corpo));
    };
  };
  srv.Post(rota("/tickets/comandos"), fila_simples("tickets"));
  srv.Post(rota("/paineis/([^/]+)/comandos"), fila_simples("paineis"));

  // A guarded route for tests of the confirmation flow.
  srv.Post(rota("/teste-protegido"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    std::optional<std::string> contexto;
    if (corpo->contains("contexto")) contexto = texto_ou(*corpo, "contexto");
    if (!em.stepup.exigir(req, res, em.conta_exigida(req), a, "teste:protegido", contexto)) return;
    responder(res, {{"ok", true}});
  });

  srv.Post(rota("/transferir"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    const auto conta = em.conta_exigida(req);
    if (!em.acesso(conta, a).value_or(false)) return falhar(res, 403, "SO_DONO", "Só o dono do bot pode fazer isso.");
    if (!em.stepup.exigir(req, res, conta, a, "assinatura:transferir")) return;
    responder(res, {{"ok", true}});
  });

  srv.Post(rota("/renovar"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    const std::string a = req.matches[1];
    const int meses = corpo->value("meses", 0);
    if (meses != 1 && meses != 3 && meses != 6 && meses != 12)
      return falhar(res, 400, "PERIODO_INVALIDO", "Escolha 1, 3, 6 ou 12 meses.");
    compra_idempotente(em, req, res, [&](const std::string& conta) {
      auto linha = em.banco.um("SELECT corpo FROM assinaturas WHERE id = ?", {a});
      const double mensal = json::parse(linha["corpo"].get<std::string>())["assinatura"].value("valor_mensal", 0.0);
      const double valor = meses == 12 ? mensal * 10 : mensal * meses;
      responder(res, criar_pedido_pix(em, conta, valor, "Renovação de " + std::to_string(meses) + " mês(es)",
                                      {{"subscription_id", a}, {"meses", meses}}));
    });
  });

  srv.Post(rota("/relatos"), [](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    if (corpo->contains("texto") && !(*corpo)["texto"].is_string())
      return falhar(res, 400, "TEXTO_INVALIDO", "Escreva o problema em texto.");
    auto texto = texto_ou(*corpo, "texto");
    const auto ini = texto.find_first_not_of(" \t\r\n");
    const auto fim = texto.find_last_not_of(" \t\r\n");
    texto = ini == std::string::npos ? "" : texto.substr(ini, fim - ini + 1);
    // Limits count characters, not UTF-8 bytes.
    const auto caracteres = std::count_if(texto.begin(), texto.end(), [](char c) { return (c & 0xC0) != 0x80; });
    if (caracteres < 5) return falhar(res, 400, "TEXTO_CURTO", "Conte um pouco mais do problema.");
    if (caracteres > 4000) return falhar(res, 400, "TEXTO_LONGO", "O relato passou de 4000 caracteres.");
    responder(res, {{"ok", true}});
  });
}

}  // namespace emu
