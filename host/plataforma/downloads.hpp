#pragma once
// Files the page downloads (spreadsheet exports): which downloads are accepted
// and where they land. The user's Downloads folder, the name the page
// suggested made safe, and never a file that is already there.
#include <filesystem>
#include <string>
#include <string_view>

#include "../resultado.hpp"

namespace kora {

// Only what the packed UI itself produces: its blob: objects and its own files.
bool download_permitido(std::string_view url);

// The suggested name as a plain file name: no folders, no control characters,
// no leading dots or spaces, at most 200 bytes (whole UTF-8 characters);
// "download" when nothing is left.
std::string nome_do_download(std::string_view sugerido);

// Creates an empty file in pasta under nome, or "nome (2).ext", "nome (3).ext"…
// when taken, and returns its path. The file is created exclusively, so two
// downloads at once never pick the same name and nothing is ever replaced.
Resultado<std::filesystem::path> reservar_download(const std::filesystem::path& pasta, const std::string& nome);

}  // namespace kora
