// Placeholder until the browser sign-in lands.
#include "sessao.hpp"

namespace kora {
Resultado<nlohmann::json> entrar(const Estado&, std::string_view, Plataforma&) {
  return Falha{"O login pelo navegador ainda não está disponível nesta versão."};
}
void cancelar_login(const Estado& estado) { estado.login_cancelado->exchange(true); }
}  // namespace kora
