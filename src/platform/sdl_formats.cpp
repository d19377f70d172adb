#include "platform/sdl_formats.hpp"

#include <SDL.h>

#include <bit>

namespace ekiroam::platform {

bool FourBytePacked(uint32_t f) {
  return !SDL_ISPIXELFORMAT_FOURCC(f) && SDL_BYTESPERPIXEL(f) == 4 &&
         SDL_PIXELTYPE(f) == SDL_PIXELTYPE_PACKED32 && SDL_PIXELLAYOUT(f) == SDL_PACKEDLAYOUT_8888;
}

PixelLayout LayoutOf(uint32_t format) {
  if (!FourBytePacked(format)) return {};
  int bpp = 0;
  Uint32 rm = 0, gm = 0, bm = 0, am = 0;
  if (SDL_PixelFormatEnumToMasks(format, &bpp, &rm, &gm, &bm, &am) != SDL_TRUE) return {};
  auto shift = [](Uint32 m) { return m == 0 ? -1 : std::countr_zero(m); };
  PixelLayout l{shift(rm), shift(gm), shift(bm), shift(am)};
  if (l.RShift < 0 || l.GShift < 0 || l.BShift < 0) return {};
  if (l.AShift < 0) l.AShift = 48 - l.RShift - l.GShift - l.BShift;  // the padding byte
  return l;
}

uint32_t TextureFormat(std::span<const uint32_t> rendererFormats, uint32_t windowFormat) {
  for (uint32_t f : rendererFormats)
    if (f == windowFormat && FourBytePacked(windowFormat)) return windowFormat;
  for (uint32_t f : rendererFormats)
    if (FourBytePacked(f)) return f;
  return SDL_PIXELFORMAT_RGBA32;
}

}  // namespace ekiroam::platform
