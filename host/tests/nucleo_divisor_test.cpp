// The event-stream splitter, plus a bounded random run against a reference model.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ponte.hpp"
#include "stream.hpp"

namespace kora {
namespace {

using Valores = std::vector<nlohmann::json>;

// Feeds the pieces in order to one splitter and concatenates every value it returns, so values
// from any call count.
Valores dividir(const std::vector<std::string>& pedacos) {
  DivisorEventos d;
  Valores todos;
  for (const auto& p : pedacos) {
    for (auto& v : d.receber(p)) todos.push_back(std::move(v));
  }
  return todos;
}

// Events end only at LF LF; a CR just before an LF is dropped from the line; each data: line is
// trimmed and parsed as JSON on its own; lines without the colon, empty ones, non-JSON and arrays
// nested past 256 levels are skipped; an unfinished tail is never delivered.
TEST(DivisorEventos, Casos) {
  struct Caso {
    const char* nome;
    std::vector<std::string> pedacos;
    Valores esperado;
  };
  const std::vector<Caso> casos = {
      {"duas etapas",
       {"data: {\"tipo\":\"etapa\"}\n\ndata: {\"tipo\":\"resposta\",\"texto\":\"oi\"}\n\n"},
       {{{"tipo", "etapa"}}, {{"tipo", "resposta"}, {"texto", "oi"}}}},
      {"só CRLF nunca separa", {"data: 1\r\n\r\ndata: 2\r\n\r\n"}, {}},
      {"CR antes do LF é descartado", {"data: 1\r\n\n"}, {1}},
      {"array com espaços", {"data:   [1, 2, 3]   \n\n"}, {nlohmann::json::array({1, 2, 3})}},
      {"não JSON é pulado", {"data: olá\ndata: 7\n\n"}, {7}},
      {"várias linhas data, uma a uma", {"event: x\nid: 3\n: comentário\ndata: 1\ndata: \"dois\"\n\n"}, {1, "dois"}},
      {"sem dois pontos não conta", {"data 1\n\ndata\n\n"}, {}},
      {"data: vazio é pulado", {"data:\n\ndata:  \n\n"}, {}},
      {"cauda sem linha em branco é descartada", {"data: 1\n\ndata: 2\n"}, {1}},
      {"separador partido entre pedaços", {"data: 1\n", "\ndata: 2", "\n", "\n"}, {1, 2}},
      {"três LF: o terceiro abre o próximo evento", {"data: 1\n\n\ndata: 2\n\n"}, {1, 2}},
      {"espaço Unicode aparado", {"data:\xc2\xa0\"a\"\xe3\x80\x80\n\n"}, {"a"}},
      {"caractere partido entre pedaços", {"data: \"a\xc3", "\xa7\xc3", "\xa3o\"\n\n"}, {"ação"}},
      {"emoji partido em quatro", {"data: \"\xf0", "\x9f", "\x98", "\x80\"\n\n"}, {"\xf0\x9f\x98\x80"}},
      {"byte inválido vira substituto", {"data: \"a\xff\"\n\n"}, {"a\xef\xbf\xbd"}},
      {"sequência cortada por ASCII vira substituto", {"data: \"\xe2\x82", "x\"\n\n"}, {"\xef\xbf\xbdx"}},
      {"aninhado demais é pulado",
       {"data: " + std::string(257, '[') + std::string(257, ']') + "\ndata: " + std::string(256, '[') +
        std::string(256, ']') + "\n\n"},
       {nlohmann::json::parse(std::string(256, '[') + std::string(256, ']'))}},
      {"separador achado depois de muitos pedaços de um byte",
       {"d", "a", "t", "a", ":", " ", "5", "\n", "\n", "\n", "d", "ata: 6\n", "\n"},
       {5, 6}},
  };
  // The case name tells which rule failed.
  for (const auto& c : casos) {
    EXPECT_EQ(dividir(c.pedacos), c.esperado) << c.nome;
  }
}

// An event that never ends is capped: past the limit the splitter gives up and
// keeps nothing, whatever else arrives.
TEST(DivisorEventos, EventoSemFimPassaDoLimite) {
  // Limit of 64 bytes for the one event still being assembled.
  DivisorEventos d(64);
  // The complete first event comes out; only the unfinished data line stays pending.
  EXPECT_EQ(d.receber("data: 1\n\ndata: \""), Valores{1});
  EXPECT_FALSE(d.estourou());
  EXPECT_TRUE(d.receber(std::string(40, 'x')).empty());
  EXPECT_FALSE(d.estourou());  // 48 bytes pending
  // Twenty more bytes push the pending event past 64, and estourou turns true.
  EXPECT_TRUE(d.receber(std::string(20, 'x')).empty());
  EXPECT_TRUE(d.estourou());
  // After overflow nothing is delivered, not even the end of the oversized event or the complete
  // event that follows.
  EXPECT_TRUE(d.receber("\"\n\ndata: 2\n\n").empty());
  // A long stream of complete events never counts against the limit.
  DivisorEventos e(64);
  Valores todos;
  for (int i = 0; i < 1000; ++i) {
    // Each event closes in the call that brings it, so pending bytes never build up across the
    // 1000 events.
    for (auto& v : e.receber("data: " + std::to_string(i) + "\n\n")) todos.push_back(std::move(v));
  }
  EXPECT_FALSE(e.estourou());
  EXPECT_EQ(todos.size(), 1000u);
}

TEST(DivisorEventos, EntregaAssimQueOEventoFecha) {
  DivisorEventos d;
  EXPECT_TRUE(d.receber("data: 1\n").empty());
  // The closing LF alone releases the value, in the same call.
  EXPECT_EQ(d.receber("\n"), Valores{1});
  EXPECT_TRUE(d.receber("data: 2\n").empty());
  // One piece closing event 2 and holding all of event 3 returns both, in order.
  EXPECT_EQ(d.receber("\ndata: 3\n\n"), (Valores{2, 3}));
}

// Invalid bytes are replaced once per maximal subpart: a valid but cut-off prefix of a sequence
// counts as one, each other offending byte as one.
TEST(DecodificarComSubstituicao, SubpartesMaximas) {
  struct Caso {
    std::string entrada;
    std::string saida;
  };
  // The replacement character, U+FFFD, in UTF-8.
  const std::string r = "\xef\xbf\xbd";
  const Caso casos[] = {
      {"abc", "abc"},
      {"\xc3\xa7", "\xc3\xa7"},
      {"\x80", r},
      {"\xc0\xaf", r + r},          // C0 never starts a sequence
      {"\xe0\x80\x80", r + r + r},  // overlong: second byte out of range
      {"\xed\xa0\x80", r + r + r},  // surrogate
      {"\xf4\x90\x80\x80", r + r + r + r},
      {"\xe2\x82z", r + "z"},  // valid prefix replaced once
      {"\xf0\x9f\x98z", r + "z"},
      {"\xf0\x9f\x98", r},  // truncated at the end, no carry
  };
  for (const auto& c : casos) {
    std::string saida;
    decodificar_com_substituicao(c.entrada, saida, nullptr);
    EXPECT_EQ(saida, c.saida) << c.entrada.size();
  }
  // Given a resto pointer, an incomplete sequence at the end is handed back for the next call
  // instead of being replaced.
  std::string saida, resto;
  decodificar_com_substituicao("a\xf0\x9f", saida, &resto);
  EXPECT_EQ(saida, "a");
  EXPECT_EQ(resto, "\xf0\x9f");
}

// Reference model: decode the whole stream at once, cut at every "\n\n", keep
// complete events only, then apply the data-line rule with a plain parser.
Valores modelo(const std::string& tudo) {
  std::string texto;
  // Decoding everything at once gives the result the splitter must match however the bytes were
  // cut.
  decodificar_com_substituicao(tudo, texto, nullptr);
  Valores r;
  std::size_t inicio = 0;
  for (;;) {
    // Events are cut at each LF LF; text after the last one is dropped, like the splitter's
    // unfinished tail.
    std::size_t fim = texto.find("\n\n", inicio);
    if (fim == std::string::npos) break;
    std::string evento = texto.substr(inicio, fim - inicio);
    std::size_t a = 0;
    while (true) {
      std::size_t b = evento.find('\n', a);
      std::string linha = evento.substr(a, b == std::string::npos ? std::string::npos : b - a);
      // A single CR before the line's LF is dropped.
      if (!linha.empty() && linha.back() == '\r') linha.pop_back();
      // rfind with position 0 is a prefix test for "data:".
      if (linha.rfind("data:", 0) == 0) {
        auto pontos = decodificar_utf8(linha.substr(5));
        if (pontos) {
          std::size_t i = 0, j = pontos->size();
          while (i < j && espaco_branco((*pontos)[i])) ++i;
          while (j > i && espaco_branco((*pontos)[j - 1])) --j;
          // Trimming only removes whole code points, so re-encode by byte offsets.
          std::string l = linha.substr(5);
          std::size_t bi = 0, cont = 0;
          // Advance bi over i code points: one lead byte, then any continuation bytes (10xxxxxx).
          // For l = " 1 " with i = 1 and j = 2, bi ends at 1 and bj at 2, leaving "1".
          while (cont < i) {
            ++bi;
            while (bi < l.size() && (static_cast<unsigned char>(l[bi]) & 0xC0) == 0x80) ++bi;
            ++cont;
          }
          std::size_t bj = bi;
          // bj continues from bi over the j − i kept code points, ending just past the last one.
          for (std::size_t k = i; k < j; ++k) {
            ++bj;
            while (bj < l.size() && (static_cast<unsigned char>(l[bj]) & 0xC0) == 0x80) ++bj;
          }
          // Parse without exceptions; a discarded result means the line is not JSON and is
          // skipped.
          auto v = nlohmann::json::parse(l.substr(bi, bj - bi), nullptr, false);
          if (!v.is_discarded()) r.push_back(v);
        }
      }
      if (b == std::string::npos) break;
      a = b + 1;
    }
    // Skip both LFs; a third LF starts the next event as an empty line.
    inicio = fim + 2;
  }
  return r;
}

// Random input of 0 to 40 tokens, about one in ten replaced by a random byte; the tokens mix data
// lines, separators, CRs, whitespace, split and invalid UTF-8 and non-data lines.
std::string fluxo_aleatorio(std::mt19937& rng) {
  static const std::vector<std::string> tijolos = {
      "data: ", "data:", "\n",       "\n\n",          "\r\n",
      "\r",     "1",     "[1, 2]",   "{\"a\":\"b\"}", "\"ç\"",
      " ",      "\t",    "\xc2\xa0", "\xe3\x80\x80",  "\xf0\x9f\x98\x80",
      "\xc3",   "\xa7",  "\xff",     "event: x",      ": c",
      "nul",    "l",     "\"",
  };
  std::uniform_int_distribution<std::size_t> qual(0, tijolos.size() - 1);
  std::uniform_int_distribution<int> quantos(0, 40);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string s;
  int n = quantos(rng);
  for (int i = 0; i < n; ++i) {
    if (rng() % 10 == 0) {
      s.push_back(static_cast<char>(byte(rng)));
    } else {
      s += tijolos[qual(rng)];
    }
  }
  return s;
}

TEST(Aleatorio, DivisorIgualAoModeloEmQualquerCorte) {
  // Fixed seed: a failure reproduces from the reported rodada.
  std::mt19937 rng(20261213);
  for (int rodada = 0; rodada < 20000; ++rodada) {
    std::string tudo = fluxo_aleatorio(rng);
    std::vector<std::string> pedacos;
    std::size_t i = 0;
    while (i < tudo.size()) {
      // Pieces of 1 to 7 bytes split separators and multibyte sequences across receber calls.
      std::size_t n = 1 + rng() % 7;
      pedacos.push_back(tudo.substr(i, n));
      i += n;
    }
    ASSERT_EQ(dividir(pedacos), modelo(tudo)) << "rodada " << rodada;
  }
}

// Whatever caminho_valido accepts must start with exactly one slash, contain no "://" and no
// backslash, decode as UTF-8 and hold no whitespace or control code point. Rejected strings are
// not examined.
TEST(Aleatorio, CaminhoValidoNuncaAceitaOProibido) {
  std::mt19937 rng(77);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int rodada = 0; rodada < 50000; ++rodada) {
    std::string s = rng() % 2 ? "/" : "";
    std::size_t n = rng() % 12;
    // Two bytes in three are random; the rest come from slash, colon, backslash, space, ?, a and
    // %.
    for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(rng() % 3 ? byte(rng) : "/:\\ ?a%"[rng() % 7]));
    if (!caminho_valido(s)) continue;
    ASSERT_EQ(s.front(), '/');
    ASSERT_FALSE(s.starts_with("//"));
    ASSERT_EQ(s.find("://"), std::string::npos);
    ASSERT_EQ(s.find('\\'), std::string::npos);
    auto pontos = decodificar_utf8(s);
    ASSERT_TRUE(pontos);
    for (char32_t c : *pontos) ASSERT_FALSE(espaco_branco(c) || caractere_controle(c));
  }
}

}  // namespace
}  // namespace kora
