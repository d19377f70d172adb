#include "endless/endless.hpp"

#include <algorithm>

#include "core/format.hpp"

namespace ekiroam::endless {

using core::Errorf;
using core::Fail;
using core::Failf;

namespace {

// A uniform integer in [0, n) from a fresh generator of the label.
int draw(const rng::Seed& seed, const std::string& label, int n) {
  rng::Rand r = seed.Derive(label).New();
  return static_cast<int>(r.Uint64N(static_cast<uint64_t>(n)));
}

}  // namespace

std::vector<level::LevelPtr> Pool(const std::vector<level::LevelPtr>& levels) {
  std::vector<level::LevelPtr> pool;
  for (const auto& l : levels) {
    if (l && l->Networked() && l->Net) pool.push_back(l);
  }
  std::stable_sort(pool.begin(), pool.end(), [](const auto& a, const auto& b) { return a->ID < b->ID; });
  return pool;
}

std::vector<std::string> Destinations(const level::Level& lvl) {
  std::vector<std::string> out;
  if (!lvl.Net) return out;
  for (const auto& st : lvl.Net->Stations) {
    if (st.ID == lvl.Station) continue;
    size_t direct = 0;
    for (const auto& t : lvl.Trains) {
      if (lvl.RightTrain(t, lvl.Net->Judge(t.LineID, lvl.Station, t.Terminus, st.ID, t.Stops))) ++direct;
    }
    // At least one right train and at least one wrong one.
    if (direct >= 1 && direct <= static_cast<size_t>(level::kMaxDirectTrains) && direct < lvl.Trains.size())
      out.push_back(st.ID);
  }
  std::sort(out.begin(), out.end());
  return out;
}

int baseIndex(int n, const rng::Seed& seed, int step) {
  if (n <= 0) return 0;
  int r = draw(seed, "endless:base:0", n);
  for (int i = 1; i <= step && n > 1; ++i) {
    int u = draw(seed, core::Sprintf("endless:base:%d", i), n - 1);
    r = (r + u + 1) % n;
  }
  return r;
}

int Hops(const nav::Network& net, const std::string& a, const std::string& b) {
  if (a == b) return net.Station(a) != nullptr ? 0 : -1;
  int best = -1;
  for (const nav::Line* l : net.LinesAt(a)) {
    for (int d : {1, -1}) {
      const int k = l->distance(a, b, d);
      if (k > 0 && (best < 0 || k < best)) best = k;
    }
  }
  return best;
}

namespace {

// The base for the step: with an arrival, the levels nearest to it (other
// than the one just played, and with somewhere to go) share one draw; with
// none near, or no arrival, the plain rotation of baseIndex.
const level::LevelPtr& pickBase(const std::vector<level::LevelPtr>& pool, const rng::Seed& seed, int step,
                                const Arrival& from) {
  std::vector<const level::LevelPtr*> nearest;
  int best = -1;
  if (!from.Station.empty()) {
    for (const auto& b : pool) {
      if (b->ID == from.Base || Destinations(*b).empty()) continue;
      const int hops = Hops(*b->Net, b->Station, from.Station);
      if (hops < 0 || (best >= 0 && hops > best)) continue;
      if (hops < best || best < 0) nearest.clear();
      best = hops;
      nearest.push_back(&b);
    }
  }
  if (nearest.empty()) return pool[static_cast<size_t>(baseIndex(std::ssize(pool), seed, step))];
  const int n = std::ssize(nearest);
  return *nearest[static_cast<size_t>(draw(seed, core::Sprintf("endless:near:%d", step), n))];
}

std::string jaName(const nav::Network& net, const std::string& id) {
  const auto* st = net.Station(id);
  if (st == nullptr) return "";
  auto ja = st->Name.find("ja");
  return ja == st->Name.end() ? "" : ja->second;
}

// One of the candidates, those holding a due word weighted kDueWeight; with
// no due word among them the draw is a plain uniform one.
const std::string& pickDestination(const std::vector<std::string>& candidates, const nav::Network& net,
                                   const std::vector<std::string>& due, const rng::Seed& seed, int step) {
  std::vector<int> weight;
  int total = 0;
  for (const auto& id : candidates) {
    const std::string ja = jaName(net, id);
    bool holds = false;
    for (const auto& w : due) holds = holds || (!w.empty() && ja.find(w) != std::string::npos);
    weight.push_back(holds ? kDueWeight : 1);
    total += weight.back();
  }
  int r = draw(seed, core::Sprintf("endless:dest:%d", step), total);
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (r < weight[i]) return candidates[i];
    r -= weight[i];
  }
  return candidates.back();
}

}  // namespace

core::Result<Goal> Plan(const std::vector<level::LevelPtr>& levels, const rng::Seed& seed, int step,
                        const std::vector<std::string>& due, const Arrival& from) {
  auto pool = Pool(levels);
  if (pool.empty()) return Fail(core::Error("endless: inga nätkopplade banor"));
  const level::LevelPtr& base = pickBase(pool, seed, step, from);
  auto candidates = Destinations(*base);
  if (candidates.empty()) return Failf("endless: %s har inga möjliga resmål", base->ID);
  // Not straight back to the station just reached, when there is elsewhere to go.
  if (candidates.size() > 1) std::erase(candidates, from.Station);
  const std::string& to = pickDestination(candidates, *base->Net, due, seed, step);

  // A copy owns its trains, so annotating it leaves the base's verdicts alone.
  auto goal = std::make_shared<level::Level>(*base);
  goal->Next.clear();  // a goal is never part of a chain
  goal->To = to;
  const nav::Network& net = *base->Net;
  level::Text dest;
  if (net.Station(to) != nullptr) dest["ja"] = jaName(net, to);
  dest["romaji"] = net.StationName(to, "romaji");
  dest["en"] = net.StationName(to, "en");
  dest["sv"] = net.StationName(to, "sv");
  goal->Destination = std::move(dest);

  const int steps = std::max(step, 0);
  goal->Party = std::min(level::kMaxParty, steps / 3 + std::max(1, base->Party));
  int limit = base->TimeLimitSec > 0 ? base->TimeLimitSec : kDefaultLimitSec;
  // Each step takes 5 % off; once at the floor nothing further changes.
  for (int i = 0; i < steps && limit > kMinLimitSec; ++i) limit = static_cast<int>(limit * 95LL / 100);
  goal->TimeLimitSec = std::max(limit, kMinLimitSec);

  EK_TRY(goal->Annotate(base->Net));
  return Goal{step, base->ID, std::move(goal)};
}

}  // namespace ekiroam::endless
