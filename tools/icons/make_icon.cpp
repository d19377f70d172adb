// make_icon SRC.png SIZE OUT.png: the window icon redrawn at SIZE×SIZE for the
// desktop's icon theme. Sizes from the art's own size up keep hard pixels
// (nearest neighbour); smaller sizes average the covered pixels so the train
// stays recognisable at 16×16. Run by the build for every installed size.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/files.hpp"
#include "gfx/png.hpp"
#include "res/res.hpp"

namespace {

using namespace ekiroam;

gfx::Image resize(const gfx::Image& src, int size) {
  gfx::Image out(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (size >= src.W) {
        out.Set(x, y, src.At(x * src.W / size, y * src.H / size));
        continue;
      }
      // Area average over the source rectangle this pixel covers, in
      // premultiplied values so transparent edges do not darken.
      double x0 = double(x) * src.W / size, x1 = double(x + 1) * src.W / size;
      double y0 = double(y) * src.H / size, y1 = double(y + 1) * src.H / size;
      double acc[4] = {0, 0, 0, 0}, area = 0;
      for (int sy = int(y0); sy < y1 && sy < src.H; ++sy) {
        double hy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
        for (int sx = int(x0); sx < x1 && sx < src.W; ++sx) {
          double w = hy * (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0));
          gfx::Color c = src.At(sx, sy);
          acc[0] += w * c.R, acc[1] += w * c.G, acc[2] += w * c.B, acc[3] += w * c.A;
          area += w;
        }
      }
      auto ch = [&](int i) { return static_cast<uint8_t>(acc[i] / area + 0.5); };
      out.Set(x, y, {ch(0), ch(1), ch(2), ch(3)});
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: make_icon SRC.png SIZE OUT.png\n", stderr);
    return 2;
  }
  int size = std::atoi(argv[2]);
  if (size < 1 || size > 1024) {
    std::fprintf(stderr, "make_icon: bad size %s\n", argv[2]);
    return 2;
  }
  auto bytes = core::ReadWholeFile(argv[1]);
  if (!bytes) {
    std::fprintf(stderr, "make_icon: %s\n", bytes.error().Message().c_str());
    return 1;
  }
  auto img = res::DecodeImage(*bytes, argv[1]);
  if (!img) {
    std::fprintf(stderr, "make_icon: %s\n", img.error().Message().c_str());
    return 1;
  }
  if (auto st = gfx::SavePNG(argv[3], resize(*img, size)); !st) {
    std::fprintf(stderr, "make_icon: %s\n", st.error().Message().c_str());
    return 1;
  }
  return 0;
}
