// Lenient JSON reading: Parse must reject hostile input (deep nesting, huge
// or malformed files) cleanly, and Decode must map any tree into a record
// without a crash, whatever types the members have.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.hpp"
#include "core/json.hpp"

namespace {

using namespace ekiroam;
using core::json::Json;

struct Inner {
  int N = 0;
  std::string S;
  std::vector<double> F;
};

core::Status Decode(const Json& j, Inner& in) {
  return core::json::Object(j).Field("n", in.N).Field("s", in.S).Field("f", in.F).Done();
}

struct Outer {
  std::string Name;
  bool Flag = false;
  int Int = 0;
  long Long = 0;
  long long LongLong = 0;
  unsigned long ULong = 0;
  unsigned long long ULongLong = 0;
  double Real = 0;
  std::vector<int> Ints;
  std::vector<std::string> Strings;
  std::map<std::string, std::string> Texts;
  std::map<std::string, std::vector<Inner>> Groups;
  std::optional<Inner> Maybe;
  std::vector<std::vector<int>> Grid;
  Json Raw;
};

core::Status Decode(const Json& j, Outer& o) {
  return core::json::Object(j)
      .Field("name", o.Name)
      .Field("flag", o.Flag)
      .Field("int", o.Int)
      .Field("long", o.Long)
      .Field("longLong", o.LongLong)
      .Field("ulong", o.ULong)
      .Field("ulongLong", o.ULongLong)
      .Field("real", o.Real)
      .Field("ints", o.Ints)
      .Field("strings", o.Strings)
      .Field("texts", o.Texts)
      .Field("groups", o.Groups)
      .Field("maybe", o.Maybe)
      .Field("grid", o.Grid)
      .Field("raw", o.Raw)
      .Done();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto j = core::json::Parse(bytes);
  if (!j) return 0;
  Outer o;
  auto st = Decode(*j, o);
  if (!st) return 0;
  // A checked tree may be copied and dumped (the raw member is one).
  (void)o.Raw.dump();
  (void)core::json::KindName(*j);
  return 0;
}
