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

}  // namespace

core::Status Level::Validate() {
  if (ID.empty()) return core::Failf("level: saknar id");
  const std::string& id = ID;
  if (Kind.empty()) Kind = "main";
  if (Kind != "main" && Kind != "side" && Kind != "leg")
    return core::Failf("level %s: kind måste vara main, side eller leg", id);
  if (Kind == "side" && Parent.empty()) return core::Failf("level %s: sidobana utan parent", id);
  if (Kind == "main" && !Parent.empty()) return core::Failf("level %s: huvudbana med parent", id);
  if (Order < 0) return core::Failf("level %s: negativ order", id);
  if (!Melody.empty() && !(Melody.size() == 1 && Melody[0] >= 'a' && Melody[0] <= 'd'))
    return core::Failf("level %s: melody måste vara a–d", id);

  if (Floors.empty()) {
    if (Grid.empty()) return core::Failf("level %s: tomt rutnät", id);
    Floors.push_back(Storey{"1F", Grid, {}});
  } else if (!Grid.empty()) {
    return core::Failf("level %s: ange antingen grid eller floors, inte båda", id);
  }
  Grid = Floors[0].Grid;
  if (Floors[0].Grid.empty()) return core::Failf("level %s: tom första våning", id);
  const int height = static_cast<int>(Floors[0].Grid.size());
  const int width = static_cast<int>(Floors[0].Grid[0].size());
  EK_TRY(checkGridSize(id, width, height, NumFloors()));

  int starts = 0, platforms = 0;
  for (int z = 0; z < NumFloors(); ++z) {
    const auto& g = Floors[z].Grid;
    if (static_cast<int>(g.size()) != height)
      return core::Failf("level %s: våning %d har %d rader, förväntade %d", id, z, static_cast<int>(g.size()),
                         height);
    for (int y = 0; y < height; ++y) {
      const std::string& row = g[y];
      if (static_cast<int>(row.size()) != width)
        return core::Failf("level %s: våning %d rad %d har längd %d, förväntade %d", id, z, y,
                           static_cast<int>(row.size()), width);
      for (int x = 0; x < width; ++x) {
        const char c = row[x];
        if (!validTile(c)) return core::Failf("level %s: okänt tecken %q på (%d,%d,%d)", id, c, x, y, z);
        if (c == TileDown && FloorAt(z - 1, x, y) != TileUp)
          return core::Failf("level %s: trappa ner på (%d,%d,%d) saknar trappa upp under", id, x, y, z);
        if (c == TileUp && FloorAt(z + 1, x, y) != TileDown)
          return core::Failf("level %s: trappa upp på (%d,%d,%d) saknar trappa ner ovanför", id, x, y, z);
        if (c == TileStart) ++starts;
        if (IsPlatform(c)) ++platforms;
      }
    }
  }
  if (starts != 1) return core::Failf("level %s: förväntade exakt en start (S), hittade %d", id, starts);
  if (platforms == 0) return core::Failf("level %s: saknar perronger (P/p/Q/q/R/r)", id);
  if (Trains.empty()) return core::Failf("level %s: saknar tåg", id);

  int correct = 0;
  for (size_t k = 0; k < Trains.size(); ++k) {
    level::Train& t = Trains[k];
    const int i = static_cast<int>(k);
    if (t.Platform.size() != 1 || !IsPlatform(t.Platform[0]))
      return core::Failf("level %s: tåg %d har ogiltig perrong %q", id, i, t.Platform);
    if (Find(t.Platform[0]).empty())
      return core::Failf("level %s: tåg %d står vid perrong %q som inte finns i rutnätet", id, i, t.Platform);
    // Stops are stations of a line: only a networked train can name them.
    if (!t.Stops.empty() && (t.LineID.empty() || !Networked()))
      return core::Failf("level %s: tåg %d har hållplatser men ingen linje i nätet", id, i);
    if (!t.Vehicle.empty() && t.Vehicle != "bus")
      return core::Failf("level %s: tåg %d har okänt fordon %q (tomt eller bus)", id, i, t.Vehicle);
    if (t.Cars == 0) t.Cars = t.IsBus() ? 1 : 3;
    if (t.Cars < 1 || t.Cars > kMaxCars)
      return core::Failf("level %s: tåg %d har %d vagnar (1–%d)", id, i, t.Cars, kMaxCars);
    if (t.WomenOnlyCar < 0 || t.WomenOnlyCar > t.Cars || t.WomenOnlyFrom < 0 ||
        t.WomenOnlyTo < t.WomenOnlyFrom)
      return core::Failf("level %s: tåg %d har ogiltig kvinnovagn (%d av %d, %d–%d s)", id, i, t.WomenOnlyCar,
                         t.Cars, t.WomenOnlyFrom, t.WomenOnlyTo);
    level::Schedule& s = t.Schedule;
    if (s.IntervalSec == 0) s.IntervalSec = 30;
    if (s.DwellSec == 0) s.DwellSec = 10;
    // Written with ! so that a NaN can never slip through.
    if (!(s.OffsetSec >= 0) || !(s.IntervalSec > 0) || !(s.DwellSec > 0) || !(s.DwellSec < s.IntervalSec))
      return core::Failf(
          "level %s: tåg %d har orimlig tidtabell %+v (kräver offset ≥ 0, 0 < dwell < interval)", id, i, s);
    if (s.DwellSec < kMinDwellSec || s.IntervalSec - s.DwellSec < kMinAwaySec)
      return core::Failf(
          "level %s: tåg %d: uppehållet måste vara ≥ %.1f s och tiden borta ≥ %.1f s för tågfaserna", id, i,
          kMinDwellSec, kMinAwaySec);
    if (t.Correct) ++correct;
  }
  if (correct == 0 && !Networked()) return core::Failf("level %s: inget tåg är markerat som rätt", id);

  if (FareYen == 0) FareYen = 200;
  if (FareYen < 0 || ParSec < 0 || Party < 0)
    return core::Failf("level %s: negativ avgift/partid/sällskap", id);
  if (Party == 0) Party = 1;
  if (RideStops == 0) RideStops = 3;
  if (RideStops < 2 || RideStops > 8) return core::Failf("level %s: rideStops måste vara 2–8", id);
  if (TicketRequired && Find(TileMachine).empty())
    return core::Failf("level %s: biljettkrav utan biljettautomat (T)", id);
  if (SeatSelection && !TicketRequired) return core::Failf("level %s: sittplatsval kräver biljettbana", id);
  if (MaxMissedTrains < 0 || TimeLimitSec < 0)
    return core::Failf("level %s: negativ tidsgräns/maxantal missade tåg", id);
  for (auto [key, value] :
       {std::pair<const char*, int>{"crowd", Crowd}, {"clutter", Clutter}, {"noise", Noise}})
    if (value < 0 || value > 3) return core::Failf("level %s: %s måste vara 0–3", id, key);
  if (Party > kMaxParty) return core::Failf("level %s: sällskapet får vara högst %d", id, kMaxParty);

  std::set<std::tuple<int, int, int>> seen;
  for (size_t k = 0; k < Signs.size(); ++k) {
    const SignText& s = Signs[k];
    if (FloorAt(s.Z, s.X, s.Y) != TileSign)
      return core::Failf("level %s: skylt %d på (%d,%d,%d) står inte på en skyltruta", id,
                         static_cast<int>(k), s.X, s.Y, s.Z);
    if (!seen.insert({s.X, s.Y, s.Z}).second)
      return core::Failf("level %s: två skyltar på (%d,%d)", id, s.X, s.Y);
    if (s.Text.empty()) return core::Failf("level %s: skylt på (%d,%d) saknar text", id, s.X, s.Y);
  }
  for (const Point& p : Find(TileSign))
    if (!seen.contains({p.X, p.Y, p.Z}))
      return core::Failf("level %s: skyltrutan (%d,%d,%d) saknar text i \"signs\"", id, p.X, p.Y, p.Z);
  return core::Ok();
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
