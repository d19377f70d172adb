/*
 * Turns the canvas's premultiplied pixels into the straight alpha that PNG stores and has
 * stb_image_write encode them into a string, which SavePNG then hands on to be written to a path.
 * The library's code is compiled into this translation unit with static linkage. An image without
 * pixels or a failed encode comes back as an error, and SavePNG then writes nothing.
 */
#include "gfx/png.hpp"

#include <cmath>

#include "core/files.hpp"
#include "core/format.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace ekiroam::gfx {

Color Unpremultiply(Color c) {
  if (c.A == 0) return Transparent;
  if (c.A == 255) return c;
  auto ch = [&](uint8_t v) {
    // Adding half the divisor rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128. A
    // channel above its alpha would overflow the byte, as 200 at alpha 100 gives 510, hence the
    // cap.
    const int s = (v * 255 + c.A / 2) / c.A;
    return static_cast<uint8_t>(s > 255 ? 255 : s);
  };
  return {ch(c.R), ch(c.G), ch(c.B), c.A};
}

Color Premultiply(Color s) {
  auto ch = [&](uint8_t v) { return static_cast<uint8_t>((v * s.A + 127) / 255); };
  return {ch(s.R), ch(s.G), ch(s.B), s.A};
}

core::Result<std::string> EncodePNG(const Image& img) {
  if (img.Empty()) return core::Failf("png: tom bild %dx%d", img.W, img.H);
  std::vector<uint8_t> straight(img.Pix.size());
  for (size_t i = 0; i + 3 < img.Pix.size(); i += 4) {
    const Color c = Unpremultiply({img.Pix[i], img.Pix[i + 1], img.Pix[i + 2], img.Pix[i + 3]});
    straight[i] = c.R, straight[i + 1] = c.G, straight[i + 2] = c.B, straight[i + 3] = c.A;
  }
  std::string out;
  auto sink = [](void* ctx, void* data, int size) {
    static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (stbi_write_png_to_func(sink, &out, img.W, img.H, 4, straight.data(), img.W * 4) == 0) {
    return core::Failf("png: kunde inte koda bilden %dx%d", img.W, img.H);
  }
  return out;
}

core::Status SavePNG(const std::string& path, const Image& img) {
  EK_ASSIGN_OR_RETURN(auto png, EncodePNG(img));
  return core::WriteFileAtomic(path, png);
}

}  // namespace ekiroam::gfx
