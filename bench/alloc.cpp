// Counting replacements of the global operator new and delete, so that a
// benchmark can report how often and how much it allocates.
#include <execinfo.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "bench_util.hpp"

namespace {

std::atomic<int64_t> allocations{0}, live{0}, peak{0};

// Where allocations come from while tracing is on: call stacks counted in a
// fixed table (the hook itself must not allocate).
constexpr int kDepth = 14, kSlots = 512;
struct Site {
  void* frames[kDepth];
  int depth;
  int64_t count;
};
Site sites[kSlots];
std::atomic<bool> tracing{false};
thread_local bool inHook = false;

void trace() {
  if (inHook) return;
  inHook = true;
  void* f[kDepth + 2];
  const int n = backtrace(f, kDepth + 2) - 2;
  for (auto& s : sites) {
    if (s.count == 0) {
      std::copy(f + 2, f + 2 + n, s.frames);
      s.depth = n;
      s.count = 1;
      break;
    }
    if (s.depth == n && std::equal(f + 2, f + 2 + n, s.frames)) {
      s.count++;
      break;
    }
  }
  inHook = false;
}

void* allocate(std::size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (tracing.load(std::memory_order_relaxed)) trace();
  const int64_t now = live.fetch_add(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed) +
                      static_cast<int64_t>(malloc_usable_size(p));
  int64_t old = peak.load(std::memory_order_relaxed);
  while (now > old && !peak.compare_exchange_weak(old, now, std::memory_order_relaxed)) {
  }
  return p;
}

void release(void* p) {
  if (p == nullptr) return;
  live.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

namespace ekiroam::bench {

HeapCounters Heap() {
  return {allocations.load(std::memory_order_relaxed), live.load(std::memory_order_relaxed),
          peak.load(std::memory_order_relaxed)};
}

void TraceAllocations(bool on) { tracing.store(on); }

void PrintAllocationSites() {
  tracing.store(false);
  for (const auto& s : sites) {
    if (s.count == 0) break;
    dprintf(2, "--- %lld allocations from:\n", static_cast<long long>(s.count));
    backtrace_symbols_fd(const_cast<void* const*>(s.frames), s.depth, 2);
  }
}

void ResetPeak() { peak.store(live.load(std::memory_order_relaxed), std::memory_order_relaxed); }

}  // namespace ekiroam::bench
