#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "plataforma/downloads.hpp"

namespace kora {
namespace {

TEST(Downloads, SoOQueAPaginaProduz) {
  const std::pair<const char*, bool> casos[] = {
      {"blob:kora://app/5b0e-41", true},
      {"kora://app/assets/x.csv", true},
      {"BLOB:KORA://APP/5b0e", true},
      {"blob:https://exemplo.com/5b0e", false},
      {"https://exemplo.com/planilha.csv", false},
      {"kora://outro/x.csv", false},
      {"kora://app.exemplo.com/x", false},
      {"data:text/csv,a;b", false},
      {"file:///etc/passwd", false},
      {"", false},
  };
  for (const auto& [url, esperado] : casos) EXPECT_EQ(download_permitido(url), esperado) << url;
}

TEST(Downloads, NomeSugeridoViraNomeDeArquivoSimples) {
  const std::pair<std::string, std::string> casos[] = {
      {"pedidos.csv", "pedidos.csv"},
      {"carrinhos-abertos.csv", "carrinhos-abertos.csv"},
      {"../../.bashrc", "bashrc"},
      {"/etc/cron.d/x", "x"},
      {"pasta\\ruim.csv", "ruim.csv"},
      {"...", "download"},
      {"", "download"},
      {"  .oculto.csv  ", "oculto.csv"},
      {std::string("a\nb\x01.csv"), "ab.csv"},
      {"relatório de março.csv", "relatório de março.csv"},
  };
  for (const auto& [sugerido, esperado] : casos) EXPECT_EQ(nome_do_download(sugerido), esperado) << sugerido;
  // Long names are cut at 200 bytes without splitting a character.
  std::string longo;
  for (int i = 0; i < 150; ++i) longo += "ç";
  const std::string cortado = nome_do_download(longo);
  EXPECT_EQ(cortado.size(), 200u);
  EXPECT_EQ(cortado, longo.substr(0, 200));
}

class Reserva : public ::testing::Test {
 protected:
  void SetUp() override {
    char modelo[] = "/tmp/kora-downloads-XXXXXX";
    pasta_ = mkdtemp(modelo);
  }
  void TearDown() override { std::filesystem::remove_all(pasta_); }
  std::filesystem::path pasta_;
};

TEST_F(Reserva, NuncaSubstituiUmArquivoQueJaEstaLa) {
  { std::ofstream(pasta_ / "pedidos.csv") << "antigo"; }
  auto a = reservar_download(pasta_, "pedidos.csv");
  auto b = reservar_download(pasta_, "pedidos.csv");
  auto c = reservar_download(pasta_, "sem-extensao");
  auto d = reservar_download(pasta_, "sem-extensao");
  ASSERT_TRUE(a && b && c && d);
  EXPECT_EQ(a.valor(), pasta_ / "pedidos (2).csv");
  EXPECT_EQ(b.valor(), pasta_ / "pedidos (3).csv");
  EXPECT_EQ(c.valor(), pasta_ / "sem-extensao");
  EXPECT_EQ(d.valor(), pasta_ / "sem-extensao (2)");
  std::ifstream antigo(pasta_ / "pedidos.csv");
  std::string conteudo;
  antigo >> conteudo;
  EXPECT_EQ(conteudo, "antigo");
}

TEST_F(Reserva, NaoSegueLinkSimbolicoNoNome) {
  std::filesystem::create_symlink("/tmp/kora-alvo-que-nao-existe", pasta_ / "x.csv");
  auto r = reservar_download(pasta_, "x.csv");
  ASSERT_TRUE(r);
  EXPECT_EQ(r.valor(), pasta_ / "x (2).csv");
  EXPECT_FALSE(std::filesystem::exists("/tmp/kora-alvo-que-nao-existe"));
}

TEST_F(Reserva, CriaAPastaQueFalta) {
  auto r = reservar_download(pasta_ / "Downloads", "a.csv");
  ASSERT_TRUE(r);
  EXPECT_TRUE(std::filesystem::is_regular_file(pasta_ / "Downloads" / "a.csv"));
}

}  // namespace
}  // namespace kora
