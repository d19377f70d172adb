// The shared line network: stations, lines, and the judging of a train for a
// journey. Read once from "network.json" and then shared read-only by every
// networked level.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/error.hpp"
#include "core/json.hpp"

namespace ekiroam::nav {

struct Station {
  std::string ID;
  std::map<std::string, std::string> Name;  // "ja" required; "romaji", "en", "sv" optional
};

struct Line {
  std::string ID;
  std::map<std::string, std::string> Name;  // "ja" required
  bool Loop = false;
  std::vector<std::string> Stations;  // running order
  std::string Color;                  // "#rrggbb" as on the line's signs; "" when none is given
  std::string Code;                   // line letters on station numbers ("JY"); "" when the railway has none
  bool Reserved = false;              // every seat is reserved: riding needs a ticket, not only the IC fare

  // Position of a station on the line, -1 when it is not on it.
  int index(std::string_view id) const;
  // Direction from a to b: +1, -1, or 0 (either missing, or the same station).
  // On a loop the shorter way round wins, forwards on a tie.
  int dir(std::string_view a, std::string_view b) const;
  // Stops from a to b going in direction d; -1 when not possible.
  int distance(std::string_view a, std::string_view b, int d) const;
};

// One way to ride from a station to another on one line.
struct Route {
  const nav::Line* Line = nullptr;
  int Dir = 0;
  int Stops = 0;
  std::string Terminus;
};

enum Verdict : int {
  VerdictUnjudged = 0,
  VerdictDirect = 1,
  VerdictWrongDirection = 2,
  VerdictTooFar = 3,
  VerdictNoService = 4,
  VerdictPasses = 5,  // the train runs there but passes it without stopping
};
std::string String(Verdict v);

// The navigation mode the player chose.
enum Mode : int {
  ModeList = 0,
  ModeSigns = 1,
};
std::string String(Mode m);

// The colour of a line as red, green, blue; false when it has none or it is
// not written "#rrggbb".
bool ParseColor(std::string_view text, int& r, int& g, int& b);

// The longest journey, in stops, that still counts as a direct train.
inline constexpr int kMaxDirectStops = 12;

struct Network {
  std::vector<nav::Station> Stations;
  std::vector<nav::Line> Lines;

  const nav::Station* Station(std::string_view id) const;
  const nav::Line* Line(std::string_view id) const;
  // First non-empty name under lang, "romaji", "en", "ja"; "" when unknown.
  std::string StationName(std::string_view id, std::string_view lang) const;
  std::vector<const nav::Line*> LinesAt(std::string_view id) const;
  // stops: the stations the train calls at, in line order; empty = every station.
  Verdict Judge(std::string_view lineID, std::string_view station, std::string_view terminus,
                std::string_view to, const std::vector<std::string>& stops = {}) const;
  std::vector<std::string> StopsDir(std::string_view lineID, std::string_view from, int dir, int count) const;
  std::vector<std::string> Stops(std::string_view lineID, std::string_view from, std::string_view terminus,
                                 int count) const;
  // The first limit stations a train of that line calls at after from, up
  // to and including its terminus (a loop runs on round and round), keeping
  // only the stations in stops when that list is not empty.
  std::vector<std::string> CallsAfter(std::string_view lineID, std::string_view from,
                                      std::string_view terminus, const std::vector<std::string>& stops,
                                      int limit) const;
  // Checks a train's stop list against its line: known stations of the line,
  // in running order, none twice, including from and terminus. "" when fine,
  // otherwise what is wrong (for the level's own message).
  std::string CheckStops(std::string_view lineID, std::string_view from, std::string_view terminus,
                         const std::vector<std::string>& stops) const;
  // Every route of 1 to 12 stops, fewest stops first (stable).
  std::vector<Route> Routes(std::string_view from, std::string_view to) const;

  // Checks the network and builds the lookups; called by Parse.
  core::Status index();

 private:
  // Positions in Stations and Lines, so a copied network stays valid.
  std::unordered_map<std::string, size_t> stations;
  std::unordered_map<std::string, size_t> lines;
};

core::Status Decode(const core::json::Json& j, nav::Station& s);
core::Status Decode(const core::json::Json& j, nav::Line& l);
core::Status Decode(const core::json::Json& j, Network& n);

core::Result<std::shared_ptr<const Network>> Parse(std::string_view bytes, std::string_view name = {});
core::Result<std::shared_ptr<const Network>> LoadFile(const std::string& path);

}  // namespace ekiroam::nav
