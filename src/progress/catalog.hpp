// The catalogue of skills and items, read once at start from "skills.json"
// and "items.json" and then only read.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.hpp"
#include "core/json.hpp"
#include "level/level.hpp"

namespace ekiroam::progress {

// What owning a skill or wearing an item does.
struct Effect {
  std::map<std::string, double> Stats;  // stat name -> factor, see StatNames
  bool Kana = false;
  int FogRadius = 0;
  bool Landmarks = false;
  bool FreeGates = false;
  std::string RevealLevel;
  bool Battery = false;
};

struct Skill {
  std::string ID;
  std::string Branch;
  level::Text Name;
  level::Text Desc;
  int Cost = 0;
  std::vector<std::string> Requires;
  progress::Effect Effect;
};

struct Item {
  std::string ID;
  std::string Kind;
  std::string Slot;
  level::Text Name;
  int Price = 0;  // yen; 0: reward only
  progress::Effect Effect;
  std::vector<double> Tint;  // empty or red, green, blue factors
};

// The stat names, in the order of the five entries of progress::Stats.
inline constexpr std::array<std::string_view, 5> StatNames = {"speed", "thirst", "focus", "toilet", "luck"};
// The worn-item slots, in the order effects are folded.
inline constexpr std::array<std::string_view, 5> Slots = {"head", "face", "body", "feet", "bag"};

// Index of a stat name in StatNames, or -1.
int StatIndex(std::string_view name);

struct Catalog {
  std::vector<progress::Skill> Skills;  // file order
  std::vector<progress::Item> Items;    // file order

  const progress::Skill* Skill(std::string_view id) const;
  const progress::Item* Item(std::string_view id) const;
  // Items with a price above 0, cheapest first.
  std::vector<const progress::Item*> Purchasable() const;
  // The price of the cheapest third (rounded up) of the purchasable items.
  int ThirdCost() const;

 private:
  friend core::Result<Catalog> LoadCatalog(std::string_view, std::string_view);
  // Index into Skills / Items by id, so a copied catalogue stays valid.
  std::map<std::string, size_t, std::less<>> skills;
  std::map<std::string, size_t, std::less<>> items;
};

core::Result<Catalog> LoadCatalog(std::string_view skillsJSON, std::string_view itemsJSON);

// The items a level hands out and sells are in the catalogue, and what its
// shop sells can be bought: a misspelt id would leave the reward or the
// shelf empty without a word.
core::Status CheckItems(const Catalog& cat, const level::Level& l);
// Every revealLevel of a skill or item names one of the levels: a misspelt
// id would make the thing bought do nothing.
core::Status CheckReveals(const Catalog& cat, const std::vector<level::LevelPtr>& levels);

core::Status Decode(const core::json::Json& j, Effect& e);
core::Status Decode(const core::json::Json& j, Skill& s);
core::Status Decode(const core::json::Json& j, Item& it);

}  // namespace ekiroam::progress
