// The travelling party: the leader and up to four followers trailing on the
// leader's last tiles. Every member's needs drain over time; a low need or a
// random event gives an urge that slows the whole party until it is met.
// The party keeps a log of what happened, in Swedish.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "level/level.hpp"
#include "rng/rng.hpp"

namespace ekiroam::sim {

enum Urge : int { UrgeNone = 0, UrgeToilet = 1, UrgeThirsty = 2, UrgeHungry = 3, UrgeDistracted = 4 };
std::string String(Urge u);

// Needs from 0 (empty, urgent) to 100 (full).
struct Meters {
  double Food = 100;
  double Drink = 100;
  double Toilet = 100;

  double Min() const;
  // The most pressing need and its value; on ties toilet loses to the
  // others and hunger wins over thirst.
  std::pair<sim::Urge, double> Lowest() const;
  bool operator==(const Meters&) const = default;
};

struct Member {
  std::string Name;
  std::string Gender;  // empty for the leader, "f" or "m"
  sim::Meters Meters;
  sim::Urge Urge = UrgeNone;
  double UrgeAt = 0;  // run time when the urge began
  int Card = 0;       // own IC card balance, used with individual cards

  bool operator==(const Member&) const = default;
};

// Multipliers of the drink and toilet drain.
struct Rates {
  double Thirst = 1;
  double Toilet = 1;
};

struct Party {
  std::vector<Member> Members;  // the leader first
  sim::Rates Rates;
  std::vector<level::Point> trail;  // the leader's last tiles, newest last
  rng::Rand rand;                   // party events
  double nextEventAt = 0;
  int Events = 0;
  std::vector<std::string> Log;  // oldest first

  void Reset(level::Point p);
  int Size() const { return std::ssize(Members); }
  std::vector<Member*> Followers();
  std::vector<std::string> Names() const;
  bool HasMen() const;

  // Drains, urges and random events; now is the run's time.
  void Advance(double dt, double now);

  std::vector<Member*> Urges();
  std::vector<const Member*> Urges() const;
  double SpeedFactor() const;
  double AvgMeters() const;
  // The members a toilet or the kiosk would serve now.
  std::vector<Member*> NeedsToilet();
  std::vector<const Member*> NeedsToilet() const;
  std::vector<Member*> NeedsKiosk();
  std::vector<const Member*> NeedsKiosk() const;
  int UseToilet();
  // Serves the needy members in order at 150 yen each until pay refuses.
  int BuyAtKiosk(const std::function<bool(int)>& pay);

  void OnLeaderArrived(level::Point p);
  // The two tiles follower i (1 = right behind the leader) walks between.
  std::pair<level::Point, level::Point> FollowerTiles(int i) const;

  void event(double now);
  void logf(double now, const Member& m, const std::string& text);
};

// The fixed roster; a party of n takes the first n.
inline const std::vector<std::string> memberNames = {"Du", "Anna", "Ville", "Sara", "Omar"};
inline const std::vector<std::string> memberGenders = {"", "f", "m", "f", "m"};

inline constexpr int kioskPrice = 150;  // yen per member served: a can of tea or a rice ball

// size is limited to 1 … 5.
Party NewParty(int size, level::Point start, rng::Seed seed);

}  // namespace ekiroam::sim
