// minisign verification against signatures made by the real minisign tool.
#include <gtest/gtest.h>
#include <sodium.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "minisign.hpp"

#include "arquivos_teste.hpp"

namespace fs = std::filesystem;
using namespace kora;

using kora::teste::gravar;
using kora::teste::ler;

namespace {

// sodium_base64_ENCODED_LEN counts a terminating NUL, so the buffer is sized with it and then
// shortened by one. Uses the original alphabet with padding.
std::string base64(const std::string& bytes) {
  std::string saida(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(saida.data(), saida.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  // Drops the NUL written by sodium_bin2base64 so the result has only base64 characters.
  saida.resize(saida.size() - 1);
  return saida;
}

// Each test gets a fresh temporary directory holding key pairs "a" and "b" and a 200000-byte
// pacote.bin. TearDown deletes all of it.
class Minisign : public ::testing::Test {
 protected:
  void SetUp() override {
    // sodium_init returns 0, or 1 when already initialized. Only a negative value means failure.
    ASSERT_GE(sodium_init(), 0);
    // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array rather than a
    // pointer to a literal.
    char modelo[] = "/tmp/kora-minisign-XXXXXX";
    ASSERT_NE(::mkdtemp(modelo), nullptr);
    dir_ = modelo;
    gerar_chave("a");
    gerar_chave("b");
    // Large enough to span many hashing blocks.
    std::string dados;
    // The bytes take values 0..250 and are the same on every run. For example, i=1 gives 7919 %
    // 251 = 138.
    for (int i = 0; i < 200000; ++i) dados += static_cast<char>((i * 7919) % 251);
    gravar(dir_ / "pacote.bin", dados);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void gerar_chave(const std::string& nome) {
    // Generates a passwordless key pair (-W), overwriting old files (-f), as <nome>.pub and
    // <nome>.key in the test directory.
    const auto cmd = std::string(KORA_MINISIGN) + " -G -W -f -p " + (dir_ / (nome + ".pub")).string() + " -s " +
                     (dir_ / (nome + ".key")).string() + " >/dev/null";
    // A failing tool aborts SetUp, so no test runs without both keys.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }

  // Signs pacote.bin with key `nome`; returns the .minisig text.
  std::string assinar(const std::string& nome, const std::string& opcoes = "") {
    // Every call writes to the same path, so each signature replaces the previous one.
    const auto sig = dir_ / "pacote.bin.minisig";
    // opcoes is spliced in before the key, for example "-l" for the legacy form. The trusted
    // comment is fixed to the text the tests check for.
    const auto cmd = std::string(KORA_MINISIGN) + " -S " + opcoes + " -s " + (dir_ / (nome + ".key")).string() +
                     " -m " + (dir_ / "pacote.bin").string() + " -x " + sig.string() +
                     " -t 'release 0.8.54' >/dev/null";
    // Uses EXPECT rather than ASSERT, because ASSERT_* can only be used in functions returning
    // void.
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return ler(sig);
  }

  minisign::ChavePublica chave(const std::string& nome) {
    // The whole .pub file is base64-encoded before parsing, which exercises the base64 input form
    // of ler_chave_publica.
    auto c = minisign::ler_chave_publica(base64(ler(dir_ / (nome + ".pub"))));
    EXPECT_TRUE(c.ok()) << (c.ok() ? "" : c.falha());
    // On a parse failure this returns a default key, so the caller goes on and fails at
    // verification rather than crashing.
    return c.ok() ? c.valor() : minisign::ChavePublica{};
  }

  // Parse errors are passed on with their message. Otherwise the result is verification against
  // pacote.bin on disk.
  Resultado<void> conferir(const std::string& nome, const std::string& texto_assinatura) {
    auto a = minisign::ler_assinatura(texto_assinatura);
    if (!a) return Falha{a.falha()};
    return minisign::verificar_arquivo(chave(nome), a.valor(), (dir_ / "pacote.bin").string());
  }

  fs::path dir_;
};

TEST_F(Minisign, AceitaAssinaturasDaFerramentaNasDuasFormasETextos) {
  struct Caso {
    const char* nome;
    const char* opcoes;
    bool pre_hash;
    bool em_base64;
  };
  for (const Caso caso : {Caso{"pre-hash, texto", "", true, false}, Caso{"pre-hash, base64", "", true, true},
                          Caso{"legado, texto", "-l", false, false}, Caso{"legado, base64", "-l", false, true}}) {
    SCOPED_TRACE(caso.nome);
    const auto texto = assinar("a", caso.opcoes);
    const auto assinatura = minisign::ler_assinatura(caso.em_base64 ? base64(texto) : texto);
    ASSERT_TRUE(assinatura.ok()) << assinatura.falha();
    EXPECT_EQ(assinatura.valor().pre_hash, caso.pre_hash);
    EXPECT_EQ(assinatura.valor().comentario_confiavel, "release 0.8.54");
    // Both the file-path verifier and the in-memory verifier must accept the same signature.
    EXPECT_TRUE(minisign::verificar_arquivo(chave("a"), assinatura.valor(), (dir_ / "pacote.bin").string()).ok());
    EXPECT_TRUE(minisign::verificar(chave("a"), assinatura.valor(), ler(dir_ / "pacote.bin")).ok());
  }
}

TEST_F(Minisign, ChavePublicaNoFormatoDoArquivoOuBase64) {
  const auto pub = ler(dir_ / "a.pub");
  // 152 base64 characters is 4 × ceil(n/3) with n = 114 bytes, allowing for padding (112 to 114
  // bytes).
  EXPECT_EQ(base64(pub).size(), 152u);
  const auto direto = minisign::ler_chave_publica(pub);
  ASSERT_TRUE(direto.ok());
  EXPECT_EQ(direto.valor().chave, chave("a").chave);
  EXPECT_EQ(direto.valor().id, chave("a").id);
  // The rejected inputs are: empty text, a three-character prefix, a base64 file whose key line is
  // not base64, and one whose key line is base64 of 42 'x' bytes.
  for (const std::string& ruim : {std::string(), std::string("RWQ"), base64("untrusted comment: x\nnada\n"),
                                  base64("untrusted comment: x\n" + base64(std::string(42, 'x')) + "\n")}) {
    EXPECT_FALSE(minisign::ler_chave_publica(ruim).ok()) << ruim;
  }
}

TEST_F(Minisign, RecusaArquivoAlteradoEmQualquerForma) {
  // Runs once for the pre-hashed form and once for the legacy form.
  for (const char* opcoes : {"", "-l"}) {
    SCOPED_TRACE(opcoes);
    const auto texto = assinar("a", opcoes);
    auto dados = ler(dir_ / "pacote.bin");
    // Flips the lowest bit of byte 100000, the middle of the file.
    dados[dados.size() / 2] ^= 1;
    gravar(dir_ / "pacote.bin", dados);
    const auto r = conferir("a", texto);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.falha(), "the file signature does not match");
    // Flipping the same bit back restores the file, showing that the failure came only from that
    // one bit.
    dados[dados.size() / 2] ^= 1;
    gravar(dir_ / "pacote.bin", dados);
    EXPECT_TRUE(conferir("a", texto).ok());
  }
}

TEST_F(Minisign, RecusaComentarioConfiavelAlterado) {
  auto texto = assinar("a");
  const auto pos = texto.find("release 0.8.54");
  ASSERT_NE(pos, std::string::npos);
  // 14 is the length of "release 0.8.54". The replacement has the same length, so only the comment
  // text changes.
  texto.replace(pos, 14, "release 9.9.99");
  const auto r = conferir("a", texto);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.falha(), "the trusted comment signature does not match");
}

TEST_F(Minisign, RecusaOutraChave) {
  const auto r = conferir("b", assinar("a"));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.falha(), "the signature was made with a different key");
}

TEST_F(Minisign, RecusaMesmoIdComOutraChave) {
  // Same key id, other key material: the signature itself must fail.
  auto outra = chave("b");
  // Copies the id of key "a" onto the material of key "b", so the id check passes and only the
  // signature check can reject.
  outra.id = chave("a").id;
  auto a = minisign::ler_assinatura(assinar("a"));
  ASSERT_TRUE(a.ok());
  EXPECT_FALSE(minisign::verificar_arquivo(outra, a.valor(), (dir_ / "pacote.bin").string()).ok());
}

TEST_F(Minisign, RecusaAssinaturaMalFormada) {
  const auto boa = assinar("a");
  std::istringstream s(boa);
  std::string l1, l2, l3, l4;
  // The four lines read here are: untrusted comment, signature, trusted comment and global
  // signature, as the case comments below use them.
  std::getline(s, l1);
  std::getline(s, l2);
  std::getline(s, l3);
  std::getline(s, l4);
  const std::string casos[] = {
      "",
      "não é uma assinatura",
      base64("não é uma assinatura"),
      l1 + "\n" + l2 + "\n",                                            // no trusted comment
      l1 + "\n" + l2 + "\n" + "comment: x\n" + l4 + "\n",               // wrong prefix
      l1 + "\n" + l2.substr(0, 20) + "\n" + l3 + "\n" + l4 + "\n",      // short signature line
      l1 + "\n" + l2 + "\n" + l3 + "\n" + l4.substr(4) + "\n",          // short global signature
      l1 + "\n" + "RXo" + l2.substr(3) + "\n" + l3 + "\n" + l4 + "\n",  // unknown algorithm
  };
  for (const auto& caso : casos) {
    EXPECT_FALSE(minisign::ler_assinatura(caso).ok()) << caso;
  }
  // CRLF line endings must be accepted just like LF.
  EXPECT_TRUE(minisign::ler_assinatura(l1 + "\r\n" + l2 + "\r\n" + l3 + "\r\n" + l4 + "\r\n").ok());
}

}  // namespace
