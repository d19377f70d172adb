#include "minigame/payer.hpp"

namespace ekiroam::minigame {

bool Payer::CanAfford(int i) const { return i >= 0 && i < std::ssize(Options) && Options[i].Yen >= Price; }

void Payer::Update(const Input& in, double) {
  if (done || Options.empty()) return;
  if (in.Cancel) {
    end(false);
    return;
  }
  if (int step = in.Move + in.MoveX; step != 0) {
    Cursor = wrap(Cursor, step, std::ssize(Options));
    Refused = false;
  }
  if (in.Confirm) {
    if (!CanAfford(Cursor)) {
      Refused = true;
    } else {
      Chosen = Options[Cursor];
      end(true);
    }
  }
}

}  // namespace ekiroam::minigame
