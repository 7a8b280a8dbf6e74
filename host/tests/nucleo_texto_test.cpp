// Pure text rules: paths, extra headers, channels, origins, stream detection.
#include <gtest/gtest.h>

#include <string>

#include "estado.hpp"
#include "json_limites.hpp"
#include "ponte.hpp"
#include "stream.hpp"

namespace kora {
namespace {

struct Caso {
  std::string texto;
  bool esperado;
};

TEST(ProfundidadeJson, Tabela) {
  const std::string limite = std::string(256, '[') + std::string(256, ']');
  const Caso casos[] = {
      {"", true},
      {"{\"a\":[1,{\"b\":[]}]}", true},
      {limite, true},
      {std::string(257, '[') + std::string(257, ']'), false},
      {std::string(100000, '{'), false},          // unterminated
      {"[" + std::string(255, '{') + "]", true},  // unbalanced closers do not go below zero
      {std::string(300, ']') + limite, true},
      // Brackets inside strings, escaped quotes included, do not count.
      {"[\"" + std::string(1000, '[') + "\"]", true},
      {"[\"\\\"" + std::string(1000, '{') + "\"]", true},
      {"[\"\\\\\"" + std::string(300, '[') + "]", false},  // the escape ends: brackets outside again
  };
  for (const auto& c : casos) {
    EXPECT_EQ(profundidade_json_aceitavel(c.texto), c.esperado) << c.texto.substr(0, 40);
  }
}

TEST(CaminhoValido, Tabela) {
  const Caso casos[] = {
      {"/", true},
      {"/dashboard/assinaturas", true},
      {"/busca?q=a%20b#topo", true},
      {"/a/../b", true},
      {"/produtos?nome=ação", true},
      {"/é", true},
      {"/" + std::string(10000, 'a'), true},
      {"", false},
      {"dashboard", false},
      {"//exemplo.com/x", false},
      {"/a b", false},
      {"/ir?para=https://outro.com", false},
      {"/a\\b", false},
      {"/a\tb", false},
      {"/a\nb", false},
      {"/a\rb", false},
      {"/a\x0b"
       "b",
       false},
      {"/a\x7f", false},
      {"/a\x01", false},
      {std::string("/a\0b", 4), false},
      {"/a\xc2\x85", false},      // U+0085 (NEL)
      {"/a\xc2\xa0", false},      // U+00A0
      {"/a\xc2\x9f", false},      // U+009F, C1 control
      {"/a\xe1\x9a\x80", false},  // U+1680
      {"/a\xe2\x80\x80", false},  // U+2000
      {"/a\xe2\x80\x8a", false},  // U+200A
      {"/a\xe2\x80\x8b", true},   // U+200B is not white space
      {"/a\xe2\x80\xa8", false},  // U+2028
      {"/a\xe2\x80\xa9", false},  // U+2029
      {"/a\xe2\x80\xaf", false},  // U+202F
      {"/a\xe2\x81\x9f", false},  // U+205F
      {"/a\xe3\x80\x80", false},  // U+3000
      {"/a\xc2", false},          // truncated UTF-8
      {"/a\xff", false},          // invalid byte
      {"/a\xc0\xa0", false},      // overlong space
      {"/a\xed\xa0\x80", false},  // surrogate
  };
  for (const auto& c : casos) {
    EXPECT_EQ(caminho_valido(c.texto), c.esperado) << "caminho: " << c.texto;
  }
}

TEST(Cabecalhos, NomesPermitidos) {
  const Caso casos[] = {
      {"Idempotency-Key", true}, {"idempotency-key", true},   {"X-STEP-UP-TOKEN", true}, {"X-Step-Up-Token", true},
      {"Authorization", false},  {"Idempotency-Key ", false}, {"Content-Type", false},   {"", false},
  };
  for (const auto& c : casos) EXPECT_EQ(cabecalho_permitido(c.texto), c.esperado) << c.texto;
}

TEST(Cabecalhos, Valores) {
  const Caso casos[] = {
      {std::string(512, 'a'), true},
      {std::string(513, 'a'), false},
      {std::string(510, 'a') + "é", true},   // 512 bytes
      {std::string(511, 'a') + "é", false},  // 513 bytes
      {"", true},
      {"abc def", true},
      {"abc\tdef", false},
      {"abc\x1f", false},
      {"abc\x7f", false},
      {"abc\xc2\x80", false},  // U+0080
      {"abc\xc2\x9f", false},  // U+009F
      {"abc\xc2\xa0", true},   // U+00A0 is allowed in values
      {"ação", true},
      {"abc\xff", false},
  };
  for (const auto& c : casos) EXPECT_EQ(valor_cabecalho_valido(c.texto), c.esperado) << c.texto.size();
}

TEST(Canal, Tabela) {
  const Caso casos[] = {
      {"", true},
      {"b2c6a1f0-1d2e-4f5a-9b8c-7d6e5f4a3b2c", true},
      {std::string(64, 'a'), true},
      {std::string(65, 'a'), false},
      {"com_sublinhado", false},
      {"com espaço", false},
      {"ç", false},
  };
  for (const auto& c : casos) EXPECT_EQ(canal_valido(c.texto), c.esperado) << c.texto;
}

TEST(FluxoEventos, DeteccaoPeloTipo) {
  struct CasoTipo {
    std::optional<std::string> tipo;
    bool esperado;
  };
  const CasoTipo casos[] = {
      {"text/event-stream", true},
      {"text/event-stream; charset=utf-8", true},
      {"text/event-stream\t;x=1", true},
      {"Text/Event-Stream", false},
      {"TEXT/EVENT-STREAM", false},
      {"text/event-strea", false},
      {"application/json", false},
      {"text/event-stream; nome=ação", false},  // not visible ASCII
      {"", false},
      {std::nullopt, false},
  };
  for (const auto& c : casos) EXPECT_EQ(eh_fluxo_eventos(c.tipo), c.esperado) << c.tipo.value_or("<nenhum>");
}

TEST(Origem, Tabela) {
  struct CasoOrigem {
    std::string origem;
    std::optional<std::string> esperado;
  };
  const CasoOrigem casos[] = {
      {"https://api.koradudi.com.br", "https://api.koradudi.com.br"},
      {"https://api.koradudi.com.br/", "https://api.koradudi.com.br"},
      {"https://api.koradudi.com.br:8443", "https://api.koradudi.com.br:8443"},
      {"HTTPS://API.Exemplo.com", "https://api.exemplo.com"},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"http://127.5.6.7:1/", "http://127.5.6.7:1"},
      {"http://localhost:3000", "http://localhost:3000"},
      {"http://[::1]:9000", "http://[::1]:9000"},
      {"https://[2001:db8::1]", "https://[2001:db8::1]"},
      {"http://api.koradudi.com.br", std::nullopt},
      {"http://128.0.0.1", std::nullopt},
      {"http://127.0.0.1.exemplo.com", std::nullopt},
      {"http://localhost.exemplo.com", std::nullopt},
      {"http://[::2]", std::nullopt},
      {"https://api.koradudi.com.br//", std::nullopt},
      {"https://api.koradudi.com.br/v1", std::nullopt},
      {"https://api.koradudi.com.br?x=1", std::nullopt},
      {"https://api.koradudi.com.br#x", std::nullopt},
      {"https://user:senha@api.koradudi.com.br", std::nullopt},
      {"https://", std::nullopt},
      {"https://:443", std::nullopt},
      {"https://host:0", std::nullopt},
      {"https://host:65536", std::nullopt},
      {"https://host:", std::nullopt},
      {"ftp://host", std::nullopt},
      {"api.koradudi.com.br", std::nullopt},
      {"https://ho st", std::nullopt},
  };
  for (const auto& c : casos) {
    auto r = validar_origem(c.origem, "KORA_API_ORIGIN");
    if (c.esperado) {
      ASSERT_TRUE(r.ok()) << c.origem << ": " << r.falha();
      EXPECT_EQ(r.valor(), *c.esperado);
    } else {
      ASSERT_FALSE(r.ok()) << c.origem;
      EXPECT_TRUE(r.falha().starts_with("KORA_API_ORIGIN")) << r.falha();
    }
  }
}

TEST(Estado, OrigensDoAmbiente) {
  setenv("KORA_API_ORIGIN", "http://127.0.0.1:4321/", 1);
  unsetenv("KORA_SITE_ORIGIN");
  auto e = criar_estado();
  ASSERT_TRUE(e.ok()) << e.falha();
  EXPECT_EQ(e.valor()->origem_api, "http://127.0.0.1:4321");
  EXPECT_EQ(e.valor()->origem_site, kOrigemSitePadrao);
  EXPECT_TRUE(e.valor()->cliente_http);
  EXPECT_FALSE(e.valor()->login_cancelado->load());

  setenv("KORA_SITE_ORIGIN", "http://koradudi.com.br", 1);
  auto ruim = criar_estado();
  ASSERT_FALSE(ruim.ok());
  EXPECT_TRUE(ruim.falha().starts_with("KORA_SITE_ORIGIN")) << ruim.falha();
  unsetenv("KORA_API_ORIGIN");
  unsetenv("KORA_SITE_ORIGIN");
}

}  // namespace
}  // namespace kora
