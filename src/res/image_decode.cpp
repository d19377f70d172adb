// PNG and JPEG decoding through stb_image, into premultiplied RGBA8.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "gfx/png.hpp"
#include "res/res.hpp"

// Only the two formats the game ships; a bounded size keeps a hostile file
// from asking for gigabytes.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 4096  // 64 MiB of pixels at most; our sprites are far smaller
// This stb_image reads Huffman tables a scan names but no DHT segment
// defined, and from uninitialised memory that sends it reading far outside
// them. Zeroed memory makes such a table decode harmlessly (every code is
// symbol 0), as newer versions do by refusing it.
#define STBI_MALLOC(sz) calloc(1, sz)
#define STBI_REALLOC(p, newsz) realloc(p, newsz)
#define STBI_FREE(p) free(p)
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace ekiroam::res {

namespace {

// This stb_image writes a Huffman table of more than 256 codes past the end
// of its arrays (later versions reject it). Any table stb could read starts
// at some 0xFF…0xC4 marker, so every such place is checked as stb would read
// it; stb itself stops at a table whose class or slot is invalid.
uint32_t be32(std::string_view b, size_t i) {
  return uint32_t(uint8_t(b[i])) << 24 | uint32_t(uint8_t(b[i + 1])) << 16 |
         uint32_t(uint8_t(b[i + 2])) << 8 | uint32_t(uint8_t(b[i + 3]));
}

bool jpegTablesFit(std::string_view b) {
  auto at = [&](size_t i) { return i < b.size() ? static_cast<unsigned char>(b[i]) : 0u; };
  for (size_t m = 0; m + 1 < b.size(); ++m) {
    if (at(m) != 0xFF || at(m + 1) != 0xC4) continue;
    size_t p = m + 2;
    long left = static_cast<long>(at(p) << 8 | at(p + 1)) - 2;
    p += 2;
    while (left > 0 && p < b.size()) {
      const unsigned q = at(p++);
      if ((q >> 4) > 1 || (q & 15) > 3) break;
      long n = 0;
      for (int i = 0; i < 16; ++i) n += at(p++);
      if (n > 256) return false;
      p += static_cast<size_t>(n);
      left -= 17 + n;
    }
  }
  return true;
}

// stb_image grows its buffer to an IDAT chunk's declared length before it
// reads the data, so a few bytes could ask for 2 GiB: every chunk up to IEND
// must fit in the file. Counts the empty IDAT chunks on the way.
bool pngChunksFit(std::string_view b, int& emptyIDAT) {
  for (size_t p = 8; p + 8 <= b.size();) {
    const size_t len = be32(b, p);
    if (len > b.size() - p - 8) return false;
    const std::string_view type = b.substr(p + 4, 4);
    if (type == "IEND") break;
    if (type == "IDAT" && len == 0) ++emptyIDAT;
    p += 12 + len;
  }
  return true;
}

// The same PNG without its empty IDAT chunks. They are legal and hold
// nothing, but an empty first one makes stb_image copy from its still
// unallocated buffer.
std::string withoutEmptyIDAT(std::string_view b) {
  std::string out(b.substr(0, 8));
  size_t p = 8;
  while (p + 8 <= b.size()) {
    const size_t len = be32(b, p);
    const size_t end = std::min(b.size(), p + 12 + len);
    if (!(len == 0 && b.substr(p + 4, 4) == "IDAT")) out.append(b.substr(p, end - p));
    p = end;
  }
  out.append(b.substr(std::min(p, b.size())));
  return out;
}

}  // namespace

core::Result<gfx::Image> DecodeImage(std::string_view bytes, std::string_view name) {
  if (bytes.size() > static_cast<size_t>(INT_MAX))
    return core::Failf("res: %s: %w", name, core::Error("för stor fil"));
  // Everything that is not a PNG goes to the JPEG reader (which also skips
  // 0xFF fill bytes before the start marker).
  const bool png = bytes.starts_with("\x89PNG\r\n\x1a\n");
  if (!png && !jpegTablesFit(bytes)) return core::Failf("res: %s: %w", name, core::Error("bad DHT header"));
  int emptyIDAT = 0;
  if (png && !pngChunksFit(bytes, emptyIDAT))
    return core::Failf("res: %s: %w", name, core::Error("truncated chunk"));
  std::string cleaned;
  if (emptyIDAT > 0) {
    cleaned = withoutEmptyIDAT(bytes);
    bytes = cleaned;
  }
  int w = 0, h = 0, channels = 0;
  stbi_uc* px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), std::ssize(bytes), &w,
                                      &h, &channels, 4);
  if (px == nullptr) {
    const char* why = stbi_failure_reason();
    return core::Failf("res: %s: %w", name, core::Error(why != nullptr ? why : "okänt bildfel"));
  }
  gfx::Image img;
  img.W = w;
  img.H = h;
  size_t n = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  img.Pix.assign(px, px + n);
  stbi_image_free(px);
  // The files store straight alpha; the canvas works premultiplied.
  for (size_t k = 0; k < n; k += 4) {
    gfx::Color c = gfx::Premultiply({img.Pix[k], img.Pix[k + 1], img.Pix[k + 2], img.Pix[k + 3]});
    img.Pix[k] = c.R, img.Pix[k + 1] = c.G, img.Pix[k + 2] = c.B;
  }
  return img;
}

}  // namespace ekiroam::res
