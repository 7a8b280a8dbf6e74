// Sign-up checkout, renewals, add-ons, invoices and payment, through real loopback HTTP.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cripto.hpp"
#include "fixture.hpp"
#include "pix.hpp"
#include "resposta.hpp"

using json = nlohmann::json;

namespace {

class Cobranca : public emu_teste::BaseEmulador {
 protected:
  // Scans the dashboard list for the subscription id and returns the whole entry (assinatura and
  // bot), or null when it is absent.
  json assinatura(const std::string& id) {
    const auto lista = pedir("GET", "/dashboard/assinaturas").corpo;
    for (const auto& a : lista["data"])
      if (a["assinatura"]["id"] == id) return a;
    return nullptr;
  }
  json fatura(const std::string& id) {
    const auto lista = pedir("GET", "/dashboard/faturas").corpo;
    for (const auto& f : lista["data"])
      if (f["id"] == id) return f;
    return nullptr;
  }
  std::string status_do_pedido(const std::string& id) {
    return pedir("GET", "/checkout/" + id).corpo["data"]["status"].get<std::string>();
  }
  void pagar(const std::string& id) { controle("/controle/pagar", {{"order_id", id}}); }
  // Seconds from now to an ISO time.
  static double dias_ate(const std::string& quando) {
    std::tm tm{};
    strptime(quando.c_str(), "%Y-%m-%dT%H:%M:%SZ", &tm);
    // strptime reads the trailing 'Z' as a literal and timegm treats the fields as UTC. The
    // difference from now in seconds is divided by 86400, so the result is in days: a time 360
    // days ahead gives 360.0.
    return (static_cast<double>(timegm(&tm)) - static_cast<double>(emu::agora_ms()) / 1000) / 86400;
  }
};

TEST_F(Cobranca, AssinarAnualCriaOBotPendenteEAFaturaEPagarAtiva) {
  auto preco = pedir("POST", "/configurador/preco", {{"sistemas", {"sis-tickets"}}, {"adicionais", json::array()}});
  // One system alone prices at 19.9 a month. The annual order below charges 199.0, ten times that
  // monthly figure.
  EXPECT_DOUBLE_EQ(preco.corpo["data"]["total_mensal"].get<double>(), 19.9);
  auto cfg = pedir("POST", "/configurador",
                   {{"nome_bot", "Meu Suporte"},
                    {"sistemas", {"sis-tickets"}},
                    {"adicionais", json::array()},
                    {"periodicidade", "anual"}});
  ASSERT_EQ(cfg.status, 200) << cfg.bruto;
  const auto cfg_id = cfg.corpo["data"]["id"].get<std::string>();

  auto pedido = pedir("POST", "/checkout", {{"bot_config_id", cfg_id}}, {{"Idempotency-Key", "k-1"}});
  ASSERT_EQ(pedido.status, 200) << pedido.bruto;
  const auto p = pedido.corpo["data"];
  EXPECT_NEAR(p["valor"].get<double>(), 199.0, 1e-9);
  EXPECT_FALSE(p["pix_qr_code"].get<std::string>().empty());
  // The QR picture is checked by decoding its Base64 and comparing the first 8 bytes with the PNG
  // signature.
  const auto png = emu::de_base64(p["pix_qr_code_base64"].get<std::string>());
  ASSERT_TRUE(png);
  EXPECT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  const auto order = p["order_id"].get<std::string>();
  const auto sub = p["subscription_id"].get<std::string>();
  // A retry with the same key is the same order and the same bot.
  EXPECT_EQ(pedir("POST", "/checkout", {{"bot_config_id", cfg_id}}, {{"Idempotency-Key", "k-1"}}).corpo["data"], p);

  auto a = assinatura(sub);
  ASSERT_FALSE(a.is_null());
  EXPECT_EQ(a["assinatura"]["status"], "pendente");
  EXPECT_EQ(a["assinatura"]["periodicidade"], "anual");
  EXPECT_DOUBLE_EQ(a["assinatura"]["valor_mensal"].get<double>(), 19.9);
  EXPECT_EQ(a["bot"]["nome_bot"], "Meu Suporte");
  EXPECT_EQ(a["bot"]["features"]["sistemas"], json({"sis-tickets"}));

  auto f = fatura(order);
  ASSERT_FALSE(f.is_null());
  EXPECT_EQ(f["subscription_id"], sub);
  EXPECT_EQ(f["pix_qr_code"], p["pix_qr_code"]);
  EXPECT_TRUE(f["created_at"].is_string());
  EXPECT_EQ(status_do_pedido(order), "pendente");

  pagar(order);
  EXPECT_EQ(status_do_pedido(order), "pago");
  a = assinatura(sub);
  EXPECT_EQ(a["assinatura"]["status"], "ativa");
  // The annual period starts at payment. The 0.01 tolerance is in days, about 14 minutes.
  EXPECT_NEAR(dias_ate(a["assinatura"]["proximo_faturamento"]), 360, 0.01);
  EXPECT_TRUE(fatura(order)["paid_at"].is_string());
}

// Width and height from a PNG's IHDR chunk (0, 0 when it is not a PNG).
std::pair<std::uint32_t, std::uint32_t> tamanho_png(const std::string& png) {
  // 24 bytes cover the 8-byte signature, the first chunk's 4-byte length and 4-byte type, and the
  // width and height. Width sits at offset 16 and height at offset 20.
  if (png.size() < 24 || png.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0 || png.compare(12, 4, "IHDR") != 0)
    return {0, 0};
  const auto be32 = [&png](std::size_t i) {
    std::uint32_t v = 0;
    // Big-endian: the bytes 00 00 01 2C give 300.
    for (std::size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(png[i + k]);
    return v;
  };
  return {be32(16), be32(20)};
}

// Every payable order carries a real QR picture of its own code: the seeded invoice and
// each kind of purchase.
TEST_F(Cobranca, QrDoPixEUmPngQuadradoDeVerdade) {
  // One order of each kind: the seeded invoice fat-1, a three-month renewal and a recurring add-on
  // purchase.
  std::vector<json> pedidos = {
      pedir("GET", "/checkout/fat-1").corpo["data"],
      pedir("POST", "/dashboard/assinaturas/sub-robux/renovar", {{"meses", 3}}).corpo["data"],
      pedir("POST", "/dashboard/assinaturas/sub-robux/addons/comprar", {{"adicionais", {"bio"}}, {"recorrente", true}})
          .corpo["data"]};
  // Holds the raw PNG bytes, so its size equals the order count only when every picture differs.
  std::set<std::string> imagens;
  for (const auto& p : pedidos) {
    ASSERT_TRUE(p["pix_qr_code_base64"].is_string()) << p.dump();
    const auto png = emu::de_base64(p["pix_qr_code_base64"].get<std::string>());
    ASSERT_TRUE(png) << p["order_id"];
    const auto [largura, altura] = tamanho_png(*png);
    // Version 1 is 21 modules; with the quiet zone, well over a hundred pixels a side.
    EXPECT_GE(largura, 100u) << p["order_id"];
    EXPECT_EQ(largura, altura) << p["order_id"];
    imagens.insert(*png);
  }
  // Each encodes its own code, so no two pictures are the same.
  EXPECT_EQ(imagens.size(), pedidos.size());
}

TEST_F(Cobranca, ConfiguradorRecusaOQueNaoEstaNoCatalogo) {
  struct Caso {
    json corpo;
    const char* code;
  };
  // Each body breaks one rule and expects its own error code; a nome_bot of 101 characters is
  // refused as NOME_LONGO.
  const Caso casos[] = {
      {{{"sistemas", json::array()}}, "SISTEMA_OBRIGATORIO"},
      {{{"sistemas", {"sis-xyz"}}}, "SISTEMA_INVALIDO"},
      {{{"sistemas", {"sis-vendas"}}, {"adicionais", {"voar"}}}, "ADICIONAL_INVALIDO"},
      {{{"sistemas", {"sis-vendas"}}, {"periodicidade", "semanal"}}, "PERIODO_INVALIDO"},
      {{{"sistemas", {"sis-vendas"}}, {"nome_bot", std::string(101, 'a')}}, "NOME_LONGO"},
  };
  for (const auto& c : casos) {
    const auto r = pedir("POST", "/configurador", c.corpo);
    EXPECT_EQ(r.status, 400) << c.corpo;
    EXPECT_EQ(r.corpo["error"]["code"], c.code) << c.corpo;
  }
  EXPECT_EQ(pedir("POST", "/checkout", {{"bot_config_id", "cfg-nao-existe"}}).status, 404);
}

TEST_F(Cobranca, RenovacaoMoveOVencimentoPorMesesDeCalendario) {
  struct Caso {
    const char* assinatura;
    json meses;
    int status;
    // Expected due date after paying, from the old one ("" when refused).
    const char* base;  // "vencimento" or "hoje"
    int meses_somados;
  };
  // sub-anual accepts 12 months but not 6, and sub-robux accepts 3 but not 2 or the string "3".
  // The overdue sub-inadimplente counts from today rather than its old due date, and sub-equipe is
  // refused with 403.
  const Caso casos[] = {
      {"sub-robux", 3, 200, "vencimento", 3}, {"sub-anual", 12, 200, "vencimento", 12},
      {"sub-anual", 6, 400, "", 0},           {"sub-robux", 2, 400, "", 0},
      {"sub-robux", "3", 400, "", 0},         {"sub-inadimplente", 1, 200, "hoje", 1},
      {"sub-equipe", 1, 403, "", 0},
  };
  for (const auto& c : casos) {
    const std::string a = c.assinatura;
    const auto antes = assinatura(a);
    const auto r = pedir("POST", "/dashboard/assinaturas/" + a + "/renovar", {{"meses", c.meses}});
    ASSERT_EQ(r.status, c.status) << a << " " << c.meses << ": " << r.bruto;
    if (c.status != 200) continue;
    EXPECT_EQ(r.corpo["data"]["subscription_id"], a);
    pagar(r.corpo["data"]["order_id"]);
    const auto depois = assinatura(a)["assinatura"];
    EXPECT_EQ(depois["status"], "ativa") << a;
    // The expected date is somar_meses applied to the chosen base. It is compared through dias_ate
    // with a tolerance of 2 seconds expressed in days.
    const std::string de = std::string(c.base) == "hoje"
                               ? emu::agora_iso()
                               : antes["assinatura"]["proximo_faturamento"].get<std::string>();
    const auto esperado = emu::somar_meses(de, c.meses_somados);
    EXPECT_LE(std::abs(dias_ate(depois["proximo_faturamento"]) - dias_ate(esperado)), 2.0 / 86400) << a;
  }
}

TEST_F(Cobranca, AdicionalDoCatalogoEntraNoBotAoPagar) {
  const std::string rota = "/dashboard/assinaturas/sub-vendas/addons/comprar";
  struct Caso {
    json corpo;
    int status;
  };
  // Refused: an unknown add-on, an empty list, a string instead of an array, and a string for
  // recorrente.
  const Caso recusas[] = {
      {{{"adicionais", {"voar"}}, {"recorrente", true}}, 400},
      {{{"adicionais", json::array()}}, 400},
      {{{"adicionais", "backup"}}, 400},
      {{{"adicionais", {"backup"}}, {"recorrente", "sim"}}, 400},
  };
  for (const auto& c : recusas) EXPECT_EQ(pedir("POST", rota, c.corpo).status, c.status) << c.corpo;
  EXPECT_EQ(pedir("POST", "/dashboard/assinaturas/sub-equipe/addons/comprar", {{"adicionais", {"backup"}}}).status,
            403);

  const json corpo = {{"adicionais", {"backup"}}, {"recorrente", false}};
  auto a = pedir("POST", rota, corpo, {{"Idempotency-Key", "add-1"}});
  ASSERT_EQ(a.status, 200) << a.bruto;
  EXPECT_NEAR(a.corpo["data"]["valor"].get<double>(), 6.9, 1e-9);
  EXPECT_EQ(pedir("POST", rota, corpo, {{"Idempotency-Key", "add-1"}}).corpo["data"]["order_id"],
            a.corpo["data"]["order_id"]);
  const auto order = a.corpo["data"]["order_id"].get<std::string>();
  pagar(order);
  // After two payments the bot's add-ons are still exactly {"backup"}, with no duplicate.
  pagar(order);  // paying again applies nothing twice
  EXPECT_EQ(assinatura("sub-vendas")["bot"]["features"]["adicionais"], json({"backup"}));
}

TEST_F(Cobranca, FaturasSemeadasEmCadaEstado) {
  std::map<std::string, int> por_status;
  const auto faturas = pedir("GET", "/dashboard/faturas").corpo;
  for (const auto& f : faturas["data"]) {
    // Counts seeded invoices per status. Each one must use the same value for order_id and id.
    ++por_status[f["status"].get<std::string>()];
    EXPECT_EQ(f["order_id"], f["id"]);
    EXPECT_TRUE(f.contains("subscription_id") && f.contains("pix_qr_code") && f["created_at"].is_string()) << f;
  }
  EXPECT_EQ(por_status, (std::map<std::string, int>{
                            {"pago", 2}, {"pendente", 1}, {"expirado", 1}, {"falhou", 1}, {"reembolsado", 1}}));
  // The pending bot's invoice is an order like any other: polled, then paid.
  EXPECT_EQ(status_do_pedido("fat-1"), "pendente");
  EXPECT_FALSE(fatura("fat-1")["pix_qr_code"].is_null());
  // Paying the seeded invoice activates the pending subscription it belongs to.
  pagar("fat-1");
  EXPECT_EQ(assinatura("sub-pendente")["assinatura"]["status"], "ativa");
}

TEST_F(Cobranca, PagamentoAutomaticoSoParaCompras) {
  auto r = pedir("POST", "/dashboard/assinaturas/sub-robux/renovar", {{"meses", 1}});
  const auto order = r.corpo["data"]["order_id"].get<std::string>();
  // The sleep makes the order more than one second old before the status is polled.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  // Off unless switched on.
  EXPECT_EQ(status_do_pedido(order), "pendente");
  // With apos_s 1 and the order already past that age, the test expects the very next poll to
  // report it paid.
  controle("/controle/pagar-sozinho", {{"apos_s", 1}});
  EXPECT_EQ(status_do_pedido(order), "pago");
  // A seeded invoice stays for the owner to pay.
  EXPECT_EQ(status_do_pedido("fat-1"), "pendente");
}

TEST(SomarMeses, FimDoMesSemEstourar) {
  // Month ends clamp to the last day of the target month: Jan 31 plus one month gives Feb 28 in
  // 2027 and Feb 29 in leap 2028, and Nov 30 plus three gives Feb 28. Time of day is kept, and a
  // December date rolls into the next year.
  const std::pair<const char*, std::pair<int, const char*>> casos[] = {
      {"2027-01-31T10:00:00Z", {1, "2027-02-28T10:00:00Z"}},  {"2028-01-31T10:00:00Z", {1, "2028-02-29T10:00:00Z"}},
      {"2026-11-30T00:00:00Z", {3, "2027-02-28T00:00:00Z"}},  {"2026-12-15T23:59:59Z", {1, "2027-01-15T23:59:59Z"}},
      {"2026-03-31T12:00:00Z", {12, "2027-03-31T12:00:00Z"}},
  };
  for (const auto& [de, c] : casos) EXPECT_EQ(emu::somar_meses(de, c.first), c.second) << de;
}

}  // namespace
