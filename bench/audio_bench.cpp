// The mixer's share of a still screen with sound: one buffer of the device
// (1024 frames, 23 ms) mixed from the map's music alone, and from nothing.
#include <memory>
#include <vector>

#include "bench_util.hpp"
#include "platform/mixer.hpp"

namespace {

using namespace ekiroam;

void BM_Mix(benchmark::State& state) {
  platform::Mixer m;
  // A second of a tone, looping, as the music loops.
  platform::PCM tone(2 * platform::SampleRate);
  for (size_t i = 0; i < tone.size(); i++) tone[i] = static_cast<int16_t>((i * 977) % 20000 - 10000);
  const auto clip = platform::MakeClip(std::move(tone));
  for (int i = 0; i < state.range(0); i++) m.Start(clip, 0.6, true);
  std::vector<int16_t> out(2 * 1024);
  for (auto _ : state) {
    m.Mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Mix)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
