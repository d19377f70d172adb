// What the player earns across levels: experience and the player level,
// skill points and skills, items owned and worn, one result per level.
// Saved whole inside the save file.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.hpp"
#include "core/json.hpp"
#include "level/level.hpp"
#include "progress/catalog.hpp"
#include "progress/wallet.hpp"

namespace ekiroam::progress {

struct LevelResult {
  bool Cleared = false;
  int Stars = 0;  // best of a clear
  int Score = 0;  // best of a clear
  int Attempts = 0;
  bool operator==(const LevelResult&) const = default;
};

// Skills and worn items folded into one record; recomputed when needed.
struct Aggregate {
  progress::Stats Stats = progress::neutralStats;
  bool Kana = false;
  int FogRadius = 0;
  bool Landmarks = false;
  bool FreeGates = false;
  bool Battery = false;
  std::set<std::string> Reveal;
  std::array<float, 3> Tint{1, 1, 1};
};

struct Progress {
  int XP = 0;
  int SkillPoints = 0;
  std::map<std::string, bool> Skills;
  std::map<std::string, bool> Items;
  std::map<std::string, std::string> Equipped;  // slot -> item id
  std::map<std::string, LevelResult> Levels;
  bool StoryCleared = false;
  int NGPlus = 0;
  std::map<std::string, bool> Briefed;  // levels whose briefing card was shown

  // Experience.
  int Level() const;
  // Adds the experience (negative counts as 0); each level gained gives one
  // skill point. Returns the number of levels gained.
  int AddXP(int amount);

  // Skills.
  bool Has(std::string_view id) const;
  bool CanUnlock(const Catalog& cat, std::string_view id) const;
  bool Unlock(const Catalog& cat, std::string_view id);

  // Items.
  bool Own(std::string_view id) const;
  // Makes a known, not yet owned item owned, wearing it when its slot is free.
  bool Give(const Catalog& cat, std::string_view id);
  // pay takes the price and says whether the money was there.
  bool Buy(const Catalog& cat, std::string_view id, const std::function<bool(int)>& pay);
  bool Equip(const Catalog& cat, std::string_view id);
  void Unequip(std::string_view slot);
  const progress::Item* Worn(const Catalog& cat, std::string_view slot) const;

  // Levels. RecordLevel returns true exactly on a first clear.
  bool RecordLevel(const std::string& id, bool cleared, int stars, int score);
  // By the id as the levels hold it: a long id is looked up without a copy.
  bool Cleared(const std::string& id) const;
  bool Unlocked(const std::vector<level::LevelPtr>& levels, std::string_view id) const;
  int TotalStars() const;
  // Starts the next cycle: results, items and equipment are emptied;
  // experience, skill points, skills and the story flag stay.
  int NewGamePlus();

  Aggregate Effects(const Catalog& cat) const;

  bool operator==(const Progress&) const = default;
};

// A fresh progress: no experience, nothing owned, no results.
Progress New();

// Experience for a cleared level.
int XPFor(int score, int stars);
// Experience still missing to the level after the one of xp.
int XPToNext(int xp);

// The saved members, in file order (see core/json.hpp).
template <class V, core::json::Of<LevelResult> R>
V& Fields(V& v, R& r) {
  return v.Field("cleared", r.Cleared)
      .Field("stars", r.Stars)
      .Field("score", r.Score)
      .Field("attempts", r.Attempts);
}
template <class V, core::json::Of<Progress> P>
V& Fields(V& v, P& p) {
  return v.Field("xp", p.XP)
      .Field("skillPoints", p.SkillPoints)
      .Field("skills", p.Skills)
      .Field("items", p.Items)
      .Field("equipped", p.Equipped)
      .Field("levels", p.Levels)
      .Field("storyCleared", p.StoryCleared)
      .Field("ngPlus", p.NGPlus)
      .Optional("briefed", p.Briefed);
}

core::Status Decode(const core::json::Json& j, LevelResult& r);
core::Status Decode(const core::json::Json& j, Progress& p);

}  // namespace ekiroam::progress
