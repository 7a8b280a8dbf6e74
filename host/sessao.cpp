// Browser sign-in: opens the service's sign-in page in the default browser,
// waits on a loopback listener for the one-time code and trades it, with the
// PKCE verifier, for the session token kept in the vault.
#include "sessao.hpp"

#include <exception>
#include <future>

#include "cofre.hpp"
#include "links.hpp"
#include "plataforma/plataforma.hpp"
#include "ponte.hpp"

namespace kora {

Resultado<nlohmann::json> entrar(const Estado& estado, std::string_view provedor, Plataforma& plataforma) {
  using namespace login;
  if (provedor != "discord" && provedor != "google") return Falha{std::string(kProvedorInvalido)};

  const std::string verificador = novo_verificador();
  const std::string desafio_texto = desafio(verificador);

  auto aberto = Ouvinte::abrir();
  if (!aberto) return Falha{aberto.falha()};
  // Owned here for the whole sign-in: closed on every return below.
  const std::unique_ptr<Ouvinte> ouvinte = std::move(aberto).valor();

  auto endereco = endereco_login(estado.origem_api, provedor, ouvinte->porta(), desafio_texto);
  if (!endereco) return Falha{endereco.falha()};

  estado.login_cancelado->store(false, std::memory_order_seq_cst);

  if (!plataforma.abrir_url(endereco.valor())) return Falha{std::string(kNavegadorFalhou)};

  Resultado<std::optional<std::string>> retorno = Falha{""};
  try {
    // The wait (up to 30 minutes, mostly asleep) runs on its own thread; this call
    // only blocks on its outcome, and callers already keep it off the UI thread.
    auto espera = std::async(std::launch::async, [&ouvinte, cancelado = estado.login_cancelado] {
      return aguardar_retorno(*ouvinte, cancelado);
    });
    retorno = espera.get();
  } catch (const std::exception& e) {
    return Falha{e.what()};
  }
  if (!retorno) return Falha{retorno.falha()};

  plataforma.trazer_janela();

  const std::optional<std::string>& codigo = retorno.valor();
  if (!codigo) return Falha{std::string(kNaoConcluido)};

  const nlohmann::json corpo{{"codigo", *codigo}, {"verificador", verificador}};
  auto resposta = enviar_requisicao(estado, std::nullopt, "POST", "/auth/app/trocar", &corpo, nullptr);
  if (!resposta) return Falha{resposta.falha()};

  auto dados = ler_dados_resposta(resposta.valor());
  if (!dados) return Falha{dados.falha()};
  return guardar_login(dados.valor());
}

void cancelar_login(const Estado& estado) { estado.login_cancelado->exchange(true, std::memory_order_seq_cst); }

}  // namespace kora
