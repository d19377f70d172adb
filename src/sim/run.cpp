#include "sim/run.hpp"

#include <algorithm>
#include <cmath>
#include <ranges>
#include <set>

#include "core/format.hpp"
#include "core/saturate.hpp"

namespace ekiroam::sim {

namespace {

// The first start tile in scan order.
level::Point spawnOf(const level::Level& lvl) {
  auto starts = lvl.Find(level::TileStart);
  return starts.empty() ? level::Point{} : starts.front();
}

bool samePoint(level::Point a, level::Point b) { return a == b; }

}  // namespace

namespace {

// The base of a par covers a ride of this many stops; a longer ride on the
// real network adds the time its further stops take in a calm car.
constexpr int kParRideStops = 4;
constexpr double kCalmStopSec = 2.5;

// Stops to the destination on the quickest right train; 0 off the network.
int rideStopsFor(const level::Level& lvl) {
  if (lvl.Net == nullptr) return 0;
  int best = 0;
  for (const auto& t : lvl.Trains) {
    if (!t.Correct) continue;
    auto calls = lvl.Net->CallsAfter(t.LineID, lvl.Station, t.Terminus, t.Stops, nav::kMaxDirectStops);
    auto at = std::find(calls.begin(), calls.end(), lvl.To);
    if (at == calls.end()) continue;
    int k = static_cast<int>(at - calls.begin()) + 1;
    if (best == 0 || k < best) best = k;
  }
  return best;
}

}  // namespace

double parFor(const level::Level& lvl) {
  if (lvl.ParSec > 0) return lvl.ParSec;
  const double stopSec = lvl.Difficulty <= kFairRideDifficulty ? kFairStopSec : kCalmStopSec;
  const double ride = stopSec * std::max(0, rideStopsFor(lvl) - kParRideStops);
  auto open = [&lvl](level::Point p) { return lvl.CanEnter(p); };
  const level::Point start = spawnOf(lvl), platform = lvl.CorrectPlatform();
  auto path = lvl.Path(start, platform, open);
  if (path.empty()) return 20 + ride;
  double steps = static_cast<double>(path.size()) - 1;
  // A ticket level is walked by way of the nearest ticket machine.
  if (lvl.TicketRequired) {
    double best = -1;
    for (const level::Point& m : lvl.Find(level::TileMachine)) {
      auto there = lvl.Path(start, m, open);
      auto on = lvl.Path(m, platform, open);
      if (there.empty() || on.empty()) continue;
      double k = static_cast<double>(there.size() + on.size()) - 2;
      if (best < 0 || k < best) best = k;
    }
    if (best >= 0) steps = best;
  }
  return 20 + ride + 0.5 * std::max(0.0, steps);
}

std::string stationDisplayName(const nav::Network* net, const std::string& id) {
  if (net == nullptr) return "";
  // The network's name lookup already falls back ja → romaji → en, and gives
  // the empty string for an unknown station.
  return net->StationName(id, "ja");
}

std::unique_ptr<Run> NewRun(const level::Level& lvl, const RunOptions& options) {
  auto r = std::make_unique<Run>();
  // The options with their defaults.
  r->opts = options;
  if (r->opts.Dict == nullptr) {
    r->ownDict = std::make_unique<lang::Dictionary>();
    r->opts.Dict = r->ownDict.get();
  }
  if (r->opts.Know == nullptr) {
    r->ownKnow = std::make_unique<lang::Knowledge>();
    r->opts.Know = r->ownKnow.get();
  }
  if (!(r->opts.Speed > 0)) r->opts.Speed = 6;  // also catches NaN
  if (r->opts.Wallet == nullptr) {
    r->ownWallet = std::make_unique<progress::Wallet>();
    r->ownWallet->Card = 2000;
    r->ownWallet->Cash = 5000;
    r->ownWallet->Battery = 100;
    r->ownWallet->Phone = false;
    r->opts.Wallet = r->ownWallet.get();
  }
  const RunOptions& o = r->opts;

  // The leader on the start tile.
  level::Point spawn = spawnOf(lvl);
  r->Level = &lvl;
  r->Player.Tile = spawn;
  r->Player.Target = spawn;
  r->Player.Facing = DirDown;
  r->Player.Speed = o.Speed;

  r->parSec = parFor(lvl);
  r->inside = lvl.InsideGates();
  r->Party = NewParty(core::SatAdd(lvl.Party, o.ExtraParty), spawn, o.Seed.Derive("party"));
  if (!o.LeaderName.empty() && !r->Party.Members.empty()) r->Party.Members[0].Name = o.LeaderName;

  // Debuffs shape the stats.
  r->Stats = StatsOf(o.Debuffs);

  r->Wallet = o.Wallet;
  r->Dict = o.Dict;
  r->Know = o.Know;
  r->Know->StartLevel();
  r->Seed = o.Seed;
  r->lastTile = spawn;
  r->timeLimit = lvl.TimeLimitSec;
  r->maxMissed = lvl.MaxMissedTrains;
  r->baseSpeed = o.Speed;
  r->spentStart = r->Wallet->Spent;

  // The crowd.
  r->npcRand = o.Seed.Derive("npc").New();
  r->NPCs = spawnNPCs(lvl, 2 * lvl.Crowd, r->npcRand);

  // Trains already standing bring no passengers.
  for (char letter : std::string_view(level::platformTiles))
    r->platformPhase[letter] = r->PlatformPhase(letter).first;

  // Skills and items.
  bool anyExtra = false;
  for (int i = 0; i < 5; i++) anyExtra = anyExtra || o.Extra[i] != 0;
  if (anyExtra)
    for (int i = 0; i < 5; i++) r->Stats[i] *= o.Extra[i];

  // Fog and the party's rates.
  r->Fog = NewFog(lvl, o.FogRadius + 3);
  r->Fog.ExtraLandmarks = o.Landmarks;
  r->Party.Rates.Thirst = r->Stats[StatThirst];
  r->Party.Rates.Toilet = r->Stats[StatToilet];
  if (o.RevealAll) r->Fog.RevealAll(lvl);
  r->Fog.Reveal(lvl, spawn);

  r->Mode = o.Mode;
  r->Outcome = OutcomePlaying;
  r->Time = 0;
  return r;
}

int Run::Legs() const { return std::ssize(opts.Chain) + 1; }

bool Run::IsLastLeg() const { return LegIndex >= std::ssize(opts.Chain); }

level::Text Run::FinalDestination() const {
  if (!opts.Chain.empty() && opts.Chain.back() != nullptr) return opts.Chain.back()->Destination;
  return Level->Destination;
}

int Run::StarsFor(double seconds) const {
  if (seconds <= parSec) return 3;
  if (seconds <= 1.5 * parSec) return 2;
  return 1;
}

double Run::TimeLeft() const {
  if (timeLimit <= 0) return 0;
  return std::max(0.0, timeLimit - Time);
}

rng::Seed Run::miniSeed() {
  miniCount++;
  return Seed.Derive(core::Sprintf("mini:%d", miniCount));
}

void Run::startLeg(const level::Level& next) {
  gradeLeft();
  exploreSum += Fog.Explored(*Level);
  legsDone++;
  LegIndex++;
  Level = &next;
  // A new leader on the next start tile.
  level::Point spawn = spawnOf(next);
  Player = Mover{};
  Player.Tile = spawn;
  Player.Target = spawn;
  Player.Facing = DirDown;
  Player.Speed = baseSpeed;
  Party.Reset(spawn);
  Fog = NewFog(next, opts.FogRadius + 3);
  Fog.ExtraLandmarks = opts.Landmarks;
  if (opts.RevealAll) Fog.RevealAll(next);
  Fog.Reveal(next, spawn);
  NPCs = spawnNPCs(next, 2 * next.Crowd, npcRand);
  platformPhase.clear();
  for (char letter : std::string_view(level::platformTiles))
    platformPhase[letter] = PlatformPhase(letter).first;
  Revealed.clear();
  dueRevealed.clear();
  Visits.clear();
  lastTile = spawn;
  Mini = std::monostate{};
  PendingTrain = nullptr;
  CarChosen.reset();
  Help = HelpState{};
  Facility = FacilityState{};
  DeniedAt = -1;
  BumpedAt = -1;
  WrongLane = false;
  inside = next.InsideGates();
  checkedIn = false;
  gateFromIn = false;
  StaffUnlocked = false;
  Staff = StaffState{};
  parSec += parFor(next);
  TransferAt = Time;
  flash("hud.transfer_done");
}

// ---------------------------------------------------------------------------
// One tick of walking.

void Run::flash(const std::string& key) {
  FlashKey = key;
  FlashAt = Time;
}

bool Run::Flashing(double seconds) const { return FlashAt >= 0 && Time - FlashAt < seconds; }

namespace {
template <class W>
double waitProgress(const W& w) {
  if (w.Active && w.Total > 0) return 1 - w.Remaining / w.Total;
  return 0;
}
}  // namespace

double Run::StaffProgress() const { return waitProgress(Staff); }
double Run::HelpProgress() const { return waitProgress(Help); }
double Run::FacilityProgress() const { return waitProgress(Facility); }

bool Run::isInside(level::Point p) const {
  auto it = inside.find(p);
  return it != inside.end() && it->second;
}

void Run::Step(double dt, Dir dir, bool actPressed) {
  if (Outcome != OutcomePlaying || MiniOpen()) return;
  Time += dt;
  if (!opts.InfiniteBattery) Wallet->Drain(dt);

  const level::Point oldTile = Player.Tile;
  const char oldLetter = Level->At(oldTile);

  // Speed: needs, stats, the phone, a rescan, lanes.
  double speed = Party.SpeedFactor() * baseSpeed * Stats[StatSpeed];
  if (Wallet->PhoneOn()) speed *= 1.1;
  if (Time < RescanUntil) speed = 0;
  WrongLane = false;
  if (oldLetter == level::TileLaneLeft) WrongLane = dir == DirDown || dir == DirRight;
  if (oldLetter == level::TileLaneRight) WrongLane = dir == DirUp || dir == DirLeft;
  if (WrongLane) speed *= 0.7;
  Player.Speed = speed;

  // Move. A fast leader can cross more than one tile in a tick; every
  // tile it walks on over gets the arrival and gate rules too, and stairs
  // always stop the walk so that they are taken rather than walked over.
  level::Point from = oldTile;  // the tile the newest arrival came from
  Steps += Player.Step(dt, dir, [&](level::Point p) {
    if (!samePoint(Player.Tile, from)) {
      if (level::IsStairs(Level->At(Player.Tile))) return false;
      arrive();
      passGates(from);
      from = Player.Tile;
    }
    return CanEnter(p);
  });
  const bool changed = !samePoint(Player.Tile, from);
  if (changed) arrive();

  // Party needs.
  size_t logLen = Party.Log.size();
  Party.Advance(dt, Time);
  if (Party.Log.size() > logLen) {
    Notice = Party.Log.back();
    NoticeAt = Time;
  }

  // Waits, reading, the crowd, the limits.
  stepHelp(dt);
  stepToilet(dt);
  stepStaff(dt);
  readHere();
  stepNPCs(dt);
  checkLimits();

  if (changed) passGates(from);

  // The action key.
  if (!actPressed || Player.Moving()) return;
  act();
}

void Run::arrive() {
  const char t = Level->At(Player.Tile);
  if (t == level::TileDown || t == level::TileUp) {
    Player.Tile.Z += t == level::TileDown ? -1 : 1;
    Player.Target = Player.Tile;
    Player.Progress = 0;
    FloorChanges++;
  }
  Party.OnLeaderArrived(Player.Tile);
  Fog.Reveal(*Level, Player.Tile);
}

void Run::passGates(level::Point from) {
  const char was = Level->At(from);
  const char now = Level->At(Player.Tile);
  if (now == level::TileGate && was != level::TileGate) gateFromIn = isInside(from);
  if (isInside(Player.Tile) && !isInside(from)) checkIn();
  if (Level->OneWayGates && was == level::TileGate && gateFromIn && !isInside(Player.Tile) &&
      now != level::TileGate) {
    checkedIn = false;
    StaffUnlocked = false;
  }
}

void Run::act() {
  const level::Point here = Player.Tile;
  switch (Level->At(here)) {
    case level::TileGate:
      if (Level->OneWayGates && checkedIn && !StaffUnlocked && !Staff.Active)
        Staff = StaffState{true, here, StaffWait(), StaffWait()};
      return;
    case level::TileKiosk: buyAtKiosk(); return;
    case level::TileMachine: startMachine(); return;
    case level::TileToilet: {
      if (Facility.Active) return;
      if (int n = ToiletCount(); n > 0) Facility = FacilityState{true, here, ToiletWait(), ToiletWait(), n};
      return;
    }
    default: {
      auto ph = PlatformHere();
      if (ph && ph->Train != nullptr && ph->Boardable) tryBoard(*ph->Train);
      return;
    }
  }
}

void Run::checkIn() {
  GatePasses++;
  if (Level->OneWayGates) checkedIn = true;
  if (Level->TicketRequired || opts.FreeGates) return;
  const int fare = Level->FareYen;
  if (Wallet->PayCard(fare) && Level->IndividualCards) {
    // The gate already made sure every follower's card holds the fare.
    for (auto& m : Party.Members | std::views::drop(1)) Wallet->PayMember(m.Card, fare);
  }
  if (Wallet->Phone) {
    auto g = Seed.Derive(core::Sprintf("rescan:%d", GatePasses)).New();
    if (g.Float() < 0.15 / Stats[StatLuck]) {
      Rescans++;
      RescanUntil = Time + 1.5;
      flash("hud.rescan");
    }
  }
}

bool Run::standingOn(level::Point at) const { return !Player.Moving() && samePoint(Player.Tile, at); }

void Run::stepHelp(double dt) {
  if (!Help.Active) return;
  if (!standingOn(Help.At)) {
    Help = HelpState{};
    return;
  }
  Help.Remaining -= dt;
  if (Help.Remaining > 0) return;
  level::Point at = Help.At;
  Help = HelpState{};
  Revealed[at] = true;
  Know->Helps = core::SatAdd(Know->Helps, 1);
  if (const level::SignText* sign = Level->SignAt(at)) {
    for (const auto& w : Dict->WordsIn(sign->Text.Get("ja"))) {
      if (Know->Knows(w)) continue;
      Know->Learn(w);
      Learned = w;
      LearnedAt = Time;
      break;
    }
  }
}

void Run::stepToilet(double dt) {
  if (!Facility.Active) return;
  if (!standingOn(Facility.At)) {
    Facility = FacilityState{};
    return;
  }
  Facility.Remaining -= dt;
  if (Facility.Remaining > 0) return;
  Served += Party.UseToilet();
  Facility = FacilityState{};
}

void Run::stepStaff(double dt) {
  if (!Staff.Active) return;
  if (!standingOn(Staff.At)) {
    Staff = StaffState{};
    return;
  }
  Staff.Remaining -= dt;
  if (Staff.Remaining > 0) return;
  Staff = StaffState{};
  StaffUnlocked = true;
  StaffCalls++;
  flash("hud.staff_unlocked");
}

// ---------------------------------------------------------------------------
// Recall of due words.

std::vector<std::string> Run::dueIn(std::string_view text) const {
  std::vector<std::string> out;
  for (const auto& w : Dict->WordsIn(text))
    if (Know->ForRecall(w) && std::find(out.begin(), out.end(), w) == out.end()) out.push_back(w);
  return out;
}

std::vector<std::string> Run::showKnown(std::string_view text) {
  std::set<std::string> seen;
  std::vector<std::string> due;
  for (const auto& w : Dict->WordsIn(text)) {
    if (!Know->Knows(w) || !seen.insert(w).second) continue;
    Recall.Shown = core::SatAdd(Recall.Shown, 1);
    if (!Know->ForRecall(w)) continue;
    Recall.Held = core::SatAdd(Recall.Held, 1);
    due.push_back(w);
  }
  return due;
}

void Run::grade(const std::vector<std::string>& words, lang::Grade g) {
  for (const auto& w : words) {
    if (!Know->GradeWord(w, g)) continue;
    int& n = g == lang::GradeLapse      ? Recall.Lapses
             : g == lang::GradeExplicit ? Recall.Explicit
                                        : Recall.Implicit;
    n = core::SatAdd(n, 1);
  }
}

void Run::gradeLeft() {
  grade(dueShown, lang::GradeImplicit);
  dueShown.clear();
}

std::vector<std::string> Run::DueHere() const {
  if (Player.Moving()) return {};
  std::string text;
  if (const level::SignText* sign = Level->SignAt(Player.Tile)) {
    if (SignRevealed(Player.Tile)) return {};
    text = sign->Text.Get("ja");
  } else if (auto ph = PlatformHere(); ph && ph->Train != nullptr) {
    text = ph->Train->BoardText();
  }
  return dueIn(text);
}

bool Run::DueRevealed(level::Point p) const {
  auto it = dueRevealed.find(p);
  return it != dueRevealed.end() && it->second;
}

// A ticket bought for the destination recalls its name; one bought for
// another station forgets it. The other destinations were passed over.
void Run::gradeTicket(const minigame::Ticket& g) {
  for (const auto& o : g.Options) showKnown(o.Dest);
  const std::string dest = Level->Destination.Get("ja");
  if (g.Success() && g.Chosen)
    grade(dueIn(dest), g.Chosen->Dest == dest ? lang::GradeExplicit : lang::GradeLapse);
  for (const auto& o : g.Options) grade(dueIn(o.Dest), lang::GradeImplicit);
}

// Getting off at the destination recalls its name; riding past it or
// getting off elsewhere once it was shown forgets it. Every other stop the
// train reached was passed over.
void Run::gradeRide(const minigame::Ride& g) {
  const int reached = std::min<int>(g.Index, std::ssize(g.Stops) - 1);
  for (int i = 0; i <= reached; i++) showKnown(g.Stops[i]);
  if (g.Dest >= 0 && g.Dest <= reached)
    grade(dueIn(g.Stops[g.Dest]), g.Success() ? lang::GradeExplicit : lang::GradeLapse);
  for (int i = 0; i <= reached; i++) grade(dueIn(g.Stops[i]), lang::GradeImplicit);
}

void Run::readHere() {
  if (!dueShown.empty() && !samePoint(Player.Tile, dueAt)) gradeLeft();
  if (Player.Moving() || samePoint(Player.Tile, lastTile)) return;
  const level::Point tile = Player.Tile;
  lastTile = tile;
  std::string text;
  if (const level::SignText* sign = Level->SignAt(tile)) {
    text = sign->Text.Get("ja");
  } else if (auto ph = PlatformHere(); ph && ph->Train != nullptr) {
    text = ph->Train->BoardText();
  }
  if (text.empty()) return;
  // Known words: due ones are shown for recall unless help already
  // translated the sign.
  std::vector<std::string> due = showKnown(text);
  if (!SignRevealed(tile)) {
    dueAt = tile;
    dueShown = std::move(due);
  }
  int visit = ++Visits[tile];
  auto g = Seed.Derive(core::Sprintf("read:%d,%d:%d", tile.X, tile.Y, visit)).New();
  std::set<std::string> met;
  std::vector<std::string> lines;
  for (const auto& w : Dict->WordsIn(text)) {
    if (met.contains(w)) continue;
    met.insert(w);
    // Every word read counts for the word export, known or not; the roll
    // below stays the only draw, so runs replay as before.
    Know->Meet(w, Level->ID, Level->Name.Get("ja"));
    if (Know->Knows(w)) continue;
    if (g.Float() < 0.35 * Stats[StatFocus]) {
      if (Know->AddProgress(w)) {
        Learned = w;
        LearnedAt = Time;
      } else {
        lines.push_back(core::Sprintf("%s %d/%d", w, Know->ProgressOf(w), 3));
      }
    }
  }
  if (!lines.empty()) {
    Progressed = std::move(lines);
    ProgressedAt = Time;
  }
}

bool Run::CanPassGate() const {
  if (opts.FreeGates) return true;
  if (Level->TicketRequired) {
    if (Wallet->Ticket.empty()) return false;
    if (Level->IndividualCards && Wallet->TicketCount < Party.Size()) return false;
    return true;
  }
  if (!Wallet->CanPayCard(Level->FareYen)) return false;
  if (Level->IndividualCards) {
    for (size_t i = 1; i < Party.Members.size(); i++)
      if (Party.Members[i].Card < Level->FareYen) return false;
  }
  return true;
}

bool Run::CanEnter(level::Point p) {
  if (!Level->CanEnter(p)) return false;
  const char target = Level->At(p);
  const char here = Level->At(Player.Tile);
  if (target == level::TileGate && here != level::TileGate && !CanPassGate()) {
    DeniedAt = Time;
    return false;
  }
  if (Level->OneWayGates && checkedIn && !StaffUnlocked && here == level::TileGate && gateFromIn &&
      target != level::TileGate && !isInside(p)) {
    NoExitAt = Time;
    return false;
  }
  for (const auto& npc : NPCs) {
    if (npc.Occupies(p)) {
      BumpedAt = Time;
      return false;
    }
  }
  return true;
}

bool Run::PathCanEnter(level::Point p) const {
  if (!Level->CanEnter(p)) return false;
  if (Level->At(p) != level::TileGate) return true;
  return Level->At(Player.Tile) == level::TileGate || CanPassGate();
}

bool Run::NeedsStaff() const { return Level->OneWayGates && checkedIn && !StaffUnlocked; }

bool Run::AskHelp() {
  if (Outcome != OutcomePlaying || Player.Moving() || Help.Active) return false;
  const level::Point here = Player.Tile;
  const level::SignText* sign = Level->SignAt(here);
  if (sign == nullptr) return false;
  if (SignRevealed(here)) return false;
  // Due words are told at once, each a lapse; the wait is for unknown words.
  if (auto due = dueIn(sign->Text.Get("ja")); !due.empty()) {
    grade(due, lang::GradeLapse);  // those recalled earlier in the level keep that grade
    for (const auto& w : due) Know->Reveal(w);
    dueRevealed[here] = true;
    if (samePoint(dueAt, here)) dueShown.clear();
    bool unknown = false;
    for (const auto& w : Dict->WordsIn(sign->Text.Get("ja"))) unknown = unknown || !Know->Knows(w);
    if (!unknown) return true;
  }
  const double dur = HelpWait();
  Help = HelpState{true, here, dur, dur};
  return true;
}

const level::SignText* Run::SignHere() const {
  if (Player.Moving()) return nullptr;
  return Level->SignAt(Player.Tile);
}

bool Run::SignRevealed(level::Point p) const {
  auto it = Revealed.find(p);
  return it != Revealed.end() && it->second;
}

std::vector<const Member*> Run::MembersWithoutFare() const {
  std::vector<const Member*> out;
  if (!Level->IndividualCards) return out;
  for (size_t i = 1; i < Party.Members.size(); i++)
    if (Party.Members[i].Card < Level->FareYen) out.push_back(&Party.Members[i]);
  return out;
}

double Run::HelpWait() const {
  // Knowing more words makes asking quicker; focus scales the whole wait.
  return std::max(2.0, 6 - 0.8 * Know->Level()) / Stats[StatFocus];
}

int Run::ToiletCount() const { return std::ssize(Party.NeedsToilet()); }
double Run::ToiletWait() const { return 3.0 * ToiletCount(); }
int Run::KioskCount() const { return std::ssize(Party.NeedsKiosk()); }
int Run::KioskPrice() const { return kioskPrice * KioskCount(); }

}  // namespace ekiroam::sim
