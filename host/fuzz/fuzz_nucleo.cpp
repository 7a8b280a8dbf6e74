// libFuzzer target over the text rules, the event-stream splitter, the update
// manifest reader and the sign-in listener's form decoding.
// Build: cmake --build <build> --target fuzz_nucleo; run: <build>/bin/fuzz_nucleo -max_total_time=60
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "atualizacao.hpp"
#include "json_limites.hpp"
#include "ponte.hpp"
#include "sessao.hpp"
#include "stream.hpp"

namespace {

void falhar() { std::abort(); }

void checar_caminho(std::string_view s) {
  if (!kora::caminho_valido(s)) return;
  if (s.empty() || s.front() != '/' || s.starts_with("//") || s.find("://") != std::string_view::npos ||
      s.find('\\') != std::string_view::npos) {
    falhar();
  }
  auto pontos = kora::decodificar_utf8(s);
  if (!pontos) falhar();
  for (char32_t c : *pontos) {
    if (kora::espaco_branco(c) || kora::caractere_controle(c)) falhar();
  }
}

// Cutting the stream anywhere must not change the values delivered.
void checar_divisor(std::string_view cortes, std::string_view fluxo) {
  kora::DivisorEventos inteiro;
  auto esperado = inteiro.receber(fluxo);
  kora::DivisorEventos picado;
  std::vector<nlohmann::json> obtido;
  std::size_t i = 0, k = 0;
  while (i < fluxo.size()) {
    std::size_t n = cortes.empty() ? 1 : 1 + static_cast<unsigned char>(cortes[k++ % cortes.size()]) % 16;
    for (auto& v : picado.receber(fluxo.substr(i, n))) obtido.push_back(std::move(v));
    i += n;
  }
  if (obtido != esperado) falhar();
}

// A manifest is either refused or offers a well-formed version newer than ours.
void checar_manifesto(std::string_view s) {
  const auto r = kora::ler_manifesto(s, "0.8.53");
  if (!r || !r.valor()) return;
  const auto oferecida = kora::ler_versao(r.valor()->versao);
  const auto atual = kora::ler_versao("0.8.53");
  if (!oferecida || !atual || !(oferecida.valor() > atual.valor())) falhar();
}

// Decoded form text is valid UTF-8, at most one U+FFFD (3 bytes) per input byte.
void checar_formulario(std::string_view s) {
  const std::string d = kora::login::decodificar_formulario(s);
  if (!kora::decodificar_utf8(d) || d.size() > 3 * s.size()) falhar();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  std::string_view s(reinterpret_cast<const char*>(dados), tamanho);
  checar_caminho(s);
  (void)kora::valor_cabecalho_valido(s);
  (void)kora::canal_valido(s);
  std::string saida;
  kora::decodificar_com_substituicao(s, saida, nullptr);
  if (!kora::decodificar_utf8(saida)) falhar();  // replacement output is always valid UTF-8
  std::size_t corte = s.empty() ? 0 : static_cast<unsigned char>(s[0]) % 8;
  if (corte < s.size()) checar_divisor(s.substr(0, corte), s.substr(corte));
  checar_manifesto(s);
  checar_formulario(s);
  // Nesting the limit accepts must also be safe to parse and print.
  if (kora::profundidade_json_aceitavel(s)) {
    auto v = nlohmann::json::parse(s, nullptr, false);
    if (!v.is_discarded()) (void)v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return 0;
}
