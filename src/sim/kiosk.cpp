// The kiosk: buying for the members who want something, with one card or,
// where each traveller has a card of their own, through the payer.
#include "core/format.hpp"
#include "minigame/payer.hpp"
#include "sim/run.hpp"

namespace ekiroam::sim {

void Run::buyAtKiosk() {
  if (KioskCount() == 0) return;
  if (Level->IndividualCards && Party.Size() > 1) {
    minigame::Payer& payer = Mini.emplace<minigame::Payer>();
    payer.Price = KioskPrice();
    payer.Options = payOptions();
    for (size_t i = 0; i < payer.Options.size(); i++) {
      if (payer.CanAfford(static_cast<int>(i))) {
        payer.Cursor = static_cast<int>(i);
        break;
      }
    }
    return;
  }
  purchaseAtKiosk([this](int yen) { return Wallet->PayCard(yen); });
}

std::vector<minigame::PayOption> Run::payOptions() const {
  std::vector<minigame::PayOption> out;
  out.push_back({.Name = "", .Cash = true, .Member = 0, .Yen = Wallet->Cash});
  const auto& members = Party.Members;
  out.push_back({.Name = members.empty() ? "" : members[0].Name,
                 .Cash = false,
                 .Member = 0,
                 .Yen = Wallet->CardUsable() ? Wallet->Card : 0});
  for (size_t i = 1; i < members.size(); i++)
    out.push_back(
        {.Name = members[i].Name, .Cash = false, .Member = static_cast<int>(i), .Yen = members[i].Card});
  return out;
}

void Run::purchaseAtKiosk(const std::function<bool(int)>& pay) {
  int served = Party.BuyAtKiosk(pay);
  if (served <= 0) return;
  Served += served;
  if (poisoned) return;
  rng::Rand r = Seed.Derive(core::Sprintf("poison:%d", Served)).New();
  if (r.Float() < 0.05 / Stats[StatLuck]) {
    poisoned = true;
    flash("hud.poisoned");
  }
}

std::function<bool(int)> Run::payFrom(int member) {
  return [this, member](int yen) {
    if (member < 0 || member >= Party.Size()) return false;
    return Wallet->PayMember(Party.Members[member].Card, yen);
  };
}

}  // namespace ekiroam::sim
