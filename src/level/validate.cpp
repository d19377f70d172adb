// The checks a level file must pass to be playable, in a fixed order; the
// first problem is reported. Defaults are filled in on the way.
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "level/level.hpp"

namespace ekiroam::level {

namespace {

// A grid past the bounds is refused before its cells are looked at.
core::Status checkGridSize(const std::string& id, size_t width, size_t height, size_t floors) {
  if (width > kMaxSide || height > kMaxSide)
    return core::Failf("level %s: rutnätet är %d×%d rutor, högst %d×%d går", id,
                       static_cast<long long>(width), static_cast<long long>(height), kMaxSide, kMaxSide);
  if (width * height * floors > static_cast<size_t>(kMaxCells))
    return core::Failf("level %s: %d rutor på %d våningar, högst %d går", id,
                       static_cast<long long>(width * height * floors), static_cast<long long>(floors),
                       kMaxCells);
  return core::Ok();
}

constexpr double kMinDwellSec = 5.5;
constexpr double kMinAwaySec = 7.5;

bool validTile(char c) { return c != '\0' && std::string_view(validTiles).find(c) != std::string_view::npos; }

// The level's kind, its place among the others and its melody; the kind
// defaults to main.
core::Status checkKind(Level& l) {
  const std::string& id = l.ID;
  if (l.Kind.empty()) l.Kind = "main";
  if (l.Kind != "main" && l.Kind != "side" && l.Kind != "leg")
    return core::Failf("level %s: kind måste vara main, side eller leg", id);
  if (l.Kind == "side" && l.Parent.empty()) return core::Failf("level %s: sidobana utan parent", id);
  if (l.Kind == "main" && !l.Parent.empty()) return core::Failf("level %s: huvudbana med parent", id);
  if (l.Order < 0) return core::Failf("level %s: negativ order", id);
  if (!l.Melody.empty() && !(l.Melody.size() == 1 && l.Melody[0] >= 'a' && l.Melody[0] <= 'd'))
    return core::Failf("level %s: melody måste vara a–d", id);
  return core::Ok();
}

// One floor's rows and tiles, counting its starts and platforms.
core::Status checkFloor(const Level& l, int z, int width, int height, int& starts, int& platforms) {
  const std::string& id = l.ID;
  const auto& g = l.Floors[z].Grid;
  if (std::ssize(g) != height)
    return core::Failf("level %s: våning %d har %d rader, förväntade %d", id, z, std::ssize(g), height);
  for (int y = 0; y < height; ++y) {
    const std::string& row = g[y];
    if (std::ssize(row) != width)
      return core::Failf("level %s: våning %d rad %d har längd %d, förväntade %d", id, z, y, std::ssize(row),
                         width);
    for (int x = 0; x < width; ++x) {
      const char c = row[x];
      if (!validTile(c)) return core::Failf("level %s: okänt tecken %q på (%d,%d,%d)", id, c, x, y, z);
      if (c == TileDown && l.FloorAt(z - 1, x, y) != TileUp)
        return core::Failf("level %s: trappa ner på (%d,%d,%d) saknar trappa upp under", id, x, y, z);
      if (c == TileUp && l.FloorAt(z + 1, x, y) != TileDown)
        return core::Failf("level %s: trappa upp på (%d,%d,%d) saknar trappa ner ovanför", id, x, y, z);
      if (c == TileStart) ++starts;
      if (IsPlatform(c)) ++platforms;
    }
  }
  return core::Ok();
}

// The grid or the floors (one of them), every floor the size of the first,
// one start and at least one platform.
core::Status checkFloors(Level& l) {
  const std::string& id = l.ID;
  if (l.Floors.empty()) {
    if (l.Grid.empty()) return core::Failf("level %s: tomt rutnät", id);
    l.Floors.push_back(Storey{"1F", l.Grid, {}});
  } else if (!l.Grid.empty()) {
    return core::Failf("level %s: ange antingen grid eller floors, inte båda", id);
  }
  l.Grid = l.Floors[0].Grid;
  if (l.Floors[0].Grid.empty()) return core::Failf("level %s: tom första våning", id);
  const int height = std::ssize(l.Floors[0].Grid);
  const int width = std::ssize(l.Floors[0].Grid[0]);
  EK_TRY(checkGridSize(id, width, height, l.NumFloors()));
  int starts = 0, platforms = 0;
  for (int z = 0; z < l.NumFloors(); ++z) EK_TRY(checkFloor(l, z, width, height, starts, platforms));
  if (starts != 1) return core::Failf("level %s: förväntade exakt en start (S), hittade %d", id, starts);
  if (platforms == 0) return core::Failf("level %s: saknar perronger (P/p/Q/q/R/r)", id);
  return core::Ok();
}

// Train i: its platform, stops, vehicle, cars, women-only car and
// schedule; cars and schedule get their defaults.
core::Status checkTrain(Level& l, int i) {
  const std::string& id = l.ID;
  level::Train& t = l.Trains[i];
  if (t.Platform.size() != 1 || !IsPlatform(t.Platform[0]))
    return core::Failf("level %s: tåg %d har ogiltig perrong %q", id, i, t.Platform);
  if (l.Find(t.Platform[0]).empty())
    return core::Failf("level %s: tåg %d står vid perrong %q som inte finns i rutnätet", id, i, t.Platform);
  // Stops are stations of a line: only a networked train can name them.
  if (!t.Stops.empty() && (t.LineID.empty() || !l.Networked()))
    return core::Failf("level %s: tåg %d har hållplatser men ingen linje i nätet", id, i);
  if (!t.Vehicle.empty() && t.Vehicle != "bus")
    return core::Failf("level %s: tåg %d har okänt fordon %q (tomt eller bus)", id, i, t.Vehicle);
  if (t.Cars == 0) t.Cars = t.IsBus() ? 1 : 3;
  if (t.Cars < 1 || t.Cars > kMaxCars)
    return core::Failf("level %s: tåg %d har %d vagnar (1–%d)", id, i, t.Cars, kMaxCars);
  if (t.WomenOnlyCar < 0 || t.WomenOnlyCar > t.Cars || t.WomenOnlyFrom < 0 || t.WomenOnlyTo < t.WomenOnlyFrom)
    return core::Failf("level %s: tåg %d har ogiltig kvinnovagn (%d av %d, %d–%d s)", id, i, t.WomenOnlyCar,
                       t.Cars, t.WomenOnlyFrom, t.WomenOnlyTo);
  level::Schedule& s = t.Schedule;
  if (s.IntervalSec == 0) s.IntervalSec = 30;
  if (s.DwellSec == 0) s.DwellSec = 10;
  // Written with ! so that a NaN can never slip through.
  if (!(s.OffsetSec >= 0) || !(s.IntervalSec > 0) || !(s.DwellSec > 0) || !(s.DwellSec < s.IntervalSec))
    return core::Failf("level %s: tåg %d har orimlig tidtabell %+v (kräver offset ≥ 0, 0 < dwell < interval)",
                       id, i, s);
  if (s.DwellSec < kMinDwellSec || s.IntervalSec - s.DwellSec < kMinAwaySec)
    return core::Failf(
        "level %s: tåg %d: uppehållet måste vara ≥ %.1f s och tiden borta ≥ %.1f s för tågfaserna", id, i,
        kMinDwellSec, kMinAwaySec);
  return core::Ok();
}

// Fare, party, ride, ticket and crowd figures, with their defaults.
core::Status checkFigures(Level& l) {
  const std::string& id = l.ID;
  if (l.FareYen == 0) l.FareYen = 200;
  if (l.FareYen < 0 || l.ParSec < 0 || l.Party < 0)
    return core::Failf("level %s: negativ avgift/partid/sällskap", id);
  if (l.Party == 0) l.Party = 1;
  if (l.RideStops == 0) l.RideStops = 3;
  if (l.RideStops < 2 || l.RideStops > 8) return core::Failf("level %s: rideStops måste vara 2–8", id);
  if (l.TicketRequired && l.Find(TileMachine).empty())
    return core::Failf("level %s: biljettkrav utan biljettautomat (T)", id);
  if (l.SeatSelection && !l.TicketRequired)
    return core::Failf("level %s: sittplatsval kräver biljettbana", id);
  if (l.MaxMissedTrains < 0 || l.TimeLimitSec < 0)
    return core::Failf("level %s: negativ tidsgräns/maxantal missade tåg", id);
  for (auto [key, value] :
       {std::pair<const char*, int>{"crowd", l.Crowd}, {"clutter", l.Clutter}, {"noise", l.Noise}})
    if (value < 0 || value > 3) return core::Failf("level %s: %s måste vara 0–3", id, key);
  if (l.Party > kMaxParty) return core::Failf("level %s: sällskapet får vara högst %d", id, kMaxParty);
  // Winning pays these out: a negative count would take points the player
  // has, and a save with fewer than none no longer loads.
  if (l.Rewards.SkillPoints < 0)
    return core::Failf("level %s: rewards.skillPoints är %d, ska vara 0 eller mer", id,
                       l.Rewards.SkillPoints);
  return core::Ok();
}

// Every sign on a sign tile, one per tile, with a text; every sign tile has one.
core::Status checkSigns(const Level& l) {
  const std::string& id = l.ID;
  std::set<std::tuple<int, int, int>> seen;
  for (int k = 0; k < std::ssize(l.Signs); ++k) {
    const SignText& s = l.Signs[k];
    if (l.FloorAt(s.Z, s.X, s.Y) != TileSign)
      return core::Failf("level %s: skylt %d på (%d,%d,%d) står inte på en skyltruta", id, k, s.X, s.Y, s.Z);
    if (!seen.insert({s.X, s.Y, s.Z}).second)
      return core::Failf("level %s: två skyltar på (%d,%d)", id, s.X, s.Y);
    if (s.Text.empty()) return core::Failf("level %s: skylt på (%d,%d) saknar text", id, s.X, s.Y);
  }
  for (const Point& p : l.Find(TileSign))
    if (!seen.contains({p.X, p.Y, p.Z}))
      return core::Failf("level %s: skyltrutan (%d,%d,%d) saknar text i \"signs\"", id, p.X, p.Y, p.Z);
  return core::Ok();
}

}  // namespace

core::Status Level::Validate() {
  if (ID.empty()) return core::Failf("level: saknar id");
  EK_TRY(checkKind(*this));
  EK_TRY(checkFloors(*this));
  if (Trains.empty()) return core::Failf("level %s: saknar tåg", ID);
  int correct = 0;
  for (int i = 0; i < std::ssize(Trains); ++i) {
    EK_TRY(checkTrain(*this, i));
    if (Trains[i].Correct) ++correct;
  }
  if (correct == 0 && !Networked()) return core::Failf("level %s: inget tåg är markerat som rätt", ID);
  EK_TRY(checkFigures(*this));
  return checkSigns(*this);
}

core::Status ValidateChains(const std::vector<LevelPtr>& levels) {
  std::unordered_map<std::string, const Level*> byID;
  for (const LevelPtr& l : levels) byID[l->ID] = l.get();
  std::unordered_map<std::string, int> links;
  for (const LevelPtr& l : levels) {
    if (l->Next.empty()) continue;
    auto it = byID.find(l->Next);
    if (it == byID.end()) return core::Failf("level %s: next %q finns inte", l->ID, l->Next);
    const Level& target = *it->second;
    if (target.Kind != "leg") return core::Failf("level %s: next %q måste ha kind leg", l->ID, l->Next);
    ++links[l->Next];
    if (l->Networked() && target.Networked() && target.Station != l->To)
      return core::Failf("level %s: bytet hänger inte ihop – slutar i %q men %s börjar i %q", l->ID, l->To,
                         target.ID, target.Station);
  }
  for (const LevelPtr& l : levels) {
    if (!l->IsLeg()) continue;
    int n = links.contains(l->ID) ? links[l->ID] : 0;
    if (n != 1) return core::Failf("level %s: delbanan refereras av %d banor, ska vara exakt 1", l->ID, n);
  }
  for (const LevelPtr& l : levels) {
    if (l->IsLeg()) continue;
    std::unordered_set<std::string> visited{l->ID};
    const Level* cur = l.get();
    while (!cur->Next.empty()) {
      if (!visited.insert(cur->Next).second) return core::Failf("level %s: resan går i cirkel", l->ID);
      auto it = byID.find(cur->Next);
      if (it == byID.end()) break;
      cur = it->second;
    }
  }
  return core::Ok();
}

core::Status ValidateMap(const std::vector<LevelPtr>& levels) {
  std::unordered_map<std::string, const Level*> byID;
  std::set<int> mainOrders;
  for (const LevelPtr& l : levels) {
    byID[l->ID] = l.get();
    if (l->Kind == "main") mainOrders.insert(l->Order);
  }
  for (const LevelPtr& l : levels) {
    if (l->IsSide()) {
      auto it = byID.find(l->Parent);
      if (it == byID.end()) return core::Failf("level %s: parent %q finns inte", l->ID, l->Parent);
      if (it->second->Kind != "main")
        return core::Failf("level %s: parent %q måste ha kind main", l->ID, l->Parent);
    } else if (l->Kind == "main" && l->Order >= 2 && !mainOrders.contains(l->Order - 1)) {
      return core::Failf("level %s: order %d, men ingen huvudbana har order %d och kartan öppnar den aldrig",
                         l->ID, l->Order, l->Order - 1);
    }
  }
  return core::Ok();
}

}  // namespace ekiroam::level
