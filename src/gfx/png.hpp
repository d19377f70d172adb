// PNG encoding of a canvas image (decoding lives with the resource loaders).
#pragma once

#include <string>

#include "core/error.hpp"
#include "gfx/image.hpp"

namespace ekiroam::gfx {

// The PNG bytes of img (straight alpha, as PNG stores it; default compression).
core::Result<std::string> EncodePNG(const Image& img);
// Encodes img and writes it to path atomically.
core::Status SavePNG(const std::string& path, const Image& img);
// Premultiplied → straight alpha for one pixel, rounded.
Color Unpremultiply(Color c);
// Straight → premultiplied alpha for one pixel, rounded.
Color Premultiply(Color straight);

}  // namespace ekiroam::gfx
