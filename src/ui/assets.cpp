#include "ui/assets.hpp"

#include <cmath>

#include "core/format.hpp"
#include "core/json.hpp"
#include "core/utf8.hpp"
#include "res/res.hpp"
#include "ui/layout_probe.hpp"
#include "ui/pad_glyphs.hpp"

namespace ekiroam::ui {

namespace {

// Characters every screen draws: a font that cannot show these (a cut or
// damaged file) would leave the texts invisible. The kana and kanji (a, a,
// n, eki, tou, kyou) are escaped: they are glyph samples, not game text.
constexpr std::string_view kNeededGlyphs =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789ÅÄÖåäö%/:?!"
    "\u3042\u30a2\u30f3\u99c5\u6771\u4eac";

core::Result<gfx::Font> loadFont(const std::string& file, int size) {
  EK_ASSIGN_OR_RETURN(auto bytes, res::ReadFile({"text", "fonts", file}));
  auto f = gfx::Font::LoadOwned(std::move(bytes), size);
  if (!f) return core::Failf("font %s: %w", file, f.error());
  if (auto st = f->Check(kNeededGlyphs); !st) return core::Failf("font %s: %w", file, st.error());
  return f;
}

// The band of a vehicle sprite, drawn in the sheet's green, as a white mask:
// drawn tinted over the vehicle it paints the band in the line's colour.
gfx::Image bandOf(const gfx::Image& vehicle) {
  constexpr gfx::Color kBand{99, 199, 77, 255};
  gfx::Image m(vehicle.W, vehicle.H);
  for (int y = 0; y < vehicle.H; ++y)
    for (int x = 0; x < vehicle.W; ++x)
      if (vehicle.At(x, y) == kBand) m.Set(x, y, gfx::White);
  return m;
}

// A language's texts: from the resource folder itself, else from "text".
core::Status readTexts(const std::string& code, std::map<std::string, std::string>& texts) {
  if (res::LoadJSON(texts, {code + ".json"})) return core::Ok();
  texts.clear();
  return res::LoadJSON(texts, {"text", code + ".json"});
}

}  // namespace

core::Result<std::unique_ptr<Assets>> LoadAssets() {
  auto a = std::make_unique<Assets>();
  EK_ASSIGN_OR_RETURN(auto dir, res::Dir());
  a->ResDir = dir;
  EK_ASSIGN_OR_RETURN(auto levels, res::Path({"data", "levels"}));
  a->LevelsDir = levels;

  auto sheet = res::LoadImage({"sprites", "tiles.png"});
  if (!sheet) return core::Fail(sheet.error());
  const int need = std::ssize(kSheetLayout) * kTile;
  if (sheet->W < need) return core::Failf("tiles.png är %d px bred, behöver minst %d", sheet->W, need);
  // A lower sheet would cut empty cells and draw every floor invisible.
  if (sheet->H < kTile) return core::Failf("tiles.png är %d px hög, behöver minst %d", sheet->H, kTile);
  auto cell = [&](int i) { return gfx::SubImage(*sheet, i * kTile, 0, kTile, kTile); };
  for (size_t i = 0; i < kSheetLayout.size(); ++i) {
    char t = kSheetLayout[i];
    if (t == '#' && i != 0) continue;
    a->Tiles[t] = cell(static_cast<int>(i));
  }
  for (char p : std::string_view("pQqRr")) a->Tiles[p] = a->Tiles['P'];
  a->Train = cell(7);
  a->TrainBand = bandOf(a->Train);
  a->Rails = cell(9);
  a->Bus = cell(18);
  a->BusBand = bandOf(a->Bus);
  a->Road = cell(19);
  a->StopSign = cell(20);
  a->Posters = {cell(14), cell(15), cell(16)};

  auto player = res::LoadImage({"sprites", "player.png"});
  if (!player) return core::Fail(player.error());
  if (player->W < 3 * kTile || player->H < 4 * kTile)
    return core::Failf("player.png är %dx%d px, behöver minst %dx%d", player->W, player->H, 3 * kTile,
                       4 * kTile);
  EK_ASSIGN_OR_RETURN(auto plane, res::LoadImage({"sprites", "plane.png"}));
  a->Plane = std::move(plane);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col)
      a->Player[row][col] = gfx::SubImage(*player, col * kTile, row * kTile, kTile, kTile);
  a->Leader = a->Player;
  if (res::ReadFile({"sprites", "leader.png"})) {
    auto leader = res::LoadImage({"sprites", "leader.png"});
    if (!leader) return core::Fail(leader.error());
    if (leader->W < 3 * kTile || leader->H < 4 * kTile)
      return core::Failf("leader.png är %dx%d px, behöver minst %dx%d", leader->W, leader->H, 3 * kTile,
                         4 * kTile);
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 3; ++col)
        a->Leader[row][col] = gfx::SubImage(*leader, col * kTile, row * kTile, kTile, kTile);
  }

  EK_TRY(a->LoadLang(a->lang));
  // The other languages are read too, so a broken text file stops the start
  // naming its key instead of failing later when the player switches to it.
  for (const char* code : kLanguages) {
    std::map<std::string, std::string> other;
    if (code != a->lang) EK_TRY(readTexts(code, other));
  }

  // The icon is optional: any failure leaves it absent.
  if (auto bytes = res::ReadFile({"sprites", "icon.png"}); bytes && bytes->starts_with("\x89PNG")) {
    if (auto icon = res::LoadImage({"sprites", "icon.png"})) a->Icon = std::move(*icon);
  }

  EK_ASSIGN_OR_RETURN(auto dict, res::ReadFile({"text", "jp-dictionary.json"}));
  EK_ASSIGN_OR_RETURN(auto parsed, lang::ParseDictionary(dict));
  a->Dict = std::make_shared<const lang::Dictionary>(std::move(parsed));

  EK_ASSIGN_OR_RETURN(auto small, loadFont("PixelMplus10-Regular.ttf", 10));
  a->Font = std::move(small);
  EK_ASSIGN_OR_RETURN(auto big, loadFont("PixelMplus12-Regular.ttf", 12));
  a->FontBig = std::move(big);
  AddPadGlyphs(a->Font);
  AddPadGlyphs(a->FontBig);
  return a;
}

bool Assets::KeptLayoutHolds(int v) const { return v == TextsVersion && activeProbe == nullptr; }

core::Status Assets::LoadLang(const std::string& code) {
  std::map<std::string, std::string> texts;
  EK_TRY(readTexts(code, texts));
  RawText = std::move(texts);
  lang = code;
  // SetKeyNames counts the new texts.
  SetKeyNames(std::move(KeyNames));
  return core::Ok();
}

void Assets::SetKeyNames(std::map<std::string, std::string> names) {
  KeyNames = std::move(names);
  Text = decltype(Text)(RawText.begin(), RawText.end());
  ++TextsVersion;
  for (auto& [key, text] : Text) {
    for (size_t at = text.find("{key"); at != std::string::npos; at = text.find("{key", at)) {
      const size_t end = text.find('}', at);
      if (end == std::string::npos) break;
      auto it = KeyNames.find(text.substr(at + 1, end - at - 1));
      if (it == KeyNames.end()) {
        at = end;
        continue;
      }
      text.replace(at, end - at + 1, it->second);
      at += it->second.size();
    }
  }
}

const std::string& Assets::T(std::string_view key) const {
  if (auto it = Text.find(key); it != Text.end()) return it->second;
  auto it = missing_.find(key);
  if (it == missing_.end()) it = missing_.emplace(std::string(key), std::string(key)).first;
  return it->second;
}

std::string Assets::Yen(int amount) const {
  auto it = Text.find("fmt.yen");
  return core::Sprintf(it != Text.end() ? it->second : std::string("%d¥"), amount);
}

const std::string& Assets::TN(std::string_view key, int n) const {
  if (n == 1)
    if (auto it = Text.find(std::string(key) + ".one"); it != Text.end()) return it->second;
  return T(key);
}

void Assets::Draw(gfx::Image& dst, std::string_view text, double x, double y, gfx::Color c) const {
  if (activeProbe != nullptr) noteText(text, x, y, Font.Width(text), static_cast<int>(Font.LineHeight()));
  Font.Draw(dst, text, x, y, c);
}

void Assets::DrawBig(gfx::Image& dst, std::string_view text, double x, double y, gfx::Color c) const {
  if (activeProbe != nullptr)
    noteText(text, x, y, FontBig.Width(text), static_cast<int>(FontBig.LineHeight()));
  FontBig.Draw(dst, text, x, y, c);
}

int Assets::Width(std::string_view text) const { return Font.Width(text); }

namespace {
// The frame of a sheet's row (facing) and column (standing or a step).
std::pair<int, int> frameOf(level::Dir facing, bool moving, double t) {
  int row = 0;
  switch (facing) {
    case level::DirUp: row = 1; break;
    case level::DirLeft: row = 2; break;
    case level::DirRight: row = 3; break;
    default: row = 0; break;
  }
  int col = 0;
  if (moving) col = 1 + static_cast<int>(static_cast<long long>(std::floor(t / 0.12)) % 2 == 0 ? 0 : 1);
  return {row, col};
}
}  // namespace

const gfx::Image& Assets::PlayerFrame(level::Dir facing, bool moving, double t) const {
  auto [row, col] = frameOf(facing, moving, t);
  return Player[row][col];
}

const gfx::Image& Assets::LeaderFrame(level::Dir facing, bool moving, double t) const {
  auto [row, col] = frameOf(facing, moving, t);
  return Leader[row][col];
}

}  // namespace ekiroam::ui
