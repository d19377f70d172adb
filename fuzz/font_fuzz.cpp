// The two fonts are files in the resource folder: Load must give a face or
// FreeType's reason, and drawing and measuring with any face it accepts must
// stay inside the image.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gfx/font.hpp"
#include "gfx/image.hpp"

using namespace ekiroam;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (int px : {10, 12}) {
    auto f = gfx::Font::Load(bytes, px);
    if (!f) continue;
    gfx::Image img(40, 24);
    const std::string_view text = "Ab東ー\n\xe2\x80\x9cx?";
    f->Draw(img, text, 1, 2, gfx::Color{255, 255, 255, 255});
    f->Draw(img, text, -7.5, 20.25, gfx::Color{10, 20, 30, 200});
    (void)f->Width(text);
    (void)f->LineHeight();
  }
  return 0;
}
