// A recorder of where the screens put their texts, for the layout tests:
// every text drawn through Assets, with its measured box and the panel it is
// drawn on, and the boxes (the leader and his party) that no HUD panel may
// cover. The game never sets it; the drawing code only marks its panels.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ekiroam::ui {

struct probeBox {
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;
  bool hud = false;    // a HUD panel that must keep clear of the party
  bool clips = false;  // its texts scroll through it and are cut at its edges
  int seq = 0;         // drawing order among panels and texts
};

struct probeText {
  std::string text;
  int x = 0, y = 0, w = 0, h = 0;
  int panel = -1;  // index into layoutProbe::panels, -1 for the open screen
  int seq = 0;
};

// A text cut with two dots: what it was and what it became.
struct probeCut {
  std::string full, cut;
  int fullW = 0;
};

struct layoutProbe {
  std::vector<probeText> texts;
  std::vector<probeCut> cuts;
  std::vector<probeBox> panels;
  std::vector<probeBox> keepClear;
  int open = -1;  // the panel that texts drawn now belong to
  int seq = 0;
};

// Set only by tests; null while the game runs.
extern layoutProbe* activeProbe;

// The texts drawn from now on belong to this panel, until closePanel.
void notePanel(const char* name, int x, int y, int w, int h, bool hud = false, bool clips = false);
void closePanel();
// A box of the world that no HUD panel may cover.
void noteKeepClear(const std::string& name, int x, int y, int w, int h);
void noteText(std::string_view text, double x, double y, int w, int h);
void noteCut(const std::string& full, const std::string& cut, int fullW);

}  // namespace ekiroam::ui
