#include "gfx/font.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/format.hpp"
#include "core/utf8.hpp"

namespace ekiroam::gfx {

namespace {

// FreeType's own error texts; Debian builds it without FT_Error_String's table.
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {e, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST \
  { 0, nullptr }          \
  }                       \
  ;
const struct {
  int code;
  const char* text;
} ftErrors[] =
#include FT_ERRORS_H

    std::string ftReason(FT_Error err) {
  for (const auto& e : ftErrors) {
    if (e.text != nullptr && e.code == err) return e.text;
  }
  return core::Sprintf("FreeType-fel %d", static_cast<int>(err));
}

}  // namespace

struct Font::Impl {
  struct Glyph {
    Image Bitmap;          // white, opaque where the glyph is set
    int Left = 0;          // bitmap offset from the pen position
    int Top = 0;           // bitmap top above the baseline
    double Advance = 0;    // unhinted advance in pixels
    bool Ink = false;      // some pixel is set
    bool Picture = false;  // drawn in its own colours, not tinted
  };

  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  std::string bytes;  // FreeType reads the face from this buffer for its whole life
  int size = 0;
  double ascent = 0, descent = 0;
  std::unordered_map<char32_t, Glyph> cache;

  ~Impl() {
    if (face != nullptr) FT_Done_Face(face);
    if (lib != nullptr) FT_Done_FreeType(lib);
  }

  // No glyph of a pixel font is larger than a few em; anything bigger is a
  // broken or hostile face and is drawn as nothing rather than allocated.
  int maxGlyphPixels() const { return 4 * size + 8; }
  bool boundedBox(long w, long h) const {
    return w >= 0 && h >= 0 && w <= maxGlyphPixels() && h <= maxGlyphPixels();
  }

  const Glyph& glyph(char32_t cp) {
    auto it = cache.find(cp);
    if (it != cache.end()) return it->second;
    Glyph g;
    // A glyph that fails to load is cached empty so that a bad character
    // costs nothing the next time and never stops the text.
    if (loadBounded(cp)) {
      const FT_GlyphSlot slot = face->glyph;
      // From design units: FreeType's scaled 16.16 advance loses a hair
      // (9.99998 for a 10 px em), which truncation would turn into a pixel.
      FT_Fixed units = 0;
      if (FT_IS_SCALABLE(face) && face->units_per_EM > 0 &&
          FT_Get_Advance(face, FT_Get_Char_Index(face, cp), FT_LOAD_NO_SCALE, &units) == 0) {
        g.Advance = static_cast<double>(units) * size / face->units_per_EM;
      } else {
        g.Advance = slot->advance.x / 64.0;
      }
      if (!std::isfinite(g.Advance) || std::abs(g.Advance) > maxGlyphPixels()) g.Advance = 0;
      g.Left = slot->bitmap_left;
      g.Top = slot->bitmap_top;
      const FT_Bitmap& bm = slot->bitmap;
      g.Bitmap = Image(static_cast<int>(bm.width), static_cast<int>(bm.rows));
      for (int y = 0; y < g.Bitmap.H; y++) {
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < g.Bitmap.W; x++) {
          bool on = false;
          if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
            on = (row[x >> 3] & (0x80 >> (x & 7))) != 0;
          } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            on = row[x] >= 128;
          }
          if (on) {
            g.Bitmap.Set(x, y, White);
            g.Ink = true;
          }
        }
      }
    }
    return cache.emplace(cp, std::move(g)).first->second;
  }

  // Loads the glyph of cp into the slot as a monochrome bitmap no larger
  // than maxGlyphPixels on either side. The outline's box is checked before
  // rendering, so FreeType never allocates a giant bitmap either.
  bool loadBounded(char32_t cp) {
    if (FT_Load_Char(face, cp, FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO | FT_LOAD_NO_HINTING) != 0)
      return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP) {
      if (!boundedBox(slot->metrics.width / 64 + 1, slot->metrics.height / 64 + 1)) return false;
      if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return false;
    }
    const FT_Bitmap& bm = slot->bitmap;
    if (!boundedBox(static_cast<long>(bm.width), static_cast<long>(bm.rows))) return false;
    return bm.rows == 0 || bm.buffer != nullptr;
  }
};

core::Result<Font> Font::Load(std::string_view bytes, int pixelSize) {
  return LoadOwned(std::string(bytes), pixelSize);
}

core::Result<Font> Font::LoadOwned(std::string bytes, int pixelSize) {
  if (pixelSize <= 0) return core::Failf("ogiltig teckenstorlek %d", pixelSize);
  auto impl = std::make_shared<Impl>();
  impl->bytes = std::move(bytes);
  impl->size = pixelSize;
  if (FT_Error err = FT_Init_FreeType(&impl->lib); err != 0) return core::Fail(core::Error(ftReason(err)));
  if (FT_Error err = FT_New_Memory_Face(impl->lib, reinterpret_cast<const FT_Byte*>(impl->bytes.data()),
                                        static_cast<FT_Long>(impl->bytes.size()), 0, &impl->face);
      err != 0) {
    return core::Fail(core::Error(ftReason(err)));
  }
  if (FT_Error err = FT_Set_Pixel_Sizes(impl->face, 0, static_cast<FT_UInt>(pixelSize)); err != 0) {
    return core::Fail(core::Error(ftReason(err)));
  }
  if (FT_IS_SCALABLE(impl->face) && impl->face->units_per_EM > 0) {
    // Unrounded design metrics, so the line box is the font's own.
    const double k = static_cast<double>(pixelSize) / impl->face->units_per_EM;
    impl->ascent = impl->face->ascender * k;
    impl->descent = -impl->face->descender * k;
  } else {
    impl->ascent = impl->face->size->metrics.ascender / 64.0;
    impl->descent = -impl->face->size->metrics.descender / 64.0;
  }
  Font f;
  f.impl_ = std::move(impl);
  return f;
}

core::Status Font::Check(std::string_view required) const {
  if (!impl_) return core::Fail(core::Error("inget typsnitt"));
  const int size = impl_->size;
  const double lh = LineHeight();
  if (!(lh >= size / 2.0 && lh <= 3.0 * size))
    return core::Failf("radhöjden %.1f px passar inte teckenstorleken %d", lh, size);
  for (size_t i = 0; i < required.size();) {
    const auto [cp, n] = core::DecodeRune(required, i);
    const std::string ch(required.substr(i, n));
    i += n;
    if (FT_Get_Char_Index(impl_->face, cp) == 0) return core::Failf("tecknet %q saknas", ch);
    const Impl::Glyph& g = impl_->glyph(cp);
    if (!g.Ink || g.Advance <= 0) return core::Failf("tecknet %q går inte att rita", ch);
    if (g.Bitmap.W > 2 * size || g.Bitmap.H > 2 * size || g.Advance > 2 * size)
      return core::Failf("tecknet %q är %dx%d px med bredden %.1f, orimligt för %d px", ch, g.Bitmap.W,
                         g.Bitmap.H, g.Advance, size);
  }
  return core::Ok();
}

void Font::SetPicture(char32_t cp, Image picture) {
  if (!impl_) return;
  // Pictures live in the glyph cache, which never lets an entry go.
  Impl::Glyph g;
  const int above = static_cast<int>(std::floor((LineHeight() - picture.H) / 2));
  g.Top = static_cast<int>(std::lround(impl_->ascent)) - above;
  g.Advance = picture.W + 1;
  g.Ink = !picture.Empty();
  g.Picture = true;
  g.Bitmap = std::move(picture);
  impl_->cache.insert_or_assign(cp, std::move(g));
}

int Font::PixelSize() const { return impl_ ? impl_->size : 0; }
double Font::Ascent() const { return impl_ ? impl_->ascent : 0; }
double Font::Descent() const { return impl_ ? impl_->descent : 0; }
double Font::LineHeight() const { return impl_ ? impl_->ascent + impl_->descent : 0; }

void Font::Draw(Image& dst, std::string_view text, double x, double y, Color c) const {
  if (!impl_) return;
  DrawOptions op;
  const ColorScale tint = ColorScale::Of(c), fade{tint.A, tint.A, tint.A, tint.A};
  double penX = x, baseline = y + impl_->ascent;
  for (size_t i = 0; i < text.size();) {
    const auto [cp, n] = core::DecodeRune(text, i);
    i += n;
    if (cp == U'\n') {
      penX = x;
      baseline += LineHeight();
      continue;
    }
    const Impl::Glyph& g = impl_->glyph(cp);
    if (!g.Bitmap.Empty()) {
      op.X = std::lround(penX) + g.Left;
      op.Y = std::lround(baseline) - g.Top;
      op.Color = g.Picture ? fade : tint;
      DrawImage(dst, g.Bitmap, op);
    }
    penX += g.Advance;
  }
}

double Font::Advance(std::string_view text) const {
  if (!impl_) return 0;
  double w = 0, best = 0;
  for (size_t i = 0; i < text.size();) {
    const auto [cp, n] = core::DecodeRune(text, i);
    i += n;
    if (cp == U'\n') {
      best = std::max(best, w);
      w = 0;
      continue;
    }
    w += impl_->glyph(cp).Advance;
  }
  return std::max(best, w);
}

int Font::Width(std::string_view text) const { return static_cast<int>(std::trunc(Advance(text))); }

}  // namespace ekiroam::gfx
