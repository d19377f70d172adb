#include <algorithm>
#include <cstdlib>

#include "minigame/carpick.hpp"
#include "minigame/crowd.hpp"
#include "minigame/ride.hpp"
#include "minigame/ticket.hpp"
#include "minigame/topup.hpp"
#include "sim/run.hpp"

namespace ekiroam::sim {

namespace {
// The ride lists at most this many of the train's next stops.
constexpr int kRideStopsShown = 14;
}  // namespace

std::pair<level::Phase, double> Run::PlatformPhase(char letter) const {
  const level::Train* t = Level->TrainAt(letter);
  if (t == nullptr) return {level::Phase{}, 0.0};
  return t->Schedule.Phase(Time);
}

bool Run::TrainVisible(char letter) const {
  const level::Train* t = Level->TrainAt(letter);
  return t != nullptr && t->Schedule.Present(Time);
}

std::optional<PlatformInfo> Run::PlatformHere() const {
  const char letter = Level->At(Player.Tile);
  if (!level::IsPlatform(letter)) return std::nullopt;
  const level::Train* t = Level->TrainAt(letter);
  if (t == nullptr) return std::nullopt;
  PlatformInfo info;
  info.Train = t;
  info.Boardable = t->Schedule.Boardable(Time);
  info.Seconds = t->Schedule.Status(Time).second;
  return info;
}

bool Run::CanWaitForTrain() const {
  if (Outcome != OutcomePlaying || MiniOpen() || Player.Moving()) return false;
  auto here = PlatformHere();
  return here && !here->Boardable && here->Train->Schedule.Phase(Time).first != level::PhaseClosing;
}

TrackInfo Run::NearTrack(int radius) const {
  if (platformCellsOf != Level) {
    platformCells.clear();
    for (char letter : std::string_view(level::platformTiles)) {
      const level::Train* t = Level->TrainAt(letter);
      if (t == nullptr) continue;
      for (const level::Point& p : Level->Find(letter)) platformCells.push_back({t, p});
    }
    platformCellsOf = Level;
  }
  TrackInfo out;
  int best = radius + 1;
  for (const auto& [t, p] : platformCells) {
    if (p.Z != Player.Tile.Z) continue;
    int d = std::max(std::abs(p.X - Player.Tile.X), std::abs(p.Y - Player.Tile.Y));
    if (d < best) {
      best = d;
      out.Train = t;
      out.At = p;
      out.Distance = d;
      out.Found = true;
    }
  }
  if (out.Found) {
    auto [ph, prog] = out.Train->Schedule.Phase(Time);
    out.Phase = ph;
    out.Progress = prog;
  }
  return out;
}

std::vector<const level::Train*> Run::NextTrains() const {
  std::vector<const level::Train*> out;
  for (const auto& t : Level->Trains)
    if (t.Correct) out.push_back(&t);
  return out;
}

std::vector<std::string> Run::TerminalLines() const {
  std::vector<std::string> out;
  const nav::Network* net = Level->Net.get();
  if (net == nullptr) return out;
  const std::string& st = Level->Station;
  for (const nav::Line* line : net->LinesAt(st)) {
    auto ja = line->Name.find("ja");
    std::string s = (ja != line->Name.end() ? ja->second : std::string()) + ": ";
    auto back = net->StopsDir(line->ID, st, -1, 3);
    if (!back.empty()) {
      for (auto it = back.rbegin(); it != back.rend(); ++it) s += stationDisplayName(net, *it) + " ";
      s += "← ";
    }
    s += stationDisplayName(net, st);
    auto fwd = net->StopsDir(line->ID, st, 1, 3);
    if (!fwd.empty()) {
      s += " →";
      for (const auto& id : fwd) s += " " + stationDisplayName(net, id);
    }
    out.push_back(std::move(s));
  }
  return out;
}

void Run::tryBoard(const level::Train& train) {
  if (MiniOpen()) return;
  // A ticket holds for a train to its station, or for any train that calls
  // at the journey's destination on the way.
  const bool ticketHolds =
      !Wallet->Ticket.empty() &&
      (train.Destination.Get("ja") == Wallet->Ticket ||
       (Wallet->Ticket == Level->Destination.Get("ja") && train.Verdict == nav::VerdictDirect));
  if (Level->TicketRequired && !ticketHolds) {
    flash("hud.wrong_ticket");
    return;
  }
  if (!Level->TicketRequired && Level->ReservedOnly(train)) {
    flash("hud.reserved_only");
    return;
  }
  PendingTrain = &train;
  int womenCar = train.WomenOnlyCar;
  if ((train.WomenOnlyFrom != 0 || train.WomenOnlyTo != 0) &&
      !(train.WomenOnlyFrom <= Time && Time < train.WomenOnlyTo))
    womenCar = 0;
  Mini = minigame::NewCarPick(miniSeed(), train.Cars, womenCar, 1.5);
}

void Run::carPicked(const minigame::Car& car, int early) {
  CarChosen = car;
  EarlyBoard += early;
  if (early > 0) flash("hud.early_board");
  if (car.WomenOnly && Party.HasMen()) {
    WomenOnlyViolation = true;
    flash("hud.women_only");
  }
  if ((PendingTrain != nullptr && PendingTrain->Crowded) || car.Crowd == 2) {
    Mini = minigame::NewCrowd(miniSeed(), 2, car.Crowd, Stats[StatLuck]);
    return;
  }
  startRide();
}

void Run::startRide() {
  if (PendingTrain == nullptr) return;
  if (Level->TicketRequired) {
    Wallet->Ticket.clear();
    Wallet->TicketFare = 0;
    Wallet->TicketCount = 0;
  }
  const int crowd = CarChosen ? CarChosen->Crowd : 0;
  if (Level->Net != nullptr) {
    auto [stops, dest] = networkStops(*PendingTrain);
    minigame::Ride ride = minigame::NewRideStops(miniSeed(), stops, dest, crowd);
    ride.Terminus = ride.Stops.back() == stationDisplayName(Level->Net.get(), PendingTrain->Terminus);
    Mini = std::move(ride);
  } else {
    std::string dest = Level->Destination.Get("ja");
    auto pool = stationPool(dest, 8);
    minigame::Ride ride =
        minigame::NewRide(miniSeed(), dest, pool, Level->RideStops, PendingTrain->Correct, crowd);
    ride.Terminus = ride.Stops.back() == PendingTrain->Destination.Get("ja");
    Mini = std::move(ride);
  }
  // In the easier levels every stop stays long enough to be read.
  auto& ride = std::get<minigame::Ride>(Mini);
  if (Level->Difficulty <= kFairRideDifficulty)
    ride.StopSec = ride.Timer = std::max(ride.StopSec, kFairStopSec);
}

std::pair<std::vector<std::string>, int> Run::networkStops(const level::Train& train) const {
  const nav::Network* net = Level->Net.get();
  if (net == nullptr) return {{}, -1};
  // Where this train calls: a line that is not a loop ends at the train's
  // terminus, and a train that skips stations shows only its own stops, as
  // its judging also says.
  auto ids = net->CallsAfter(train.LineID, Level->Station, train.Terminus, train.Stops, kRideStopsShown);
  int i = -1;
  for (size_t k = 0; k < ids.size(); k++) {
    if (ids[k] == Level->To) {
      i = static_cast<int>(k);
      break;
    }
  }
  int n = Level->RideStops;
  if (i >= 0 && n < i + 2) n = i + 2;
  n = std::min<int>(n, std::ssize(ids));
  std::vector<std::string> names;
  for (int k = 0; k < n; k++) names.push_back(stationDisplayName(net, ids[k]));
  return {names, i < n ? i : -1};
}

std::vector<std::string> Run::stationPool(const std::string& exclude, int n, bool preferDue) const {
  std::vector<std::string> words;
  for (const auto& w : Dict->OfKind("station"))
    if (w != exclude) words.push_back(w);
  auto g = Seed.Derive("pool:" + exclude).New();
  g.Shuffle(std::ssize(words), [&words](int a, int b) { std::swap(words[a], words[b]); });
  if (preferDue)
    std::stable_partition(words.begin(), words.end(), [this](const std::string& w) {
      return std::ranges::any_of(Dict->WordsIn(w), [this](const std::string& x) { return Know->Due(x); });
    });
  if (std::ssize(words) > n) words.resize(std::max(0, n));
  return words;
}

void Run::startMachine() {
  if (MiniOpen()) return;
  if (!Level->TicketRequired) {
    std::vector<std::string> names;
    if (Level->IndividualCards) names = Party.Names();
    Mini = minigame::NewTopUp(miniSeed(), Wallet->Cash, names);
    return;
  }
  std::string dest = Level->Destination.Get("ja");
  auto pool = stationPool(dest, 4, true);
  int cash = Wallet->Cash;
  if (Level->IndividualCards && Party.Size() > 0) cash /= Party.Size();
  std::vector<std::string> names;
  if (Level->SeatSelection) names = Party.Names();
  Mini = minigame::NewTicket(miniSeed(), dest, Level->FareYen, pool, cash, names);
}

}  // namespace ekiroam::sim
