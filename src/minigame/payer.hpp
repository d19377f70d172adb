// Choosing who pays at the kiosk when every member has an own card.
#pragma once

#include <optional>
#include <vector>

#include "minigame/game.hpp"

namespace ekiroam::minigame {

struct Payer : Base {
  int Price = 0;  // yen
  std::vector<PayOption> Options;
  int Cursor = 0;
  std::optional<PayOption> Chosen;
  bool Refused = false;  // the last choice lacked the money

  bool CanAfford(int i) const;
  void Update(const Input& in, double dt) override;
};

}  // namespace ekiroam::minigame
