#pragma once
// The QR picture of a PIX copy-and-paste code.
#include <string>

namespace emu {

// A PNG (8-bit grey, 4 pixels a module, 4-module quiet zone) of `texto` as a QR code
// at error-correction level M; empty when the text cannot be encoded.
std::string png_qr(const std::string& texto);

}  // namespace emu
