#include "game/word_export.hpp"

#include <cstdlib>

#include "core/files.hpp"
#include "game/game.hpp"
#include "lang/words_export.hpp"

namespace ekiroam::game {

std::string DefaultWordsPath() {
  std::string dir = core::UserDir("XDG_DATA_HOME", ".local/share");
  if (dir.empty()) return "";
  return core::JoinPath(core::JoinPath(dir, "ekiroam"), "words.txt");
}

std::string WordsPath(const Game& g) {
  if (!g.exportPath.empty()) return g.exportPath;
  if (g.savePath.empty()) return "";
  return DefaultWordsPath();
}

core::Result<int> ExportWords(Game& g, const std::string& path) {
  const ui::Assets& a = *g.Assets;
  // The deck never replaces the save or its backup.
  if (!g.SaveFileAt(path).empty())
    return core::Failf("ordlista: %s är sparfilen; välj ett annat filnamn", path);
  return lang::ExportWords(path, *a.Dict, *g.Know, a.lang);
}

std::string ShortPath(const std::string& path) {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return path;
  std::string h = core::CleanPath(home);
  if (h != "/" && path.size() > h.size() && path.starts_with(h) && path[h.size()] == '/')
    return "~" + path.substr(h.size());
  return path;
}

}  // namespace ekiroam::game
