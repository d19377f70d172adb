// Japanese text as the player sees it: the Japanese line and the translated
// line, built from what the player knows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lang/dictionary.hpp"
#include "lang/knowledge.hpp"

namespace ekiroam::lang {

struct Shown {
  std::string Text;
  bool Known = false;    // the player understands this piece
  bool Reading = false;  // an unknown kana word the player can read, or its romaji
  std::string Romaji;    // reading shown with a known word; "" when none
  // A known word shown for recall (Knowledge::ForRecall: due, or due when
  // the level started): on the translated line the piece is the Japanese
  // word itself, to be recalled (drawn marked, with a "?").
  bool Due = false;
};

struct Rendering {
  std::vector<Shown> Japanese;
  std::vector<Shown> Translated;
  bool Full = true;  // no Japanese word was left untranslated
  // Some known word is shown for recall: its meaning is held back, and so
  // is the sentence hint until the player reveals it.
  bool HasDue = false;
};

// know may be null: then every word counts as known, none is due and no
// readings show.
Rendering Render(const Dictionary& dict, const Knowledge* know, std::string_view text, std::string_view lang);

// The renderings of the last few texts drawn, so that a text on screen for
// many frames is cut into words once: an entry is made again when its text,
// language, knowledge object or what that knowledge has learned (its Learned
// count, its number of words, its kana skill) has changed.
class RenderCache {
 public:
  const Rendering& Get(const Dictionary& dict, const Knowledge* know, std::string_view text,
                       std::string_view lang);
  // How many renderings were made (for tests).
  int Made() const { return made_; }
  // Which making of its text a rendering handed out by Get is: it changes
  // whenever the rendering is made again, so what was built from it can be
  // kept until then. -1 for a rendering that is not in the cache.
  int Stamp(const Rendering& r) const;

 private:
  struct entry {
    std::string text, lang;
    const Dictionary* dict = nullptr;
    const Knowledge* know = nullptr;
    uint64_t learned = 0;
    size_t words = 0;
    bool kana = false;
    int clock = 0, today = 0;
    Rendering ren;
    int stamp = 0;
  };
  static constexpr size_t kEntries = 8;
  std::vector<entry> entries_;  // most recently used last
  int made_ = 0;
};

// Whether a translation hint is offered, the same way every time for the
// same inputs; the level's difficulty sets how often.
bool ShowEnglish(std::string_view key, int a, int b, int difficulty);

}  // namespace ekiroam::lang
