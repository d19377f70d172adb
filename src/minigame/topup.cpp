#include "minigame/topup.hpp"

#include <algorithm>

#include "minigame/rand_src.hpp"

namespace ekiroam::minigame {

TopUp NewTopUp(rng::Seed seed, int cash, const std::vector<std::string>& members) {
  randSrc r = newRand(seed, "topup");
  TopUp g;
  g.Buttons.assign(topUpButtons.begin(), topUpButtons.end());
  r.shuffle(std::ssize(g.Buttons), [&](int i, int j) { std::swap(g.Buttons[i], g.Buttons[j]); });
  g.MaxCash = cash;
  if (members.size() > 1) {
    g.Members = members;
    g.Stage = TopUpPickMember;
  }
  for (int a : topUpAmounts)
    if (a <= cash) g.Amounts.push_back(a);
  // Not even the smallest amount: nothing to do at the machine.
  if (g.Amounts.empty()) g.end(false);
  return g;
}

void TopUp::Update(const Input& in, double dt) {
  if (done) return;
  if (in.Cancel) {
    end(false);
    return;
  }
  if (Penalty > timeEps) {
    Penalty = std::max(0.0, Penalty - dt);
    return;
  }
  switch (Stage) {
    case TopUpPickMember:
      if (in.Move != 0) Cursor = wrap(Cursor, in.Move, std::ssize(Members));
      if (in.Confirm) {
        Member = Cursor;
        Stage = TopUpMenu;
        Cursor = 0;
      }
      break;
    case TopUpMenu:
      if (int step = 2 * in.Move + in.MoveX; step != 0) Cursor = wrap(Cursor, step, 4);
      if (in.Confirm) {
        if (Buttons[Cursor] == topUpButtons[0]) {
          Stage = TopUpAmount;
          Cursor = 0;
        } else {
          Mistakes++;
          Penalty = 1.5;
        }
      }
      break;
    case TopUpAmount:
      if (in.Move != 0) Cursor = wrap(Cursor, in.Move, std::ssize(Amounts));
      if (in.Confirm) {
        Amount = Amounts[Cursor];
        Stage = TopUpInsert;
      }
      break;
    case TopUpInsert:
      if (in.Hold) {
        Fill += 0.8 * dt;
      } else {
        Fill = std::max(0.0, Fill - 1.2 * dt);
      }
      if (Fill >= 1 - timeEps) {
        Fill = 1;
        end(true);
      }
      break;
  }
}

}  // namespace ekiroam::minigame
