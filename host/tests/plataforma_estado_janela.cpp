#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <fstream>

#include "plataforma/estado_janela.hpp"

namespace kora {
namespace {

class PastaTemporaria {
 public:
  PastaTemporaria() {
    gchar* p = g_dir_make_tmp("kora-estado-XXXXXX", nullptr);
    caminho_ = p;
    g_free(p);
  }
  ~PastaTemporaria() {
    const std::string cmd = "rm -rf '" + caminho_ + "'";
    [[maybe_unused]] int r = std::system(cmd.c_str());
  }
  std::string arquivo(const char* nome) const { return caminho_ + "/" + nome; }

 private:
  std::string caminho_;
};

TEST(EstadoJanela, GravaELeDeVolta) {
  PastaTemporaria pasta;
  const std::string arq = pasta.arquivo("sub/pasta/.window-state.json");
  const EstadoJanela casos[] = {
      {},
      {1600, 1000, true, -40, 25, true, false, false},
      {960, 600, true, 0, 0, false, true, true},
  };
  for (const auto& e : casos) {
    ASSERT_TRUE(gravar_estado_janela(arq, e));
    auto lido = ler_estado_janela(arq);
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(*lido, e);
  }
  // Nothing but the final file is left behind.
  GDir* d = g_dir_open(pasta.arquivo("sub/pasta").c_str(), 0, nullptr);
  ASSERT_NE(d, nullptr);
  int n = 0;
  while (g_dir_read_name(d) != nullptr) ++n;
  g_dir_close(d);
  EXPECT_EQ(n, 1);
}

TEST(EstadoJanela, ArquivoDanificadoEIgnorado) {
  const char* casos[] = {
      "",
      "{",
      "[]",
      "null",
      R"({"largura":1280})",
      R"({"largura":"1280","altura":800,"maximizada":false,"decorada":true,"tela_cheia":false})",
      R"({"largura":1280,"altura":800,"maximizada":1,"decorada":true,"tela_cheia":false})",
      R"({"largura":-5,"altura":800,"maximizada":false,"decorada":true,"tela_cheia":false})",
      R"({"largura":99999999,"altura":800,"maximizada":false,"decorada":true,"tela_cheia":false})",
      R"({"largura":1280,"altura":800,"maximizada":false,"decorada":true,"tela_cheia":false,"x":10})",
      R"({"largura":1280.5,"altura":800,"maximizada":false,"decorada":true,"tela_cheia":false})",
      "\x89PNG\r\n",
  };
  for (const char* c : casos) EXPECT_FALSE(estado_janela_de_json(c).has_value()) << c;

  PastaTemporaria pasta;
  const std::string arq = pasta.arquivo(".window-state.json");
  std::ofstream(arq) << R"({"largura":1300,"altura":8)";
  EXPECT_FALSE(ler_estado_janela(arq).has_value());
  EXPECT_FALSE(ler_estado_janela(pasta.arquivo("nao-existe.json")).has_value());
}

TEST(EstadoJanela, TamanhoMenorQueOMinimoSobeAoMinimo) {
  auto e =
      estado_janela_de_json(R"({"largura":400,"altura":300,"maximizada":false,"decorada":true,"tela_cheia":false})");
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->largura, kLarguraMinima);
  EXPECT_EQ(e->altura, kAlturaMinima);
  EXPECT_FALSE(e->tem_posicao);
}

TEST(EstadoJanela, ArquivoFicaNaPastaDoApp) {
  const std::string c = caminho_estado_janela();
  EXPECT_NE(c.find("/br.com.koradudi.desktop/.window-state.json"), std::string::npos) << c;
  EXPECT_EQ(c.rfind(g_get_user_config_dir(), 0), 0u) << c;
}

TEST(EstadoJanela, JsonLegivel) {
  const std::string t = estado_janela_para_json({1400, 900, true, 5, 6, true, true, false});
  for (const char* chave :
       {"\"largura\"", "\"altura\"", "\"x\"", "\"y\"", "\"maximizada\"", "\"decorada\"", "\"tela_cheia\""}) {
    EXPECT_NE(t.find(chave), std::string::npos) << chave;
  }
}

}  // namespace
}  // namespace kora
