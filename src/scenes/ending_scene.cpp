// The ending after the last level.
#include "scenes/ending_scene.hpp"

#include <algorithm>
#include <cmath>

#include "core/format.hpp"
#include "game/game.hpp"
#include "scenes/map_scene.hpp"
#include "scenes/scene_kit.hpp"
#include "ui/colors.hpp"
#include "ui/layout_probe.hpp"

namespace ekiroam::scenes {

using game::kTick;
using ui::closePanel;
using ui::followerTint;
using ui::kPanel;
using ui::kScreenH;
using ui::notePanel;

namespace {

// The ground along the foot of the screen, under the key hint.
constexpr int kGroundH = 20, kGroundY = kScreenH - kGroundH;
// The summary's figures in two rows from here, the items and the story below.
constexpr int kFiguresY = 44, kItemsY = kFiguresY + 24;
// The credits rise this many pixels a second.
constexpr double kCreditsSpeed = 14;

// Cloud i drifts right at 4 + i pixels a second, round the sky and a little
// beyond its edges.
constexpr int kClouds = 5;
double cloudX(int i, double t) { return std::fmod((i + 4) * t + 73.0 * i, 380.0) - 30; }
// How far the credits have risen at t, in whole pixels as they are drawn.
int creditsRisen(double t) { return static_cast<int>(std::floor(kCreditsSpeed * t)); }

}  // namespace

std::shared_ptr<EndingScene> NewEndingScene(Game& g) {
  auto e = std::make_shared<EndingScene>();
  g.Play("plane", 0.8);
  const std::string credits = g.Assets->T("ending.credits");
  size_t start = 0;
  while (start <= credits.size()) {
    size_t nl = credits.find('\n', start);
    if (nl == std::string::npos) nl = credits.size();
    e->lines.push_back(credits.substr(start, nl - start));
    start = nl + 1;
  }
  return e;
}

core::Status EndingScene::Update(Game& g) {
  t += kTick;
  if (backJustPressed(g.input)) {
    g.SetScene(NewMapScene(g));
    return core::Ok();
  }
  bool next = confirmJustPressed(g.input);
  if (phase == 0 && t > 7) next = true;
  // The credits are over when the last line has risen past the top.
  if (phase == 2 && kCreditsSpeed * t > double{kLineH} * static_cast<double>(lines.size()) + kScreenH)
    next = true;
  if (next && phase < 3) {
    ++phase;
    t = 0;
    if (phase == 3) g.SetScene(NewMapScene(g));
  }
  return core::Ok();
}

namespace {

// The sky: twelve bands from dark blue to orange, drifting clouds, the ground.
void drawSky(double t, gfx::Image& s) {
  for (int i = 0; i < 12; ++i) {
    gfx::Color c{static_cast<uint8_t>(30 + 200 * i / 11), static_cast<uint8_t>(32 + 88 * i / 11),
                 static_cast<uint8_t>(80 - 10 * i / 11), 255};
    gfx::FillRect(s, 0, 15 * i, kScreenW, 16, c);
  }
  // (250,220,200) at alpha 120, premultiplied.
  const gfx::Color cloud{118, 104, 94, 120};
  for (int i = 0; i < kClouds; ++i) {
    double x = cloudX(i, t);
    double y = 40 + 22 * i;
    gfx::FillRect(s, x, y, 28, 6, cloud);
    gfx::FillRect(s, x + 6, y - 4, 14, 5, cloud);
  }
  gfx::FillRect(s, 0, kGroundY, kScreenW, kGroundH, kBg);
}

// The aeroplane climbs away over the party.
void drawFlight(const Assets& a, double t, gfx::Image& s) {
  double p = std::min(1.0, t / 7);
  gfx::DrawOptions op;
  op.X = 400 * p - 40, op.Y = 120 - 80 * p + 3 * std::sin(2 * t), op.ScaleX = 2, op.ScaleY = 2;
  gfx::DrawImage(s, a.Plane, op);
  // The party walks below with the "up" step frames, each member a little
  // out of step, tinted as on the platforms.
  for (int i = 0; i < 5; ++i) {
    gfx::DrawOptions m;
    m.X = 110 + 20 * i, m.Y = 144 + std::fabs(2 * std::sin(i + 3 * t));
    const float* tint = followerTint(i);
    m.Color = {tint[0], tint[1], tint[2], 1};
    gfx::DrawImage(s, a.PlayerFrame(level::DirUp, true, t + 0.3 * i), m);
  }
  a.DrawBig(s, a.T("ending.title"), 24, 20, kWhite);
  a.Draw(s, a.T("ending.sub"), 24, 44, kDim);
}

// The summary of the journey: the figures, the items owned, the story's end.
void drawSummary(const Assets& a, const endingSummary& sm, gfx::Image& s) {
  // Down to just above the key hint, so that a long list of items and the
  // story's last words both find room.
  gfx::FillRect(s, 16, 14, 288, 150, kPanel);
  gfx::FillRect(s, 16, 14, 288, 2, kGreen);
  notePanel("summary", 16, 14, 288, 150);
  a.DrawBig(s, a.T("ending.summary"), 24, 20, kGreen);
  // The four figures in two columns, two rows.
  for (size_t i = 0; i < sm.figures.size(); ++i)
    a.Draw(s, sm.figures[i], i % 2 == 0 ? 24 : 164, kFiguresY + 12 * static_cast<int>(i / 2), kWhite);
  a.drawLines(s, sm.items, 24, kItemsY);
  a.drawLines(s, sm.story, 24, kItemsY + heightOf(sm.items) + 4);
  closePanel();
}

// The credits rise from the bottom, a heading in white above each block.
void drawCredits(const Assets& a, const std::vector<std::string>& lines, double t, gfx::Image& s) {
  notePanel("credits", 0, 0, kScreenW, kGroundY, false, true);
  for (size_t i = 0; i < lines.size(); ++i) {
    int y = kScreenH + 12 * static_cast<int>(i) - creditsRisen(t);
    if (y < -12 || y > kScreenH) continue;
    bool heading = i == 0 || (lines[i - 1].empty() && i + 1 < lines.size() && !lines[i + 1].empty());
    int w = a.Width(lines[i]);
    a.Draw(s, lines[i], (kScreenW - w) / 2, y, heading ? kWhite : kDim);
  }
  // The lines come up from behind the ground, never over the key hint.
  gfx::FillRect(s, 0, kGroundY, kScreenW, kGroundH, kBg);
  notePanel("ground", 0, kGroundY, kScreenW, kGroundH);
  closePanel();
}

}  // namespace

int EndingScene::QuietTicks() const {
  if (phase != 1 && phase != 2) return 0;
  const bool credits = phase == 2;
  // The pixel columns of the clouds' two parts, rounded as filling rounds
  // them, and the rise of the credits.
  return game::TicksAlike(t, kTick, [credits](double at) {
    std::array<double, 4 * kClouds + 1> sig{};
    for (size_t i = 0; i < kClouds; ++i) {
      const double x = cloudX(static_cast<int>(i), at), top = x + 6;
      sig[4 * i] = std::ceil(x - 0.5);
      sig[4 * i + 1] = std::ceil(x + 28 - 0.5);
      sig[4 * i + 2] = std::ceil(top - 0.5);
      sig[4 * i + 3] = std::ceil(top + 14 - 0.5);
    }
    sig[4 * kClouds] = credits ? creditsRisen(at) : 0;
    return sig;
  });
}

const endingSummary& EndingScene::summaryFor(const Game& g) {
  const Assets& a = *g.Assets;
  if (a.KeptLayoutHolds(summary_.version)) return summary_;
  summary_.version = a.TextsVersion;
  int levels = 0, cleared = 0, score = 0;
  for (const auto& l : g.Levels) {
    if (l->Kind == "leg") continue;
    ++levels;
    if (g.Progress->Cleared(l->ID)) {
      ++cleared;
      score += g.Progress->Levels.at(l->ID).Score;
    }
  }
  summary_.figures = {core::Sprintf("%s: %d/%d", a.T("ending.levels"), cleared, levels),
                      core::Sprintf("%s: %d/%d", a.T("ending.stars"), g.Progress->TotalStars(), 3 * levels),
                      core::Sprintf("%s: %d", a.T("ending.score"), score),
                      core::Sprintf("%s: %d", a.T("ending.words"), g.Know->Count())};
  std::vector<std::string> names;
  for (const auto& it : g.Catalog.Items)
    if (g.Progress->Own(it.ID)) names.push_back(it.Name.Get(a.lang));
  std::sort(names.begin(), names.end());
  const std::string items =
      a.T("ending.items") + ": " + (names.empty() ? a.T("ending.none") : core::Join(names, ", "));
  auto l1 = a.wrapLine({{items, kAccent}}, 272);
  summary_.story = a.wrapLine({{a.T("ending.story_done"), kAccent}}, 272);
  // The items take the lines the story leaves; a longer list ends in two dots.
  const int room = std::max(1, (kGroundY - 11 - 4 - heightOf(summary_.story) - kItemsY) / 12 + 1);
  if (std::ssize(l1) > room) {
    std::string rest;
    for (size_t i = static_cast<size_t>(room) - 1; i < l1.size(); ++i)
      for (const auto& sp : l1[i]) rest += sp.text;
    l1.resize(static_cast<size_t>(room));
    l1.back() = {{a.fitText(rest, 272), kAccent}};
  }
  summary_.items = std::move(l1);
  return summary_;
}

void EndingScene::Draw(Game& g, gfx::Image& s) {
  const Assets& a = *g.Assets;
  drawSky(t, s);
  if (phase == 0)
    drawFlight(a, t, s);
  else if (phase == 1)
    drawSummary(a, summaryFor(g), s);
  else if (phase == 2)
    drawCredits(a, lines, t, s);
  a.Draw(s, a.T("ending.hint"), kMargin, kHintY, kDim);
}

}  // namespace ekiroam::scenes
