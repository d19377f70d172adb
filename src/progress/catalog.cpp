#include "progress/catalog.hpp"

#include <algorithm>

#include "core/format.hpp"

namespace ekiroam::progress {

namespace json = core::json;
using core::Errorf;
using core::Fail;
using core::Failf;
using core::Ok;
using core::Result;
using core::Status;

namespace {

struct skillsFile {
  std::vector<progress::Skill> skills;
};
struct itemsFile {
  std::vector<progress::Item> items;
};

Status Decode(const json::Json& j, skillsFile& f) { return json::Object(j).Field("skills", f.skills).Done(); }
Status Decode(const json::Json& j, itemsFile& f) { return json::Object(j).Field("items", f.items).Done(); }

// A display name needs both a Swedish and an English text.
bool hasNames(const level::Text& t) {
  for (const char* lang : {"sv", "en"}) {
    auto it = t.find(lang);
    if (it == t.end() || it->second.empty()) return false;
  }
  return true;
}

Status validate(const Effect& e) {
  for (const auto& [name, factor] : e.Stats) {
    if (StatIndex(name) < 0) return Failf("okänd stat %q", name);
    if (!(factor > 0 && factor <= 3)) return Failf("stat %s=%v utanför 0..3", name, factor);
  }
  return Ok();
}

}  // namespace

int StatIndex(std::string_view name) {
  for (size_t i = 0; i < StatNames.size(); ++i) {
    if (StatNames[i] == name) return static_cast<int>(i);
  }
  return -1;
}

Status Decode(const json::Json& j, Effect& e) {
  return json::Object(j)
      .Field("stats", e.Stats)
      .Field("kana", e.Kana)
      .Field("fogRadius", e.FogRadius)
      .Field("landmarks", e.Landmarks)
      .Field("freeGates", e.FreeGates)
      .Field("revealLevel", e.RevealLevel)
      .Field("battery", e.Battery)
      .Done();
}

Status Decode(const json::Json& j, Skill& s) {
  return json::Object(j)
      .Field("id", s.ID)
      .Field("branch", s.Branch)
      .Field("name", s.Name)
      .Field("desc", s.Desc)
      .Field("cost", s.Cost)
      .Field("requires", s.Requires)
      .Field("effect", s.Effect)
      .Done();
}

Status Decode(const json::Json& j, Item& it) {
  return json::Object(j)
      .Field("id", it.ID)
      .Field("kind", it.Kind)
      .Field("slot", it.Slot)
      .Field("name", it.Name)
      .Field("price", it.Price)
      .Field("effect", it.Effect)
      .Field("tint", it.Tint)
      .Done();
}

Result<Catalog> LoadCatalog(std::string_view skillsJSON, std::string_view itemsJSON) {
  skillsFile sf;
  if (auto st = json::Unmarshal(skillsJSON, sf); !st) return Failf("skills.json: %w", st.error());
  itemsFile itf;
  if (auto st = json::Unmarshal(itemsJSON, itf); !st) return Failf("items.json: %w", st.error());

  Catalog c;
  c.Skills = std::move(sf.skills);
  c.Items = std::move(itf.items);
  for (size_t i = 0; i < c.Skills.size(); ++i) {
    const auto& s = c.Skills[i];
    if (s.ID.empty() || s.Cost < 1 || !hasNames(s.Name)) return Failf("skill %q: saknar id/cost/namn", s.ID);
    if (c.skills.contains(s.ID)) return Failf("skill %q: dubblett", s.ID);
    if (auto st = validate(s.Effect); !st) return Failf("skill %q: %w", s.ID, st.error());
    c.skills.emplace(s.ID, i);
  }
  // Requirements may name skills later in the file, so they are checked
  // once every skill is known. Cycles make a skill unbuyable, nothing worse.
  for (const auto& s : c.Skills) {
    for (const auto& req : s.Requires) {
      if (!c.skills.contains(req)) return Failf("skill %q kräver okänd skill %q", s.ID, req);
    }
  }
  for (size_t i = 0; i < c.Items.size(); ++i) {
    const auto& it = c.Items[i];
    if (it.ID.empty() || !hasNames(it.Name)) return Failf("item %q: saknar id/namn", it.ID);
    if (c.items.contains(it.ID)) return Failf("item %q: dubblett", it.ID);
    if (std::find(Slots.begin(), Slots.end(), it.Slot) == Slots.end())
      return Failf("item %q: okänd slot %q", it.ID, it.Slot);
    if (it.Price < 0 || (!it.Tint.empty() && it.Tint.size() != 3)) return Failf("item %q: pris/tint", it.ID);
    if (auto st = validate(it.Effect); !st) return Failf("item %q: %w", it.ID, st.error());
    c.items.emplace(it.ID, i);
  }
  return c;
}

Status CheckItems(const Catalog& cat, const level::Level& l) {
  for (const std::string& id : l.Rewards.Items)
    if (cat.Item(id) == nullptr) return Failf("level %s: rewards.items: okänt föremål %q", l.ID, id);
  for (const std::string& id : l.Shop) {
    const progress::Item* it = cat.Item(id);
    if (it == nullptr) return Failf("level %s: shop: okänt föremål %q", l.ID, id);
    if (it->Price <= 0) return Failf("level %s: shop: %q har inget pris och kan inte köpas", l.ID, id);
  }
  return Ok();
}

Status CheckReveals(const Catalog& cat, const std::vector<level::LevelPtr>& levels) {
  auto known = [&](const std::string& id) {
    return std::any_of(levels.begin(), levels.end(),
                       [&](const level::LevelPtr& l) { return l && l->ID == id; });
  };
  for (const auto& s : cat.Skills)
    if (!s.Effect.RevealLevel.empty() && !known(s.Effect.RevealLevel))
      return Failf("skill %q: revealLevel %q: ingen bana har det id:t", s.ID, s.Effect.RevealLevel);
  for (const auto& it : cat.Items)
    if (!it.Effect.RevealLevel.empty() && !known(it.Effect.RevealLevel))
      return Failf("item %q: revealLevel %q: ingen bana har det id:t", it.ID, it.Effect.RevealLevel);
  return Ok();
}

const Skill* Catalog::Skill(std::string_view id) const {
  auto it = skills.find(id);
  return it == skills.end() ? nullptr : &Skills[it->second];
}

const Item* Catalog::Item(std::string_view id) const {
  auto it = items.find(id);
  return it == items.end() ? nullptr : &Items[it->second];
}

std::vector<const Item*> Catalog::Purchasable() const {
  std::vector<const progress::Item*> out;
  for (const auto& it : Items) {
    if (it.Price > 0) out.push_back(&it);
  }
  std::stable_sort(out.begin(), out.end(), [](const auto* a, const auto* b) { return a->Price < b->Price; });
  return out;
}

int Catalog::ThirdCost() const {
  auto list = Purchasable();
  size_t n = (list.size() + 2) / 3;
  long long sum = 0;
  for (size_t i = 0; i < n; ++i) sum += list[i]->Price;
  return static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
}

}  // namespace ekiroam::progress
