// Breadth-first searches over the grid. Every search steps through the
// neighbours in the order of Neighbors (right, left, down, up, stairs), which
// breaks ties between equally short paths.
#include <algorithm>
#include <unordered_map>

#include "level/level.hpp"

namespace ekiroam::level {

namespace {

// Calls fn for each neighbour of p in Neighbors order, without allocating:
// Path runs every tick for the people in the crowd.
template <class Fn>
void forNeighbors(const Level& l, Point p, Fn&& fn) {
  fn(Point{p.X + 1, p.Y, p.Z});
  fn(Point{p.X - 1, p.Y, p.Z});
  fn(Point{p.X, p.Y + 1, p.Z});
  fn(Point{p.X, p.Y - 1, p.Z});
  Tile t = l.At(p);
  if (t == TileDown) fn(p.Down());
  if (t == TileUp) fn(p.Up());
}

// A map from points to small integers: an array over the level's box, and a
// hash map for anything outside it (a caller's test may accept such points).
class PointMap {
 public:
  explicit PointMap(const Level& l) {
    f_ = l.NumFloors();
    for (const Storey& s : l.Floors) {
      h_ = std::max<int>(h_, std::ssize(s.Grid));
      for (const std::string& row : s.Grid) w_ = std::max<int>(w_, std::ssize(row));
    }
    dense_.assign(static_cast<size_t>(w_) * h_ * f_, -1);
  }
  int Get(Point p) const {
    if (inBox(p)) return dense_[slot(p)];
    auto it = sparse_.find(p);
    return it == sparse_.end() ? -1 : it->second;
  }
  void Set(Point p, int v) {
    if (inBox(p)) {
      dense_[slot(p)] = v;
    } else {
      sparse_[p] = v;
    }
  }

 private:
  bool inBox(Point p) const { return p.X >= 0 && p.X < w_ && p.Y >= 0 && p.Y < h_ && p.Z >= 0 && p.Z < f_; }
  size_t slot(Point p) const { return (static_cast<size_t>(p.Z) * h_ + p.Y) * w_ + p.X; }
  int w_ = 0, h_ = 0, f_ = 0;
  std::vector<int> dense_;
  std::unordered_map<Point, int> sparse_;
};

// Points in the order reached, each with the index of the one it was
// reached from; the list doubles as the queue.
struct Search {
  PointMap seen;
  std::vector<Point> order;
  std::vector<int> from;

  explicit Search(const Level& l) : seen(l) {}
  bool Has(Point p) const { return seen.Get(p) >= 0; }
  void Add(Point p, int pred) {
    seen.Set(p, std::ssize(order));
    order.push_back(p);
    from.push_back(pred);
  }
};

// Floods from the seeds through neighbours that pass enter.
template <class Enter>
Search flood(const Level& l, const std::vector<Point>& seeds, Enter&& enter) {
  Search s(l);
  for (const Point& p : seeds)
    if (!s.Has(p)) s.Add(p, -1);
  for (size_t head = 0; head < s.order.size(); ++head) {
    const Point p = s.order[head];
    forNeighbors(l, p, [&](Point q) {
      if (!s.Has(q) && enter(q)) s.Add(q, static_cast<int>(head));
    });
  }
  return s;
}

PointSet toSet(const Search& s) {
  PointSet out;
  for (const Point& p : s.order) out.emplace(p, true);
  return out;
}

Search fromStart(const Level& l, bool gatesOpen) {
  auto starts = l.Find(TileStart);
  if (starts.empty()) return Search(l);
  return flood(l, {starts[0]}, [&](Point q) {
    Tile t = l.At(q);
    return t != TileWall && (gatesOpen || t != TileGate);
  });
}

Search insideGates(const Level& l) {
  std::vector<Point> seeds;
  for (char letter : std::string_view(platformTiles))
    for (const Point& p : l.Find(letter)) seeds.push_back(p);
  return flood(l, seeds, [&](Point q) {
    Tile t = l.At(q);
    return t != TileWall && t != TileGate;
  });
}

}  // namespace

std::vector<Point> Level::Path(Point from, Point to, const std::function<bool(Point)>& test) const {
  Search s(*this);
  s.Add(from, -1);
  for (size_t head = 0; head < s.order.size(); ++head) {
    const Point p = s.order[head];
    if (p == to) {
      std::vector<Point> path;
      for (int k = static_cast<int>(head); k >= 0; k = s.from[k]) path.push_back(s.order[k]);
      std::reverse(path.begin(), path.end());
      return path;
    }
    forNeighbors(*this, p, [&](Point q) {
      if (!s.Has(q) && test(q)) s.Add(q, static_cast<int>(head));
    });
  }
  return {};
}

PointSet Level::InsideGates() const { return toSet(insideGates(*this)); }

std::vector<Point> Level::PathOutside(Point from, Point to, const std::function<bool(Point)>& test) const {
  const Search inside = insideGates(*this);
  Search opened(*this);
  for (const Point& end : {from, to}) {
    if (!inside.Has(end) || opened.Has(end)) continue;
    // The inside region around an end of the path may be walked; others not.
    Search region = flood(*this, {end}, [&](Point q) { return inside.Has(q) && !opened.Has(q); });
    for (const Point& p : region.order) opened.Add(p, -1);
  }
  return Path(from, to, [&](Point q) { return test(q) && (!inside.Has(q) || opened.Has(q)); });
}

PointSet Level::Reachable() const { return toSet(fromStart(*this, true)); }

bool Level::Solvable() const {
  const Search reach = fromStart(*this, true);
  for (const level::Train& t : Trains) {
    if (!t.Correct || t.Platform.size() != 1) continue;
    for (const Point& p : Find(t.Platform[0]))
      if (reach.Has(p)) return true;
  }
  return false;
}

std::vector<Point> Level::Unreachable() const {
  const Search reach = fromStart(*this, true);
  std::vector<Point> out;
  for (char letter : std::string_view("PpQqRrTiGWK"))
    for (const Point& p : Find(letter))
      if (!reach.Has(p)) out.push_back(p);
  return out;
}

std::vector<Point> Level::UngatedPlatforms() const {
  const Search reach = fromStart(*this, false);
  std::vector<Point> out;
  for (char letter : {'P', 'p'})
    for (const Point& p : Find(letter))
      if (reach.Has(p)) out.push_back(p);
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
  auto starts = Find(TileStart);
  return starts.empty() ? Point{} : starts[0];
}

}  // namespace ekiroam::level
