#pragma once
// The packed UI compiled into the executable, and the policy every served page carries.
#include <optional>
#include <string>
#include <string_view>

namespace kora {

struct Ativo {
  std::string caminho;  // the table path that matched, e.g. "/index.html"
  std::string mime;
  std::string conteudo;  // decompressed bytes
};

// Looks up the path unchanged, then with ".html", then with "/index.html".
std::optional<Ativo> ler_ativo(std::string_view caminho);

// Content-Security-Policy of every served page. connect_extra: extra connect-src
// sources (the --servir transport adds nothing; 'self' already covers it).
std::string politica_seguranca();

}  // namespace kora
