// Time stamps as the save file keeps them: an instant plus the zone offset
// it was taken in, written as RFC 3339 text. The zero value is the zero time
// (0001-01-01T00:00:00Z), which stands for "never set".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/error.hpp"
#include "core/json.hpp"

namespace ekiroam::core {

struct Time {
  int64_t sec = 0;     // seconds since 0001-01-01T00:00:00 UTC
  int32_t nsec = 0;    // 0..999999999
  int32_t offset = 0;  // zone offset east of UTC in seconds; whole minutes

  bool IsZero() const { return sec == 0 && nsec == 0; }
  bool operator==(const Time&) const = default;
};

// The current moment in the local zone.
Time Now();
Time FromUnix(int64_t unixSec, int32_t nsec = 0, int32_t offset = 0);
int64_t Unix(const Time& t);

// "2026-12-22T15:04:05.123+01:00": up to nine fractional digits, trailing
// zeros (and a bare dot) left out, "Z" for a zero offset.
std::string FormatRFC3339(const Time& t);
// Reads what FormatRFC3339 writes, with any number of fractional digits
// (beyond nine they are cut off) and "Z" or a ±hh:mm offset.
Result<Time> ParseRFC3339(std::string_view s);

// A time member of a JSON record: an RFC 3339 string.
Status Decode(const json::Json& j, Time& out);

}  // namespace ekiroam::core
