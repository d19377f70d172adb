// Cutting a long text to a width (the map's debuff line with thousands of
// debuffs): the cost must grow linearly with the text.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "ui/assets.hpp"

namespace {

using namespace ekiroam;

const ui::Assets& assets() {
  static std::unique_ptr<ui::Assets> a = [] {
    setenv("EKIROAM_RESOURCES", EKIROAM_SOURCE_DIR "/resources", 0);
    auto r = ui::LoadAssets();
    return r ? std::move(*r) : std::make_unique<ui::Assets>();
  }();
  return *a;
}

void BM_FitText(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < state.range(0); ++i) text += "trötta fötter ";
  for (auto _ : state) benchmark::DoNotOptimize(assets().fitText(text, 300));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FitText)
    ->RangeMultiplier(4)
    ->Range(64, 4096)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
