#include "glyphs.hpp"

#include <set>

#include "core/files.hpp"
#include "core/format.hpp"
#include "core/utf8.hpp"

namespace ekiroam::levelcheck {

namespace {

bool drawnBlank(char32_t c) { return c == ' ' || c == 0x3000 || c == '\n' || c == '\t'; }

// The first character of text that font cannot draw, or "" when it can.
std::string missing(const gfx::Font& font, const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto [cp, n] = core::DecodeRune(text, i);
    const std::string ch = text.substr(i, n);
    i += n;
    if (drawnBlank(cp)) continue;
    if (!font.Check(ch)) return ch;
  }
  return "";
}

}  // namespace

std::vector<std::string> GlyphProblems(const level::Level& l, const std::vector<NamedFont>& fonts) {
  std::vector<std::pair<std::string, const level::Text*>> texts{{"name", &l.Name},
                                                                {"destination", &l.Destination}};
  for (size_t i = 0; i < l.Trains.size(); ++i) {
    texts.emplace_back(core::Sprintf("train %d line", static_cast<int>(i)), &l.Trains[i].Line);
    texts.emplace_back(core::Sprintf("train %d destination", static_cast<int>(i)), &l.Trains[i].Destination);
  }
  for (const level::SignText& s : l.Signs)
    texts.emplace_back(core::Sprintf("sign (%d,%d,%d)", s.X, s.Y, s.Z), &s.Text);
  std::vector<std::string> out;
  for (const auto& [where, text] : texts) {
    for (const auto& [lang, value] : *text) {
      for (const NamedFont& f : fonts) {
        if (std::string ch = missing(f.Font, value); !ch.empty())
          out.push_back(core::Sprintf("%s %s (%s): %q has no glyph in %s, it would show as an empty box",
                                      l.ID, where, lang, ch, f.Name));
      }
    }
  }
  return out;
}

core::Result<std::vector<NamedFont>> LoadFonts(const std::string& textFolder) {
  std::vector<NamedFont> out;
  for (auto [name, size] :
       {std::pair{"PixelMplus10-Regular.ttf", 10}, std::pair{"PixelMplus12-Regular.ttf", 12}}) {
    const std::string path = core::JoinPath(core::JoinPath(textFolder, "fonts"), name);
    EK_ASSIGN_OR_RETURN(auto bytes, core::ReadWholeFileLimited(path, 32u << 20));
    auto font = gfx::Font::LoadOwned(std::move(bytes), size);
    if (!font) return core::Failf("levelcheck: %s: %w", path, font.error());
    out.push_back(NamedFont{name, std::move(*font)});
  }
  return out;
}

}  // namespace ekiroam::levelcheck
