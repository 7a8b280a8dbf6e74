// The Discord server reads and the image upload of the message editor, through real loopback HTTP.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "cripto.hpp"
#include "fixture.hpp"

using json = nlohmann::json;

namespace {

class Discord : public emu_teste::BaseEmulador {
 protected:
  static constexpr const char* kBase = "/dashboard/assinaturas/sub-vendas";

  // Sends a GET to kBase plus the suffix and records a non-fatal failure with the raw reply when
  // the status isn't 200. It returns the parsed body either way, so the caller's field lookups
  // still run against an error body.
  json ler(const std::string& resto) {
    auto r = pedir("GET", kBase + resto);
    EXPECT_EQ(r.status, 200) << r.bruto;
    return r.corpo;
  }
};

// Channel types arrive in mixed encodings: the string "categoria", the number 0, the numeric
// string "5" and the string "voz". Each must be present, and exactly two channels must be
// categories.
TEST_F(Discord, CanaisTrazemCadaTipoQueUmSeletorEncontra) {
  const auto canais = ler("/canais")["data"]["canais"];
  int categorias = 0;
  bool numero_zero = false, texto_cinco = false, voz = false;
  for (const auto& c : canais) {
    ASSERT_TRUE(c["id"].is_string());
    if (c["tipo"] == "categoria") ++categorias;
    // Only a numeric zero counts here; the string case "5" on the next line is kept separate so
    // both encodings are covered.
    if (c["tipo"].is_number() && c["tipo"] == 0) numero_zero = true;
    if (c["tipo"] == "5") texto_cinco = true;
    if (c["tipo"] == "voz") voz = true;
  }
  EXPECT_EQ(categorias, 2);
  EXPECT_TRUE(numero_zero);
  EXPECT_TRUE(texto_cinco);
  EXPECT_TRUE(voz);
}

TEST_F(Discord, CargosTrazemUmGerenciadoEEveryone) {
  const auto cargos = ler("/cargos")["data"]["cargos"];
  bool gerenciado = false, everyone = false;
  for (const auto& c : cargos) {
    ASSERT_TRUE(c["posicao"].is_number_integer()) << c;
    // Colour is optional. When present it must be '#' followed by six lowercase hex digits, so
    // "#FFAA00" or "#fa0" would fail.
    if (c.contains("cor")) {
      EXPECT_TRUE(std::regex_match(c["cor"].get<std::string>(), std::regex("#[0-9a-f]{6}")));
    }
    // Comparing with true matches only a boolean true, so a role without "managed" (null) never
    // counts.
    gerenciado = gerenciado || c["managed"] == true;
    everyone = everyone || c["nome"] == "@everyone";
  }
  EXPECT_TRUE(gerenciado);
  EXPECT_TRUE(everyone);
}

TEST_F(Discord, EmojisDoBotEDoServidorComAvisoAoLadoDeData) {
  auto r = ler("/emojis");
  ASSERT_TRUE(r["data"].is_array());
  // With the bot present, the notice field is absent; the second half of the test shows it appears
  // only alongside an empty list.
  EXPECT_FALSE(r.contains("aviso"));
  int bot = 0, servidor = 0, animados = 0;
  for (const auto& e : r["data"]) {
    // Ids must be 15 to 25 digits, and names 1 to 32 characters from letters, digits, underscore
    // and tilde.
    EXPECT_TRUE(std::regex_match(e["id"].get<std::string>(), std::regex("[0-9]{15,25}")));
    EXPECT_TRUE(std::regex_match(e["nome"].get<std::string>(), std::regex("[A-Za-z0-9_~]{1,32}")));
    bot += e["origem"] == "bot";
    servidor += e["origem"] == "servidor";
    animados += e["animado"] == true;
  }
  EXPECT_GT(bot, 0);
  EXPECT_GT(servidor, 0);
  EXPECT_EQ(animados, 1);

  // Stores a document for the sub-tickets "emojis" key with no items and a notice. The read below
  // must expose the items as "data" and the notice as a sibling "aviso".
  controle("/controle/documento",
           {{"escopo", "sub-tickets"},
            {"chave", "emojis"},
            {"corpo", {{"itens", json::array()}, {"aviso", "O bot ainda não entrou no servidor."}}}});
  r = pedir("GET", "/dashboard/assinaturas/sub-tickets/emojis").corpo;
  EXPECT_EQ(r["data"], json::array());
  EXPECT_EQ(r["aviso"], "O bot ainda não entrou no servidor.");
}

TEST_F(Discord, EnvioDeImagem) {
  // The eight-byte PNG signature plus 32 filler bytes, base64 encoded, gives a small payload
  // reused by every accepted case.
  const std::string png = emu::base64(std::string("\x89PNG\r\n\x1a\n", 8) + std::string(32, 'x'));
  // Exactly 8 MiB decoded (8,388,608 bytes) must be accepted, and one more byte must get 413. The
  // cap is therefore inclusive and measured after decoding.
  const std::string oito_mib = emu::base64(std::string(8 * 1024 * 1024, 'a'));
  const std::string passa_de_oito = emu::base64(std::string(8 * 1024 * 1024 + 1, 'a'));
  struct Caso {
    const char* nome_caso;
    json corpo;
    int status;
    const char* code;  // "" on success
  };
  // The 81-character name is 77 'n' plus ".png". "iVBORw0KGgo" is 11 characters, not a multiple of
  // 4, so missing padding is refused. A number in place of text gets the same base64 code.
  const Caso casos[] = {
      {"png", {{"nome", "banner.png"}, {"base64", png}}, 200, ""},
      {"extensão maiúscula", {{"nome", "Foto.JPEG"}, {"base64", png}}, 200, ""},
      {"oito MiB exatos", {{"nome", "grande.webp"}, {"base64", oito_mib}}, 200, ""},
      {"um byte além de oito MiB", {{"nome", "grande.gif"}, {"base64", passa_de_oito}}, 413, "IMAGEM_GRANDE_DEMAIS"},
      {"prefixo de data URL", {{"nome", "a.png"}, {"base64", "data:image/png;base64," + png}}, 400, "BASE64_INVALIDO"},
      {"caractere fora do alfabeto", {{"nome", "a.png"}, {"base64", "iVBO-w0K"}}, 400, "BASE64_INVALIDO"},
      {"sem preenchimento", {{"nome", "a.png"}, {"base64", "iVBORw0KGgo"}}, 400, "BASE64_INVALIDO"},
      {"vazio", {{"nome", "a.png"}, {"base64", ""}}, 400, "BASE64_INVALIDO"},
      {"não é texto", {{"nome", "a.png"}, {"base64", 12}}, 400, "BASE64_INVALIDO"},
      {"tipo de arquivo", {{"nome", "script.svg"}, {"base64", png}}, 400, "FORMATO_INVALIDO"},
      {"nome com 81 caracteres", {{"nome", std::string(77, 'n') + ".png"}, {"base64", png}}, 400, "NOME_INVALIDO"},
      {"sem nome", {{"base64", png}}, 400, "NOME_INVALIDO"},
  };
  for (const auto& c : casos) {
    const auto r = pedir("POST", std::string(kBase) + "/imagens", c.corpo);
    EXPECT_EQ(r.status, c.status) << c.nome_caso << ": " << r.bruto.substr(0, 300);
    if (c.status == 200) {
      const auto url = r.corpo["data"]["url"].get<std::string>();
      const auto id = r.corpo["data"]["id"].get<std::string>();
      std::string ext = c.corpo["nome"].get<std::string>();
      // Takes the text after the last dot and lower-cases it. For example "Foto.JPEG" becomes
      // "jpeg", so the URL must end in "/imagens/<id>.jpeg".
      ext = ext.substr(ext.rfind('.') + 1);
      for (auto& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      // rfind at position 0 returns 0 only when the URL starts with the prefix.
      EXPECT_EQ(url.rfind("https://", 0), 0u) << c.nome_caso;
      EXPECT_TRUE(url.ends_with("/imagens/" + id + "." + ext)) << c.nome_caso << ": " << url;
    } else {
      EXPECT_EQ(r.corpo["error"]["code"], c.code) << c.nome_caso;
    }
  }
  // The upload is listed for the bot.
  EXPECT_EQ(ler("/imagens")["data"].size(), 3u);
}

// The larger cap belongs to the upload alone; everything else keeps 1 MiB.
TEST_F(Discord, LimiteDeCorpoPorRota) {
  // 1.5 MiB is 1,572,864 bytes, which base64-encodes to 2,097,152 characters. That passes the
  // upload's larger body cap and decodes under 8 MiB, yet the same raw size is refused on
  // /relatos.
  const std::string meio_mib_a_mais(1024 * 1024 + 512 * 1024, 'a');
  struct Caso {
    std::string caminho;
    json corpo;
    int status;
  };
  const Caso casos[] = {
      {std::string(kBase) + "/imagens", {{"nome", "a.png"}, {"base64", emu::base64(meio_mib_a_mais)}}, 200},
      {std::string(kBase) + "/relatos", {{"texto", meio_mib_a_mais}}, 413},
      {std::string(kBase) + "/imagens", {{"nome", "a.png"}, {"base64", std::string(12 * 1024 * 1024, 'A')}}, 413},
  };
  for (const auto& c : casos) {
    const auto r = pedir("POST", c.caminho, c.corpo);
    EXPECT_EQ(r.status, c.status) << c.caminho;
    // These 413s come from the body cap, with CORPO_GRANDE_DEMAIS, not from the decoded-size check
    // that answers IMAGEM_GRANDE_DEMAIS.
    if (c.status == 413) {
      EXPECT_EQ(r.corpo["error"]["code"], "CORPO_GRANDE_DEMAIS");
    }
  }
  // Still serving.
  EXPECT_EQ(pedir("GET", "/auth/me").status, 200);
}

}  // namespace
