// Charging an IC card at the machine: pick whose card, press the right
// button, choose the amount and hold confirm while the money goes in.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "minigame/game.hpp"
#include "rng/rng.hpp"

namespace ekiroam::minigame {

// charge, ticket, commuter pass, cancel: only the first is right.
inline const std::array<std::string, 4> topUpButtons = {"チャージ", "きっぷ", "定期券", "取消"};
inline constexpr std::array<int, 4> topUpAmounts = {1000, 2000, 3000, 5000};

enum TopUpStage : int { TopUpMenu = 0, TopUpAmount = 1, TopUpInsert = 2, TopUpPickMember = 3 };

struct TopUp : Base {
  std::vector<std::string> Members;  // empty when there is only the wallet's card
  int Member = 0;                    // whose card is filled; 0 is the wallet's card
  TopUpStage Stage = TopUpMenu;
  std::vector<std::string> Buttons;  // the four labels, shuffled
  int Cursor = 0;
  std::vector<int> Amounts;  // yen amounts offered
  int Mistakes = 0;
  double Penalty = 0;  // seconds of lock-out left
  double Fill = 0;     // 0 to 1, money inserted
  int Amount = 0;      // chosen yen
  int MaxCash = 0;

  void Update(const Input& in, double dt) override;
};

// members: every member's name with individual cards, else empty.
TopUp NewTopUp(rng::Seed seed, int cash, const std::vector<std::string>& members);

}  // namespace ekiroam::minigame
