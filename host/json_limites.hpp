#pragma once
// Limits on JSON that comes from outside the host (service replies, event data,
// command arguments). The JSON library converts and prints values recursively,
// so a deeply nested value would exhaust the stack: it is refused before parsing.
#include <cstddef>
#include <string_view>

namespace kora {

inline constexpr std::size_t kProfundidadeMaximaJson = 256;

// False when arrays/objects nest deeper than `limite` anywhere in `texto`. Only
// brackets outside strings count; it says nothing else about the text's validity.
bool profundidade_json_aceitavel(std::string_view texto, std::size_t limite = kProfundidadeMaximaJson);

}  // namespace kora
