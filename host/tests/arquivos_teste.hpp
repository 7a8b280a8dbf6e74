/*
 * Lets tests read or write a whole file as raw bytes.
 */
#pragma once
// Whole-file read and write for tests.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kora::teste {

inline std::string ler(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void gravar(const std::filesystem::path& p, const std::string& conteudo) {
  // Truncates any existing file. Neither helper reports failure; a file that cannot be opened
  // reads as empty.
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << conteudo;
}

}  // namespace kora::teste
