// PNG and JPEG decoding through stb_image, into premultiplied RGBA8.
#include <climits>

#include "gfx/png.hpp"
#include "res/res.hpp"

// Only the two formats the game ships; a bounded size keeps a hostile file
// from asking for gigabytes.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 16384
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

core::Result<gfx::Image> DecodeImage(std::string_view bytes, std::string_view name) {
  if (bytes.size() > static_cast<size_t>(INT_MAX))
    return core::Failf("res: %s: %w", name, core::Error("för stor fil"));
  int w = 0, h = 0, channels = 0;
  stbi_uc* px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                      static_cast<int>(bytes.size()), &w, &h, &channels, 4);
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
