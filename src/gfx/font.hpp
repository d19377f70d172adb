// Text through FreeType: a TrueType face loaded from bytes at one pixel
// size, rendered monochrome (the game's fonts are pixel fonts drawn at their
// native size). Glyphs are rasterised once and cached.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/error.hpp"
#include "gfx/image.hpp"

namespace ekiroam::gfx {

class Font {
 public:
  Font() = default;
  // Fails with FreeType's reason when the bytes are no usable face.
  static core::Result<Font> Load(std::string_view bytes, int pixelSize);
  // Load that keeps the given buffer instead of copying it.
  static core::Result<Font> LoadOwned(std::string bytes, int pixelSize);

  // Checks that every character of required has a visible glyph of a sane
  // size (an advance above 0, a box of at most two em) and that the line box
  // is of the pixel size's order; fails with the first problem found.
  core::Status Check(std::string_view required) const;

  bool Valid() const { return impl_ != nullptr; }
  int PixelSize() const;
  // Line-box metrics in pixels (ascent + descent = line height).
  double Ascent() const;
  double Descent() const;
  double LineHeight() const;

  // Draws UTF-8 text so that the top-left corner of its line box lies at
  // (x, y); glyphs are white tinted by multiplying with c. A "\n" starts a
  // new line one line height lower. Nothing happens on an invalid font.
  void Draw(Image& dst, std::string_view text, double x, double y, Color c) const;
  // Draws picture wherever text holds the character cp (one of Unicode's
  // private-use area, say): in the picture's own colours, only faded by the
  // text colour's alpha, centred in the line box, advancing by its width and
  // one pixel. Copies of the font share their pictures.
  void SetPicture(char32_t cp, Image picture);

  // The sum of the advances of text (the widest line for several lines),
  // truncated to whole pixels. 0 for "" or an invalid font.
  int Width(std::string_view text) const;
  // The unrounded advance sum (of the widest line).
  double Advance(std::string_view text) const;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace ekiroam::gfx
