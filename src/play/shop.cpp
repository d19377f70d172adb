/*
 * Builds the kiosk's list of wares, then runs it tick by tick: input moves a cursor or buys, and
 * drawing shows the result. The wares are copied into the shop when it opens, while ownership and
 * cash are read afresh on each tick and frame, so a purchase shows at once in the row's colour and
 * price. The answer to a purchase stays in msg until the next confirm replaces it.
 */
#include "play/shop.hpp"

#include "core/format.hpp"
#include "core/wrap.hpp"
#include "play/frame.hpp"
#include "scenes/items_scene.hpp"
#include "ui/colors.hpp"
#include "ui/layout_probe.hpp"
#include "ui/screen.hpp"

namespace ekiroam::play {

using scenes::effectText;
using ui::kMargin;

Shop OpenShop(Game& g, const level::Level& lvl, const sim::Run& r) {
  std::vector<std::string> ids = lvl.Shop;
  if (ids.empty()) {
    std::vector<const progress::Item*> pool = g.Catalog.Purchasable();
    // Seeding from the run, under the label "shop", gives the same wares each time the kiosk opens
    // in that run, as long as the pool comes in the same order.
    rng::Rand rand = r.Seed.Derive("shop").New();
    rand.Shuffle(std::ssize(pool), [&](int i, int j) {
      std::swap(pool[static_cast<size_t>(i)], pool[static_cast<size_t>(j)]);
    });
    for (size_t i = 0; i < pool.size() && i < 5; ++i) ids.push_back(pool[i]->ID);
  }
  Shop st;
  // An id the catalogue doesn't know is dropped, so the shop may hold fewer wares than ids, or
  // none.
  for (const auto& id : ids)
    if (const progress::Item* it = g.Catalog.Item(id)) st.items.push_back(*it);
  return st;
}

bool Shop::Update(Game& g) {
  // Tested before the empty check, so that a shop without wares can still be closed.
  if (backJustPressed(g.input) || letterJustPressed(g.input, 'b')) return false;
  const int n = std::ssize(items);
  if (n == 0) return true;
  cursor = core::WrapIndex(cursor + menuMove(g.input), n);
  if (!confirmJustPressed(g.input)) return true;
  const progress::Item& item = items[static_cast<size_t>(cursor)];
  // Asked first, so confirming on an owned item never reaches the payment.
  if (g.Progress->Own(item.ID)) {
    msg = g.Assets->T("shop.owned");
  } else if (g.Progress->Buy(g.Catalog, item.ID, [&](int yen) { return g.Wallet->PayCash(yen); })) {
    msg = core::Sprintf(g.Assets->T("shop.bought"), item.Name.Get(g.Assets->lang));
    g.Save();
  } else {
    msg = g.Assets->T("shop.too_expensive");
  }
  return true;
}

void Shop::Draw(Game& g, gfx::Image& screen) {
  const Assets& a = *g.Assets;
  texts.Begin(a.TextsVersion);
  const int cash = g.Wallet->Cash;
  const int left = kCardX + kMargin, right = kCardX + kCardW - 10;  // the price column ends here
  gfx::FillRect(screen, kCardX, kCardY, kCardW, kCardH, kPanel);
  gfx::FillRect(screen, kCardX, kCardY, kCardW, 3, kAccent);
  notePanel("shop", kCardX, kCardY, kCardW, kCardH);
  a.DrawBig(screen, "売店", left, 36, kAccent);
  a.Draw(
      screen,
      texts.Text(
          "title",
          [&] { return core::Sprintf("%s   %s %s", a.T("shop.title"), a.T("hud.cash"), a.Yen(cash)); }, cash),
      56, 38, kWhite);
  for (size_t i = 0; i < items.size(); ++i) {
    const progress::Item& it = items[i];
    const int y = 60 + kLineH * static_cast<int>(i);
    if (static_cast<int>(i) == cursor) gfx::FillRect(screen, left - 2, y - 1, kCardW - 12, kLineH, kLine);
    const bool owned = g.Progress->Own(it.ID);
    // Cash equal to the price is enough: with 300 in hand, an item at 300 is white and one at 301
    // dim.
    const gfx::Color col = owned ? kGreen : (cash < it.Price ? kDim : kWhite);
    const int row = static_cast<int>(i);
    a.Draw(screen,
           texts.Text(
               {"name", row}, [&] { return it.Name.Get(a.lang); }, it.ID),
           left, y, col);
    // Made before the effect, whose room depends on this width: a price 30 pixels wide leaves
    // right - 166.
    const std::string& price = texts.Text(
        {"price", row}, [&] { return owned ? a.T("items.owned_short") : core::Sprintf("%d円", it.Price); },
        owned, it.Price);
    // The effect stops short of the price.
    const int room = right - a.Width(price) - 6 - 130;
    a.Draw(screen,
           texts.Text(
               {"effect", row}, [&] { return a.fitText(effectText(g, it.Effect), room); }, it.ID, room),
           130, y, kDim);
    a.Draw(screen, price, right - a.Width(price), y, col);
  }
  if (!msg.empty()) a.Draw(screen, msg, left, 142, kAccent);
  a.Draw(screen, a.T("shop.hint"), left, 154, kDim);
  closePanel();
}

}  // namespace ekiroam::play
