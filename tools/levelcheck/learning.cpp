#include "learning.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "autoplay/careful_player.hpp"
#include "core/format.hpp"
#include "lang/knowledge.hpp"
#include "lang/review_quiz.hpp"
#include "progress/money.hpp"
#include "save/save.hpp"
#include "sim/run.hpp"

namespace ekiroam::levelcheck {

namespace {

using autoplay::kTick;
using level::Point;

constexpr int kMaxTicks = 60 * 900;  // a journey that takes longer has hung
constexpr double kExploreShare = 0.9;

double share(int n, int of) { return of > 0 ? 100.0 * n / of : 0; }

// The careful player, who stops on every sign tile it walks over and, as a
// reader, first walks to the unread signs it can reach without a gate while
// time allows.
class Reader {
 public:
  Reader(sim::Run& run, bool exploreFirst) : r(run), walker(run), explore(exploreFirst) {}

  bool Play() {
    for (int tick = 0; tick < kMaxTicks && r.Outcome == sim::OutcomePlaying; tick++) {
      if (r.MiniOpen()) {
        r.StepMini(kTick, walker.Decide());
        continue;
      }
      if (!explore) {
        if (!walker.Walk()) return false;
        continue;
      }
      if (stopOnSign()) continue;
      if (detourStep()) continue;
      if (!walker.Walk()) return false;
    }
    return true;
  }

 private:
  sim::Run& r;
  autoplay::Player walker;
  bool explore;
  std::vector<Point> detour;
  std::set<std::pair<const level::Level*, Point>> skipped;
  int blockedFor = 0;

  bool unread(Point p) const {
    auto it = r.Visits.find(p);
    return r.Level->SignAt(p) != nullptr && (it == r.Visits.end() || it->second == 0) &&
           !skipped.contains({r.Level, p});
  }

  // Walking onto an unread sign: let go of the key so the leader stops there.
  bool stopOnSign() {
    if (!r.Player.Moving() || !unread(r.Player.Target)) return false;
    r.Step(kTick, sim::DirNone, false);
    return true;
  }

  bool budgetLeft() const { return r.Time < kExploreShare * r.ParSec(); }

  void planDetour() {
    detour.clear();
    auto open = [this](Point q) { return r.PathCanEnter(q) && r.Level->At(q) != level::TileGate; };
    for (const auto& s : r.Level->Signs) {
      const Point p{s.X, s.Y, s.Z};
      if (!unread(p) || p == r.Player.Tile) continue;
      auto path = r.Level->Path(r.Player.Tile, p, open);
      if (!path.empty() && (detour.empty() || path.size() < detour.size())) detour = path;
    }
  }

  // One tick towards the nearest unread sign; false when there is none to
  // walk to (or no time), so the walk to the train goes on.
  bool detourStep() {
    if (r.Player.Moving()) {
      if (detour.empty()) return false;
      r.Step(kTick, sim::DirNone, false);
      return true;
    }
    if (!detour.empty() && r.Player.Tile == detour.back()) detour.clear();
    if (detour.empty()) {
      if (!budgetLeft()) return false;
      planDetour();
      if (detour.empty()) return false;
    }
    Point here = r.Player.Tile;
    size_t i = 0;
    while (i < detour.size() && !(detour[i] == here)) i++;
    if (i == detour.size()) {  // off the way (stairs, a passer-by): plan again
      detour.clear();
      return false;
    }
    size_t j = i + 1;
    while (j < detour.size() && detour[j].X == here.X && detour[j].Y == here.Y) here = detour[j++];
    if (j >= detour.size()) {
      detour.clear();
      return false;
    }
    const Point before = r.Player.Tile;
    r.Step(kTick, autoplay::DirTo(here, detour[j]), false);
    // A passer-by in the way for two seconds: give that sign up.
    blockedFor = r.Player.Tile == before && !r.Player.Moving() ? blockedFor + 1 : 0;
    if (blockedFor > 120) {
      skipped.insert({r.Level, detour.back()});
      detour.clear();
      blockedFor = 0;
    }
    return true;
  }
};

struct campaign {
  lang::Knowledge know;
  double minutes = 0;                              // of run time: the player's own calendar
  std::map<std::string, std::set<int>> exposures;  // word -> journeys that showed it
  std::set<std::string> knownEarly;
};

// The words whose reading count or schedule a journey changed.
void noteExposures(campaign& c, const lang::Knowledge& before, int journey) {
  for (const auto& [w, m] : c.know.Met) {
    auto it = before.Met.find(w);
    if (it == before.Met.end() || it->second.Reads < m.Reads) c.exposures[w].insert(journey);
  }
  for (const auto& [w, rev] : c.know.Reviews) {
    auto it = before.Reviews.find(w);
    if (it == before.Reviews.end() || !(it->second == rev)) c.exposures[w].insert(journey);
  }
}

void playCampaign(const std::vector<level::LevelPtr>& levels, const std::vector<const level::Level*>& order,
                  const lang::Dictionary& dict, uint64_t seed, bool explore, LearningFigures& f) {
  campaign c;
  for (size_t k = 0; k < order.size(); ++k) {
    const level::Level& first = *order[k];
    const int journey = static_cast<int>(k);
    const auto chain = level::ChainOf(levels, first.ID);
    // A journey dearer than the start wallet (a shinkansen ticket) starts with
    // the cash it needs, as the travel allowance gives a player by then.
    progress::Wallet wallet = save::StartWallet();  // a new save's
    std::vector<const level::Level*> legs;
    for (const auto& l : chain) legs.push_back(l.get());
    wallet.Cash += progress::Shortfall(wallet, progress::JourneyFares(legs, first.Party));
    c.know.Today = static_cast<int>(std::floor(c.minutes / kMinutesPerDay));
    sim::RunOptions o;
    o.Dict = &dict;
    o.Know = &c.know;
    o.Wallet = &wallet;
    o.Seed = rng::FromInt(seed * 1000 + k + 1);
    for (size_t i = 1; i < chain.size(); i++) o.Chain.push_back(chain[i].get());
    const lang::Knowledge before = c.know;
    auto run = sim::NewRun(first, o);
    Reader(*run, explore).Play();
    f.Journeys++;
    f.Minutes += run->Time / 60;
    c.minutes += run->Time / 60;
    f.InPlay += run->Recall.Implicit + run->Recall.Explicit;
    f.Shown += run->Recall.Shown;
    f.Held += run->Recall.Held;
    c.know.EndLevel();  // as the level flow books every end
    if (run->Outcome == sim::OutcomeWon) {
      f.Won++;
      // The result screen's review, every answer right.
      auto items = lang::PickReview(dict, c.know, "en", o.Seed.Derive("review").A);
      int right = 0;
      for (const auto& item : items) right += lang::AnswerReview(c.know, item, item.Right);
      lang::AwardReview(c.know, right, static_cast<int>(items.size()));
      f.Reviewed += static_cast<int>(items.size());
      f.Shown += static_cast<int>(items.size());
      f.Held += static_cast<int>(items.size());
    }
    noteExposures(c, before, journey);
    if (journey + 1 == kEarlyJourneys)
      for (const auto& [w, known] : c.know.Words)
        if (known) c.knownEarly.insert(w);
  }
  c.know.Today = static_cast<int>(std::floor(c.minutes / kMinutesPerDay));
  for (const auto& [w, known] : c.know.Words) {
    if (!known) continue;
    f.Known++;
    if (c.exposures[w].size() <= 1) f.OneShot++;
  }
  for (const auto& w : c.knownEarly) {
    f.KnownEarly++;
    auto rev = c.know.ReviewOf(w);
    if (rev && rev->Reps >= 3) f.Spaced++;
    if (c.know.Due(w)) f.Overdue++;
  }
  f.Campaigns++;
}

}  // namespace

double LearningFigures::M1() const { return share(Spaced, KnownEarly); }
double LearningFigures::M2() const { return share(OneShot, Known); }
double LearningFigures::M3() const { return share(Overdue, KnownEarly); }
double LearningFigures::M4() const { return share(Held, Shown); }

std::vector<const level::Level*> CampaignOrder(const std::vector<level::LevelPtr>& levels) {
  std::vector<const level::Level*> out;
  for (const auto& l : levels)
    if (l->Kind == "main" || l->Kind == "side") out.push_back(l.get());
  std::stable_sort(out.begin(), out.end(), [](const level::Level* a, const level::Level* b) {
    if (a->Order != b->Order) return a->Order < b->Order;
    if ((a->Kind == "main") != (b->Kind == "main")) return a->Kind == "main";
    return a->ID < b->ID;
  });
  return out;
}

std::vector<LearningFigures> SimulateLearning(const std::vector<level::LevelPtr>& levels,
                                              const lang::Dictionary& dict,
                                              const std::vector<uint64_t>& seeds) {
  const auto order = CampaignOrder(levels);
  std::vector<LearningFigures> out;
  for (bool explore : {true, false}) {
    LearningFigures f;
    f.Profile = explore ? "reading" : "direct";
    for (uint64_t seed : seeds) playCampaign(levels, order, dict, seed, explore, f);
    out.push_back(f);
  }
  return out;
}

std::vector<std::string> LearningLines(const std::vector<LearningFigures>& figures) {
  std::vector<std::string> out;
  const LearningFigures* reading = nullptr;
  for (const auto& f : figures) {
    if (f.Profile == "reading") reading = &f;
    out.push_back(
        core::Sprintf("%s: %d campaigns, %d of %d journeys won, %.0f minutes of play, %d known at the end",
                      f.Profile, f.Campaigns, f.Won, f.Journeys, f.Minutes, f.Known));
    out.push_back(core::Sprintf("  M1 %.1f %% of %d words known by journey %d got 3 or more graded recalls",
                                f.M1(), f.KnownEarly, kEarlyJourneys));
    out.push_back(core::Sprintf("  M2 %.1f %% of %d known words met in one journey only", f.M2(), f.Known));
    out.push_back(core::Sprintf("  M3 %.1f %% of the words known by journey %d due and unreviewed at the end",
                                f.M3(), kEarlyJourneys));
    out.push_back(
        core::Sprintf("  M4 %.1f %% of %d known-word displays held the meaning back (%d in reviews)", f.M4(),
                      f.Shown, f.Reviewed));
    out.push_back(core::Sprintf("  recalls: %d in play, %d on the result screen (%.0f %% in play)", f.InPlay,
                                f.Reviewed, share(f.InPlay, f.InPlay + f.Reviewed)));
  }
  if (reading != nullptr)
    out.push_back(core::Sprintf("learning: M1 %.0f %%, M2 %.0f %%, M3 %.0f %%, M4 %.0f %%", reading->M1(),
                                reading->M2(), reading->M3(), reading->M4()));
  return out;
}

}  // namespace ekiroam::levelcheck
