// embutir ARQUIVO SAIDA.cpp SIMBOLO: writes a C++ source defining
//   extern const unsigned char SIMBOLO[]; extern const std::size_t SIMBOLO_tamanho;
// with the file's bytes, so data ships inside the executable.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "uso: embutir ARQUIVO SAIDA.cpp SIMBOLO\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "embutir: não abriu " << argv[1] << "\n";
    return 1;
  }
  std::vector<unsigned char> dados((std::istreambuf_iterator<char>(in)), {});
  std::string sim = argv[3];
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << "#include <cstddef>\n";
  out << "extern const unsigned char " << sim << "[];\n";
  out << "extern const std::size_t " << sim << "_tamanho;\n";
  out << "alignas(16) const unsigned char " << sim << "[] = {";
  for (std::size_t i = 0; i < dados.size(); ++i) {
    if (i % 24 == 0) out << "\n";
    out << static_cast<unsigned>(dados[i]) << ",";
  }
  out << "0};\n";
  out << "const std::size_t " << sim << "_tamanho = " << dados.size() << ";\n";
  return out ? 0 : 1;
}
