#include "core/log.hpp"

#include <cstdio>
#include <ctime>
#include <string>

#include "core/utf8.hpp"

namespace ekiroam::core {

std::string LogPrefix(long long unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S ", &tm);
  return buf;
}

void LogLine(std::string_view message) {
  std::string line = LogPrefix(static_cast<long long>(std::time(nullptr)));
  // One valid UTF-8 line, whatever bytes a file name or a file brought in;
  // a single closing line break is the line's own.
  if (!message.empty() && message.back() == '\n') message.remove_suffix(1);
  line.append(EscapeLine(message));
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace ekiroam::core
