#pragma once
// Window-less modes of kora-dudi, driven by main().
#include <string>
#include <vector>

namespace kora {

// --invocar COMANDO [JSON]: one command through the real dispatcher; events as JSON
// lines, then {"ok":…} (exit 0) or {"falha":"…"} (exit 1).
int rodar_invocar(const std::vector<std::string>& args);

// --servir 127.0.0.1:PORT: packed UI + command surface over loopback HTTP (dev/tests).
// Literal loopback addresses only ([::1]:PORT too); PORT 0 picks a free port. The
// first stdout line is the URL to open. Returns 0 after SIGINT/SIGTERM, 2 for a bad address.
int rodar_servir(const std::string& endereco);

}  // namespace kora
