// Costs that hostile files used to make grow faster than their size: the
// cut of a long sign with many words sharing their beginnings, learning many
// words without kana, a network line of many stations. Each must grow
// linearly with its argument.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "lang/dictionary.hpp"
#include "lang/knowledge.hpp"
#include "nav/network.hpp"

namespace {

using namespace ekiroam;

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The longest words a dictionary may hold, each a prefix of the next and
// none ending where the sign goes on (アイ, アアイ, …), and a sign of n ア:
// every place walks the trie as deep as a word may be.
void BM_TokenizeOverlappingWords(benchmark::State& state) {
  lang::Dictionary dict;
  std::vector<lang::Entry> list;
  for (int k = 1; k < lang::kMaxWordRunes; ++k) {
    lang::Entry e;
    e.Word = repeat("ア", k) + "イ";
    list.push_back(std::move(e));
  }
  dict.AddAll(std::move(list));
  const std::string sign = repeat("ア", static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(dict.Tokenize(sign));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TokenizeOverlappingWords)
    ->RangeMultiplier(2)
    ->Range(500, 4000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_LearnWordsWithoutKana(benchmark::State& state) {
  std::vector<std::string> words;
  for (int i = 0; i < state.range(0); ++i) words.push_back("w" + std::to_string(i));
  for (auto _ : state) {
    lang::Knowledge k;
    for (const std::string& w : words) k.Learn(w);
    benchmark::DoNotOptimize(k.Kana);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LearnWordsWithoutKana)
    ->RangeMultiplier(4)
    ->Range(750, 12000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// One line through n stations.
void BM_NetworkOneLongLine(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string stations, ids;
  for (int i = 0; i < n; ++i) {
    const std::string id = "s" + std::to_string(i);
    stations += (i ? "," : "") + std::string("{\"id\":\"") + id + "\",\"name\":{\"ja\":\"駅\"}}";
    ids += (i ? ",\"" : "\"") + id + "\"";
  }
  const std::string text = "{\"stations\":[" + stations +
                           "],\"lines\":[{\"id\":\"l\",\"name\":{\"ja\":\"線\"},\"stations\":[" + ids +
                           "]}]}";
  for (auto _ : state) {
    auto net = nav::Parse(text);
    if (!net) state.SkipWithError(net.error().Message().c_str());
    benchmark::DoNotOptimize(net);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_NetworkOneLongLine)
    ->RangeMultiplier(3)
    ->Range(10000, 90000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
