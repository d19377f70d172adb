#include "sim/crowd.hpp"

#include <algorithm>
#include <cmath>

#include "sim/run.hpp"

namespace ekiroam::sim {

namespace {

// Neighbours in search order: right, left, down, up, then the stairs.
template <class F>
void eachNeighbor(level::Point p, char tile, F&& f) {
  f(level::Point{p.X + 1, p.Y, p.Z});
  f(level::Point{p.X - 1, p.Y, p.Z});
  f(level::Point{p.X, p.Y + 1, p.Z});
  f(level::Point{p.X, p.Y - 1, p.Z});
  if (tile == level::TileDown) f(level::Point{p.X, p.Y, p.Z - 1});
  if (tile == level::TileUp) f(level::Point{p.X, p.Y, p.Z + 1});
}

std::vector<level::Point> findAll(const level::Level& lvl, const std::string& letters) {
  std::vector<level::Point> out;
  for (char c : letters) {
    auto pts = lvl.Find(c);
    out.insert(out.end(), pts.begin(), pts.end());
  }
  return out;
}

NPC newNPC(level::Point at, level::Point target, NPCKind kind) {
  NPC n;
  n.Mover.Tile = at;
  n.Mover.Target = at;
  n.Mover.Facing = DirDown;
  n.Mover.Speed = npcSpeed;
  n.Target = target;
  n.Kind = kind;
  return n;
}

}  // namespace

// --- paths

PathCache::PathCache(const level::Level& lvl) : lvl_(&lvl) {
  w_ = lvl.Width();
  h_ = lvl.Height();
  floors_ = lvl.NumFloors();
  size_t cells = static_cast<size_t>(w_) * h_ * floors_;
  open_.assign(cells, 0);
  tiles_.assign(cells, level::TileWall);
  fieldOf_.assign(cells, -1);
  for (int z = 0; z < floors_; z++)
    for (int y = 0; y < h_; y++)
      for (int x = 0; x < w_; x++) {
        level::Point p{x, y, z};
        int i = index(p);
        tiles_[i] = lvl.At(p);
        open_[i] = lvl.CanEnter(p) ? 1 : 0;
      }
  targets_ = findAll(lvl, npcTargetTiles);
  fields_.reserve(targets_.size());  // most fields are the targets'
}

void PathCache::Prepare() {
  for (const auto& t : targets_) field(index(t));
}

size_t PathCache::Bytes() const {
  size_t n = open_.capacity() + tiles_.capacity() + fieldOf_.capacity() * sizeof(int32_t) +
             fields_.capacity() * sizeof(fields_[0]) + targets_.capacity() * sizeof(level::Point) +
             queue_.capacity() * sizeof(int32_t);
  for (const auto& f : fields_) n += f.capacity() * sizeof(f[0]);
  return n;
}

int PathCache::index(level::Point p) const {
  if (p.X < 0 || p.Y < 0 || p.Z < 0 || p.X >= w_ || p.Y >= h_ || p.Z >= floors_) return -1;
  return p.X + w_ * (p.Y + p.Z * h_);
}

// Steps from every cell to the target: a breadth-first walk backwards over
// the moves a path may make (into any open cell, stairs included).
const std::vector<PathCache::Dist>* PathCache::field(int to) {
  if (fieldOf_[to] >= 0) return &fields_[fieldOf_[to]];
  if (open_.size() >= kFar) return nullptr;  // a step count might not fit
  std::vector<Dist> dist(open_.size(), kFar);
  std::vector<int32_t>& queue = queue_;
  queue.clear();
  queue.reserve(open_.size());
  dist[to] = 0;
  queue.push_back(to);
  for (size_t head = 0; head < queue.size(); head++) {
    int c = queue[head];
    if (!open_[c]) continue;  // a path can never enter it, so nothing leads through it
    int x = c % w_, y = (c / w_) % h_, z = c / (w_ * h_);
    auto reach = [&](level::Point v) {
      int i = index(v);
      if (i < 0 || dist[i] != kFar) return;
      dist[i] = static_cast<Dist>(dist[c] + 1);
      queue.push_back(i);
    };
    reach({x + 1, y, z});
    reach({x - 1, y, z});
    reach({x, y + 1, z});
    reach({x, y - 1, z});
    // Stairs lead here from the cell above when it goes down, from below when it goes up.
    if (int a = index({x, y, z + 1}); a >= 0 && tiles_[a] == level::TileDown) reach({x, y, z + 1});
    if (int b = index({x, y, z - 1}); b >= 0 && tiles_[b] == level::TileUp) reach({x, y, z - 1});
  }
  fieldOf_[to] = std::ssize(fields_);
  fields_.push_back(std::move(dist));
  return &fields_.back();
}

int PathCache::nextCell(const std::vector<Dist>& dist, int c, level::Point at, level::Point& next) const {
  int ni = -1;
  eachNeighbor(at, tiles_[c], [&](level::Point n) {
    if (ni >= 0) return;
    int i = index(n);
    if (i >= 0 && open_[i] && dist[i] + 1 == dist[c]) ni = i, next = n;
  });
  return ni;
}

std::vector<level::Point> PathCache::Path(level::Point from, level::Point to) {
  if (from == to) return {from};
  int f = index(from), t = index(to);
  if (t < 0) return {};  // outside the grid is a wall: never entered
  const auto* dist = f < 0 ? nullptr : field(t);
  if (dist == nullptr) return lvl_->Path(from, to, [this](level::Point p) { return lvl_->CanEnter(p); });
  if ((*dist)[f] == kFar) return {};
  std::vector<level::Point> out;
  out.reserve((*dist)[f] + 1);
  out.push_back(from);
  level::Point cur = from;
  for (int c = f; c != t;) {
    c = nextCell(*dist, c, cur, cur);
    if (c < 0) return {};  // cannot happen with a consistent field
    out.push_back(cur);
  }
  return out;
}

std::optional<level::Point> PathCache::Next(level::Point from, level::Point to) {
  int f = index(from), t = index(to);
  if (from == to || t < 0) return std::nullopt;
  const auto* dist = f < 0 ? nullptr : field(t);
  if (dist == nullptr) {
    auto p = lvl_->Path(from, to, [this](level::Point q) { return lvl_->CanEnter(q); });
    if (p.size() < 2) return std::nullopt;
    return p[1];
  }
  if ((*dist)[f] == kFar) return std::nullopt;
  level::Point next{};
  if (nextCell(*dist, f, from, next) < 0) return std::nullopt;
  return next;
}

// --- one passer-by

bool NPC::Occupies(level::Point p) const {
  if (Done) return false;
  return p == Mover.Tile || (Mover.Moving() && p == Mover.Target);
}

std::vector<level::Point> NPC::plan(const level::Level& lvl) const {
  if (paths && paths->Level() == &lvl) return paths->Path(Mover.Tile, Target);
  return lvl.Path(Mover.Tile, Target, [&lvl](level::Point p) { return lvl.CanEnter(p); });
}

void NPC::arrived(const level::Level& lvl, rng::Rand& g) {
  if (Kind == NPCAlighting) {
    Done = true;
    return;
  }
  std::vector<level::Point> own;
  const std::vector<level::Point>* targets = &own;
  if (paths && paths->Level() == &lvl) {
    targets = &paths->Targets();
  } else {
    own = npcTargets(lvl);
  }
  if (!targets->empty()) Target = (*targets)[g.IntN(std::ssize(*targets))];
  Pause = 1 + 2 * g.Float();
  path.clear();
}

void NPC::step(const level::Level& lvl, rng::Rand& g, double dt) {
  if (Done) return;
  if (Pause > 0) {
    Pause -= dt;
    return;
  }
  if (!Mover.Moving() && Mover.Tile == Target) {
    arrived(lvl, g);
    return;
  }
  level::Point next{};
  const bool shared = paths && paths->Level() == &lvl;
  if (shared) {
    // The shared fields give the next step directly: the rest of the path
    // is never needed, since a new one is read at every tile.
    auto n = paths->Next(Mover.Tile, Target);
    if (!n) {
      arrived(lvl, g);
      return;
    }
    next = *n;
  } else {
    if (path.size() < 2 || !(path[0] == Mover.Tile)) {
      path = plan(lvl);
      if (path.size() < 2) {
        arrived(lvl, g);
        return;
      }
    }
    next = path[1];
  }
  if (next == Mover.Tile) {
    if (!shared) path.erase(path.begin());
    return;
  }
  if (next.Z != Mover.Tile.Z) {
    // The path takes the stairs under the passer-by (walking onto a stair
    // tile carried him to a floor he did not want): he takes them back.
    // Only dropping the point would plan the same hop again for ever.
    if (!Mover.Moving()) {
      Mover.Tile = next;
      Mover.Target = next;
      Mover.Progress = 0;
    }
    if (!shared) path.erase(path.begin());
    return;
  }
  const level::Point& at = Mover.Tile;
  Dir dir = next.X < at.X ? DirLeft : next.Y > at.Y ? DirDown : next.Y < at.Y ? DirUp : DirRight;
  if (Mover.Moving()) dir = Mover.Target == next ? Mover.Facing : DirNone;
  level::Point before = Mover.Tile;
  Mover.Step(dt, dir, [&](level::Point p) { return p == next && lvl.CanEnter(p); });
  if (!(Mover.Tile == before)) {
    char t = lvl.At(Mover.Tile);
    if (t == level::TileDown || t == level::TileUp) {
      Mover.Tile.Z += t == level::TileDown ? -1 : 1;
      Mover.Target = Mover.Tile;
      Mover.Progress = 0;
    }
    path.clear();
  }
}

// --- the crowd

std::vector<level::Point> npcTargets(const level::Level& lvl) { return findAll(lvl, npcTargetTiles); }

std::vector<NPC> spawnNPCs(const level::Level& lvl, int count, rng::Rand& g) {
  std::vector<NPC> out;
  auto candidates = findAll(lvl, npcSpawnTiles);
  auto targets = npcTargets(lvl);
  if (count <= 0 || candidates.empty() || targets.empty()) return out;
  auto cache = std::make_shared<PathCache>(lvl);  // fields come as people walk
  for (int i = 0; i < count; i++) {
    level::Point at = candidates[g.IntN(std::ssize(candidates))];
    level::Point target = targets[g.IntN(std::ssize(targets))];
    NPC n = newNPC(at, target, NPCWanderer);
    n.paths = cache;
    out.push_back(std::move(n));
  }
  return out;
}

void Run::findAlighting() {
  if (alightOf == Level) return;
  alightOf = Level;
  alightTiles.clear();
  size_t platforms = 0;
  for (char letter : std::string_view(level::platformTiles)) {
    alightTiles[letter] = Level->Find(letter);
    platforms += !alightTiles[letter].empty();
  }
  alightEntrances = Level->Find(level::TileStart);
  // Room for a train's passengers at every platform at once.
  NPCs.reserve(NPCs.size() + platforms * static_cast<size_t>(std::max(0, Level->Crowd) + 1));
}

void Run::stepNPCs(double dt) {
  findAlighting();  // before the first train, not when it comes
  std::shared_ptr<PathCache> cache;
  for (const auto& n : NPCs)
    if (n.paths && n.paths->Level() == Level) {
      cache = n.paths;
      break;
    }
  for (char letter : std::string_view(level::platformTiles)) {
    level::Phase phase = PlatformPhase(letter).first;
    auto it = platformPhase.find(letter);
    level::Phase before = it == platformPhase.end() ? level::PhaseAway : it->second;
    if (phase == before) continue;
    platformPhase[letter] = phase;
    if (phase != level::PhaseDwelling) continue;
    const std::vector<level::Point>& tiles = alightTiles[letter];
    const std::vector<level::Point>& entrances = alightEntrances;
    if (tiles.empty()) continue;
    int m = std::ssize(tiles);
    for (int k = 0; k <= Level->Crowd; k++) {
      level::Point at = tiles[k % m];
      NPC n = newNPC(at, entrances.empty() ? at : entrances.front(), NPCAlighting);
      n.Pause = 0.3 * (k / m);
      NPCs.push_back(std::move(n));
    }
  }
  for (auto& n : NPCs) {
    if (!n.paths || n.paths->Level() != Level) {
      if (!cache) cache = std::make_shared<PathCache>(*Level);
      n.paths = cache;
    }
    n.step(*Level, npcRand, dt);
  }
  std::erase_if(NPCs, [](const NPC& n) { return n.Done; });
}

}  // namespace ekiroam::sim
