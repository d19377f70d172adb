// SDL pixel formats as the frame packing sees them. The values are SDL's
// SDL_PIXELFORMAT_* numbers; the header itself includes no SDL.
#pragma once

#include <cstdint>
#include <span>

#include "platform/clock.hpp"

namespace ekiroam::platform {

// A packed format of four bytes a pixel with 8 bits a channel, alpha or
// padding included: ARGB8888 and its kin, and XRGB8888 (24 bits of colour in
// 4 bytes), the usual format of a window surface.
bool FourBytePacked(uint32_t format);

// Where R, G, B and A go in such a format; a padding byte takes the alpha.
// The plain RGBA byte layout for any other format.
PixelLayout LayoutOf(uint32_t format);

// The window's own format when the renderer takes it (the software renderer
// then scales without converting), else the renderer's first four-byte one;
// RGBA32 when it lists none.
uint32_t TextureFormat(std::span<const uint32_t> rendererFormats, uint32_t windowFormat);

}  // namespace ekiroam::platform
