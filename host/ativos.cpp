/*
 * Serves the UI files packed into the program. ler_ativo drops any query or fragment, then tries
 * three forms of the path: as given, with ".html", and with "index.html". Each candidate is found
 * by binary search in the path-sorted table, and the first match is Brotli-decompressed. A match
 * that fails to decompress gives nullopt rather than moving on to the next candidate.
 * politica_seguranca gives the Content-Security-Policy for served pages.
 */
#include "ativos.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kora {

namespace {

const EntradaAtivo* procurar(const TabelaAtivos& tabela, std::string_view caminho) {
  // An empty table returns at once without touching entradas.
  if (tabela.quantidade == 0) return nullptr;
  const EntradaAtivo* fim = tabela.entradas + tabela.quantidade;
  // lower_bound needs the table in the byte order of std::string_view's "<". Entries out of that
  // order make lookups miss.
  const EntradaAtivo* it =
      std::lower_bound(tabela.entradas, fim, caminho,
                       [](const EntradaAtivo& e, std::string_view c) { return std::string_view(e.caminho) < c; });
  if (it == fim || std::string_view(it->caminho) != caminho) return nullptr;
  return it;
}

std::optional<std::string> descomprimir(const EntradaAtivo& e) {
  BrotliDecoderState* st = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!st) return std::nullopt;
  std::string saida;
  const uint8_t* entrada = e.dados;
  std::size_t restante = e.tamanho;
  BrotliDecoderResult r = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  // Loops while the decoder needs more room, draining each 16 KiB block into saida. If the decoder
  // still wants more input, the loop ends and this counts as failure, since all the input was
  // already given.
  while (r == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    uint8_t buf[16384];
    uint8_t* proximo = buf;
    std::size_t livre = sizeof buf;
    r = BrotliDecoderDecompressStream(st, &restante, &entrada, &livre, &proximo, nullptr);
    saida.append(reinterpret_cast<const char*>(buf), sizeof buf - livre);
  }
  BrotliDecoderDestroyInstance(st);
  if (r != BROTLI_DECODER_RESULT_SUCCESS) return std::nullopt;
  return saida;
}

}  // namespace

std::optional<Ativo> ler_ativo(const TabelaAtivos& tabela, std::string_view caminho) {
  // Cuts at the first "?" or "#", so "/app?x=1" looks up "/app".
  caminho = caminho.substr(0, caminho.find_first_of("?#"));
  const std::string base(caminho);
  // A directory path ending in "/" gets "index.html" without doubling the slash.
  const std::string indice = base + (base.ends_with('/') ? "index.html" : "/index.html");
  // Order matters: for "/docs", "/docs" beats "/docs.html", which beats "/docs/index.html". For
  // "/", the candidates are "/", "/.html" and "/index.html".
  for (const std::string& chave : {base, base + ".html", indice}) {
    if (const EntradaAtivo* e = procurar(tabela, chave)) {
      auto conteudo = descomprimir(*e);
      if (!conteudo) return std::nullopt;
      return Ativo{e->caminho, e->mime, std::move(*conteudo)};
    }
  }
  return std::nullopt;
}

std::optional<Ativo> ler_ativo(std::string_view caminho) { return ler_ativo(kPacoteUi, caminho); }

std::string politica_seguranca() {
  // The page reaches the host through the web view's message handler (no network
  // scheme), and under --servir through its own origin, so 'self' covers both.
  return "default-src 'self'; connect-src 'self'; font-src 'self' data:; "
         "img-src 'self' data: https: http://localhost:8000; script-src 'self'; style-src 'self' 'unsafe-inline'";
}

}  // namespace kora
