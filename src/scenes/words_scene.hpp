// The words screen: the dictionary's words as the player knows them, a study
// tool that sorts, filters and searches them. It is opened over another
// scene and returns to it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/scene.hpp"
#include "lang/dictionary.hpp"

namespace ekiroam::scenes {

// The orders of the list, in the order the sort key steps through them.
enum class WordsOrder : int {
  Tier,     // by price, then the word: the dictionary's own order
  Due,      // words due for review first, the longest overdue on top
  State,    // known, then being learned (nearest to known first), then new
  Reading,  // by the kana reading
};
inline constexpr int kWordsOrders = 4;

class WordsScene : public game::Scene {
 public:
  std::vector<const lang::Entry*> all;      // every dictionary entry, by tier
  std::vector<const lang::Entry*> entries;  // the rows shown: filtered, searched and sorted
  int sel = 0;
  int top = 0;
  std::string msg;
  bool msgFailed = false;  // msg reports a failed export: drawn in red
  WordsOrder order = WordsOrder::Tier;
  bool metOnly = false;                // only the words met so far: learned, being learned or read
  bool typing = false;                 // the search field takes the keys
  std::string query;                   // what was typed; empty shows every word
  const lang::Entry* asked = nullptr;  // a purchase asked about once: the next Enter buys
  int heldDir = 0;                     // the direction held for key repeat, −1, 0 or +1
  int heldTicks = 0;                   // ticks it has been held
  int letter = 0;                      // a pad's choice in the row of letters (kPadLetters)
  int heldSide = 0;                    // the same repeat for the row of letters, left −1 or right +1
  int heldSideTicks = 0;

  game::LoopRule Loop() const override { return game::LoopRule::MapMusic; }
  void Draw(game::Game& g, gfx::Image& screen) override;
  bool Still() const override { return true; }
  core::Status Update(game::Game& g) override;
  // Rebuilds entries from all by the filter, the query and the order,
  // keeping the selected word selected when it is still listed.
  void refresh(const game::Game& g);
};
std::shared_ptr<WordsScene> NewWordsScene(game::Game& g);

// What a pad types in the search field: it chooses one of these and
// presses A (the blank shows as ␣).
inline constexpr std::string_view kPadLetters = "abcdefghijklmnopqrstuvwxyz- ";

// Visible rows of the list; the page keys move by this many.
inline constexpr int kWordRows = 9;
// Key repeat of the list: a held key moves again after this many ticks, and
// then every kRepeatEvery ticks.
inline constexpr int kRepeatAfter = 20;
inline constexpr int kRepeatEvery = 4;

}  // namespace ekiroam::scenes
