#include "sim/party.hpp"

#include <algorithm>

#include "core/format.hpp"

namespace ekiroam::sim {

std::string String(Urge u) {
  switch (u) {
    case UrgeToilet: return "toilet";
    case UrgeThirsty: return "thirsty";
    case UrgeHungry: return "hungry";
    case UrgeDistracted: return "distracted";
    default: return "";
  }
}

double Meters::Min() const { return std::min({Food, Drink, Toilet}); }

std::pair<Urge, double> Meters::Lowest() const {
  double m = std::min(Food, Drink);
  if (Toilet < m) return {UrgeToilet, Toilet};
  if (Food > Drink) return {UrgeThirsty, Drink};
  return {UrgeHungry, Food};
}

Party NewParty(int size, level::Point start, rng::Seed seed) {
  int n = std::clamp(size, 1, 5);
  Party p;
  for (int i = 0; i < n; i++) {
    Member m;
    m.Name = memberNames[i];
    m.Gender = memberGenders[i];
    m.Card = 500;
    p.Members.push_back(m);
  }
  p.rand = seed.New();
  p.trail = {start};
  p.nextEventAt = 45.0 / n * (0.5 + p.rand.Float());
  return p;
}

void Party::Reset(level::Point p) { trail = {p}; }

std::vector<Member*> Party::Followers() {
  std::vector<Member*> out;
  for (size_t i = 1; i < Members.size(); i++) out.push_back(&Members[i]);
  return out;
}

std::vector<std::string> Party::Names() const {
  std::vector<std::string> out;
  for (const auto& m : Members) out.push_back(m.Name);
  return out;
}

bool Party::HasMen() const {
  return std::any_of(Members.begin(), Members.end(), [](const Member& m) { return m.Gender == "m"; });
}

void Party::logf(double now, const Member& m, const std::string& text) {
  Log.push_back(core::Sprintf("%.1fs %s: %s", now, m.Name, text));
}

void Party::Advance(double dt, double now) {
  for (auto& m : Members) {
    m.Meters.Food = std::max(0.0, m.Meters.Food - dt / 6);
    m.Meters.Drink = std::max(0.0, m.Meters.Drink - Rates.Thirst * dt * 5 / 21);
    m.Meters.Toilet = std::max(0.0, m.Meters.Toilet - Rates.Toilet * dt * 5 / 24);
    if (m.Urge == UrgeDistracted && now - m.UrgeAt >= 4) m.Urge = UrgeNone;
    if (m.Urge == UrgeNone && m.Meters.Min() < 25) {
      m.Urge = m.Meters.Lowest().first;
      m.UrgeAt = now;
      logf(now, m, "behovet uppstod av sig självt");
    }
  }
  if (now >= nextEventAt) {
    event(now);
    nextEventAt = now + 45.0 / Size() * (0.7 + 0.6 * rand.Float());
  }
}

void Party::event(double now) {
  Events++;
  Member& m = Members[rand.IntN(Size())];
  if (m.Urge != UrgeNone) {
    logf(now, m, "händelse utan effekt (hade redan ett behov)");
    return;
  }
  if (rand.Float() < 0.25) {
    m.Urge = UrgeDistracted;
    m.UrgeAt = now;
    logf(now, m, "blev distraherad");
    return;
  }
  auto [kind, value] = m.Meters.Lowest();
  m.Urge = kind;
  m.UrgeAt = now;
  double* meter = kind == UrgeToilet    ? &m.Meters.Toilet
                  : kind == UrgeThirsty ? &m.Meters.Drink
                                        : &m.Meters.Food;
  *meter = std::min(value, 25.0);
  logf(now, m, "fick behovet " + String(kind));
}

namespace {

// The members (mutable or not, as the party is) for which want holds.
template <class Members, class Want>
auto membersWhere(Members& members, Want want) {
  std::vector<decltype(&members.front())> out;
  for (auto& m : members)
    if (want(m)) out.push_back(&m);
  return out;
}

bool hasUrge(const Member& m) { return m.Urge != UrgeNone; }
bool wantsToilet(const Member& m) { return m.Urge == UrgeToilet || m.Meters.Toilet < 50; }
bool wantsKiosk(const Member& m) {
  return m.Urge == UrgeThirsty || m.Urge == UrgeHungry || m.Meters.Drink < 50 || m.Meters.Food < 50;
}

}  // namespace

std::vector<Member*> Party::Urges() { return membersWhere(Members, hasUrge); }
std::vector<const Member*> Party::Urges() const { return membersWhere(Members, hasUrge); }

double Party::SpeedFactor() const {
  double f = 1;
  for (const auto& m : Members) {
    if (m.Meters.Min() <= 0 || m.Urge == UrgeDistracted) {
      f = std::min(f, 0.5);
    } else if (m.Urge != UrgeNone) {
      f = std::min(f, 0.8);
    }
  }
  return f;
}

double Party::AvgMeters() const {
  if (Members.empty()) return 0;
  double sum = 0;
  for (const auto& m : Members) sum += m.Meters.Min() / 100;
  return sum / Members.size();
}

std::vector<Member*> Party::NeedsToilet() { return membersWhere(Members, wantsToilet); }
std::vector<const Member*> Party::NeedsToilet() const { return membersWhere(Members, wantsToilet); }
std::vector<Member*> Party::NeedsKiosk() { return membersWhere(Members, wantsKiosk); }
std::vector<const Member*> Party::NeedsKiosk() const { return membersWhere(Members, wantsKiosk); }

int Party::UseToilet() {
  auto needy = NeedsToilet();
  for (Member* m : needy) {
    m->Meters.Toilet = 100;
    if (m->Urge == UrgeToilet) m->Urge = UrgeNone;
  }
  return std::ssize(needy);
}

int Party::BuyAtKiosk(const std::function<bool(int)>& pay) {
  int served = 0;
  for (Member* m : NeedsKiosk()) {
    if (!pay(kioskPrice)) break;
    m->Meters.Food = 100;
    m->Meters.Drink = 100;
    if (m->Urge == UrgeThirsty || m->Urge == UrgeHungry) m->Urge = UrgeNone;
    served++;
  }
  return served;
}

void Party::OnLeaderArrived(level::Point p) {
  if (!trail.empty() && trail.back() == p) return;
  trail.push_back(p);
  size_t keep = Members.size() + 1;
  if (trail.size() > keep) trail.erase(trail.begin(), trail.end() - keep);
}

std::pair<level::Point, level::Point> Party::FollowerTiles(int i) const {
  if (trail.empty()) return {};
  int L = std::ssize(trail);
  auto at = [&](int k) { return trail[std::max(0, std::min(k, L - 1))]; };
  return {at(L - 1 - i), at(L - i)};
}

}  // namespace ekiroam::sim
