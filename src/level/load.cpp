// Reading level files: the JSON form, single files, and a whole folder.
#include <unordered_map>

#include "core/files.hpp"
#include "level/level.hpp"

namespace ekiroam::level {

using core::json::Json;
using core::json::Object;

core::Status Decode(const Json& j, Text& t) {
  std::map<std::string, std::string> m;
  EK_TRY(core::json::Decode(j, m));
  t = Text(m.begin(), m.end());
  return core::Ok();
}

core::Status Decode(const Json& j, Storey& s) {
  return Object(j).Field("name", s.Name).Field("grid", s.Grid).Field("floors", s.Floors).Done();
}

core::Status Decode(const Json& j, Rewards& r) {
  return Object(j).Field("items", r.Items).Field("skillPoints", r.SkillPoints).Done();
}

core::Status Decode(const Json& j, level::Schedule& s) {
  return Object(j)
      .Field("offsetSec", s.OffsetSec)
      .Field("intervalSec", s.IntervalSec)
      .Field("dwellSec", s.DwellSec)
      .Done();
}

core::Status Decode(const Json& j, Train& t) {
  return Object(j)
      .Field("platform", t.Platform)
      .Field("track", t.Track)
      .Field("line", t.Line)
      .Field("destination", t.Destination)
      .Field("correct", t.Correct)
      .Field("lineId", t.LineID)
      .Field("terminus", t.Terminus)
      .Field("stops", t.Stops)
      .Field("vehicle", t.Vehicle)
      .Field("crowded", t.Crowded)
      .Field("cars", t.Cars)
      .Field("womenOnlyCar", t.WomenOnlyCar)
      .Field("womenOnlyFrom", t.WomenOnlyFrom)
      .Field("womenOnlyTo", t.WomenOnlyTo)
      .Field("schedule", t.Schedule)
      .Done();
}

core::Status Decode(const Json& j, SignText& s) {
  return Object(j).Field("x", s.X).Field("y", s.Y).Field("z", s.Z).Field("text", s.Text).Done();
}

core::Status Decode(const Json& j, Level& l) {
  return Object(j)
      .Field("id", l.ID)
      .Field("kind", l.Kind)
      .Field("order", l.Order)
      .Field("parent", l.Parent)
      .Field("next", l.Next)
      .Field("rewards", l.Rewards)
      .Field("shop", l.Shop)
      .Field("crowd", l.Crowd)
      .Field("clutter", l.Clutter)
      .Field("noise", l.Noise)
      .Field("name", l.Name)
      .Field("briefing", l.Briefing)
      .Field("difficulty", l.Difficulty)
      .Field("destination", l.Destination)
      .Field("station", l.Station)
      .Field("to", l.To)
      .Field("timeLimitSec", l.TimeLimitSec)
      .Field("parSec", l.ParSec)
      .Field("party", l.Party)
      .Field("ticketRequired", l.TicketRequired)
      .Field("rideStops", l.RideStops)
      .Field("maxMissedTrains", l.MaxMissedTrains)
      .Field("individualCards", l.IndividualCards)
      .Field("seatSelection", l.SeatSelection)
      .Field("oneWayGates", l.OneWayGates)
      .Field("melody", l.Melody)
      .Field("overload", l.Overload)
      .Field("fareYen", l.FareYen)
      .Field("grid", l.Grid)
      .Field("floors", l.Floors)
      .Field("trains", l.Trains)
      .Field("signs", l.Signs)
      .Done();
}

core::Result<Level> Parse(std::string_view bytes, std::string_view name) {
  Level l;
  if (auto st = core::json::Unmarshal(bytes, l, core::json::kMaxDataFile, name); !st)
    return core::Failf("level: ogiltig JSON: %w", st.error());
  EK_TRY(l.Validate());
  return l;
}

namespace {

core::Result<std::string> readLevelFile(const std::string& path) {
  auto bytes = core::ReadWholeFileLimited(path, core::json::kMaxDataFile);
  if (!bytes) return core::Failf("level: %w", bytes.error());
  return bytes;
}

// The network of a levels folder lives in its parent: data/levels → data/network.json.
std::string networkBeside(const std::string& levelsFolder) {
  return core::CleanPath(core::JoinPath(core::JoinPath(levelsFolder, ".."), "network.json"));
}

}  // namespace

core::Result<LevelPtr> LoadFile(const std::string& path) {
  EK_ASSIGN_OR_RETURN(auto bytes, readLevelFile(path));
  EK_ASSIGN_OR_RETURN(auto l, Parse(bytes, path));
  if (l.Networked()) {
    auto net = nav::LoadFile(networkBeside(core::DirName(path)));
    if (!net) return core::Failf("level %s: %w", l.ID, net.error());
    EK_TRY(l.Annotate(*net));
  }
  return std::make_shared<const Level>(std::move(l));
}

core::Result<std::vector<std::string>> List(const std::string& folder) {
  EK_ASSIGN_OR_RETURN(auto names, core::ListDir(folder, "*.json"));
  std::vector<std::string> out;
  for (const std::string& n : names) {
    // Only files; a folder that happens to end in ".json" is not a level.
    if (core::IsDir(core::JoinPath(folder, n))) continue;
    out.push_back(n.substr(0, n.size() - 5));
  }
  return out;
}

namespace {

// One file of a folder as LoadAll takes it: valid, its id its file name and
// used by no file before it (fileOfID holds the ids taken), annotated.
// A JSON error names the file as shownAs, or only its line and column when
// that is empty (the caller names the file itself).
core::Result<Level> loadNamed(const std::string& folder, const std::string& name,
                              const std::shared_ptr<const nav::Network>& net,
                              std::unordered_map<std::string, std::string>& fileOfID,
                              std::string_view shownAs) {
  const std::string file = name + ".json";
  EK_ASSIGN_OR_RETURN(auto bytes, readLevelFile(core::JoinPath(folder, file)));
  EK_ASSIGN_OR_RETURN(auto l, Parse(bytes, shownAs));
  if (auto it = fileOfID.find(l.ID); it != fileOfID.end())
    return core::Failf("level %s: samma id i %q och %q", l.ID, it->second, file);
  if (l.ID != name)
    return core::Failf("level %s: id:t stämmer inte med filnamnet %q (ska vara %q)", l.ID, file, name);
  EK_TRY(l.Annotate(net));
  fileOfID.emplace(l.ID, file);
  return l;
}

}  // namespace

FolderCheck CheckFolder(const std::string& folder, std::shared_ptr<const nav::Network> net,
                        std::string_view shownAs) {
  FolderCheck out;
  const std::string shown = shownAs.empty() ? folder : std::string(shownAs);
  auto names = List(folder);
  if (!names) {
    out.Problems.push_back(core::Sprintf("%s: %s", shown, names.error().Message()));
    return out;
  }
  if (names->empty()) out.Problems.push_back(core::Sprintf("level: inga banor i %s", shown));
  std::unordered_map<std::string, std::string> fileOfID;
  for (const std::string& name : *names) {
    const std::string where = core::JoinPath(shown, name + ".json");
    core::json::KeyReport keys;
    auto l = loadNamed(folder, name, net, fileOfID, where);
    for (const std::string& w : keys.Warnings()) out.Warnings.push_back(where + ": " + w);
    if (!l) {
      // A message that names the file already (a JSON error as FILE:LINE:COLUMN)
      // is not named twice.
      const std::string msg = l.error().Message();
      out.Problems.push_back(msg.find(where + ":") != std::string::npos ? msg : where + ": " + msg);
      continue;
    }
    out.Levels.push_back(std::make_shared<const Level>(std::move(*l)));
  }
  if (auto st = ValidateChains(out.Levels); !st)
    out.Problems.push_back(core::Sprintf("%s: %s", shown, st.error().Message()));
  return out;
}

core::Result<std::vector<LevelPtr>> LoadAll(const std::string& folder) {
  EK_ASSIGN_OR_RETURN(auto names, List(folder));
  std::shared_ptr<const nav::Network> net;
  if (std::string np = networkBeside(folder); core::StatPath(np)) {
    EK_ASSIGN_OR_RETURN(auto n, nav::LoadFile(np));
    net = n;
  }
  // A folder without levels would start an empty map without a word.
  if (names.empty()) return core::Failf("level: inga banor i %s", folder);
  std::vector<LevelPtr> levels;
  // The game opens a level by its id as ID.json, so the id has to be the
  // file name; the first file seen holds each id.
  std::unordered_map<std::string, std::string> fileOfID;
  for (const std::string& name : names) {
    EK_ASSIGN_OR_RETURN(auto l,
                        loadNamed(folder, name, net, fileOfID, core::JoinPath(folder, name + ".json")));
    levels.push_back(std::make_shared<const Level>(std::move(l)));
  }
  EK_TRY(ValidateChains(levels));
  EK_TRY(ValidateMap(levels));
  return levels;
}

std::vector<LevelPtr> ChainOf(const std::vector<LevelPtr>& levels, std::string_view id) {
  // Looked up by a walk from the back, so that of several levels with one
  // id the last counts, and no index is built for the few steps of a chain:
  // the world map asks for one every time it is drawn.
  auto byID = [&](std::string_view want) -> const LevelPtr* {
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
      if (*it && (*it)->ID == want) return &*it;
    return nullptr;
  };
  std::vector<LevelPtr> chain;
  const LevelPtr* at = byID(id);
  if (at == nullptr) return chain;
  chain.push_back(*at);
  // A cyclic chain stops once it holds more levels than there are.
  while (!chain.back()->Next.empty() && chain.size() <= levels.size()) {
    const LevelPtr* next = byID(chain.back()->Next);
    if (next == nullptr) break;
    chain.push_back(*next);
  }
  return chain;
}

}  // namespace ekiroam::level
