/*
 * Keeps wrapped lines and a covered scene's picture, and makes each anew only when something it
 * was made from differs from the last call.
 */
#include "scenes/kept.hpp"

#include "game/game.hpp"

namespace ekiroam::scenes {

// The reference points into this struct, so a later call with other arguments changes what it
// shows.
const std::vector<ui::line>& wrapped::of(const ui::Assets& a, std::string_view t, gfx::Color c, int w,
                                         size_t maxLines) {
  if (w != width || c != col || maxLines != most || t != text) {
    text.assign(t);
    col = c;
    width = w;
    most = maxLines;
    lines = a.wrapLine({{text, c}}, w);
    if (lines.size() > most) lines.resize(most);
  }
  return lines;
}

void keptBelow::draw(game::Game& g, gfx::Image& s, int64_t changed) {
  game::Scene* below = g.Under();
  if (below == nullptr) return;
  const int v = g.Assets->TextsVersion;
  if (below != of || v != version || changed != key || picture.W != s.W || picture.H != s.H) {
    below->Draw(g, s);
    picture = s;
    of = below;
    version = v;
    key = changed;
  } else {
    s = picture;
  }
}

}  // namespace ekiroam::scenes
