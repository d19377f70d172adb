// Everything the screens draw with, read once from the resource folder: the
// tiles, the player's walking frames, single sprites, the window icon, the
// two pixel fonts, the UI texts of the current language and the dictionary.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.hpp"
#include "gfx/font.hpp"
#include "gfx/image.hpp"
#include "lang/dictionary.hpp"
#include "lang/render.hpp"
#include "level/level.hpp"
#include "ui/screen.hpp"

namespace ekiroam::ui {

// The tile sheet: character i names the tile whose picture is cell i; a '#'
// after position 0 marks a cell used for something else.
inline constexpr std::string_view kSheetLayout = "#.SPGTi#W#UD<>###K###";
inline constexpr int kTile = 16;
// The languages the game offers, each with a text file of its own.
inline constexpr const char* kLanguages[] = {"sv", "en"};

// A coloured piece of text, and a line of them drawn without gaps.
struct span {
  std::string text;
  gfx::Color col;
};
using line = std::vector<span>;

// The height of lines of the small font drawn one below the other.
inline int heightOf(const std::vector<line>& lines) { return kLineH * std::ssize(lines); }

struct Assets {
  std::string ResDir;
  std::string LevelsDir;
  std::map<level::Tile, gfx::Image> Tiles;
  gfx::Image Train;
  gfx::Image TrainBand;  // where Train shows its line colour, white
  gfx::Image Rails;
  std::vector<gfx::Image> Posters;
  gfx::Image Plane;
  gfx::Image Bus;
  gfx::Image BusBand;
  gfx::Image Road;
  gfx::Image StopSign;
  std::optional<gfx::Image> Icon;
  std::array<std::array<gfx::Image, 3>, 4> Player;
  // The leader's frames (the traveller in a red cap); the traveller's own
  // where leader.png is absent.
  std::array<std::array<gfx::Image, 3>, 4> Leader;
  // The texts of the current language with the key placeholders filled in
  // ("{key_help}" → "H"), and as the file has them.
  std::map<std::string, std::string, std::less<>> Text;
  std::map<std::string, std::string> RawText;
  std::map<std::string, std::string> KeyNames;  // "key_help" → "H"
  std::shared_ptr<const lang::Dictionary> Dict;
  gfx::Font Font;
  gfx::Font FontBig;

  // The code of the language whose texts are in Text.
  std::string lang = "sv";
  // Counts every change of Text, so a screen may keep texts it built from it
  // until the next change.
  int TextsVersion = 0;
  // Whether what a screen laid out with the texts of version v may be drawn
  // again: the texts are the same, and no layout probe records (a probe
  // hears of a cut only while a text is laid out, so while one records
  // everything is laid out anew).
  bool KeptLayoutHolds(int v) const;

  core::Status LoadLang(const std::string& code);
  // The names of the bound keys for the placeholders of every text; filled
  // once here so that no screen builds its hints itself.
  void SetKeyNames(std::map<std::string, std::string> names);
  // The text of a key that goes with the count n: the singular form under
  // key + ".one" when n is 1 and the language has it, else the key's text.
  const std::string& TN(std::string_view key, int n) const;
  // The text of a key, or the key itself. The reference holds until the
  // texts change (LoadLang, SetKeyNames); nothing is copied or allocated
  // for a key that is there.
  const std::string& T(std::string_view key) const;
  // An amount of yen as the language writes it ("fmt.yen": ¥500, 500¥).
  std::string Yen(int amount) const;
  void Draw(gfx::Image& dst, std::string_view text, double x, double y, gfx::Color c) const;
  void DrawBig(gfx::Image& dst, std::string_view text, double x, double y, gfx::Color c) const;
  int Width(std::string_view text) const;
  const gfx::Image& PlayerFrame(level::Dir facing, bool moving, double t) const;
  const gfx::Image& LeaderFrame(level::Dir facing, bool moving, double t) const;

  // Text layout in the small font.
  std::vector<line> wrapLine(const std::vector<span>& spans, int width) const;
  void drawLines(gfx::Image& dst, const std::vector<line>& lines, double x, double y) const;
  std::string fitText(const std::string& s, int width) const;
  // The same, cutting s where it stands.
  void fitInPlace(std::string& s, int width) const;
  // A line of figures too wide for its place closes up its runs of blanks
  // first and is cut with two dots only when even that is not enough.
  std::string fitFigures(std::string s, int width) const;

 private:
  // The keys asked for that have no text, each standing for itself.
  mutable std::map<std::string, std::string, std::less<>> missing_;
};

core::Result<std::unique_ptr<Assets>> LoadAssets();

std::vector<span> shownLine(const std::vector<lang::Shown>& pieces, gfx::Color c, bool readings);
// The line the player reads for its meaning (a sign's translated line, a
// stop, a ticket's destination): as shownLine, with each word due for review
// kept in Japanese in the accent colour and a trailing "?", to be recalled.
std::vector<span> recallLine(const std::vector<lang::Shown>& pieces, gfx::Color c);
// s written n times (nothing for n <= 0), for rows of marks such as ★★☆.
std::string repeatText(std::string_view s, int n);

std::vector<span> highlightLine(const std::string& text, const std::string& word, gfx::Color hi,
                                gfx::Color base);

}  // namespace ekiroam::ui
