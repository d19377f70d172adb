// The log line: standard error, prefixed with the local date and time.
#pragma once

#include <string_view>

#include "core/format.hpp"

namespace ekiroam::core {

// Writes "2026/12/22 15:04:05 message\n" to standard error.
void LogLine(std::string_view message);
// The prefix for the given moment (seconds since the epoch), in local time.
std::string LogPrefix(long long unixSeconds);

template <class... A>
void Logf(std::string_view format, const A&... args) {
  LogLine(Sprintf(format, args...));
}

}  // namespace ekiroam::core
