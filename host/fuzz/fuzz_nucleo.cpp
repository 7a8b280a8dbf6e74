// libFuzzer target over the text rules and the event-stream splitter.
// Build: cmake --build <build> --target fuzz_nucleo; run: <build>/bin/fuzz_nucleo -max_total_time=60
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ponte.hpp"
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
  return 0;
}
