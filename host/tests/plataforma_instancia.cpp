#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>

#include "plataforma/instancia.hpp"

namespace kora {
namespace {

std::string nome_unico(const char* sufixo) { return "kora-teste." + std::to_string(::getpid()) + "." + sufixo; }

TEST(InstanciaUnica, SegundaPartidaEntregaPastaEArgumentosEVai) {
  std::mutex m;
  std::condition_variable cv;
  std::vector<PedidoInstancia> recebidos;
  const std::string nome = nome_unico("a");
  auto primeira = InstanciaUnica::iniciar(nome, {"/primeira", {"kora-dudi"}}, [&](const PedidoInstancia& p) {
    std::lock_guard t(m);
    recebidos.push_back(p);
    cv.notify_all();
  });
  ASSERT_EQ(primeira->papel(), InstanciaUnica::Papel::primeira);

  const PedidoInstancia pedido{"/home/ana/pasta com espaço", {"kora-dudi", "--qualquer", "", "ç"}};
  auto segunda = InstanciaUnica::iniciar(nome, pedido, [](const PedidoInstancia&) { FAIL() << "not the first"; });
  EXPECT_EQ(segunda->papel(), InstanciaUnica::Papel::outra_rodando);
  // The acknowledgement comes after delivery, so the request is already there.
  std::unique_lock t(m);
  ASSERT_TRUE(cv.wait_for(t, std::chrono::seconds(10), [&] { return recebidos.size() == 1; }));
  EXPECT_EQ(recebidos[0].pasta, pedido.pasta);
  EXPECT_EQ(recebidos[0].args, pedido.args);
}

TEST(InstanciaUnica, NomeLiberaQuandoAPrimeiraTermina) {
  const std::string nome = nome_unico("b");
  {
    auto primeira = InstanciaUnica::iniciar(nome, {}, nullptr);
    ASSERT_EQ(primeira->papel(), InstanciaUnica::Papel::primeira);
  }
  auto de_novo = InstanciaUnica::iniciar(nome, {}, nullptr);
  EXPECT_EQ(de_novo->papel(), InstanciaUnica::Papel::primeira);
}

TEST(InstanciaUnica, NomePadraoLevaAppEUsuario) {
  EXPECT_EQ(nome_instancia_padrao(), "br.com.koradudi.desktop." + std::to_string(::getuid()));
}

}  // namespace
}  // namespace kora
