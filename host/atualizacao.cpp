// Placeholder until the signed self-update lands.
#include "atualizacao.hpp"

namespace kora {
Resultado<nlohmann::json> verificar_atualizacao(const Estado&) {
  return Falha{"A atualização automática ainda não está disponível nesta versão."};
}
Resultado<nlohmann::json> instalar_atualizacao(const Estado&, const Emissor&) {
  return Falha{"A atualização automática ainda não está disponível nesta versão."};
}
}  // namespace kora
