// Store coupons and the product card's posting, through real loopback HTTP.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "fixture.hpp"

using json = nlohmann::json;

namespace {

const std::string kLoja = "/dashboard/sub-vendas/kora-store";
const std::string kVendas = "960000000000000002";

// Every test gets a fresh emulator from BaseEmulador, and the store paths all hang off kLoja. The
// seeded store has exactly one coupon, BEMVINDO, and a product prod-2, and the tests below rely on
// both.
class LojaCheckout : public emu_teste::BaseEmulador {
 protected:
  // Long enough for a second request to find the first one still queued.
  LojaCheckout() : BaseEmulador(300) {}

  // ler issues a GET and records a non-fatal failure, with the raw body, when the status is not
  // 200. It returns the "data" member either way, so the test keeps running and fails on later
  // checks.
  json ler(const std::string& caminho) {
    auto r = pedir("GET", kLoja + caminho);
    EXPECT_EQ(r.status, 200) << r.bruto;
    return r.corpo["data"];
  }
  // postagem re-reads the whole catalogue on every call, so it can be polled from esperar and
  // still see the bot's latest effect. It returns JSON null when no product has that id.
  json postagem(const std::string& produto) {
    const auto catalogo = ler("/catalogo");
    for (const auto& p : catalogo["produtos"])
      if (p["id"] == produto) return p["postagem"];
    return nullptr;
  }
  // esperar polls up to 200 times, 20 ms apart (about 4 s). It returns true on the first success
  // and false on timeout, so ASSERT_TRUE fails instead of the test hanging.
  static bool esperar(const std::function<bool()>& pronto) {
    for (int i = 0; i < 200; ++i) {
      if (pronto()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // codigo returns error.code, or an empty string when the error object has no code, so a
  // successful response never matches an expected code.
  static std::string codigo(const Resposta& r) { return r.corpo["error"].value("code", std::string()); }
};

// Disabled until the in-process bot of this fixture carries out card commands (the e2e run does).
TEST_F(LojaCheckout, DISABLED_PostagemPostaAtualizaETiraSemMudarAVersaoDoCatalogo) {
  // The version is taken before any posting, to prove later that the bot's work does not bump it.
  const auto versao = ler("/catalogo")["version"];
  const std::string caminho = kLoja + "/produtos/prod-2/postagem";
  // postar needs a canalId. The next request reaches the server while this command is still
  // queued, so it is refused.
  ASSERT_EQ(pedir("POST", caminho, {{"acao", "postar"}, {"canalId", kVendas}}).status, 200);
  // One command per product at a time.
  auto repetido = pedir("POST", caminho, {{"acao", "atualizar"}});
  EXPECT_EQ(repetido.status, 409);
  EXPECT_EQ(codigo(repetido), "COMANDO_JA_PENDENTE");

  // The post counts as done once the bot has stored a message id as a string.
  ASSERT_TRUE(esperar([&] { return postagem("prod-2")["mensagemId"].is_string(); }));
  const auto postada = postagem("prod-2");
  EXPECT_EQ(postada["canalId"], kVendas);
  EXPECT_TRUE(postada["erro"].is_null());
  // The bot's effect leaves the catalogue version alone (an open editor stays valid).
  EXPECT_EQ(ler("/catalogo")["version"], versao);

  // An update re-posts: the only sign of the bot's answer is a new message id.
  ASSERT_EQ(pedir("POST", caminho, {{"acao", "atualizar"}}).status, 200);
  // postada still holds the first id, so this waits for the re-post to replace it.
  ASSERT_TRUE(esperar([&] { return postagem("prod-2")["mensagemId"] != postada["mensagemId"]; }));
  EXPECT_TRUE(postagem("prod-2")["mensagemId"].is_string());
  EXPECT_EQ(postagem("prod-2")["canalId"], kVendas);

  // tirar clears both the message id and the channel, not just the message.
  ASSERT_EQ(pedir("POST", caminho, {{"acao", "tirar"}}).status, 200);
  ASSERT_TRUE(esperar([&] { return postagem("prod-2")["mensagemId"].is_null(); }));
  EXPECT_TRUE(postagem("prod-2")["canalId"].is_null());
}

// Disabled for the same reason as the test above.
TEST_F(LojaCheckout, DISABLED_PostagemRecusadaGuardaOErroEDesligadoFicaNaFila) {
  const std::string caminho = kLoja + "/produtos/prod-2/postagem";
  // In recusando mode the bot answers with a refusal, which is kept as a string in erro while
  // mensagemId stays null.
  controle("/controle/bot", {{"assinatura", "sub-vendas"}, {"modo", "recusando"}});
  ASSERT_EQ(pedir("POST", caminho, {{"acao", "postar"}, {"canalId", kVendas}}).status, 200);
  ASSERT_TRUE(esperar([&] { return postagem("prod-2")["erro"].is_string(); }));
  EXPECT_TRUE(postagem("prod-2")["mensagemId"].is_null());

  // In offline mode the command is never taken. Even after 600 ms a tirar is refused as pending,
  // and no message id appears.
  controle("/controle/bot", {{"assinatura", "sub-vendas"}, {"modo", "offline"}});
  ASSERT_EQ(pedir("POST", caminho, {{"acao", "postar"}, {"canalId", kVendas}}).status, 200);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_EQ(codigo(pedir("POST", caminho, {{"acao", "tirar"}})), "COMANDO_JA_PENDENTE");
  EXPECT_TRUE(postagem("prod-2")["mensagemId"].is_null());
}

TEST_F(LojaCheckout, PostagemRecusaPedidosInvalidos) {
  struct Caso {
    const char* produto;
    json corpo;
    int status;
    const char* code;
  };
  // Each case breaks one rule: an unknown action, postar without canalId, a canalId that is not
  // numeric, and an unknown product. The 404 case uses tirar, which needs no channel.
  const Caso casos[] = {
      {"prod-2", {{"acao", "apagar"}}, 400, "ACAO_INVALIDA"},
      {"prod-2", {{"acao", "postar"}}, 400, "CANAL_INVALIDO"},
      {"prod-2", {{"acao", "postar"}, {"canalId", "vendas"}}, 400, "CANAL_INVALIDO"},
      {"nao-existe", {{"acao", "tirar"}}, 404, "PRODUTO_NAO_ENCONTRADO"},
  };
  for (const auto& c : casos) {
    auto r = pedir("POST", kLoja + "/produtos/" + c.produto + "/postagem", c.corpo);
    EXPECT_EQ(r.status, c.status) << c.corpo.dump();
    EXPECT_EQ(codigo(r), c.code) << c.corpo.dump();
  }
}

TEST_F(LojaCheckout, CardComVersaoVelhaDa409ENaoMudaNada) {
  const auto antes = ler("/catalogo");
  const auto v = antes["version"].get<std::int64_t>();
  const std::string caminho = kLoja + "/produtos/prod-2/card";
  // The first PATCH with version v succeeds and moves the catalogue to v+1. The second still sends
  // v, so it is stale, and the colour must stay #123456.
  ASSERT_EQ(pedir("PATCH", caminho, {{"version", v}, {"embedCor", "#123456"}}).status, 200);
  auto velha = pedir("PATCH", caminho, {{"version", v}, {"embedCor", "#654321"}});
  EXPECT_EQ(velha.status, 409);
  EXPECT_EQ(codigo(velha), "VERSAO_DESATUALIZADA");
  const auto depois = ler("/catalogo");
  // Only the accepted PATCH counts, so the version ends at exactly v+1.
  EXPECT_EQ(depois["version"], v + 1);
  for (const auto& p : depois["produtos"]) {
    if (p["id"] == "prod-2") {
      EXPECT_EQ(p["embedCor"], "#123456");
    }
  }
}

// cupom builds a valid 15% coupon with no use limit, product or expiry. The tests change one field
// at a time so that exactly one rule fails.
json cupom(const std::string& codigo, std::int64_t versao) {
  return {{"version", versao},      {"codigo", codigo},      {"tipo", "percentual"},  {"valor", 15},
          {"limite_usos", nullptr}, {"produto_id", nullptr}, {"valido_ate", nullptr}, {"primeira_compra", false}};
}

TEST_F(LojaCheckout, CuponsRecusamRepetidosInvalidosEVersaoVelhaSemGravar) {
  const auto v = ler("/cupons")["version"].get<std::int64_t>();
  struct Caso {
    const char* nome;
    json corpo;
    int status;
    const char* code;
  };
  json minusculo = cupom("bemvindo2", v);
  json um_char = cupom("A", v);
  json espaco = cupom("AB C", v);
  json pct = cupom("DEMAIS", v);
  pct["valor"] = 101;
  json zero = cupom("ZERO", v);
  zero["tipo"] = "fixo";
  zero["valor"] = 0;
  json limite = cupom("LIMITE", v);
  limite["limite_usos"] = 0;
  // Codes must be upper case, longer than one character and without spaces. A percentage may not
  // exceed 100, a fixed value may not be 0, and a use limit may not be 0. BEMVINDO collides with
  // the seeded coupon, and v-1 is stale.
  const Caso casos[] = {
      {"repeated code", cupom("BEMVINDO", v), 409, "CUPOM_DUPLICADO"},
      {"stale version", cupom("NOVO", v - 1), 409, "VERSAO_DESATUALIZADA"},
      {"lower case", minusculo, 400, "CUPOM_INVALIDO"},
      {"one character", um_char, 400, "CUPOM_INVALIDO"},
      {"space", espaco, 400, "CUPOM_INVALIDO"},
      {"over 100%", pct, 400, "CUPOM_INVALIDO"},
      {"zero reais", zero, 400, "CUPOM_INVALIDO"},
      {"limit 0", limite, 400, "CUPOM_INVALIDO"},
  };
  for (const auto& c : casos) {
    auto r = pedir("POST", kLoja + "/cupons", c.corpo);
    EXPECT_EQ(r.status, c.status) << c.nome;
    EXPECT_EQ(codigo(r), c.code) << c.nome;
  }
  // Nothing refused was written.
  const auto lista = ler("/cupons");
  // Unchanged version and the single seeded coupon show that no refused body was stored.
  EXPECT_EQ(lista["version"], v);
  EXPECT_EQ(lista["cupons"].size(), 1u);
}

// Version trail: create moves v to v+1, and the refused PUTs leave it there. The desligar PUT
// moves it to v+2, and delete at v+2 ends at v+3.
TEST_F(LojaCheckout, CupomCriaMudaEApagaComVersao) {
  const auto v = ler("/cupons")["version"].get<std::int64_t>();
  auto criado = pedir("POST", kLoja + "/cupons", cupom("NOVO10", v));
  ASSERT_EQ(criado.status, 200) << criado.bruto;
  auto lista = ler("/cupons");
  ASSERT_EQ(lista["version"], v + 1);
  std::string id;
  for (const auto& c : lista["cupons"])
    if (c["codigo"] == "NOVO10") id = c["id"];
  ASSERT_FALSE(id.empty());

  // Renaming onto another coupon's code is refused; an unknown id is gone.
  auto renomear = cupom("BEMVINDO", v + 1);
  // Refused requests do not bump the version, so v+1 is still current for the next PUT.
  EXPECT_EQ(codigo(pedir("PUT", kLoja + "/cupons/" + id, renomear)), "CUPOM_DUPLICADO");
  EXPECT_EQ(pedir("PUT", kLoja + "/cupons/cup-sumiu", cupom("OUTRO", v + 1)).status, 404);
  auto desligar = cupom("NOVO10", v + 1);
  desligar["ativo"] = false;
  ASSERT_EQ(pedir("PUT", kLoja + "/cupons/" + id, desligar).status, 200);
  // Resending the same body with v+1 after it moved the version to v+2 is stale.
  EXPECT_EQ(codigo(pedir("PUT", kLoja + "/cupons/" + id, desligar)), "VERSAO_DESATUALIZADA");

  // v+1 is stale by now; only v+2 deletes.
  EXPECT_EQ(pedir("DELETE", kLoja + "/cupons/" + id + "?version=" + std::to_string(v + 1)).status, 409);
  ASSERT_EQ(pedir("DELETE", kLoja + "/cupons/" + id + "?version=" + std::to_string(v + 2)).status, 200);
  lista = ler("/cupons");
  EXPECT_EQ(lista["version"], v + 3);
  // The list is back to just the seeded coupon.
  EXPECT_EQ(lista["cupons"].size(), 1u);
}

}  // namespace
