// Zoom, theme, notification and link conveniences, with a recording desktop.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "comandos_falsos.hpp"
#include "estado.hpp"
#include "links.hpp"
#include "notificacoes.hpp"
#include "tema.hpp"
#include "zoom.hpp"

namespace kora {
namespace {

using teste::PlataformaFalsa;

// One row of the table: window width and height, the display scale factor, and the step passo_zoom
// must return for them.
struct CasoPasso {
  double largura, altura, escala, passo;
};

TEST(Zoom, PassoPorTamanhoDeJanela) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Together the rows pin the rule: each side is divided by the scale and compared with 1280 ×
  // 800, the smaller ratio wins, it is floored to a multiple of 0.05 and kept within 1.0 to 1.3.
  // For 1400 × 880: 1400 / 1280 = 1.09375 and 880 / 800 = 1.1, so 1.09375 wins and floors to 1.05.
  const CasoPasso casos[] = {
      {1280, 800, 1, 1.0},                                                  // reference size
      {1024, 700, 1, 1.0},                                                  // smaller never shrinks
      {1920, 1080, 1, 1.3},                                                 // min(1.5, 1.35) capped at 1.3
      {1920, 1080, 1.5, 1.0},                                               // counts as 1280 × 720
      {1664, 1040, 1, 1.3},                                                 // exactly 1.3 both ways
      {1670, 1045, 1, 1.3},   {1344, 840, 1, 1.05},  {1400, 880, 1, 1.05},  // 1.09375 → 1.05
      {1408, 880, 1, 1.1},    {1500, 2000, 1, 1.15},                        // width decides: 1.171875
      {2560, 1600, 2, 1.0},                                                 // HiDPI reference
      {1600, nan, 1, 1.25},                                                 // height unknown: width alone
  };
  for (const auto& c : casos) {
    // The tolerance absorbs floating-point error in the division and flooring; the message names
    // the failing row.
    EXPECT_NEAR(passo_zoom(c.largura, c.altura, c.escala), c.passo, 1e-9)
        << c.largura << "×" << c.altura << " @" << c.escala;
  }
}

TEST(Zoom, AplicarUsaFatorDoUsuarioEPulaQuandoIgual) {
  PlataformaFalsa p;
  EstadoZoom z;
  EXPECT_DOUBLE_EQ(aplicar_zoom(z, p, 1280, 800, 1), 1.0);  // no user factor yet: 1.0
  z.fator_usuario = 0.9;
  EXPECT_DOUBLE_EQ(aplicar_zoom(z, p, 1280, 800, 1), 0.9);
  EXPECT_NEAR(aplicar_zoom(z, p, 1920, 1080, 1), 0.9 * 1.3, 1e-12);
  // Scale 1.5 brings the step back to 1.0, so the page zoom is the user factor alone.
  EXPECT_NEAR(aplicar_zoom(z, p, 1920, 1080, 1.5), 0.9, 1e-12);
  // Same step again: nothing handed to the page.
  EXPECT_NEAR(aplicar_zoom(z, p, 1664, 1040, 1), 0.9 * 1.3, 1e-12);
  // 1670 × 1045 also gives step 1.3, the same zoom as the previous call, so 0.0 is returned and
  // nothing is recorded.
  EXPECT_EQ(aplicar_zoom(z, p, 1670, 1045, 1), 0.0);
  // Minimized: 0 × 0 leaves everything as it was.
  EXPECT_EQ(aplicar_zoom(z, p, 0, 0, 1), 0.0);
  // The skipped calls leave ultimo_zoom at the last value actually applied.
  EXPECT_NEAR(z.ultimo_zoom.load(), 0.9 * 1.3, 1e-12);
  // Five recorded zooms, from the calls that returned non-zero: 1.0, 0.9, 1.17, 0.9, 1.17.
  ASSERT_EQ(p.zooms.size(), 5u);
  EXPECT_NEAR(p.zooms.back(), 0.9 * 1.3, 1e-12);
}

TEST(Zoom, DefinirGuardaFatorLimitado) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double pedido, guardado;
  } casos[] = {{3, 2}, {0.1, 0.5}, {0.9, 0.9}, {2, 2}, {0.5, 0.5}, {-1, 0.5}, {nan, 1}, {inf, 1}, {-inf, 1}};
  for (const auto& c : casos) {
    // A fresh platform and state per row, so each row records exactly one zoom.
    PlataformaFalsa p;
    EstadoZoom z;
    auto r = definir_zoom(z, p, c.pedido);
    ASSERT_TRUE(r.ok()) << c.pedido;
    EXPECT_DOUBLE_EQ(r.valor(), c.guardado) << c.pedido;
    EXPECT_DOUBLE_EQ(z.fator_usuario.load(), c.guardado);
    ASSERT_EQ(p.zooms.size(), 1u);
    EXPECT_DOUBLE_EQ(p.zooms[0], c.guardado);  // 1280 × 800: step 1.0
  }
}

// A window lookup failure is returned with its own text, but the requested factor is already
// stored and no zoom reaches the page.
TEST(Zoom, DefinirSemJanelaFalhaMasGuardaOFator) {
  PlataformaFalsa p;
  p.falha_janela = "janela sumiu";
  EstadoZoom z;
  auto r = definir_zoom(z, p, 1.5);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.falha(), "janela sumiu");
  EXPECT_DOUBLE_EQ(z.fator_usuario.load(), 1.5);
  EXPECT_TRUE(p.zooms.empty());
}

TEST(Zoom, DefinirUsaEscalaDaJanela) {
  PlataformaFalsa p;
  p.tamanho = {1920, 1080};
  EstadoZoom z;
  ASSERT_TRUE(definir_zoom(z, p, 0.9).ok());
  // 0.9 × step 1.3 for 1920 × 1080 at scale 1.
  EXPECT_NEAR(p.zooms.at(0), 1.17, 1e-12);
  p.fator_escala = 1.5;
  ASSERT_TRUE(definir_zoom(z, p, 0.9).ok());
  // At scale 1.5 the same window counts as 1280 × 720, step 1.0, so only the user factor 0.9
  // remains.
  EXPECT_NEAR(p.zooms.at(1), 0.9, 1e-12);
}

TEST(Tema, SoTextosExatosEscolhem) {
  EXPECT_EQ(tema_de("claro"), Tema::claro);
  EXPECT_EQ(tema_de("escuro"), Tema::escuro);
  // Only the exact lowercase strings pick a theme; other letter case, empty text or a leading
  // space all fall back to sistema.
  for (const char* t : {"sistema", "CLARO", "Escuro", "", " claro"}) EXPECT_EQ(tema_de(t), Tema::sistema) << t;
}

TEST(Notificar, CortaPorCaracteresSemQuebrarNenhum) {
  const struct {
    std::string texto;
    std::size_t maximo;
    std::string esperado;
  } casos[] = {
      {"abc", 80, "abc"},  {"", 5, ""},  {"ação", 2, "aç"}, {"ação", 3, "açã"}, {"😀😀😀", 2, "😀😀"},  // four bytes each
      {"日本語", 1, "日"}, {"é", 0, ""},
  };
  // maximo counts characters, not bytes: "ação" with 2 keeps "aç" (3 bytes), and 0 gives empty
  // text.
  for (const auto& c : casos) EXPECT_EQ(primeiros_caracteres(c.texto, c.maximo), c.esperado) << c.texto;
}

TEST(Notificar, TituloAte80ECorpoAte240Caracteres) {
  std::string titulo, corpo;
  for (int i = 0; i < 100; ++i) titulo += "ç";  // 2 bytes each
  // Alternating one-byte "a" and three-byte "€", 300 characters in all.
  for (int i = 0; i < 300; ++i) corpo += (i % 2 ? "€" : "a");
  PlataformaFalsa p;
  ASSERT_TRUE(notificar(p, titulo, corpo).ok());
  ASSERT_EQ(p.notificacoes.size(), 1u);
  EXPECT_EQ(p.notificacoes[0].first.size(), 160u);  // 80 × "ç"
  std::string corpo_esperado;
  // The body is cut after 240 characters, 120 of each, never inside a "€".
  for (int i = 0; i < 240; ++i) corpo_esperado += (i % 2 ? "€" : "a");
  EXPECT_EQ(p.notificacoes[0].second, corpo_esperado);
}

TEST(AbrirNoNavegador, AbreNaOrigemDoSite) {
  Estado estado;
  estado.origem_site = "https://site.exemplo";
  PlataformaFalsa p;
  // The path is appended to origem_site as given, query included.
  ASSERT_TRUE(abrir_no_navegador(estado, p, "/termos?x=1").ok());
  ASSERT_EQ(p.urls.size(), 1u);
  EXPECT_EQ(p.urls[0], "https://site.exemplo/termos?x=1");

  // A path carrying another URL is refused before anything is opened.
  auto invalido = abrir_no_navegador(estado, p, "/ir?para=https://outro.exemplo");
  ASSERT_FALSE(invalido.ok());
  EXPECT_EQ(invalido.falha(), "caminho inválido");
  EXPECT_EQ(p.urls.size(), 1u);  // nothing opened

  // abre_url false makes the fake platform refuse the URL; the fixed user message is returned
  // instead.
  p.abre_url = false;
  auto recusado = abrir_no_navegador(estado, p, "/privacidade");
  ASSERT_FALSE(recusado.ok());
  EXPECT_EQ(recusado.falha(), "Não deu pra abrir o navegador.");
}

}  // namespace
}  // namespace kora
