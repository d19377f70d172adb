#include "game/extra_levels.hpp"

#include <set>

#include "core/files.hpp"
#include "core/format.hpp"

namespace ekiroam::game {

std::string ExtraLevelsDir() {
  std::string dir = core::UserDir("XDG_DATA_HOME", ".local/share");
  if (dir.empty()) return "";
  return core::JoinPath(core::JoinPath(dir, "ekiroam"), "levels");
}

ExtraLevels LoadExtraLevels(const std::string& dir, const std::vector<level::LevelPtr>& campaign) {
  ExtraLevels out;
  // No folder, or one without levels: nothing of the player's own.
  if (dir.empty() || !core::IsDir(dir)) return out;
  if (auto names = level::List(dir); names && names->empty()) return out;
  std::shared_ptr<const nav::Network> net;
  std::set<std::string> taken;
  for (const level::LevelPtr& l : campaign) {
    taken.insert(l->ID);
    if (!net && l->Net) net = l->Net;
  }
  level::FolderCheck check = level::CheckFolder(dir, net);
  out.Problems = std::move(check.Problems);
  for (level::LevelPtr& l : check.Levels) {
    const std::string file = core::JoinPath(dir, l->ID + ".json");
    if (taken.contains(l->ID))
      out.Problems.push_back(
          core::Sprintf("%s: level %s: kampanjen har redan en bana med det id:t", file, l->ID));
    else if (l->IsSide())
      out.Problems.push_back(core::Sprintf(
          "%s: level %s: en egen bana är en huvudbana eller en etapp, ingen sidobana", file, l->ID));
    else
      out.Levels.push_back(std::move(l));
  }
  return out;
}

}  // namespace ekiroam::game
