// Breadth-first searches over the grid. Every search steps with Neighbors,
// whose order (right, left, down, up, stairs) breaks ties between equally
// short paths.
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "level/level.hpp"

namespace ekiroam::level {

namespace {

using Set = std::unordered_set<Point>;

// Every point reached from the seeds through neighbours that pass enter.
template <class Enter>
Set flood(const Level& l, const std::vector<Point>& seeds, Enter enter) {
  Set seen(seeds.begin(), seeds.end());
  std::deque<Point> queue(seeds.begin(), seeds.end());
  while (!queue.empty()) {
    Point p = queue.front();
    queue.pop_front();
    for (const Point& q : l.Neighbors(p)) {
      if (seen.contains(q) || !enter(q)) continue;
      seen.insert(q);
      queue.push_back(q);
    }
  }
  return seen;
}

PointSet toMap(const Set& s) {
  PointSet out;
  for (const Point& p : s) out.emplace(p, true);
  return out;
}

Set fromStart(const Level& l, bool gatesOpen) {
  auto starts = l.Find('S');
  if (starts.empty()) return {};
  return flood(l, {starts[0]}, [&](Point q) {
    Tile t = l.At(q);
    return t != '#' && (gatesOpen || t != 'G');
  });
}

Set insideGates(const Level& l) {
  std::vector<Point> seeds;
  for (char letter : std::string_view(platformTiles))
    for (const Point& p : l.Find(letter)) seeds.push_back(p);
  return flood(l, seeds, [&](Point q) {
    Tile t = l.At(q);
    return t != '#' && t != 'G';
  });
}

}  // namespace

std::vector<Point> Level::Path(Point from, Point to, const std::function<bool(Point)>& test) const {
  std::unordered_map<Point, Point> pred{{from, from}};
  std::deque<Point> queue{from};
  while (!queue.empty()) {
    Point p = queue.front();
    queue.pop_front();
    if (p == to) {
      std::vector<Point> path{to};
      while (path.back() != from) path.push_back(pred.at(path.back()));
      return {path.rbegin(), path.rend()};
    }
    for (const Point& q : Neighbors(p)) {
      if (pred.contains(q) || !test(q)) continue;
      pred.emplace(q, p);
      queue.push_back(q);
    }
  }
  return {};
}

PointSet Level::InsideGates() const { return toMap(insideGates(*this)); }

std::vector<Point> Level::PathOutside(Point from, Point to, const std::function<bool(Point)>& test) const {
  const Set inside = insideGates(*this);
  Set opened;
  for (const Point& end : {from, to}) {
    if (!inside.contains(end) || opened.contains(end)) continue;
    // The inside region around an end of the path may be walked; others not.
    Set region = flood(*this, {end}, [&](Point q) { return inside.contains(q) && !opened.contains(q); });
    opened.insert(region.begin(), region.end());
  }
  return Path(from, to, [&](Point q) { return test(q) && (!inside.contains(q) || opened.contains(q)); });
}

PointSet Level::Reachable() const { return toMap(fromStart(*this, true)); }

bool Level::Solvable() const {
  const Set reach = fromStart(*this, true);
  for (const level::Train& t : Trains) {
    if (!t.Correct || t.Platform.size() != 1) continue;
    for (const Point& p : Find(t.Platform[0]))
      if (reach.contains(p)) return true;
  }
  return false;
}

std::vector<Point> Level::Unreachable() const {
  const Set reach = fromStart(*this, true);
  std::vector<Point> out;
  for (char letter : std::string_view("PpQqRrTiGWK"))
    for (const Point& p : Find(letter))
      if (!reach.contains(p)) out.push_back(p);
  return out;
}

std::vector<Point> Level::UngatedPlatforms() const {
  const Set reach = fromStart(*this, false);
  std::vector<Point> out;
  for (char letter : {'P', 'p'})
    for (const Point& p : Find(letter))
      if (reach.contains(p)) out.push_back(p);
  return out;
}

Point Level::CorrectPlatform() const {
  for (const level::Train& t : Trains) {
    if (!t.Correct || t.Platform.size() != 1) continue;
    auto tiles = Find(t.Platform[0]);
    if (!tiles.empty()) return tiles[0];
  }
  return SpawnPoint();
}

Point Level::SpawnPoint() const {
  auto starts = Find('S');
  return starts.empty() ? Point{} : starts[0];
}

}  // namespace ekiroam::level
