#include "nav/network.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "core/files.hpp"
#include "core/format.hpp"
#include "core/wrap.hpp"

namespace ekiroam::nav {

namespace {

std::string nameOf(const std::map<std::string, std::string>& names, const std::string& lang) {
  auto it = names.find(lang);
  return it == names.end() ? std::string() : it->second;
}

}  // namespace

std::string String(Verdict v) {
  switch (v) {
    case VerdictDirect: return "direct";
    case VerdictWrongDirection: return "wrong_direction";
    case VerdictTooFar: return "too_far";
    case VerdictNoService: return "no_service";
    case VerdictPasses: return "passes";
    default: return "unjudged";
  }
}

std::string String(Mode m) { return m == ModeSigns ? "signs" : "list"; }

int Line::index(std::string_view id) const {
  for (size_t k = 0; k < Stations.size(); ++k)
    if (Stations[k] == id) return static_cast<int>(k);
  return -1;
}

int Line::dir(std::string_view a, std::string_view b) const {
  int i = index(a), j = index(b);
  if (i < 0 || j < 0 || i == j) return 0;
  if (!Loop) return i < j ? 1 : -1;
  int n = std::ssize(Stations);
  int f = (j - i + n) % n;
  return f <= n / 2 ? 1 : -1;
}

int Line::distance(std::string_view a, std::string_view b, int d) const {
  int i = index(a), j = index(b);
  if (i < 0 || j < 0 || d == 0) return -1;
  int s = d * (j - i);
  if (!Loop) return s >= 0 ? s : -1;
  int n = std::ssize(Stations);
  return core::WrapIndex(s, n);
}

const nav::Station* Network::Station(std::string_view id) const {
  auto it = stations.find(std::string(id));
  return it == stations.end() ? nullptr : &Stations[it->second];
}

const nav::Line* Network::Line(std::string_view id) const {
  auto it = lines.find(std::string(id));
  return it == lines.end() ? nullptr : &Lines[it->second];
}

std::string Network::StationName(std::string_view id, std::string_view lang) const {
  const nav::Station* s = Station(id);
  if (s == nullptr) return "";
  for (const std::string& l :
       {std::string(lang), std::string("romaji"), std::string("en"), std::string("ja")}) {
    std::string n = nameOf(s->Name, l);
    if (!n.empty()) return n;
  }
  return "";
}

std::vector<const nav::Line*> Network::LinesAt(std::string_view id) const {
  std::vector<const nav::Line*> out;
  for (const nav::Line& l : Lines)
    if (l.index(id) >= 0) out.push_back(&l);
  return out;
}

Verdict Network::Judge(std::string_view lineID, std::string_view station, std::string_view terminus,
                       std::string_view to, const std::vector<std::string>& stops) const {
  const nav::Line* line = Line(lineID);
  if (line == nullptr || Station(to) == nullptr) return VerdictUnjudged;
  if (station == to) return VerdictUnjudged;
  int d = line->dir(station, terminus);
  if (d == 0) return VerdictUnjudged;
  if (line->index(to) < 0) return VerdictNoService;
  int k = line->distance(station, to, d);
  if (k < 0) return VerdictWrongDirection;
  if (!line->Loop && line->distance(station, terminus, d) < k) return VerdictNoService;
  if (stops.empty()) return k <= kMaxDirectStops ? VerdictDirect : VerdictTooFar;
  // A train that skips stations is judged by the calls it makes on the way.
  auto calls = CallsAfter(lineID, station, terminus, stops, std::ssize(line->Stations));
  auto at = std::find(calls.begin(), calls.end(), to);
  if (at == calls.end()) return VerdictPasses;
  return at - calls.begin() + 1 <= kMaxDirectStops ? VerdictDirect : VerdictTooFar;
}

std::vector<std::string> Network::StopsDir(std::string_view lineID, std::string_view from, int dir,
                                           int count) const {
  std::vector<std::string> out;
  const nav::Line* line = Line(lineID);
  if (line == nullptr || dir == 0) return out;
  int i = line->index(from);
  if (i < 0) return out;
  int n = std::ssize(line->Stations);
  for (int j = 1; j <= count; ++j) {
    long long p = i + static_cast<long long>(dir) * j;
    if (line->Loop) {
      p = core::WrapIndex(static_cast<int>(p), n);
    } else if (p < 0 || p >= n) {
      break;
    }
    out.push_back(line->Stations[static_cast<size_t>(p)]);
  }
  return out;
}

std::vector<std::string> Network::Stops(std::string_view lineID, std::string_view from,
                                        std::string_view terminus, int count) const {
  const nav::Line* line = Line(lineID);
  if (line == nullptr) return {};
  return StopsDir(lineID, from, line->dir(from, terminus), count);
}

std::vector<std::string> Network::CallsAfter(std::string_view lineID, std::string_view from,
                                             std::string_view terminus, const std::vector<std::string>& stops,
                                             int limit) const {
  const nav::Line* line = Line(lineID);
  if (line == nullptr || limit <= 0) return {};
  const int n = std::ssize(line->Stations);
  std::vector<std::string> out;
  for (const std::string& id :
       StopsDir(lineID, from, line->dir(from, terminus), line->Loop ? limit * n : n - 1)) {
    if (stops.empty() || std::find(stops.begin(), stops.end(), id) != stops.end()) out.push_back(id);
    if (std::ssize(out) == limit) break;
    // Only a loop runs on past the station its train is signed for.
    if (!line->Loop && id == terminus) break;
  }
  return out;
}

std::string Network::CheckStops(std::string_view lineID, std::string_view from, std::string_view terminus,
                                const std::vector<std::string>& stops) const {
  const nav::Line* line = Line(lineID);
  if (line == nullptr || stops.empty()) return "";
  int last = -1;
  for (const std::string& id : stops) {
    int i = line->index(id);
    if (i < 0) return core::Sprintf("%q ligger inte på linjen %s", id, line->ID);
    if (i <= last) return core::Sprintf("%q står inte i linjens ordning", id);
    last = i;
  }
  for (std::string_view must : {from, terminus})
    if (std::find(stops.begin(), stops.end(), must) == stops.end())
      return core::Sprintf("hållplatserna saknar %q", std::string(must));
  return "";
}

bool ParseColor(std::string_view text, int& r, int& g, int& b) {
  if (text.size() != 7 || text[0] != '#') return false;
  int v[6];
  for (int k = 0; k < 6; ++k) {
    char c = text[static_cast<size_t>(k) + 1];
    if (c >= '0' && c <= '9') {
      v[k] = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      v[k] = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      v[k] = c - 'A' + 10;
    } else {
      return false;
    }
  }
  r = v[0] * 16 + v[1];
  g = v[2] * 16 + v[3];
  b = v[4] * 16 + v[5];
  return true;
}

std::vector<Route> Network::Routes(std::string_view from, std::string_view to) const {
  std::vector<Route> out;
  for (const nav::Line& l : Lines) {
    int i = l.index(from);
    if (i < 0 || l.index(to) < 0 || from == to) continue;
    int n = std::ssize(l.Stations);
    for (int d : {1, -1}) {
      int k = l.distance(from, to, d);
      if (k < 1 || k > kMaxDirectStops) continue;
      std::string terminus;
      if (l.Loop) {
        terminus = l.Stations[static_cast<size_t>(core::WrapIndex(i + d * (n / 2), n))];
      } else {
        terminus = d > 0 ? l.Stations.back() : l.Stations.front();
      }
      out.push_back(Route{&l, d, k, terminus});
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const Route& a, const Route& b) { return a.Stops < b.Stops; });
  return out;
}

core::Status Network::index() {
  stations.clear();
  lines.clear();
  for (size_t i = 0; i < Stations.size(); ++i) {
    const nav::Station& s = Stations[i];
    if (s.ID.empty() || nameOf(s.Name, "ja").empty())
      return core::Failf("nav: station %d saknar id eller japanskt namn", static_cast<int>(i));
    if (stations.contains(s.ID)) return core::Failf("nav: stationen %q finns två gånger", s.ID);
    stations.emplace(s.ID, i);
  }
  for (size_t j = 0; j < Lines.size(); ++j) {
    const nav::Line& l = Lines[j];
    if (l.ID.empty() || nameOf(l.Name, "ja").empty())
      return core::Failf("nav: linje %d saknar id eller japanskt namn", static_cast<int>(j));
    if (lines.contains(l.ID)) return core::Failf("nav: linjen %q finns två gånger", l.ID);
    if (l.Stations.size() < 2) return core::Failf("nav: linjen %q har färre än två stationer", l.ID);
    int r = 0, g = 0, b = 0;
    if (!l.Color.empty() && !ParseColor(l.Color, r, g, b))
      return core::Failf("nav: linjen %q har ogiltig färg %q (vill ha #rrggbb)", l.ID, l.Color);
    // One pass with a set of the stations seen: linear in the line's length.
    std::unordered_set<std::string_view> seen;
    seen.reserve(l.Stations.size());
    for (const std::string& st : l.Stations) {
      if (!stations.contains(st)) return core::Failf("nav: linjen %q har okänd station %q", l.ID, st);
      if (!seen.insert(st).second) return core::Failf("nav: linjen %q har stationen %q två gånger", l.ID, st);
    }
    lines.emplace(l.ID, j);
  }
  return core::Ok();
}

core::Status Decode(const core::json::Json& j, nav::Station& s) {
  return core::json::Object(j).Field("id", s.ID).Field("name", s.Name).Done();
}

core::Status Decode(const core::json::Json& j, nav::Line& l) {
  return core::json::Object(j)
      .Field("id", l.ID)
      .Field("name", l.Name)
      .Field("loop", l.Loop)
      .Field("stations", l.Stations)
      .Field("color", l.Color)
      .Field("code", l.Code)
      .Field("reserved", l.Reserved)
      .Done();
}

core::Status Decode(const core::json::Json& j, Network& n) {
  return core::json::Object(j).Field("stations", n.Stations).Field("lines", n.Lines).Done();
}

core::Result<std::shared_ptr<const Network>> Parse(std::string_view bytes, std::string_view name) {
  auto net = std::make_shared<Network>();
  if (auto st = core::json::Unmarshal(bytes, *net, core::json::kMaxDataFile, name); !st)
    return core::Failf("nav: ogiltig JSON: %w", st.error());
  EK_TRY(net->index());
  return std::shared_ptr<const Network>(std::move(net));
}

core::Result<std::shared_ptr<const Network>> LoadFile(const std::string& path) {
  auto bytes = core::ReadWholeFileLimited(path, core::json::kMaxDataFile);
  if (!bytes) return core::Failf("nav: %w", bytes.error());
  return Parse(*bytes, path);
}

}  // namespace ekiroam::nav
