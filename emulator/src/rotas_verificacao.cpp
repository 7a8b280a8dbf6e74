// Member verification (the OAuth2 bot): its settings, members, activity and server model.
#include "areas.hpp"
#include "emulador.hpp"
#include "resposta.hpp"

namespace emu {

namespace {

void rotas_verificacao(Servidor& srv, Emulador& em) {
  // The settings carry no version: the last save wins. The client secret is never
  // stored, only whether one was given.
  srv.Put(padrao_de_rota(Escopo::assinatura, "/oauth"), [&em](const httplib::Request& req, httplib::Response& res) {
    auto corpo = ler_objeto(req, res);
    if (!corpo) return;
    corpo->erase("version");
    const auto acao = texto_ou(*corpo, "client_secret_action");
    if (acao == "replace") (*corpo)["client_secret_configurado"] = !texto_ou(*corpo, "client_secret").empty();
    corpo->erase("client_secret");
    corpo->erase("client_secret_action");
    responder_gravacao(res, em.documentos.gravar(req.matches[1], "oauth", documento_padrao("oauth"), *corpo,
                                                 Documentos::Modo::mesclar));
  });
}

std::vector<RotaDocumento> documentos_verificacao() {
  const json vazio = json::array();
  const auto sub = Escopo::assinatura;
  return {
      {sub, "/oauth", "oauth", {{"enabled", false}, {"membros_ativos", 0}, {"membros_revogados", 0}}},
      {sub, "/oauth/atividade", "oauth-atividade", {{"ultimos_7", 0}, {"total", 0}, {"dias", vazio}}},
      {sub,
       "/oauth/membros",
       "oauth-membros",
       {{"itens", vazio},
        {"total", 0},
        {"por_pagina", 50},
        {"contagens", {{"todos", 0}, {"ativos", 0}, {"revogados", 0}}}}},
      {sub, "/oauth/servidor", "oauth-servidor", {{"modelo", nullptr}}},
  };
}

// The verification bot, set up and verifying.
void semear_verificacao(Emulador& em, Semente semente) {
  if (semente != Semente::demo) return;
  em.documentos.por("sub-oauth", "oauth",
                    {{"enabled", true},
                     {"verified_role_id", "950000000000000001"},
                     {"welcome_role_ids", json::array()},
                     {"log_channel_id", nullptr},
                     {"min_account_age_days", 7},
                     {"success_message", "Pronto, você foi verificado!"},
                     {"panel_title", "Verificação"},
                     {"button_label", "Verificar"},
                     {"client_secret_configurado", true},
                     {"callback_url", "https://api.koradudi.com.br/oauth/callback"},
                     {"verification_url", "https://koradudi.com.br/verificar/sub-oauth"},
                     {"application_id", "1180000000000000104"},
                     {"guild_name", "Comunidade Verificada"},
                     {"membros_ativos", 1873},
                     {"membros_revogados", 41}});

  // Thirty days of verifications, a few a day in the last week.
  json dias = json::array();
  int ultimos_7 = 0, total = 0;
  for (int i = 29; i >= 0; --i) {
    const int n = i < 7 ? (i % 3 == 0 ? 3 : 1) : (i % 4 == 0 ? 2 : 0);
    if (i < 7) ultimos_7 += n;
    total += n;
    dias.push_back({{"dia", agora_iso(-86400LL * i).substr(0, 10)}, {"verificados", n}});
  }
  em.documentos.por("sub-oauth", "oauth-atividade", {{"ultimos_7", ultimos_7}, {"total", total}, {"dias", dias}});

  // The first members page, newest first: one took the authorisation back, one has
  // neither a name nor a picture.
  const auto membro = [](const char* id, json nome, json avatar, std::int64_t ha_s, bool revogado) {
    return json{{"discord_user_id", id},
                {"username", std::move(nome)},
                {"avatar_url", std::move(avatar)},
                {"verified_at", agora_iso(-ha_s)},
                {"conta_criada_em", agora_iso(-86400LL * 800)},
                {"revoked_at", revogado ? json(agora_iso(-ha_s + 1800)) : json(nullptr)},
                {"no_servidor_atual", !revogado}};
  };
  const json itens = json::array(
      {membro("410000000000000001", "marina.silva", nullptr, 20 * 60, false),
       membro("410000000000000002", "joaopedro", "https://cdn.discordapp.com/embed/avatars/1.png", 3 * 3600, false),
       membro("410000000000000003", "gamer_rj", nullptr, 26 * 3600, true),
       membro("410000000000000004", nullptr, nullptr, 2 * 86400, false),
       membro("410000000000000005", "luiza", nullptr, 3 * 86400, false),
       membro("410000000000000006", "pedrinho", nullptr, 5 * 86400, false)});
  em.documentos.por("sub-oauth", "oauth-membros",
                    {{"itens", itens},
                     {"total", 1914},
                     {"por_pagina", 50},
                     {"contagens", {{"todos", 1914}, {"ativos", 1873}, {"revogados", 41}}}});
}

}  // namespace

Area area_verificacao() { return {"verificacao", rotas_verificacao, documentos_verificacao(), semear_verificacao}; }

}  // namespace emu
