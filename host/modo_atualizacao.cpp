// kAutoAtualizacao (atualizacao.hpp) for one build flavour; see cmake/atualizacao.cmake.
namespace kora {
#ifdef KORA_SEM_AUTOATUALIZACAO
extern const bool kAutoAtualizacao = false;
#else
extern const bool kAutoAtualizacao = true;
#endif
}  // namespace kora
