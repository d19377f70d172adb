#include "ui/layout_probe.hpp"

#include <cmath>

namespace ekiroam::ui {

layoutProbe* activeProbe = nullptr;

void notePanel(const char* name, int x, int y, int w, int h, bool hud, bool clips) {
  if (activeProbe == nullptr) return;
  activeProbe->panels.push_back({name, x, y, w, h, hud, clips, activeProbe->seq++});
  activeProbe->open = std::ssize(activeProbe->panels) - 1;
}

void closePanel() {
  if (activeProbe != nullptr) activeProbe->open = -1;
}

void noteKeepClear(const std::string& name, int x, int y, int w, int h) {
  if (activeProbe != nullptr)
    activeProbe->keepClear.push_back({name, x, y, w, h, false, false, activeProbe->seq++});
}

void noteText(std::string_view text, double x, double y, int w, int h) {
  if (activeProbe == nullptr || text.empty() || w <= 0) return;
  activeProbe->texts.push_back({std::string(text), static_cast<int>(std::lround(x)),
                                static_cast<int>(std::lround(y)), w, h, activeProbe->open,
                                activeProbe->seq++});
}

void noteCut(const std::string& full, const std::string& cut, int fullW) {
  if (activeProbe != nullptr) activeProbe->cuts.push_back({full, cut, fullW});
}

}  // namespace ekiroam::ui
