/*
 * Tells whether a translation differs from its Japanese line, and cuts a text to its first
 * character.
 */
#include "play/draw_kit.hpp"

#include "core/utf8.hpp"

namespace ekiroam::play {

bool translationShown(const lang::Rendering& r) {
  if (r.HasDue) return true;
  // The two lines' texts compared piece by piece, without joining them.
  size_t i = 0, j = 0, ci = 0, cj = 0;
  while (true) {
    while (i < r.Japanese.size() && ci == r.Japanese[i].Text.size()) ++i, ci = 0;
    while (j < r.Translated.size() && cj == r.Translated[j].Text.size()) ++j, cj = 0;
    // Texts match only if both ran out together: "ab" against "a", "b" gives false.
    if (i == r.Japanese.size() || j == r.Translated.size())
      return i != r.Japanese.size() || j != r.Translated.size();
    if (r.Japanese[i].Text[ci++] != r.Translated[j].Text[cj++]) return true;
  }
}

std::string_view firstRune(std::string_view s) {
  if (s.empty()) return s;
  // The result views the caller's text, which must outlive it.
  return s.substr(0, core::DecodeRune(s, 0).second);
}

}  // namespace ekiroam::play
