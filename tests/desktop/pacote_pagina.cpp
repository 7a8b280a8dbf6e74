// The desktop smoke test's build serves this small fixture pack instead of the real UI.
#include "janela.hpp"

namespace kora {

extern const TabelaAtivos kPacotePaginaDesktop;

const TabelaAtivos& pacote_da_janela() { return kPacotePaginaDesktop; }

}  // namespace kora
