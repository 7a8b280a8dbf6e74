// Version comparison and manifest reading.
#include <gtest/gtest.h>

#include "atualizacao.hpp"

using namespace kora;

namespace {

// Components compare as numbers. For example, "0.10.0" is newer than "0.9.0" although it sorts
// lower as text.
TEST(Versao, ComparaPorNumeroNaoPorTexto) {
  struct Caso {
    const char* a;
    const char* b;
    int esperado;  // sign of a <=> b
  };
  for (const auto& c : {Caso{"0.8.53", "0.8.54", -1}, Caso{"0.8.54", "0.9.0", -1}, Caso{"0.9.0", "0.10.0", -1},
                        Caso{"0.8.53", "0.8.53", 0}, Caso{"1.0.0", "0.99.99", 1}, Caso{"0.8.100", "0.8.99", 1},
                        Caso{"10.0.0", "9.0.0", 1}}) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    const auto a = ler_versao(c.a);
    const auto b = ler_versao(c.b);
    ASSERT_TRUE(a.ok() && b.ok());
    // The three-way comparison result is reduced to its sign so it can be checked against
    // esperado.
    const auto ordem = a.valor() <=> b.valor();
    EXPECT_EQ((ordem < 0) ? -1 : (ordem > 0 ? 1 : 0), c.esperado);
  }
}

// Only plain X.Y.Z is accepted. Pre-release and build suffixes, a "v" prefix, leading zeros, empty
// parts, spaces and signs are refused. So is a 20-digit component (99999999999999999999), which is
// larger than 18446744073709551615, the 64-bit unsigned maximum.
TEST(Versao, RecusaPreLancamentoELixo) {
  for (const char* ruim : {"", "0.8", "0.8.53.1", "0.9.0-beta", "0.9.0+build", "v0.9.0", "0.09.0", "a.b.c", "0..1",
                           " 0.9.0", "0.9.0 ", "99999999999999999999.0.0", "-1.0.0"}) {
    const auto r = ler_versao(ruim);
    ASSERT_FALSE(r.ok()) << ruim;
    // Every rejection carries the "Invalid version" text, whatever the cause.
    EXPECT_NE(r.falha().find("Invalid version"), std::string::npos);
  }
}

// extra goes right after "version". The default adds a notes string, and an empty extra leaves
// notes out. The only platform entry is linux-x86_64.
std::string manifesto(const std::string& versao, const std::string& extra = R"(,"notes":"Correções")") {
  return R"({"version":")" + versao + R"(")" + extra +
         R"(,"pub_date":"2026-12-01T10:00:00Z","platforms":{"linux-x86_64":{"url":"https://x/p","signature":"s"}}})";
}

TEST(Manifesto, OfereceSoVersaoMaisNova) {
  // An empty optional means "no update": both an equal and an older manifest version give one.
  EXPECT_FALSE(ler_manifesto(manifesto("0.8.53"), "0.8.53").valor().has_value());
  EXPECT_FALSE(ler_manifesto(manifesto("0.8.52"), "0.8.53").valor().has_value());
  const auto nova = ler_manifesto(manifesto("0.10.0"), "0.8.53");
  ASSERT_TRUE(nova.ok() && nova.valor().has_value());
  EXPECT_EQ(nova.valor()->versao, "0.10.0");
  EXPECT_EQ(nova.valor()->notas, "Correções");
  EXPECT_EQ(nova.valor()->url, "https://x/p");
  EXPECT_EQ(nova.valor()->assinatura, "s");
  // A missing "notes" and a null "notes" both leave notas empty.
  const auto sem_notas = ler_manifesto(manifesto("0.8.54", ""), "0.8.53");
  ASSERT_TRUE(sem_notas.ok() && sem_notas.valor().has_value());
  EXPECT_FALSE(sem_notas.valor()->notas.has_value());
  const auto notas_nulas = ler_manifesto(manifesto("0.8.54", R"(,"notes":null)"), "0.8.53");
  ASSERT_TRUE(notas_nulas.ok() && notas_nulas.valor().has_value());
  EXPECT_FALSE(notas_nulas.valor()->notas.has_value());
}

TEST(Manifesto, FalhasComTextoClaro) {
  struct Caso {
    std::string corpo;
    std::string trecho;
  };
  // Each case checks only that the failure text contains trecho, so messages may carry more
  // context.
  const Caso casos[] = {
      {"<html>", "not JSON"},
      {"[]", "expected a JSON object"},
      {R"({"platforms":{}})", "missing field `version`"},
      {manifesto("0.9.0-rc.1"), "Invalid version `0.9.0-rc.1`"},
      {R"({"version":"0.9.0"})", "missing field `platforms`"},
      {R"({"version":"0.9.0","platforms":{"windows-x86_64":{"url":"u","signature":"s"}}})",
       "the platform `linux-x86_64` was not found on the response `platforms` object"},
      {R"({"version":"0.9.0","platforms":{"linux-x86_64":{"signature":"s"}}})", "missing field `url`"},
      {R"({"version":"0.9.0","platforms":{"linux-x86_64":{"url":"u"}}})", "missing field `signature`"},
      {manifesto("0.9.0", R"(,"notes":5)"), "`notes` is not a string"},
      {R"({"version":"0.9.0","platforms":{"linux-x86_64":{"url":"u","signature":"s","size":-1}}})",
       "field `size` in the platform entry is not a byte count"},
      {R"({"version":"0.9.0","platforms":{"linux-x86_64":{"url":"u","signature":"s","size":"10"}}})",
       "field `size` in the platform entry is not a byte count"},
      {R"({"version":"0.9.0","platforms":{"linux-x86_64":{"url":"u","signature":"s","size":1.5}}})",
       "field `size` in the platform entry is not a byte count"},
  };
  for (const auto& c : casos) {
    const auto r = ler_manifesto(c.corpo, "0.8.53");
    ASSERT_FALSE(r.ok()) << c.corpo;
    EXPECT_NE(r.falha().find(c.trecho), std::string::npos) << r.falha();
  }
}

TEST(Manifesto, TamanhoDeclaradoLimitaODownloadAteOTeto) {
  struct Caso {
    std::string membro;
    std::uint64_t limite;
  };
  // An absent or null size gives kMaxPacote. A declared size is used as is, including 0.
  // 999999999999 is above the ceiling, so the limit is kMaxPacote.
  const Caso casos[] = {
      {"", kMaxPacote},    {R"(,"size":null)", kMaxPacote},         {R"(,"size":1234)", 1234},
      {R"(,"size":0)", 0}, {R"(,"size":999999999999)", kMaxPacote},
  };
  for (const auto& c : casos) {
    const auto r = ler_manifesto(
        R"({"version":"0.9.0","platforms":{"linux-x86_64":{"url":"u","signature":"s")" + c.membro + "}}}", "0.8.53");
    ASSERT_TRUE(r.ok() && r.valor().has_value()) << c.membro;
    EXPECT_EQ(limite_pacote(*r.valor()), c.limite) << c.membro;
  }
}

}  // namespace
