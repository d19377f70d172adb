#include "progress/progress.hpp"

#include <algorithm>
#include <limits>

namespace ekiroam::progress {

namespace json = core::json;

namespace {

// The player level for an amount of experience: level L starts at 75·L·(L−1).
long long levelFor(long long xp) {
  long long k = 0;
  while (75 * (k + 1) * (k + 2) <= xp) ++k;
  return 1 + k;
}

int clampInt(long long v) {
  return static_cast<int>(
      std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void merge(Aggregate& a, const Effect& e) {
  for (const auto& [name, factor] : e.Stats) {
    int i = StatIndex(name);
    if (i >= 0) a.Stats[i] *= factor;
  }
  a.Kana = a.Kana || e.Kana;
  a.Landmarks = a.Landmarks || e.Landmarks;
  a.FreeGates = a.FreeGates || e.FreeGates;
  a.Battery = a.Battery || e.Battery;
  // A sight wider than the largest station sees it all; held there, so a
  // catalogue's outsized radius cannot overflow where the run adds to it.
  a.FogRadius = static_cast<int>(std::clamp<long long>(static_cast<long long>(a.FogRadius) + e.FogRadius,
                                                       -level::kMaxSide, level::kMaxSide));
  if (!e.RevealLevel.empty()) a.Reveal.insert(e.RevealLevel);
}

}  // namespace

Progress New() { return Progress{}; }

int XPFor(int score, int stars) { return clampInt(static_cast<long long>(score) / 10 + 25LL * stars); }

int XPToNext(int xp) {
  long long l = levelFor(xp);
  return clampInt(75 * l * (l + 1) - xp);
}

int Progress::Level() const { return clampInt(levelFor(XP)); }

int Progress::AddXP(int amount) {
  if (amount <= 0) return 0;
  int before = Level();
  XP = clampInt(static_cast<long long>(XP) + amount);
  int gained = Level() - before;
  SkillPoints = clampInt(static_cast<long long>(SkillPoints) + gained);
  return gained;
}

bool Progress::Has(std::string_view id) const {
  auto it = Skills.find(std::string(id));
  return it != Skills.end() && it->second;
}

bool Progress::CanUnlock(const Catalog& cat, std::string_view id) const {
  const auto* s = cat.Skill(id);
  if (s == nullptr || Has(id) || SkillPoints < s->Cost) return false;
  return std::all_of(s->Requires.begin(), s->Requires.end(), [&](const std::string& r) { return Has(r); });
}

bool Progress::Unlock(const Catalog& cat, std::string_view id) {
  if (!CanUnlock(cat, id)) return false;
  SkillPoints -= cat.Skill(id)->Cost;
  Skills[std::string(id)] = true;
  return true;
}

bool Progress::Own(std::string_view id) const {
  auto it = Items.find(std::string(id));
  return it != Items.end() && it->second;
}

bool Progress::Give(const Catalog& cat, std::string_view id) {
  const auto* item = cat.Item(id);
  if (item == nullptr || Own(id)) return false;
  Items[item->ID] = true;
  auto worn = Equipped.find(item->Slot);
  if (worn == Equipped.end() || worn->second.empty()) Equipped[item->Slot] = item->ID;
  return true;
}

bool Progress::Buy(const Catalog& cat, std::string_view id, const std::function<bool(int)>& pay) {
  const auto* item = cat.Item(id);
  if (item == nullptr || item->Price <= 0 || Own(id)) return false;
  if (!pay || !pay(item->Price)) return false;
  return Give(cat, id);
}

bool Progress::Equip(const Catalog& cat, std::string_view id) {
  const auto* item = cat.Item(id);
  if (item == nullptr || !Own(id)) return false;
  Equipped[item->Slot] = item->ID;
  return true;
}

void Progress::Unequip(std::string_view slot) { Equipped.erase(std::string(slot)); }

const Item* Progress::Worn(const Catalog& cat, std::string_view slot) const {
  auto it = Equipped.find(std::string(slot));
  if (it == Equipped.end()) return nullptr;
  return cat.Item(it->second);
}

bool Progress::RecordLevel(const std::string& id, bool cleared, int stars, int score) {
  LevelResult& r = Levels[id];
  r.Attempts = clampInt(static_cast<long long>(r.Attempts) + 1);
  if (!cleared) return false;
  bool first = !r.Cleared;
  r.Cleared = true;
  r.Stars = std::max(r.Stars, stars);
  r.Score = std::max(r.Score, score);
  return first;
}

bool Progress::Cleared(const std::string& id) const {
  auto it = Levels.find(id);
  return it != Levels.end() && it->second.Cleared;
}

bool Progress::Unlocked(const std::vector<level::LevelPtr>& levels, std::string_view id) const {
  const level::Level* lvl = nullptr;
  for (const auto& l : levels) {
    if (l && l->ID == id) lvl = l.get();  // the last of several with this id
  }
  if (lvl == nullptr || lvl->Kind == "leg") return false;
  if (lvl->Kind == "side") return Cleared(lvl->Parent);
  if (lvl->Order < 2) return true;
  for (const auto& l : levels) {
    if (l && l->Kind != "side" && l->Order == lvl->Order - 1) return Cleared(l->ID);
  }
  return false;
}

int Progress::TotalStars() const {
  long long sum = 0;
  for (const auto& [id, r] : Levels) sum += r.Stars;
  return clampInt(sum);
}

int Progress::NewGamePlus() {
  Levels.clear();
  Items.clear();
  Equipped.clear();
  NGPlus = clampInt(static_cast<long long>(NGPlus) + 1);
  return NGPlus;
}

Aggregate Progress::Effects(const Catalog& cat) const {
  Aggregate a;
  for (const auto& [id, owned] : Skills) {
    if (!owned) continue;
    if (const auto* s = cat.Skill(id)) merge(a, s->Effect);
  }
  for (auto slot : Slots) {
    const auto* item = Worn(cat, slot);
    if (item == nullptr) continue;
    merge(a, item->Effect);
    if (item->Tint.size() == 3) {
      for (size_t i = 0; i < 3; ++i) a.Tint[i] *= static_cast<float>(item->Tint[i]);
    }
  }
  return a;
}

core::Status Decode(const json::Json& j, LevelResult& r) { return core::json::DecodeFields(j, r); }

core::Status Decode(const json::Json& j, Progress& p) { return core::json::DecodeFields(j, p); }

}  // namespace ekiroam::progress
