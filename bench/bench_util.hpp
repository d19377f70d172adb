// Shared by the benchmarks: per-iteration timing with percentiles, the heap
// counters, the resource folder and the generated large station.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "level/level.hpp"

namespace ekiroam::bench {

// The heap as the whole program sees it (operator new and delete are
// replaced in alloc.cpp).
struct HeapCounters {
  int64_t Allocations = 0;  // calls to operator new so far
  int64_t Live = 0;         // bytes in use now
  int64_t Peak = 0;         // the most bytes in use since the last ResetPeak
};
HeapCounters Heap();
// Starts a new peak from the bytes in use now.
void ResetPeak();
// Records the call stacks of allocations while on; Print lists them on
// standard error (EKIROAM_ALLOC_SITES=1 does this for the frame benchmarks).
void TraceAllocations(bool on);
void PrintAllocationSites();

// Times each iteration on its own; Report adds p50, p99 and max (µs).
class Timings {
 public:
  Timings() { us_.reserve(1 << 20); }
  void Start() { t0_ = std::chrono::steady_clock::now(); }
  void Stop() {
    us_.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0_).count());
  }
  void Report(benchmark::State& state);

 private:
  std::chrono::steady_clock::time_point t0_;
  std::vector<double> us_;
};

// Points the resource lookup at the repository's resources/ folder, once.
void UseRepoResources();
std::string RepoPath(const std::string& rel);

// 011-shinjuku with every floor doubled in both directions (each cell
// becomes 2×2, signs move with it): four times the area and the targets.
level::LevelPtr FourTimesShinjuku();

}  // namespace ekiroam::bench
