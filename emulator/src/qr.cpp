/*
 * Draws text as a QR code PNG in memory. libqrencode builds the module grid, which is scaled into
 * a greyscale pixel buffer with a blank border. libpng then streams the encoded picture into a
 * std::string through a custom write callback. A failure in either library gives an empty string.
 */
#include "qr.hpp"

#include <png.h>
#include <qrencode.h>

#include <memory>
#include <vector>

namespace emu {

namespace {

constexpr int kPixelsPorModulo = 4;
constexpr int kMargemModulos = 4;

// libpng write callback: appends each chunk to the std::string given as the io pointer.
void escrever(png_structp png, png_bytep dados, png_size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(dados), n);
}

// Flush callback; an in-memory string has nothing to flush.
void nada(png_structp) {}

}  // namespace

std::string png_qr(const std::string& texto) {
  // Version 0 lets the library pick the smallest version that fits; the unique_ptr frees the grid
  // on every return path.
  std::unique_ptr<QRcode, decltype(&QRcode_free)> qr(QRcode_encodeString8bit(texto.c_str(), 0, QR_ECLEVEL_M),
                                                     &QRcode_free);
  if (!qr) return {};
  const int modulos = qr->width;
  // A 33-module code with a 4-module margin on each side gives (33 + 8) * 4 = 164 pixels a side.
  const int lado = (modulos + 2 * kMargemModulos) * kPixelsPorModulo;

  // Rows of the picture: white, with each dark module (bit 0 of its byte) painted black.
  std::vector<png_byte> pixels(static_cast<std::size_t>(lado) * lado, 0xff);
  for (int y = 0; y < modulos; ++y)
    for (int x = 0; x < modulos; ++x) {
      // Only the lowest bit of each module byte tells dark from light; the other bits are ignored.
      if (!(qr->data[y * modulos + x] & 1)) continue;
      for (int dy = 0; dy < kPixelsPorModulo; ++dy)
        for (int dx = 0; dx < kPixelsPorModulo; ++dx) {
          const int py = (y + kMargemModulos) * kPixelsPorModulo + dy;
          const int px = (x + kMargemModulos) * kPixelsPorModulo + dx;
          pixels[static_cast<std::size_t>(py) * lado + px] = 0;
        }
    }

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  std::string saida;
  // libpng reports errors by longjmp; only plain data lives across it.
  if (!info || setjmp(png_jmpbuf(png))) {
    // info may be null when its creation failed, so it is passed only when present.
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return {};
  }
  png_set_write_fn(png, &saida, escrever, nada);
  png_set_IHDR(png, info, static_cast<png_uint_32>(lado), static_cast<png_uint_32>(lado), 8, PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < lado; ++y) png_write_row(png, &pixels[static_cast<std::size_t>(y) * lado]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return saida;
}

}  // namespace emu
