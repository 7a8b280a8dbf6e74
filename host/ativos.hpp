#pragma once
// The packed UI compiled into the executable, and the policy every served page carries.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kora {

// One packed file: its "/"-rooted path, MIME type and Brotli-compressed bytes.
struct EntradaAtivo {
  const char* caminho;
  const char* mime;
  const unsigned char* dados;
  std::size_t tamanho;
};

// Entries sorted by path (the packer guarantees it).
struct TabelaAtivos {
  const EntradaAtivo* entradas;
  std::size_t quantidade;
};

// The UI table generated at build time.
extern const TabelaAtivos kPacoteUi;

struct Ativo {
  std::string caminho;  // the table path that matched, e.g. "/index.html"
  std::string mime;
  std::string conteudo;  // decompressed bytes
};

// Looks up the path unchanged, then with ".html", then with "/index.html"; a
// query string or fragment is ignored. "/" finds "/index.html".
std::optional<Ativo> ler_ativo(std::string_view caminho);
std::optional<Ativo> ler_ativo(const TabelaAtivos& tabela, std::string_view caminho);

// Content-Security-Policy of every served page.
std::string politica_seguranca();

}  // namespace kora
