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
}

}  // namespace

Area area_verificacao() { return {"verificacao", rotas_verificacao, documentos_verificacao(), semear_verificacao}; }

}  // namespace emu
