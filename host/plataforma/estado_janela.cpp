/*
 * Converts EstadoJanela to and from JSON and keeps it in a file under the user config folder.
 * Reading rejects the whole file on any missing, mistyped or out-of-range field, so callers get
 * either a full valid state or nullopt. Writing creates the folder first and replaces the file in
 * one step.
 */
#include "estado_janela.hpp"

#include <glib.h>
#include <glib/gstdio.h>

#include <nlohmann/json.hpp>

#include "../estado.hpp"

namespace kora {
namespace {

using json = nlohmann::json;

// Generous bounds: anything outside is a damaged file, not a real window.
constexpr int kMaiorDimensao = 32767;
constexpr int kMaiorCoordenada = 1 << 20;

// Reads the value as long long before the range check, so a value beyond int range is rejected
// rather than wrapped by the cast.
bool inteiro(const json& j, const char* nome, int menor, int maior, int& saida) {
  auto it = j.find(nome);
  if (it == j.end() || !it->is_number_integer()) return false;
  const auto v = it->get<long long>();
  if (v < menor || v > maior) return false;
  saida = static_cast<int>(v);
  return true;
}

bool booleano(const json& j, const char* nome, bool& saida) {
  auto it = j.find(nome);
  if (it == j.end() || !it->is_boolean()) return false;
  saida = it->get<bool>();
  return true;
}

}  // namespace

// x and y are written only together and only when tem_posicao is set, the same pairing the reader
// demands.
std::string estado_janela_para_json(const EstadoJanela& e) {
  json j = {{"largura", e.largura},
            {"altura", e.altura},
            {"maximizada", e.maximizada},
            {"decorada", e.decorada},
            {"tela_cheia", e.tela_cheia}};
  if (e.tem_posicao) {
    j["x"] = e.x;
    j["y"] = e.y;
  }
  return j.dump(2) + "\n";
}

std::optional<EstadoJanela> estado_janela_de_json(const std::string& texto) {
  // Parses without exceptions: bad JSON yields a discarded value instead of throwing.
  const json j = json::parse(texto, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  EstadoJanela e;
  if (!inteiro(j, "largura", 1, kMaiorDimensao, e.largura) || !inteiro(j, "altura", 1, kMaiorDimensao, e.altura) ||
      !booleano(j, "maximizada", e.maximizada) || !booleano(j, "decorada", e.decorada) ||
      !booleano(j, "tela_cheia", e.tela_cheia)) {
    return std::nullopt;
  }
  const bool tem_x = j.contains("x");
  const bool tem_y = j.contains("y");
  // Having only one of x and y means a damaged file, not a missing position.
  if (tem_x != tem_y) return std::nullopt;
  if (tem_x) {
    if (!inteiro(j, "x", -kMaiorCoordenada, kMaiorCoordenada, e.x) ||
        !inteiro(j, "y", -kMaiorCoordenada, kMaiorCoordenada, e.y)) {
      return std::nullopt;
    }
    e.tem_posicao = true;
  }
  // A file from an older, smaller window still respects today's minimum.
  if (e.largura < kLarguraMinima) e.largura = kLarguraMinima;
  if (e.altura < kAlturaMinima) e.altura = kAlturaMinima;
  return e;
}

std::string caminho_estado_janela() {
  gchar* p =
      g_build_filename(g_get_user_config_dir(), std::string(kIdAplicacao).c_str(), kArquivoEstadoJanela, nullptr);
  std::string s(p);
  g_free(p);
  return s;
}

std::optional<EstadoJanela> ler_estado_janela(const std::string& caminho) {
  gchar* conteudo = nullptr;
  gsize tamanho = 0;
  // A missing or unreadable file gives nullopt, the same as a corrupt one, so the caller sees no
  // difference between the two.
  if (!g_file_get_contents(caminho.c_str(), &conteudo, &tamanho, nullptr)) return std::nullopt;
  std::string texto(conteudo, tamanho);
  g_free(conteudo);
  return estado_janela_de_json(texto);
}

bool gravar_estado_janela(const std::string& caminho, const EstadoJanela& e) {
  gchar* pasta = g_path_get_dirname(caminho.c_str());
  // A missing config folder is created owner-only (0700); a folder that already exists keeps its
  // mode.
  const bool pasta_ok = g_mkdir_with_parents(pasta, 0700) == 0;
  g_free(pasta);
  if (!pasta_ok) return false;
  const std::string texto = estado_janela_para_json(e);
  // g_file_set_contents writes a temporary file, syncs it and renames it into place.
  return g_file_set_contents(caminho.c_str(), texto.data(), static_cast<gssize>(texto.size()), nullptr);
}

}  // namespace kora
