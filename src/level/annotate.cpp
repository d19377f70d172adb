// Networked levels: the network, not the file, decides which trains are right.
#include "level/level.hpp"

#include <algorithm>

namespace ekiroam::level {

core::Status Level::Annotate(std::shared_ptr<const nav::Network> network) {
  if (!Networked()) return CheckRightTrainTimes();
  const std::string& id = ID;
  if (network == nullptr) return core::Failf("level %s: pekar på linjenätet men inget nät finns", id);
  if (network->Station(Station) == nullptr || network->Station(To) == nullptr)
    return core::Failf("level %s: station %q eller resmål %q finns inte i nätet", id, Station, To);
  // The destination must be written as the boards write it.
  std::string name = network->StationName(To, "ja");
  std::string dest = Destination.Get("ja");
  if (dest != name) return core::Failf("level %s: destination %q matchar inte nätets %q", id, dest, name);
  Net = network;
  int direct = 0;
  for (size_t k = 0; k < Trains.size(); ++k) {
    level::Train& t = Trains[k];
    const int i = static_cast<int>(k);
    const nav::Line* line = network->Line(t.LineID);
    if (line == nullptr) return core::Failf("level %s: tåg %d har okänd linje %q", id, i, t.LineID);
    std::string trainName = t.Line.Get("ja");
    auto ja = line->Name.find("ja");
    std::string lineName = ja == line->Name.end() ? "" : ja->second;
    if (trainName != lineName)
      return core::Failf("level %s: tåg %d heter %q men linjen %s heter %q", id, i, trainName, t.LineID,
                         lineName);
    if (std::string bad = network->CheckStops(t.LineID, Station, t.Terminus, t.Stops); !bad.empty())
      return core::Failf("level %s: tåg %d har felaktiga hållplatser: %s", id, i, bad);
    nav::Verdict v = network->Judge(t.LineID, Station, t.Terminus, To, t.Stops);
    if (v == nav::VerdictUnjudged)
      return core::Failf("level %s: tåg %d (%s mot %q) går inte att bedöma i nätet", id, i, t.LineID,
                         t.Terminus);
    t.Verdict = v;
    // Every seat of a reserved-seat express is reserved: on a level paid by
    // IC card it is no way to the destination, and boarding it is refused.
    t.Correct = RightTrain(t, v);
    if (t.Correct) ++direct;
  }
  if (direct < 1 || direct > kMaxDirectTrains)
    return core::Failf("level %s: %d rätta tåg, vill ha 1–%d", id, direct, kMaxDirectTrains);
  return CheckRightTrainTimes();
}

core::Status Level::CheckRightTrainTimes() const {
  // Within the level's time limit, or an hour when it has none, a right
  // train has to arrive, and to come back after it has left.
  const double limit = TimeLimitSec > 0 ? TimeLimitSec : kMaxWaitSec;
  double first = 0, every = 0;
  bool any = false;
  for (const level::Train& t : Trains) {
    if (!t.Correct) continue;
    const double arrives = t.Schedule.OffsetSec + kArriveSec;
    if (arrives <= limit && t.Schedule.IntervalSec <= limit) return core::Ok();
    if (!any || std::max(arrives, t.Schedule.IntervalSec) < std::max(first, every))
      first = arrives, every = t.Schedule.IntervalSec;
    any = true;
  }
  if (!any) return core::Ok();  // no right train at all is refused elsewhere
  return core::Failf("level %s: inget rätt tåg kommer inom %v s (det första efter %v s, sedan var %v s)", ID,
                     limit, first, every);
}

const nav::Line* Level::LineOf(const level::Train& t) const {
  return Net != nullptr ? Net->Line(t.LineID) : nullptr;
}

bool Level::ReservedOnly(const level::Train& t) const {
  const nav::Line* line = LineOf(t);
  return line != nullptr && line->Reserved;
}

}  // namespace ekiroam::level
