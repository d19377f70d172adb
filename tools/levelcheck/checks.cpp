#include "checks.hpp"

#include <optional>

#include "core/files.hpp"
#include "core/format.hpp"
#include "nav/network.hpp"
#include "progress/catalog.hpp"
#include "res/res.hpp"

namespace ekiroam::levelcheck {

namespace {

// The data file beside the folder (rel from it) when there is one, else the
// game's own (elems in the resource folder); "" when neither exists.
std::string besideOrGame(const std::string& folder, const std::string& rel, res::Elems elems) {
  const std::string beside = core::CleanPath(core::JoinPath(folder, rel));
  if (core::StatPath(beside)) return beside;
  auto p = res::Path(elems);
  if (p && core::StatPath(*p)) return *p;
  return "";
}

void unknownIn(std::vector<std::string>& out, const lang::Dictionary& dict, const std::string& where,
               const std::string& text) {
  const auto unknown = dict.Unknown(text);
  if (unknown.empty()) return;
  std::string pieces;
  for (const std::string& u : unknown) pieces += (pieces.empty() ? "" : ", ") + u;
  out.push_back(core::Sprintf("%s %q: no dictionary word covers %s", where, text, pieces));
}

// The world map as the game builds it from the folder: every side level's
// parent a main level, no gap in the main orders. Only when every file
// loaded, as a refused one would leave gaps of its own.
void checkMap(Report& r, const std::string& folder, bool allLoaded) {
  if (!allLoaded) return;
  if (auto st = level::ValidateMap(r.Levels); !st) r.Problems.push_back(folder + ": " + st.error().Message());
}

// The catalogue beside the folder, or the game's, for the items the levels
// give and sell; none when it cannot be read (a problem of its own).
std::optional<progress::Catalog> loadCatalog(Report& r, const std::string& folder) {
  const std::string sp = besideOrGame(folder, "../skills.json", {"data", "skills.json"});
  const std::string ip = besideOrGame(folder, "../items.json", {"data", "items.json"});
  if (sp.empty() || ip.empty()) return std::nullopt;
  auto skills = core::ReadWholeFile(sp);
  auto items = core::ReadWholeFile(ip);
  if (!skills || !items) {
    r.Problems.push_back(!skills ? sp + ": " + skills.error().Message()
                                 : ip + ": " + items.error().Message());
    return std::nullopt;
  }
  auto c = progress::LoadCatalog(*skills, *items);
  if (!c) {
    r.Problems.push_back(core::DirName(sp) + ": " + c.error().Message());
    return std::nullopt;
  }
  return std::move(*c);
}

}  // namespace

std::vector<std::string> UnknownSegments(const level::Level& l, const lang::Dictionary& dict) {
  std::vector<std::string> out;
  unknownIn(out, dict, "name", l.Name.Get("ja"));
  unknownIn(out, dict, "destination", l.Destination.Get("ja"));
  for (int z = 0; z < l.NumFloors(); z++)
    unknownIn(out, dict, core::Sprintf("floor %d name", z), l.FloorName(z));
  for (const level::SignText& s : l.Signs)
    unknownIn(out, dict, core::Sprintf("sign at %d,%d,%d", s.X, s.Y, s.Z), s.Text.Get("ja"));
  for (const level::Train& t : l.Trains) {
    const std::string where = "train at " + t.Platform;
    unknownIn(out, dict, where + " line", t.Line.Get("ja"));
    unknownIn(out, dict, where + " destination", t.Destination.Get("ja"));
    unknownIn(out, dict, where + " board", t.BoardText());
  }
  return out;
}

Report CheckLevels(const std::string& folder) {
  Report r;
  std::shared_ptr<const nav::Network> net;
  if (std::string np = besideOrGame(folder, "../network.json", {"data", "network.json"}); !np.empty()) {
    core::json::KeyReport keys;
    auto n = nav::LoadFile(np);
    for (const std::string& w : keys.Warnings()) r.Warnings.push_back(np + ": " + w);
    if (n)
      net = *n;
    else
      r.Problems.push_back(np + ": " + n.error().Message());
  }
  level::FolderCheck c = level::CheckFolder(folder, net);
  r.Levels = std::move(c.Levels);
  r.Problems.insert(r.Problems.end(), c.Problems.begin(), c.Problems.end());
  if (auto cat = loadCatalog(r, folder))
    for (const level::LevelPtr& l : r.Levels)
      if (auto st = progress::CheckItems(*cat, *l); !st)
        r.Problems.push_back(core::JoinPath(folder, l->ID + ".json") + ": " + st.error().Message());
  checkMap(r, folder, c.Problems.empty());
  r.Warnings.insert(r.Warnings.end(), c.Warnings.begin(), c.Warnings.end());

  std::optional<lang::Dictionary> dict;
  if (std::string dp = besideOrGame(folder, "../../text/jp-dictionary.json", {"text", "jp-dictionary.json"});
      !dp.empty()) {
    core::json::KeyReport keys;
    auto bytes = core::ReadWholeFile(dp);
    auto d =
        bytes ? lang::ParseDictionary(*bytes) : core::Result<lang::Dictionary>(core::Fail(bytes.error()));
    for (const std::string& w : keys.Warnings()) r.Warnings.push_back(dp + ": " + w);
    if (d)
      dict = std::move(*d);
    else
      r.Problems.push_back(dp + ": " + d.error().Message());
  }
  for (const level::LevelPtr& l : r.Levels) {
    const std::string file = core::JoinPath(folder, l->ID + ".json");
    for (const std::string& w : level::DesignWarnings(*l)) r.Warnings.push_back(file + ": " + w);
    if (dict)
      for (const std::string& w : UnknownSegments(*l, *dict)) r.Warnings.push_back(file + ": " + w);
  }
  return r;
}

}  // namespace ekiroam::levelcheck
