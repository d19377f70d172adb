// The line network is read from "network.json": Parse must accept it or fail
// cleanly, and route judging on an accepted network must not crash or hang.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "nav/network.hpp"

using namespace ekiroam;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto net = nav::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!net) return 0;
  const nav::Network& n = **net;
  // A bounded sample of station pairs keeps one input fast.
  const size_t k = std::min<size_t>(n.Stations.size(), 12);
  for (size_t a = 0; a < k; ++a) {
    const std::string& from = n.Stations[a].ID;
    (void)n.StationName(from, "sv");
    (void)n.LinesAt(from);
    for (size_t b = 0; b < k; ++b) {
      const std::string& to = n.Stations[b].ID;
      (void)n.Routes(from, to);
      for (size_t li = 0; li < std::min<size_t>(n.Lines.size(), 8); ++li) {
        const nav::Line& line = n.Lines[li];
        (void)n.Judge(line.ID, from, to, to);
        (void)n.Stops(line.ID, from, to, 5);
        (void)n.StopsDir(line.ID, from, -1, 5);
        (void)n.StopsDir(line.ID, from, 1, 5);
        (void)line.dir(from, to);
        (void)line.distance(from, to, 1);
        (void)line.distance(from, to, -1);
      }
    }
  }
  return 0;
}
