// The campaign can be played: a careful player, driving the simulation the
// way the level scene does, wins every journey of the real levels folder
// from a fixed seed, and the traps on the way (trains in the wrong direction
// or past the destination) really lose. A content author who breaks a level
// (a platform walled off, a par time nobody can beat, a right train that does
// not stop at the destination) learns it here, by the level's name.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/files.hpp"
#include "lang/dictionary.hpp"
#include "lang/knowledge.hpp"
#include "level/level.hpp"
#include "minigame/carpick.hpp"
#include "minigame/crowd.hpp"
#include "minigame/ride.hpp"
#include "minigame/ticket.hpp"
#include "minigame/topup.hpp"
#include "rng/rng.hpp"
#include "run_peer.hpp"
#include "sim/run.hpp"
#include "testutil.hpp"

namespace ekiroam {
namespace {

using level::Point;

// The checkout's resources, or another folder named the way the game takes it.
std::string resources() {
  const char* env = std::getenv("EKIROAM_RESOURCES");
  return env && *env ? env : EKIROAM_SOURCE_DIR "/resources";
}
const std::string kRes = resources();
constexpr double kTick = 1.0 / 60;
// A run of the longest journey takes about two minutes; fifteen is a hang.
constexpr int kMaxTicks = 60 * 900;

// The real content, read once for the whole suite.
struct Content {
  std::string Error;
  std::vector<level::LevelPtr> Levels;
  lang::Dictionary Dict;
};

const Content& content() {
  static const Content c = [] {
    Content c;
    auto levels = level::LoadAll(kRes + "/data/levels");
    if (!levels) {
      c.Error = levels.error().Message();
      return c;
    }
    c.Levels = std::move(*levels);
    auto bytes = core::ReadWholeFile(kRes + "/text/jp-dictionary.json");
    if (!bytes) {
      c.Error = bytes.error().Message();
      return c;
    }
    auto dict = lang::ParseDictionary(*bytes);
    if (!dict) {
      c.Error = dict.error().Message();
      return c;
    }
    c.Dict = std::move(*dict);
    return c;
  }();
  return c;
}

const level::Level* find(const std::string& id) {
  for (const auto& l : content().Levels)
    if (l->ID == id) return l.get();
  return nullptr;
}

sim::Dir dirTo(Point a, Point b) {
  if (b.X > a.X) return sim::DirRight;
  if (b.X < a.X) return sim::DirLeft;
  if (b.Y > a.Y) return sim::DirDown;
  if (b.Y < a.Y) return sim::DirUp;
  return sim::DirNone;
}

// Which train a player heads for on a leg: the level's right trains, or a
// chosen platform's train on the first leg (to walk into a trap).
using TrainChoice = std::function<bool(const level::Train&, int leg)>;

bool rightTrain(const level::Train& t, int) { return t.Correct; }

// A player who reads the board correctly and never dawdles: walks the
// shortest path, buys the ticket or tops up the card when the gates ask for
// it, boards the chosen train, takes the calmest car a man may ride in,
// pushes in on the marker, makes way for those getting off and gets off at
// the destination.
class Player {
 public:
  Player(sim::Run& run, TrainChoice choice) : r(run), choose(std::move(choice)) {}

  // Plays until the run ends or the tick budget runs out; false with a
  // message in Stuck when the player found no way on.
  bool Play() {
    for (int tick = 0; tick < kMaxTicks && r.Outcome == sim::OutcomePlaying; tick++) {
      if (r.MiniOpen()) {
        r.StepMini(kTick, decide());
        continue;
      }
      if (!walk()) return false;
    }
    return true;
  }

  std::string Stuck;

 private:
  enum Goal { GoalTrain, GoalTicket, GoalTopUp };

  // A paper ticket comes first; the train otherwise, unless the gates on the
  // way refuse the card (then the machine, see plan).
  Goal want() const { return r.Level->TicketRequired && r.Wallet->Ticket.empty() ? GoalTicket : GoalTrain; }

  std::vector<Point> goals(Goal g) const {
    const auto& L = *r.Level;
    if (g != GoalTrain) return L.Find('T');
    std::vector<Point> out;
    for (char letter : std::string(level::platformTiles)) {
      const level::Train* t = L.TrainAt(letter);
      if (t && choose(*t, r.LegIndex))
        for (auto p : L.Find(letter)) out.push_back(p);
    }
    return out;
  }

  std::vector<Point> shortest(Goal g) const {
    std::vector<Point> best;
    for (auto to : goals(g)) {
      auto p = r.Level->Path(r.Player.Tile, to, [&](Point q) { return r.PathCanEnter(q); });
      if (!p.empty() && (best.empty() || p.size() < best.size())) best = p;
    }
    return best;
  }

  void plan() {
    planned = want();
    path = shortest(planned);
    if (path.empty() && planned == GoalTrain && !r.Level->TicketRequired && !sim::RunPeer::canPassGate(r)) {
      planned = GoalTopUp;
      path = shortest(planned);
    }
    plannedOn = r.Level;
  }

  bool stalePlan() const {
    if (plannedOn != r.Level || path.empty()) return true;
    return planned == GoalTopUp ? sim::RunPeer::canPassGate(r) : planned != want();
  }

  // One walking tick; false when there is nowhere to go.
  bool walk() {
    if (stalePlan()) {
      plan();
      if (path.empty()) {
        Stuck = "no path on " + r.Level->ID + " from (" + std::to_string(r.Player.Tile.X) + "," +
                std::to_string(r.Player.Tile.Y) + "," + std::to_string(r.Player.Tile.Z) + ") to the " +
                (planned == GoalTrain ? "chosen platform" : "ticket machine");
        return false;
      }
    }
    if (!r.Player.Moving() && r.Player.Tile == path.back()) {
      // At the goal: use the machine, or board once the doors are open.
      bool act = false;
      if (planned != GoalTrain) {
        act = (waits++ % 30) == 0;
      } else if (auto here = r.PlatformHere(); here && here->Boardable) {
        act = (waits++ % 10) == 0;
      }
      r.Step(kTick, sim::DirNone, act);
      return true;
    }
    Point here = r.Player.Moving() ? r.Player.Target : r.Player.Tile;
    size_t i = 0;
    while (i < path.size() && !(path[i] == here)) i++;
    if (i == path.size()) {  // pushed off the path (stairs, a passer-by): plan again
      path.clear();
      r.Step(kTick, sim::DirNone, false);
      return true;
    }
    // Stairs carry the leader to the other floor by themselves.
    size_t j = i + 1;
    while (j < path.size() && path[j].X == here.X && path[j].Y == here.Y) here = path[j++];
    r.Step(kTick, j < path.size() ? dirTo(here, path[j]) : sim::DirNone, false);
    return true;
  }

  // Menus take one press every other tick, as fingers do.
  bool pressNow() { return (presses++ % 2) == 0; }

  minigame::Input decide() {
    minigame::Input in;
    if (auto* pick = std::get_if<minigame::CarPick>(&r.Mini)) {
      // The countdown ends within a rounding of zero; pressing earlier is boarding early.
      if (pick->Alighting > 1e-6 || !pressNow()) return in;
      const int want = calmestCar(*pick);
      if (pick->Cursor != want)
        in.MoveX = 1;
      else
        in.Confirm = true;
    } else if (auto* push = std::get_if<minigame::Crowd>(&r.Mini)) {
      in.Confirm = push->InZone();
    } else if (auto* ride = std::get_if<minigame::Ride>(&r.Mini)) {
      if (ride->NeedsLetPass())
        in.MoveX = -1;
      else
        in.Confirm = ride->Dest >= 0 && ride->Index == ride->Dest;
    } else if (auto* t = std::get_if<minigame::Ticket>(&r.Mini)) {
      if (pressNow()) ticket(*t, in);
    } else if (auto* up = std::get_if<minigame::TopUp>(&r.Mini)) {
      topUp(*up, in);
    }
    return in;
  }

  int calmestCar(const minigame::CarPick& pick) const {
    const bool men = r.Party.HasMen();
    int best = -1;
    for (size_t i = 0; i < pick.Cars.size(); i++) {
      const auto& c = pick.Cars[i];
      if (men && c.WomenOnly) continue;
      if (best < 0 || c.Crowd < pick.Cars[best].Crowd) best = static_cast<int>(i);
    }
    return best < 0 ? 0 : best;
  }

  void ticket(minigame::Ticket& t, minigame::Input& in) {
    if (t.Stage == minigame::TicketChooseDest) {
      const std::string dest = r.Level->Destination.Get("ja");
      int want = 0;
      for (size_t i = 0; i < t.Options.size(); i++)
        if (t.Options[i].Dest == dest) want = static_cast<int>(i);
      if (t.Cursor != want)
        in.Move = 1;
      else
        in.Confirm = true;
      return;
    }
    // A free seat that meets the current member's wish, else any free seat.
    const minigame::SeatPref* pref = nullptr;
    for (const auto& p : t.Prefs)
      if (p.Member == t.Current) pref = &p;
    minigame::Seat want{-1, 0};
    for (int pass = 0; pass < 2 && want.Row < 0; pass++)
      for (int row = 0; row < 3 && want.Row < 0; row++)
        for (int col = 0; col < 4 && want.Row < 0; col++) {
          const minigame::Seat s{row, col};
          if (t.SeatTaken(s)) continue;
          if (pass == 0 && pref) {
            auto seated = t.Assigned;
            seated[t.Current] = s;
            if (pref->Kind == minigame::PrefBeside && seated[pref->With].Row < 0) {
              if (t.SeatTaken(minigame::Seat{row, col ^ 1})) continue;  // keep the partner's seat free
            } else if (!pref->Satisfied(seated)) {
              continue;
            }
          }
          want = s;
        }
    if (t.Seat.Row != want.Row)
      in.Move = 1;
    else if (t.Seat.Col != want.Col)
      in.MoveX = 1;
    else
      in.Confirm = true;
  }

  // Whose card is short of the fare: 0 the leader's (the wallet's), i member i's.
  int shortCard() const {
    const int fare = r.Level->FareYen;
    if (r.Wallet->Card < fare) return 0;
    for (size_t i = 1; i < r.Party.Members.size(); i++)
      if (r.Party.Members[i].Card < fare) return static_cast<int>(i);
    return 0;
  }

  void topUp(minigame::TopUp& t, minigame::Input& in) {
    if (t.Stage == minigame::TopUpInsert) {
      in.Hold = true;
      return;
    }
    if (t.Penalty > 0 || !pressNow()) return;
    int want = 0;
    if (t.Stage == minigame::TopUpPickMember) {
      want = shortCard();
    } else if (t.Stage == minigame::TopUpMenu) {
      for (size_t i = 0; i < t.Buttons.size(); i++)
        if (t.Buttons[i] == "チャージ") want = static_cast<int>(i);
      if (t.Cursor != want) {
        in.MoveX = 1;
        return;
      }
    }
    // Amounts: the smallest (the first) always covers a fare.
    if (t.Cursor != want)
      in.Move = 1;
    else
      in.Confirm = true;
  }

  sim::Run& r;
  TrainChoice choose;
  std::vector<Point> path;
  Goal planned = GoalTrain;
  const level::Level* plannedOn = nullptr;
  int waits = 0;
  int presses = 0;
};

struct Journey {
  std::unique_ptr<sim::Run> Run;
  std::string Stuck;
};

// Plays the journey that starts at the level (its legs from ChainOf) with
// the real dictionary and a wallet as a new game would have it.
Journey play(const level::Level& first, uint64_t seed, progress::Wallet& wallet, lang::Knowledge& know,
             const TrainChoice& choice = rightTrain) {
  sim::RunOptions o;
  o.Dict = &content().Dict;
  o.Know = &know;
  o.Wallet = &wallet;
  o.Seed = rng::FromInt(seed);
  const auto chain = level::ChainOf(content().Levels, first.ID);
  for (size_t i = 1; i < chain.size(); i++) o.Chain.push_back(chain[i].get());
  Journey j;
  j.Run = sim::NewRun(first, o);
  Player p(*j.Run, choice);
  if (!p.Play()) j.Stuck = p.Stuck;
  return j;
}

progress::Wallet newWallet() {
  progress::Wallet w;
  w.Card = 2000;
  w.Cash = 5000;
  w.Battery = 100;
  return w;
}

// What a won journey must look like.
void expectWon(const sim::Run& r, const std::string& id) {
  ASSERT_EQ(r.Outcome, sim::OutcomeWon) << id << " lost: " << r.LostReason << " after " << r.Time
                                        << " s on leg " << r.LegNo() << " of " << r.Legs();
  EXPECT_EQ(r.LegNo(), r.Legs()) << id << ": won before the last leg";
  ASSERT_EQ(r.Rides.size(), static_cast<size_t>(r.Legs())) << id;
  for (const auto* t : r.Rides) {
    EXPECT_TRUE(t->Correct) << id << ": rode the train at " << t->Platform;
    if (t->Verdict != nav::VerdictUnjudged) {
      EXPECT_EQ(t->Verdict, nav::VerdictDirect) << id << " at " << t->Platform;
    }
  }
  ASSERT_NE(r.Boarded, nullptr) << id;
  EXPECT_EQ(r.Boarded, r.Rides.back()) << id;
  EXPECT_EQ(r.MissedTrains, 0) << id;
  // A straight walk to a right train must beat the par time; a par nobody can
  // beat makes three stars unreachable.
  EXPECT_EQ(r.Stars, 3) << id << ": " << r.Time << " s against a par of " << r.ParSec() << " s";
  EXPECT_EQ(r.PointsEarned, r.Stars) << id;
  EXPECT_GT(r.Score.Time, 0) << id;
  EXPECT_LE(r.Score.Time, 500) << id;
  EXPECT_GT(r.Score.Total, 0) << id;
  EXPECT_EQ(r.Score.Total, r.Score.Time + r.Score.Money + r.Score.Meters + r.Score.Explore + r.Score.Car +
                               r.Score.Bonus - r.Score.Penalty)
      << id;
}

TEST(CampaignTest, ContentLoads) {
  ASSERT_EQ(content().Error, "");
  EXPECT_FALSE(content().Levels.empty());
  EXPECT_GE(content().Dict.Len(), 300);
}

// The first three main levels by order, starting at the airport.
TEST(CampaignTest, FirstThreeMainLevelsAreWon) {
  ASSERT_EQ(content().Error, "");
  std::vector<const level::Level*> main;
  for (const auto& l : content().Levels)
    if (l->Kind == "main") main.push_back(l.get());
  std::sort(main.begin(), main.end(), [](auto* a, auto* b) { return a->Order < b->Order; });
  ASSERT_GE(main.size(), 3u);
  EXPECT_EQ(main[0]->ID, "001-flygplatsen");
  for (int i = 0; i < 3; i++) {
    SCOPED_TRACE(main[i]->ID);
    auto w = newWallet();
    lang::Knowledge know;
    auto j = play(*main[i], 1, w, know);
    ASSERT_EQ(j.Stuck, "");
    expectWon(*j.Run, main[i]->ID);
    // Three stars learn the destination's words (those not already read on
    // the way, at the ticket machine for one).
    const auto destWords = j.Run->Dict->WordsIn(main[i]->Destination.Get("ja"));
    ASSERT_FALSE(destWords.empty()) << main[i]->ID;
    for (const auto& dw : destWords) EXPECT_TRUE(know.Knows(dw)) << main[i]->ID << " " << dw;
    EXPECT_EQ(know.Points, 3);
  }
}

// A journey of two legs: the transfer at Shibuya really happens, and the
// fares of both legs come off the card.
TEST(CampaignTest, JourneyWithLegsIsWon) {
  ASSERT_EQ(content().Error, "");
  const auto* first = find("006-yokohama");
  ASSERT_NE(first, nullptr);
  auto chain = level::ChainOf(content().Levels, first->ID);
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[1]->ID, "006b-shibuya-ginza");
  auto w = newWallet();
  lang::Knowledge know;
  auto j = play(*first, 1, w, know);
  ASSERT_EQ(j.Stuck, "");
  expectWon(*j.Run, first->ID);
  EXPECT_EQ(j.Run->Level->ID, "006b-shibuya-ginza");
  EXPECT_EQ(sim::RunPeer::legsDone(*j.Run), 1);
  EXPECT_GE(j.Run->TransferAt, 0);
  EXPECT_EQ(j.Run->GatePasses, 2);
  EXPECT_LT(w.Card, 2000);
}

// Every journey of the campaign (main and side levels with their legs), from
// three seeds so that crowds and cars come out differently.
class EveryJourney : public testing::TestWithParam<std::string> {};

TEST_P(EveryJourney, IsWon) {
  ASSERT_EQ(content().Error, "");
  const auto* first = find(GetParam());
  ASSERT_NE(first, nullptr);
  for (uint64_t seed : {1, 2, 3}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    auto w = newWallet();
    lang::Knowledge know;
    auto j = play(*first, seed, w, know);
    ASSERT_EQ(j.Stuck, "");
    expectWon(*j.Run, first->ID);
  }
}

// A player arriving with an empty IC card tops it up at a machine before the
// gates (on a paper-ticket first leg: before a later IC leg, if he must) and
// still makes it.
TEST_P(EveryJourney, IsWonAfterTopUp) {
  ASSERT_EQ(content().Error, "");
  const auto* first = find(GetParam());
  ASSERT_NE(first, nullptr);
  auto w = newWallet();
  w.Card = 0;
  lang::Knowledge know;
  auto j = play(*first, 1, w, know);
  ASSERT_EQ(j.Stuck, "");
  ASSERT_EQ(j.Run->Outcome, sim::OutcomeWon) << j.Run->LostReason;
  if (!first->TicketRequired) {
    EXPECT_GE(j.Run->TopUps, 1);
  }
  EXPECT_EQ(j.Run->Rides.size(), static_cast<size_t>(j.Run->Legs()));
}

std::vector<std::string> journeyStarts() {
  std::vector<std::string> out;
  auto levels = level::LoadAll(kRes + "/data/levels");
  if (!levels) return out;  // ContentLoads reports why
  for (const auto& l : *levels)
    if (l->Kind == "main" || l->Kind == "side") out.push_back(l->ID);
  return out;
}

std::string testName(const testing::TestParamInfo<std::string>& info) {
  std::string s = info.param;
  for (auto& c : s)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return s;
}

INSTANTIATE_TEST_SUITE_P(Campaign, EveryJourney, testing::ValuesIn(journeyStarts()), testName);

// The journeys the table plays are the campaign's: main levels from order 0
// and every side level hanging from a main one.
TEST(CampaignTest, TableCoversTheCampaign) {
  ASSERT_EQ(content().Error, "");
  const auto starts = journeyStarts();
  int mains = 0, sides = 0;
  for (const auto& id : starts) {
    const auto* l = find(id);
    ASSERT_NE(l, nullptr);
    (l->Kind == "main" ? mains : sides)++;
  }
  EXPECT_GE(mains, 12);
  EXPECT_GE(sides, 5);
}

std::string reasonFor(const level::Train& t) {
  switch (t.Verdict) {
    case nav::VerdictWrongDirection: return "result.lost_wrong_direction";
    case nav::VerdictTooFar: return "result.lost_too_far";
    case nav::VerdictPasses: return "result.lost_passes";
    default: return "result.lost_wrong_train";
  }
}

// The ride lists this many stops of a networked train, so a train judged too
// far (more than 12 stops) whose destination is the 13th or 14th stop still
// gets a patient player there: that trap only costs time.
constexpr int kRideStops = 14;

bool rideReaches(const level::Level& l, const level::Train& t) {
  if (!l.Net) return false;
  const auto stops = l.Net->CallsAfter(t.LineID, l.Station, t.Terminus, t.Stops, kRideStops);
  return std::find(stops.begin(), stops.end(), l.To) != stops.end();
}

// Every wrong train a player can board on the first leg (IC levels; on a
// paper-ticket level the ticket keeps him off) loses the run, with the reason
// its route verdict gives, and never on the way to the platform.
TEST(CampaignTest, WrongTrainsLose) {
  ASSERT_EQ(content().Error, "");
  std::map<nav::Verdict, int> traps;
  std::vector<std::string> slowWays;
  for (const auto& l : content().Levels) {
    if (l->Kind == "leg" || l->TicketRequired) continue;
    for (char letter : std::string(level::platformTiles)) {
      const level::Train* t = l->TrainAt(letter);
      // A reserved-seat express refuses an IC traveller at the door.
      if (!t || t->Correct || l->ReservedOnly(*t)) continue;
      SCOPED_TRACE(l->ID + " platform " + std::string(1, letter));
      auto w = newWallet();
      lang::Knowledge know;
      auto j = play(*l, 1, w, know, [letter](const level::Train& tr, int leg) {
        return leg == 0 ? tr.Platform[0] == letter : tr.Correct;
      });
      ASSERT_EQ(j.Stuck, "");
      const auto& r = *j.Run;
      EXPECT_EQ(r.Boarded, t);
      EXPECT_EQ(r.LegIndex, 0);
      if (t->Verdict == nav::VerdictTooFar && rideReaches(*l, *t)) {
        EXPECT_EQ(r.Outcome, sim::OutcomeWon) << r.LostReason;
        slowWays.push_back(l->ID + " " + std::string(1, letter));
        continue;
      }
      EXPECT_EQ(r.Outcome, sim::OutcomeLost);
      EXPECT_EQ(r.LostReason, reasonFor(*t));
      EXPECT_EQ(r.Stars, 0);
      EXPECT_EQ(r.Score.Total, 0);
      traps[t->Verdict]++;
    }
  }
  // Networked levels set every kind of trap (an express passing the
  // destination too), and most too-far trains are real ones.
  EXPECT_GT(traps[nav::VerdictWrongDirection], 0);
  EXPECT_GT(traps[nav::VerdictPasses], 0) << "no express that passes the destination";
  EXPECT_GT(traps[nav::VerdictTooFar], static_cast<int>(slowWays.size()));
  for (const auto& s : slowWays) RecordProperty("slow_way", s);
}

// The plainest trap, spelled out: at Kanda the Ginza Line train on the other
// track runs to Shibuya, away from Asakusa.
TEST(CampaignTest, WrongDirectionAtKandaLoses) {
  ASSERT_EQ(content().Error, "");
  const auto* l = find("002-kanda");
  ASSERT_NE(l, nullptr);
  ASSERT_TRUE(l->Networked());
  const level::Train* wrong = nullptr;
  for (char letter : std::string(level::platformTiles)) {
    const auto* t = l->TrainAt(letter);
    if (t && t->Verdict == nav::VerdictWrongDirection) {
      wrong = t;
      break;
    }
  }
  ASSERT_NE(wrong, nullptr) << "002-kanda has no wrong-direction train";
  auto w = newWallet();
  lang::Knowledge know;
  auto j = play(*l, 7, w, know, [wrong](const level::Train& t, int) { return &t == wrong; });
  ASSERT_EQ(j.Stuck, "");
  EXPECT_EQ(j.Run->Outcome, sim::OutcomeLost);
  EXPECT_EQ(j.Run->LostReason, "result.lost_wrong_direction");
  EXPECT_EQ(know.Points, 0);
}

}  // namespace
}  // namespace ekiroam
