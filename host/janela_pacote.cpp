/*
 * Gives the window kPacoteUi as the packed files it serves.
 */
#include "janela.hpp"

namespace kora {

const TabelaAtivos& pacote_da_janela() { return kPacoteUi; }

}  // namespace kora
