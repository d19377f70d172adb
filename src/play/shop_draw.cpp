// The kiosk shop, drawn last over everything: the wares with their effects
// and prices, what the wallet holds and the answer to the last purchase.
#include "core/format.hpp"
#include "game/game.hpp"
#include "play/level_scene.hpp"
#include "scenes/items_scene.hpp"
#include "ui/colors.hpp"
#include "ui/layout_probe.hpp"

namespace ekiroam::play {

using scenes::effectText;
using ui::closePanel;
using ui::kAccent;
using ui::kDim;
using ui::kGreen;
using ui::kLine;
using ui::kPanel;
using ui::kWhite;
using ui::notePanel;

void LevelScene::drawShop(Game& g, gfx::Image& screen) const {
  if (!shop) return;
  const Assets& a = *g.Assets;
  const int cash = g.Wallet->Cash;
  gfx::FillRect(screen, 12, 28, 296, 142, kPanel);
  gfx::FillRect(screen, 12, 28, 296, 3, kAccent);
  notePanel("shop", 12, 28, 296, 142);
  a.DrawBig(screen, "売店", 20, 36, kAccent);
  a.Draw(screen, core::Sprintf("%s   %s %s", a.T("shop.title"), a.T("hud.cash"), a.Yen(cash)), 56, 38,
         kWhite);
  for (size_t i = 0; i < shop->items.size(); ++i) {
    const progress::Item& it = shop->items[i];
    const int y = 60 + 12 * static_cast<int>(i);
    if (static_cast<int>(i) == shop->cursor) gfx::FillRect(screen, 18, y - 1, 284, 12, kLine);
    const bool owned = g.Progress->Own(it.ID);
    const gfx::Color col = owned ? kGreen : (cash < it.Price ? kDim : kWhite);
    a.Draw(screen, it.Name.Get(a.lang), 20, y, col);
    std::string price = owned ? a.T("items.owned_short") : core::Sprintf("%d円", it.Price);
    // The effect stops short of the price.
    a.Draw(screen, a.fitText(effectText(g, it.Effect), 298 - a.Width(price) - 6 - 130), 130, y, kDim);
    a.Draw(screen, price, 298 - a.Width(price), y, col);
  }
  if (!shop->msg.empty()) a.Draw(screen, shop->msg, 20, 142, kAccent);
  a.Draw(screen, a.T("shop.hint"), 20, 154, kDim);
  closePanel();
}

}  // namespace ekiroam::play
