#include "render.hpp"

#include "core/files.hpp"
#include "core/format.hpp"
#include "gfx/png.hpp"
#include "world/preview.hpp"

namespace ekiroam::levelcheck {

core::Result<int> RenderLevels(const std::string& dir, const std::vector<level::LevelPtr>& levels) {
  auto g = world::NewPreviewGame(levels);
  if (!g) return core::Failf("render: %w", g.error());
  if (auto st = core::MakeDirs(dir); !st) return core::Failf("render: %w", st.error());
  int n = 0;
  for (const level::LevelPtr& l : levels) {
    for (const world::FloorPicture& f : world::RenderLevel(**g, l)) {
      std::string path = core::JoinPath(dir, core::Sprintf("%s-%d.png", l->ID, f.Z));
      if (auto st = gfx::SavePNG(path, f.Image); !st) return core::Failf("render: %w", st.error());
      ++n;
    }
  }
  return n;
}

}  // namespace ekiroam::levelcheck
