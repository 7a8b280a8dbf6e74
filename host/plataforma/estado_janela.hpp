#pragma once
// The main window's size, position and modes kept between runs in
// ".window-state.json" (visibility is deliberately not kept).
#include <optional>
#include <string>

namespace kora {

inline constexpr const char* kArquivoEstadoJanela = ".window-state.json";

struct EstadoJanela {
  int largura = 1280;  // logical pixels, of the window when neither maximized nor full screen
  int altura = 800;
  bool tem_posicao = false;
  int x = 0;
  int y = 0;
  bool maximizada = false;
  bool decorada = true;
  bool tela_cheia = false;

  bool operator==(const EstadoJanela&) const = default;
};

inline constexpr int kLarguraMinima = 960;
inline constexpr int kAlturaMinima = 600;

std::string estado_janela_para_json(const EstadoJanela& e);
// nullopt for anything that is not a well-formed state (a corrupt file is ignored).
std::optional<EstadoJanela> estado_janela_de_json(const std::string& texto);

// $XDG_CONFIG_HOME/<app id>/.window-state.json
std::string caminho_estado_janela();

std::optional<EstadoJanela> ler_estado_janela(const std::string& caminho);
// Written to a temporary file and renamed over the old one, so a crash never
// leaves half a file. False when it could not be written.
bool gravar_estado_janela(const std::string& caminho, const EstadoJanela& e);

}  // namespace kora
