// The bot's identity routes through real loopback HTTP: token shape, server choice,
// images, people lists, transfer and deletion.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "cripto.hpp"
#include "fixture.hpp"

using json = nlohmann::json;

namespace {

// Route prefix; each test appends a subscription id and the route.
const std::string kBase = "/dashboard/assinaturas/";

// Fixture for the bot identity routes; registro reads a subscription back through the dashboard
// list.
class Identidade : public emu_teste::BaseEmulador {
 protected:
  // The subscription as the list serves it, or null when it is not there.
  json registro(const std::string& a) {
    // The answer is kept: iterating a member of the temporary would read freed memory.
    const auto lista = pedir("GET", "/dashboard/assinaturas").corpo;
    // Linear search by subscription id over the listing's data array.
    for (const auto& s : lista["data"])
      if (s["assinatura"]["id"] == a) return s;
    // The null result lets callers test is_null() after a transfer or deletion.
    return nullptr;
  }
};

// Accepted tokens have three dot-separated parts of 20–40, 5–10 and 25–60 characters drawn from
// letters, digits, '_' and '-'. Surrounding spaces are trimmed. The token never comes back in a
// response.
TEST_F(Identidade, TokenSoComAFormaDeUmTokenDoDiscordENuncaDevolvido) {
  const std::string a20(20, 'a'), b5(5, 'b'), c25(25, 'c');
  struct Caso {
    std::string token;
    int status;
  };
  // In the first case every part uses allowed characters, but the third part has 22 characters, 3
  // short of 25, so it is refused.
  const Caso casos[] = {
      {a20 + "." + b5 + "." + std::string(22, 'c'), 422},  // the right shape, 49 characters
      {a20 + "." + b5 + "." + c25, 200},                   // parts at their lower bounds, 52
      {"  " + std::string(40, 'A') + ".Gx_-1Gx_-1." + std::string(60, 'z') + "  ", 200},      // upper bounds
      {std::string(19, 'a') + "." + std::string(10, 'b') + "." + std::string(30, 'c'), 422},  // first part 19
      {std::string(41, 'a') + "." + b5 + "." + c25, 422},                                     // first part 41
      {a20 + "." + std::string(11, 'b') + "." + c25, 422},                                    // second part 11
      {a20 + "." + b5 + "." + std::string(61, 'c'), 422},                                     // third part 61
      {a20 + "." + b5 + "." + std::string(29, 'c') + "!", 422},                               // a stray sign
      {a20 + b5 + c25 + "cccc", 422},                                                         // no dots
  };
  // The cases run in order, so the last accepted one, the upper-bound token, is the one stored.
  for (const auto& c : casos)
    EXPECT_EQ(pedir("PATCH", kBase + "sub-pendente/token", {{"bot_token", c.token}}).status, c.status) << c.token;
  // The guild summary reports only that a token is set and valid; with no server yet, the bot is
  // awaiting an invite.
  const auto g = registro("sub-pendente")["guild"];
  EXPECT_EQ(g["token_configurado"], true);
  EXPECT_EQ(g["token_status"], "valido");
  EXPECT_EQ(g["bot_status"], "aguardando_convite");
  // The stored token's third part is a run of 'z'. No 'z' run shows up anywhere in the listing, so
  // the token is not echoed.
  EXPECT_EQ(registro("sub-pendente").dump().find("zzzzzzzzzz"), std::string::npos);
  // A team member cannot set it.
  EXPECT_EQ(pedir("PATCH", kBase + "sub-equipe/token", {{"bot_token", casos[1].token}}).status, 403);
}

// Leaving the server unbinds it. With two servers visible, a sync requires a choice, and the
// chosen id binds.
TEST_F(Identidade, DoisServidoresPedemEscolhaEAEscolhaVincula) {
  ASSERT_EQ(pedir("POST", kBase + "sub-vendas/servidor/sair").status, 200);
  EXPECT_TRUE(registro("sub-vendas")["guild"]["guild_id"].is_null());
  // With no server left, a sync without a guild_id reports that the bot has no server.
  EXPECT_EQ(pedir("POST", kBase + "sub-vendas/servidor/sincronizar").corpo["error"]["code"], "BOT_SEM_SERVIDOR");

  // Two guilds, one of them with a null name, to check that the list is passed back unchanged.
  const json guilds = json::array(
      {{{"id", "900000000000000201"}, {"name", "Loja A"}}, {{"id", "900000000000000202"}, {"name", nullptr}}});
  // The control document "identidade-servidores" sets the guilds that the bot sees for sub-vendas.
  controle("/controle/documento",
           {{"escopo", "sub-vendas"}, {"chave", "identidade-servidores"}, {"corpo", {{"guilds", guilds}}}});
  const auto escolha = pedir("POST", kBase + "sub-vendas/servidor/sincronizar");
  EXPECT_EQ(escolha.status, 409);
  EXPECT_EQ(escolha.corpo["error"]["code"], "ESCOLHA_GUILD_OBRIGATORIA");
  // The 409 details repeat the guild list so that the caller can pick one.
  EXPECT_EQ(escolha.corpo["error"]["details"]["guilds"], guilds);

  // An id outside the visible list is 404; an id from the list binds with 200.
  EXPECT_EQ(pedir("POST", kBase + "sub-vendas/servidor/sincronizar", {{"guild_id", "900000000000000299"}}).status, 404);
  ASSERT_EQ(pedir("POST", kBase + "sub-vendas/servidor/sincronizar", {{"guild_id", "900000000000000202"}}).status, 200);
  EXPECT_EQ(registro("sub-vendas")["guild"]["guild_id"], "900000000000000202");
}

// Avatar and banner uploads up to 2 MiB of decoded bytes, of known image types only. A control
// document can attach a warning to the response.
TEST_F(Identidade, ImagensAte2MBDeTiposConhecidosComAvisoDoDiscord) {
  const std::string png = "\x89PNG\r\n\x1a\n";
  const std::string jpeg = "\xFF\xD8\xFF\xE0";
  // Sized: the NULs of the RIFF length would end a plain literal.
  const std::string webp("RIFF\x10\0\0\0WEBPVP8 ", 16);
  // 2 × 1024 × 1024 = 2,097,152 bytes. The first case is the png prefix plus zeros up to exactly
  // that size and is accepted; one byte more gives 413.
  const std::size_t limite = 2 * 1024 * 1024;
  struct Caso {
    std::string rota;
    std::string bytes;
    int status;
  };
  // The limit applies to the raw bytes. At exactly the limit, the base64 text is about 2.8 MB and
  // is still accepted.
  const Caso casos[] = {
      {"avatar", png + std::string(limite - png.size(), '\0'), 200},
      {"avatar", png + std::string(limite - png.size() + 1, '\0'), 413},
      {"banner", jpeg + "resto", 200},
      {"banner", webp + "resto", 200},
      {"avatar", "GIF89a-resto", 415},
  };
  for (const auto& c : casos) {
    // The route is <rota>/base64, and the image travels base64-encoded in imagem_base64.
    const auto r = pedir("POST", kBase + "sub-vendas/" + c.rota + "/base64", {{"imagem_base64", emu::base64(c.bytes)}});
    EXPECT_EQ(r.status, c.status) << c.rota << " " << c.bytes.size();
    // A successful upload returns the stored image as <rota>_data and, with no warning configured,
    // no aviso_discord.
    if (c.status == 200) {
      EXPECT_TRUE(r.corpo["data"][c.rota + "_data"].is_string());
      EXPECT_FALSE(r.corpo["data"].contains("aviso_discord"));
    }
  }
  // The control document "identidade-avisos" maps a route to the warning text returned with the
  // next upload.
  controle("/controle/documento",
           {{"escopo", "sub-vendas"}, {"chave", "identidade-avisos"}, {"corpo", {{"banner", "Banner recusado."}}}});
  // The upload is still accepted; the warning rides along in the response.
  const auto r = pedir("POST", kBase + "sub-vendas/banner/base64", {{"imagem_base64", emu::base64(png + "x")}});
  EXPECT_EQ(r.corpo["data"]["aviso_discord"], "Banner recusado.");
  // rfind with position 0 is a prefix test: the banner is stored as a data URL with the png type.
  EXPECT_EQ(registro("sub-vendas")["bot"]["banner_data"].get<std::string>().rfind("data:image/png;base64,", 0), 0u);
}

// Trusted and moderator lists take only Discord-shaped ids, refuse duplicates, delete once, and
// are closed to team members. A separate lookup resolves ids to Discord usernames.
TEST_F(Identidade, PessoasDeConfiancaEAdminsSoODonoMexe) {
  // Each list name becomes a std::string so that it can be joined into the path and compared
  // below.
  for (const std::string lista : {"confianca", "moderadores"}) {
    const auto caminho = kBase + "sub-vendas/" + lista;
    // A four-digit id fails the id shape and gets 422.
    EXPECT_EQ(pedir("POST", caminho, {{"discord_id", "1234"}}).status, 422) << lista;
    const auto novo = pedir("POST", caminho, {{"discord_id", "350000000000000003"}});
    ASSERT_EQ(novo.status, 200) << lista;
    // Adding the same id again is a 409, not a second entry.
    EXPECT_EQ(pedir("POST", caminho, {{"discord_id", "350000000000000003"}}).status, 409) << lista;
    const auto id = novo.corpo["data"]["id"].get<std::string>();
    // Without a Kora account a trusted user has no name; an admin shows the Discord one.
    EXPECT_EQ(novo.corpo["data"]["username"], lista == "confianca" ? json(nullptr) : json("duda.moderacao"));
    // The delete uses the id returned by the add; a repeat finds nothing and gets 404.
    ASSERT_EQ(pedir("DELETE", caminho + "/" + id).status, 200);
    EXPECT_EQ(pedir("DELETE", caminho + "/" + id).status, 404);
    // A team member of sub-equipe gets 403 on either list.
    EXPECT_EQ(pedir("POST", kBase + "sub-equipe/" + lista, {{"discord_id", "350000000000000003"}}).status, 403);
  }
  EXPECT_EQ(pedir("GET", kBase + "sub-vendas/discord-usuario?discord_id=350000000000000001").corpo["data"]["username"],
            "bia_vendas");
  EXPECT_EQ(pedir("GET", kBase + "sub-vendas/discord-usuario?discord_id=359999999999999999").status, 404);
  // Ids with non-digits are 422; well-formed ids that are unknown are 404.
  EXPECT_EQ(pedir("GET", kBase + "sub-vendas/discord-usuario?discord_id=12a").status, 422);
}

// A transfer to an unknown user is 404. A known user needs a step-up, 428, until the control port
// waives it. After the transfer, and after a deletion, the subscription leaves the caller's list.
TEST_F(Identidade, TransferirPedeCodigoEPassaOBotEExcluirTiraDaLista) {
  const auto caminho = kBase + "sub-vendas/transferir";
  EXPECT_EQ(pedir("POST", caminho, {{"discord_id_novo_dono", "359999999999999999"}}).status, 404);
  EXPECT_EQ(pedir("POST", caminho, {{"discord_id_novo_dono", "310000000000000002"}}).status, 428);
  // With the waiver on, the step-up request reports dispensado, and the transfer passes with an
  // empty X-Step-Up-Token header.
  controle("/controle/step-up", {{"dispensar", true}});
  const auto dispensa = pedir("POST", "/auth/step-up/solicitar",
                              {{"subscriptionId", "sub-vendas"}, {"purpose", "assinatura:transferir"}});
  ASSERT_EQ(dispensa.corpo["data"]["dispensado"], true);
  ASSERT_EQ(pedir("POST", caminho, {{"discord_id_novo_dono", "310000000000000002"}}, {{"X-Step-Up-Token", ""}}).status,
            200);
  // After the transfer, the caller's list no longer holds sub-vendas.
  EXPECT_TRUE(registro("sub-vendas").is_null());

  // Deleting is owner-only: 403 for the team member, 200 for the owner.
  EXPECT_EQ(pedir("POST", kBase + "sub-equipe/excluir").status, 403);
  ASSERT_EQ(pedir("POST", kBase + "sub-robux/excluir").status, 200);
  EXPECT_TRUE(registro("sub-robux").is_null());
}

// The name and bio are set through personalizar. Both are trimmed and bounded, and a bio warning
// from the control port is returned while the bio is still saved.
TEST_F(Identidade, NomeEBioPeloPersonalizar) {
  const auto caminho = kBase + "sub-vendas/personalizar";
  // " x " trims to a single character and is refused.
  EXPECT_EQ(pedir("PATCH", caminho, {{"nome_bot", " x "}}).status, 400);
  // 401 characters is one over the description limit; 400 characters is accepted below.
  EXPECT_EQ(pedir("PATCH", caminho, {{"descricao", std::string(401, 'a')}}).status, 400);
  // Surrounding spaces are stripped before storing.
  ASSERT_EQ(pedir("PATCH", caminho, {{"nome_bot", "  Loja Nova "}}).status, 200);
  EXPECT_EQ(registro("sub-vendas")["bot"]["nome_bot"], "Loja Nova");
  controle("/controle/documento",
           {{"escopo", "sub-vendas"}, {"chave", "identidade-avisos"}, {"corpo", {{"bio", "Bio com link."}}}});
  const auto r = pedir("PATCH", caminho, {{"descricao", std::string(400, 'a')}});
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.corpo["data"]["aviso_discord"], "Bio com link.");
  EXPECT_EQ(registro("sub-vendas")["bot"]["descricao"], std::string(400, 'a'));
}

}  // namespace
