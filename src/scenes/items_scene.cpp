// The items screen, and the effect line it shares with the kiosk shop.
#include "scenes/items_scene.hpp"

#include <algorithm>

#include "core/format.hpp"
#include "game/game.hpp"
#include "scenes/scene_kit.hpp"
#include "ui/colors.hpp"

namespace ekiroam::scenes {

namespace {

int slotIndex(const std::string& slot) {
  for (size_t i = 0; i < progress::Slots.size(); ++i)
    if (progress::Slots[i] == slot) return static_cast<int>(i);
  return static_cast<int>(progress::Slots.size());
}

}  // namespace

std::string effectText(const Game& g, const progress::Effect& e) {
  const Assets& a = *g.Assets;
  std::vector<std::string> parts;
  for (const auto& [name, factor] : e.Stats)  // std::map: byte order of the names
    parts.push_back(core::Sprintf("%s %+.0f%%", a.T("stat." + name), (factor - 1) * 100));
  if (e.Kana) parts.push_back(a.T("effect.kana"));
  if (e.FogRadius > 0) parts.push_back(core::Sprintf(a.T("effect.fog"), e.FogRadius));
  if (e.Landmarks) parts.push_back(a.T("effect.landmarks"));
  if (e.FreeGates) parts.push_back(a.T("effect.free_gates"));
  if (!e.RevealLevel.empty()) parts.push_back(core::Sprintf(a.T("effect.reveal"), e.RevealLevel));
  if (e.Battery) parts.push_back(a.T("effect.battery"));
  return core::Join(parts, ", ");
}

std::shared_ptr<ItemsScene> NewItemsScene(Game& g) {
  auto s = std::make_shared<ItemsScene>();
  for (const auto& it : g.Catalog.Items)
    if (g.Progress->Own(it.ID)) s->items.push_back(it);
  std::stable_sort(s->items.begin(), s->items.end(), [](const progress::Item& a, const progress::Item& b) {
    int sa = slotIndex(a.Slot), sb = slotIndex(b.Slot);
    if (sa != sb) return sa < sb;
    return a.Price < b.Price;
  });
  return s;
}

core::Status ItemsScene::Update(Game& g) {
  if (backJustPressed(g.input) || letterJustPressed(g.input, 'i')) {
    g.Return();
    return core::Ok();
  }
  scroll(g.input, std::ssize(items), 8, sel, top);
  if (items.empty() || !confirmJustPressed(g.input)) return core::Ok();
  const progress::Item& it = items[static_cast<size_t>(sel)];
  const Assets& a = *g.Assets;
  const progress::Item* worn = g.Progress->Worn(g.Catalog, it.Slot);
  if (worn != nullptr && worn->ID == it.ID) {
    g.Progress->Unequip(it.Slot);
    msg = core::Sprintf(a.T("items.removed"), it.Name.Get(a.lang));
  } else {
    g.Progress->Equip(g.Catalog, it.ID);
    msg = core::Sprintf(a.T("items.worn"), it.Name.Get(a.lang));
  }
  g.Save();
  return core::Ok();
}

void ItemsScene::Draw(Game& g, gfx::Image& s) {
  const Assets& a = *g.Assets;
  int owned = 0;
  for (const auto& it : g.Catalog.Items)
    if (g.Progress->Own(it.ID)) ++owned;
  listFrame(a, s, a.T("items.title"),
            core::Sprintf("%d/%d %s   %s %s", owned, std::ssize(g.Catalog.Items), a.T("items.owned"),
                          a.T("hud.cash"), a.Yen(g.Wallet->Cash)));
  if (items.empty()) a.Draw(s, a.T("items.none"), kMargin, 30, kDim);
  for (int row = 0; row < 8 && top + row < std::ssize(items); ++row) {
    const int i = top + row;
    const progress::Item& it = items[static_cast<size_t>(i)];
    const int y = 30 + 12 * row;
    if (i == sel) gfx::FillRect(s, kInset, y - 1, kWideW, kLineH, kLine);
    a.Draw(s, a.T("slot." + it.Slot), kMargin, y, kDim);
    const progress::Item* worn = g.Progress->Worn(g.Catalog, it.Slot);
    const bool wearing = worn != nullptr && worn->ID == it.ID;
    a.Draw(s, a.fitText(it.Name.Get(a.lang), 88), 60, y, wearing ? kGreen : kWhite);
    std::string right = wearing ? a.T("items.wearing") : "";
    int rightW = right.empty() ? 0 : a.Width(right) + 4;
    a.Draw(s, a.fitText(effectText(g, it.Effect), 162 - rightW), 150, y, kDim);
    if (wearing) a.Draw(s, right, kTextRight - a.Width(right), y, kGreen);
  }
  progress::Aggregate agg = g.Effects();
  std::vector<std::string> stat;
  for (size_t k = 0; k < progress::StatNames.size(); ++k)
    stat.push_back(a.T("stat." + std::string(progress::StatNames[k])));
  // Five stats do not fit one line in every language: then the rest goes on
  // a second line, broken between two stats, and both move up a little to
  // stay clear of the message.
  std::vector<std::string> totals{
      core::Sprintf("%s: %s %.0f%%", a.T("items.total"), stat[0], agg.Stats[0] * 100)};
  for (size_t k = 1; k < stat.size(); ++k) {
    std::string part = core::Sprintf("%s %.0f%%", stat[k], agg.Stats[k] * 100);
    if (a.Width(totals.back() + "  " + part) <= kTextW)
      totals.back() += "  " + part;
    else
      totals.push_back(part);
  }
  if (totals.size() > 2) totals.resize(2);
  const int totalsY = totals.size() > 1 ? 130 : 134;
  for (size_t k = 0; k < totals.size(); ++k)
    a.Draw(s, totals[k], kMargin, totalsY + 12 * static_cast<int>(k), kDim);
  if (!msg.empty()) a.Draw(s, msg, kMargin, kMessageY, kAccent);
  a.Draw(s, a.T("items.hint"), kMargin, kHintY - 1, kDim);
}

}  // namespace ekiroam::scenes
