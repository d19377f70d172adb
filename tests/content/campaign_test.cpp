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

#include "autoplay/careful_player.hpp"
#include "core/files.hpp"
#include "core/utf8.hpp"
#include "lang/dictionary.hpp"
#include "lang/knowledge.hpp"
#include "level/level.hpp"
#include "minigame/carpick.hpp"
#include "minigame/crowd.hpp"
#include "minigame/ride.hpp"
#include "minigame/ticket.hpp"
#include "minigame/topup.hpp"
#include "progress/catalog.hpp"
#include "progress/money.hpp"
#include "rng/rng.hpp"
#include "run_peer.hpp"
#include "save/save.hpp"
#include "sim/party.hpp"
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
using autoplay::kTick;
// A run of the longest journey takes about two minutes; fifteen is a hang.
constexpr int kMaxTicks = 60 * 900;

// The real content, read once for the whole suite.
struct Content {
  std::string Error;
  std::vector<level::LevelPtr> Levels;
  lang::Dictionary Dict;
};

const Content& content() {
  static const Content loaded = [] {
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
  return loaded;
}

const level::Level* find(const std::string& id) {
  for (const auto& l : content().Levels)
    if (l->ID == id) return l.get();
  return nullptr;
}

struct Journey {
  std::unique_ptr<sim::Run> Run;
  std::string Stuck;
};

// Plays the journey that starts at the level (its legs from ChainOf) with
// the real dictionary and a wallet as a new game would have it.
Journey play(const level::Level& first, uint64_t seed, progress::Wallet& wallet, lang::Knowledge& know,
             const autoplay::TrainChoice& choice = autoplay::RightTrain) {
  sim::RunOptions o;
  o.Dict = &content().Dict;
  o.Know = &know;
  o.Wallet = &wallet;
  o.Seed = rng::FromInt(seed);
  const auto chain = level::ChainOf(content().Levels, first.ID);
  for (size_t i = 1; i < chain.size(); i++) o.Chain.push_back(chain[i].get());
  Journey j;
  j.Run = sim::NewRun(first, o);
  autoplay::Player p(*j.Run, choice);
  if (!p.Play(kMaxTicks)) j.Stuck = p.Stuck;
  return j;
}

// The wallet of a new save.
progress::Wallet newWallet() { return save::StartWallet(); }

// The fares of the journey that starts at the level, as the game books them.
progress::Fares faresOf(const level::Level& first) {
  std::vector<const level::Level*> legs;
  for (const auto& l : level::ChainOf(content().Levels, first.ID)) legs.push_back(l.get());
  return progress::JourneyFares(legs, std::clamp(first.Party, 1, level::kMaxParty));
}

// A start wallet with the cash a journey dearer than it needs (a shinkansen
// ticket), as a player who has earned it arrives; OneWalletPaysTheWholeCampaign
// checks that he has.
progress::Wallet walletFor(const level::Level& first, progress::Wallet w = newWallet()) {
  w.Cash += progress::Shortfall(w, faresOf(first));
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

// How long a player who walks straight from the start to a right train's
// platform stands there before he can board: the walk at the leader's pace
// (by way of the nearest ticket machine where a ticket is needed), then the
// first right train's doors read off its timetable. -1 when no right train
// can be reached.
double straightWait(const level::Level& l) {
  constexpr double kTilesPerSec = 6;
  // Steps from `from` to every tile, by the same moves the leader makes.
  auto distances = [&l](Point from) {
    std::map<Point, int> d{{from, 0}};
    std::vector<Point> order{from};
    for (size_t head = 0; head < order.size(); ++head)
      for (const Point& q : l.Neighbors(order[head]))
        if (l.CanEnter(q) && !d.contains(q)) d[q] = d[order[head]] + 1, order.push_back(q);
    return d;
  };
  const auto fromStart = distances(l.SpawnPoint());
  // Steps to each tile, counted through a ticket machine when one is needed.
  std::map<Point, int> steps = fromStart;
  if (l.TicketRequired) {
    steps.clear();
    for (const Point& m : l.Find(level::TileMachine)) {
      if (!fromStart.contains(m)) continue;
      for (const auto& [p, k] : distances(m))
        if (!steps.contains(p) || fromStart.at(m) + k < steps[p]) steps[p] = fromStart.at(m) + k;
    }
  }
  double best = -1;
  for (const level::Train& t : l.Trains) {
    if (!t.Correct || t.Platform.size() != 1) continue;
    int near = -1;
    for (const Point& p : l.Find(t.Platform[0]))
      if (steps.contains(p) && (near < 0 || steps.at(p) < near)) near = steps.at(p);
    if (near < 0) continue;
    const double arrive = near / kTilesPerSec;
    int k = 0;  // tenths of a second on the platform
    while (!t.Schedule.Boardable(arrive + 0.1 * k) && k < 36000) ++k;
    if (best < 0 || 0.1 * k < best) best = 0.1 * k;
  }
  return best;
}

// Nobody stands long on the right platform who walked straight there: the
// first right train comes within half a minute. (A leg starts when the ride
// before it ends, so only the first level of a journey has a fixed start.)
TEST(CampaignTest, AStraightWalkerWaitsAtMostHalfAMinute) {
  ASSERT_EQ(content().Error, "");
  for (const auto& l : content().Levels) {
    if (l->Kind == "leg") continue;
    const double wait = straightWait(*l);
    EXPECT_GE(wait, 0) << l->ID << ": no right train in reach";
    EXPECT_LE(wait, 30) << l->ID << ": a straight walker waits " << wait << " s for the first right train";
  }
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

// The card lesson happens where it is taught: a new save's card pays Kanda's
// gates, and what is left cannot pay Ueno's, so the player tops up there
// from the cash the wallet holds, and needs no advance.
TEST(CampaignTest, UenoStartsWithACardThatNeedsToppingUp) {
  ASSERT_EQ(content().Error, "");
  auto w = newWallet();
  lang::Knowledge know;
  for (const char* id : {"001-flygplatsen", "002-kanda"}) {
    SCOPED_TRACE(id);
    const auto* l = find(id);
    ASSERT_NE(l, nullptr);
    auto j = play(*l, 1, w, know);
    ASSERT_EQ(j.Stuck, "");
    expectWon(*j.Run, id);
    EXPECT_EQ(j.Run->TopUps, 0) << "the first card journey needs no machine";
  }
  const auto* ueno = find("003-ueno");
  ASSERT_NE(ueno, nullptr);
  ASSERT_FALSE(ueno->TicketRequired);
  EXPECT_LT(w.Card, ueno->FareYen) << "the card still pays Ueno's gates";
  ASSERT_EQ(progress::Shortfall(w, faresOf(*ueno)), 0);
  auto j = play(*ueno, 1, w, know);
  ASSERT_EQ(j.Stuck, "");
  expectWon(*j.Run, ueno->ID);
  EXPECT_EQ(j.Run->TopUps, 1);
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
    auto w = walletFor(*first);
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
  auto empty = newWallet();
  empty.Card = 0;
  auto w = walletFor(*first, empty);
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

// The money of the whole campaign: one wallet, never topped up from outside,
// plays the main story in order and then every side stage, paying every fare
// and ticket, a kiosk meal for each traveller on every journey and three shop
// items on the way, and taking the travel allowance each win pays. It never
// runs short before a journey (the map would offer an advance) and finishes
// with money left.
TEST(CampaignTest, OneWalletPaysTheWholeCampaign) {
  ASSERT_EQ(content().Error, "");
  auto items = core::ReadWholeFile(kRes + "/data/items.json");
  auto skills = core::ReadWholeFile(kRes + "/data/skills.json");
  ASSERT_TRUE(items && skills);
  auto catalog = progress::LoadCatalog(*skills, *items);
  ASSERT_TRUE(catalog) << catalog.error().Message();
  std::vector<const level::Level*> mains, sides;
  for (const auto& l : content().Levels) {
    if (l->Kind == "main") mains.push_back(l.get());
    if (l->Kind == "side") sides.push_back(l.get());
  }
  auto byOrder = [](auto* a, auto* b) { return a->Order != b->Order ? a->Order < b->Order : a->ID < b->ID; };
  std::sort(mains.begin(), mains.end(), byOrder);
  std::sort(sides.begin(), sides.end(), byOrder);
  std::vector<const level::Level*> campaign = mains;
  campaign.insert(campaign.end(), sides.begin(), sides.end());
  // A careful shopper: a water bottle early, trainers in the middle, a
  // guidebook before the side stages.
  const std::map<size_t, std::string> shopping = {
      {2, "water-bottle"}, {mains.size() / 2, "trainers"}, {mains.size(), "guidebook"}};

  auto w = newWallet();
  lang::Knowledge know;
  int lowest = w.Card + w.Cash, spentOnFood = 0, spentInShops = 0, allowances = 0;
  int tightest = lowest;  // money beyond the fares of the journey about to start
  std::string tightestAt;
  for (size_t i = 0; i < campaign.size(); i++) {
    const level::Level& first = *campaign[i];
    SCOPED_TRACE(first.ID);
    if (auto it = shopping.find(i); it != shopping.end()) {
      const progress::Item* item = catalog->Item(it->second);
      ASSERT_NE(item, nullptr) << it->second;
      ASSERT_TRUE(w.PayCash(item->Price)) << "no money for the " << it->second << ": cash " << w.Cash;
      spentInShops += item->Price;
    }
    const progress::Fares fares = faresOf(first);
    ASSERT_EQ(progress::Shortfall(w, fares), 0)
        << "a dead end: card " << w.Card << ", cash " << w.Cash << " for fares of " << fares.Total();
    if (w.Card + w.Cash - fares.Total() < tightest) {
      tightest = w.Card + w.Cash - fares.Total();
      tightestAt = first.ID;
    }
    auto j = play(first, 1, w, know);
    ASSERT_EQ(j.Stuck, "");
    ASSERT_EQ(j.Run->Outcome, sim::OutcomeWon) << j.Run->LostReason;
    const int party = j.Run->Party.Size();
    ASSERT_TRUE(w.PayCash(sim::kioskPrice * party)) << "no money for food: cash " << w.Cash;
    spentOnFood += sim::kioskPrice * party;
    allowances += progress::PayAllowance(w, fares, true).Paid();
    lowest = std::min(lowest, w.Card + w.Cash);
  }
  EXPECT_EQ(w.Owed, 0);
  EXPECT_GT(w.Card + w.Cash, 0);
  RecordProperty("money_left", w.Card + w.Cash);
  RecordProperty("lowest", lowest);
  RecordProperty("tightest", std::to_string(tightest) + " before " + tightestAt);
  RecordProperty("food", spentOnFood);
  RecordProperty("shops", spentInShops);
  RecordProperty("allowances", allowances);
  RecordProperty("spent", w.Spent);
}

// The journeys the table plays are the campaign's: main levels from order 0
// and every side level hanging from a main one.
// The Japanese words of a text: each run of kana and kanji.
std::vector<std::string> japaneseRuns(const std::string& text) {
  std::vector<std::string> out;
  std::u32string run;
  for (char32_t c : core::DecodeUTF8(text + " ")) {
    if (c >= 0x3040 && c < 0xA000) {
      run += c;
    } else if (!run.empty()) {
      out.push_back(core::EncodeUTF8(run));
      run.clear();
    }
  }
  return out;
}

// Each main journey opens with a card of what is new in it (a side trip
// may too), in both languages, and each Japanese word the card names is one
// the journey shows (on a sign, a board or as a destination), so the card is
// true to it.
TEST(CampaignTest, EveryMainLevelOpensWithABriefingTrueToItsStation) {
  ASSERT_EQ(content().Error, "");
  for (const auto& l : content().Levels) {
    if (l->Kind != "main" && l->Briefing.empty()) continue;
    SCOPED_TRACE(l->ID);
    std::string shown;
    for (const auto& leg : level::ChainOf(content().Levels, l->ID)) {
      shown += leg->Destination.Get("ja") + "\n";
      for (const auto& sign : leg->Signs) shown += sign.Text.Get("ja") + "\n";
      for (const auto& t : leg->Trains)
        shown += t.BoardText() + "\n" + t.Line.Get("ja") + "\n" + t.Destination.Get("ja") + "\n";
    }
    for (const char* lang : {"en", "sv"}) {
      auto it = l->Briefing.find(lang);  // not Get: it would fall back to English
      const std::string text = it == l->Briefing.end() ? "" : it->second;
      EXPECT_FALSE(text.empty()) << "no briefing in " << lang;
      for (const auto& word : japaneseRuns(text))
        EXPECT_NE(shown.find(word), std::string::npos)
            << lang << ": " << word << " is shown nowhere in the journey";
    }
  }
}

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
