// Reading JSON objects with many keys: the time must grow linearly with the
// keys (a save with 100 000 known words, a level with a huge member).
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "core/json.hpp"

namespace {

using namespace ekiroam;

std::string objectOf(int keys) {
  std::string s = "{\"words\":{";
  for (int i = 0; i < keys; ++i) s += (i ? ",\"w" : "\"w") + std::to_string(i) + "\":true";
  return s + "}}";
}

void BM_ParseManyKeys(benchmark::State& state) {
  const std::string text = objectOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto j = core::json::Parse(text, 64u << 20);
    std::map<std::string, bool> words;
    if (!j || !core::json::Decode((*j)["words"], words)) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(words);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseManyKeys)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 18)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
