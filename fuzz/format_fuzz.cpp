// The formatter fills UI texts from data files, so any format string must
// give some text: never a crash, a read past the arguments or a hang.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "core/error.hpp"
#include "core/format.hpp"

namespace {

using namespace ekiroam;

struct Pair {
  int A = 0;
  std::string B;
};

void FormatRecord(const Pair& p, core::FmtRecord& r) { r.Add("A", p.A).Add("B", p.B); }

// One argument of every kind, with values at the edges of their ranges.
const std::vector<core::FmtValue>& Args() {
  static const std::vector<core::FmtValue> args = [] {
    std::vector<core::FmtValue> a;
    a.push_back(core::ToFmt(std::numeric_limits<int64_t>::min()));
    a.push_back(core::ToFmt(std::numeric_limits<uint64_t>::max()));
    a.push_back(core::ToFmt(-1.5e308));
    a.push_back(core::ToFmt(std::numeric_limits<double>::quiet_NaN()));
    a.push_back(core::ToFmt(std::numeric_limits<double>::infinity()));
    a.push_back(core::ToFmt(5e-324));
    a.push_back(core::ToFmt(true));
    a.push_back(core::ToFmt("tåg \xe6\x9d\xb1\xe4\xba\xac \xff\xfe\x01\""));
    a.push_back(core::ToFmt('\x7f'));
    a.push_back(core::ToFmt(core::Error("yttre", core::Error("inre"))));
    a.push_back(core::ToFmt(std::vector<std::string>{"a", "", "\xc3"}));
    a.push_back(core::ToFmt(std::vector<int>{-1, 0, 1}));
    a.push_back(core::ToFmt(Pair{42, "x y"}));
    a.push_back(core::ToFmt(0));
    return a;
  }();
  return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks how many arguments follow the format, so missing
  // and extra arguments are both reached.
  const auto& all = Args();
  const size_t n = data[0] % (all.size() + 1);
  const std::string_view format(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::span<const core::FmtValue> args(all.data(), n);

  const core::Error* cause = nullptr;
  std::string out = core::FormatValues(format, args, &cause);
  // Errorf also stores the %w cause; the message must be built either way.
  core::Error e = core::Errorf(format, 7, "s", core::Error("orsak"));
  (void)out;
  (void)e;
  return 0;
}
