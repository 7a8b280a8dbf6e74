#pragma once
// Signed self-update from the manifest "/app-pc/latest.json" on the site origin.
//
// On Linux the downloaded package is the new executable itself: once its
// minisign signature checks out against the key built into the program, it
// atomically replaces the running program's file and the process re-executes
// it with the original arguments. There is no separate installer to run.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "estado.hpp"
#include "eventos.hpp"
#include "resultado.hpp"

namespace kora {

// Whether this build updates itself. Off (KORA_AUTOATUALIZACAO) for system-wide
// installs, where the package manager brings new versions: both commands below
// then answer null without asking the site. Chosen when the program is linked.
extern const bool kAutoAtualizacao;

// InfoAtualizacao {versao, notas} or null when nothing newer is offered.
Resultado<nlohmann::json> verificar_atualizacao(const Estado& estado);
// null when nothing newer; otherwise installs and re-executes (does not return on success).
Resultado<nlohmann::json> instalar_atualizacao(const Estado& estado, const Emissor& emitir);

// Building blocks of the two commands above.

// The manifest's entry under "platforms" for this build.
inline constexpr std::string_view kPlataformaAtualizacao = "linux-x86_64";
inline constexpr std::string_view kCaminhoManifesto = "/app-pc/latest.json";

// MAJOR.MINOR.PATCH only; pre-release or build suffixes are rejected.
struct Versao {
  std::uint64_t maior = 0;
  std::uint64_t menor = 0;
  std::uint64_t correcao = 0;
  auto operator<=>(const Versao&) const = default;
};
Resultado<Versao> ler_versao(std::string_view texto);

struct OfertaAtualizacao {
  std::string versao;
  std::optional<std::string> notas;
  std::string url;         // download address of the new executable
  std::string assinatura;  // .minisig text, raw or Base64-wrapped
  // The platform entry's optional "size" (bytes): the download may not exceed it.
  std::optional<std::uint64_t> tamanho;
};

// No package is larger than this, declared or not: a download past it stops
// before it can fill the disk.
inline constexpr std::uint64_t kMaxPacote = 300ull * 1024 * 1024;

// The most bytes a download of this offer may bring: the declared size, capped
// at kMaxPacote.
std::uint64_t limite_pacote(const OfertaAtualizacao& oferta);

// Whether an update may be fetched from this URL: https, or plain http from a
// loopback host. Checked on the first URL and on every redirect.
bool url_atualizacao_permitida(std::string_view url);

// The manifest is small; a larger body is refused before it is read whole.
inline constexpr std::size_t kMaxManifesto = 1024 * 1024;

// Reads a manifest body; nullopt when the offered version is not newer than versao_atual.
Resultado<std::optional<OfertaAtualizacao>> ler_manifesto(std::string_view corpo, std::string_view versao_atual);

// Fetches the manifest (a fresh request every call) and reads it.
Resultado<std::optional<OfertaAtualizacao>> buscar_oferta(const Estado& estado, std::string_view versao_atual);

// Downloads the offer next to destino (streamed to a temporary file, with progress
// events), checks its signature against chave_publica (minisign .pub text or its
// Base64) and atomically replaces destino, keeping destino's permission bits.
// On any failure destino is untouched and the temporary file is gone.
Resultado<void> baixar_e_substituir(const Estado& estado, const OfertaAtualizacao& oferta,
                                    std::string_view chave_publica, const std::string& destino, const Emissor& emitir);

}  // namespace kora
