// Packed-file lookup and the packer, on a pack built from test fixtures.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ativos.hpp"

namespace kora {
// Declared here only; the test pack built from the fixture directory supplies the definition.
extern const TabelaAtivos kPacoteTeste;

namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes. A missing file yields an empty string.
std::string ler_arquivo(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A request resolves to the exact path, then to path + ".html", then to path + "/index.html".
// Query and fragment are dropped first. Matching is case-sensitive, a path without a leading slash
// or with ".." finds nothing, and the empty request resolves like "/".
TEST(Ativos, CaminhoDepoisHtmlDepoisIndice) {
  const struct {
    const char* pedido;
    const char* achado;  // nullptr: not found
  } casos[] = {
      {"/", "/index.html"},
      {"/index.html", "/index.html"},
      {"/index", "/index.html"},
      {"/sobre", "/sobre.html"},
      {"/sobre.html", "/sobre.html"},
      {"/guia", "/guia/index.html"},
      {"/guia/", "/guia/index.html"},
      {"/assets/app.js", "/assets/app.js"},
      {"/assets/app.js?v=3", "/assets/app.js"},
      {"/sobre#topo", "/sobre.html"},
      {"/?chave=1", "/index.html"},
      {"/assets/app", nullptr},
      {"/ASSETS/app.js", nullptr},
      {"/nada", nullptr},
      {"", "/index.html"},
      {"assets/app.js", nullptr},
      {"/assets/../index.html", nullptr},
  };
  for (const auto& c : casos) {
    auto a = ler_ativo(kPacoteTeste, c.pedido);
    if (!c.achado) {
      EXPECT_FALSE(a.has_value()) << c.pedido;
      continue;
    }
    ASSERT_TRUE(a.has_value()) << c.pedido;
    EXPECT_EQ(a->caminho, c.achado) << c.pedido;
    // substr(1) drops the leading slash, because fs::path's operator/ with an absolute right side
    // would discard the fixture directory.
    EXPECT_EQ(a->conteudo, ler_arquivo(fs::path(KORA_FIXTURA_ATIVOS) / std::string(c.achado).substr(1))) << c.pedido;
  }
}

TEST(Ativos, TipoPelaExtensao) {
  const struct {
    const char* caminho;
    const char* mime;
  } casos[] = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/assets/app.js", "text/javascript; charset=utf-8"},
      {"/assets/estilo.css", "text/css; charset=utf-8"},
      {"/assets/carregando.gif", "image/gif"},
  };
  for (const auto& c : casos) {
    auto a = ler_ativo(kPacoteTeste, c.caminho);
    ASSERT_TRUE(a.has_value()) << c.caminho;
    EXPECT_EQ(a->mime, c.mime);
  }
}

TEST(Ativos, TabelaVaziaNaoAchaNada) {
  // A null entry pointer with a count of zero must find nothing without dereferencing.
  const TabelaAtivos vazia{nullptr, 0};
  EXPECT_FALSE(ler_ativo(vazia, "/").has_value());
}

TEST(Ativos, PoliticaDeSeguranca) {
  EXPECT_EQ(politica_seguranca(),
            "default-src 'self'; connect-src 'self'; font-src 'self' data:; img-src 'self' data: https: "
            "http://localhost:8000; script-src 'self'; style-src 'self' 'unsafe-inline'");
}

// The packer's output must not depend on directory order or run.
TEST(Empacotar, SaidaDeterministicaEPastaAusenteDaTabelaVazia) {
  // The pid in the name keeps runs running at the same time from sharing a directory.
  const fs::path tmp = fs::temp_directory_path() / ("kora-empacotar-" + std::to_string(::getpid()));
  fs::create_directories(tmp);
  const std::string empacotar = std::string(KORA_BIN_DIR) + "/empacotar";
  const std::string a = (tmp / "a.cpp").string(), b = (tmp / "b.cpp").string(), v = (tmp / "v.cpp").string();
  // The packer's arguments are: source directory, output file and table name. KORA_FIXTURA_ATIVOS
  // must be a string literal, since it is joined to adjacent literals.
  ASSERT_EQ(std::system((empacotar + " " KORA_FIXTURA_ATIVOS " " + a + " kX").c_str()), 0);
  ASSERT_EQ(std::system((empacotar + " " KORA_FIXTURA_ATIVOS " " + b + " kX").c_str()), 0);
  // Two runs over the same directory must produce byte-identical output.
  EXPECT_EQ(ler_arquivo(a), ler_arquivo(b));
  const std::string texto = ler_arquivo(a);
  // Entries come out sorted by path, so "/assets/app.js" precedes "/index.html".
  EXPECT_LT(texto.find("\"/assets/app.js\""), texto.find("\"/index.html\""));
  EXPECT_NE(texto.find("const TabelaAtivos kX ="), std::string::npos);

  // A missing source directory still exits 0 and emits an empty table; its stderr is discarded.
  ASSERT_EQ(std::system((empacotar + " " + (tmp / "nao-existe").string() + " " + v + " kV 2>/dev/null").c_str()), 0);
  EXPECT_NE(ler_arquivo(v).find("const TabelaAtivos kV = {nullptr, 0};"), std::string::npos);
  fs::remove_all(tmp);
}

}  // namespace
}  // namespace kora
