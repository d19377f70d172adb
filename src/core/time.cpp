#include "core/time.hpp"

#include <ctime>

#include "core/format.hpp"

namespace ekiroam::core {

namespace {

// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochDays = 719162;
constexpr int64_t kDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
  int64_t y;
  unsigned m, d;
};

Civil civilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {y + (m <= 2), m, d};
}

int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool isLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned daysIn(int64_t y, unsigned m) {
  static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

void put(std::string& out, int64_t v, int width) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (v < 0) out += '-';
  for (int k = std::ssize(digits); k < width; ++k) out += '0';
  out += digits;
}

// Reads exactly n digits at s[i...]; false when they are not all digits.
bool digits(std::string_view s, size_t& i, size_t n, int& out) {
  if (i + n > s.size()) return false;
  int v = 0;
  for (size_t k = 0; k < n; ++k) {
    char c = s[i + k];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  i += n;
  out = v;
  return true;
}

bool expect(std::string_view s, size_t& i, char a, char b = 0) {
  if (i >= s.size() || (s[i] != a && (b == 0 || s[i] != b))) return false;
  ++i;
  return true;
}

}  // namespace

Time FromUnix(int64_t unixSec, int32_t nsec, int32_t offset) {
  return Time{unixSec + kUnixEpochDays * kDay, nsec, offset};
}

int64_t Unix(const Time& t) { return t.sec - kUnixEpochDays * kDay; }

Time Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  time_t secs = ts.tv_sec;
  localtime_r(&secs, &tm);
  // RFC 3339 offsets have no seconds; the rare zone with a seconds offset is
  // kept to whole minutes so that the written text names the same instant.
  int32_t offset = static_cast<int32_t>(tm.tm_gmtoff / 60 * 60);
  return FromUnix(static_cast<int64_t>(ts.tv_sec), static_cast<int32_t>(ts.tv_nsec), offset);
}

std::string FormatRFC3339(const Time& t) {
  const int32_t offset = t.offset / 60 * 60;
  const int64_t local = t.sec + offset;
  const int64_t days = floorDiv(local, kDay);
  const int64_t rest = local - days * kDay;
  const Civil c = civilFromDays(days - kUnixEpochDays);
  std::string out;
  put(out, c.y, 4);
  out += '-';
  put(out, c.m, 2);
  out += '-';
  put(out, c.d, 2);
  out += 'T';
  put(out, rest / 3600, 2);
  out += ':';
  put(out, rest / 60 % 60, 2);
  out += ':';
  put(out, rest % 60, 2);
  if (t.nsec > 0) {
    std::string frac;
    put(frac, t.nsec, 9);
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    out += '.';
    out += frac;
  }
  if (offset == 0) {
    out += 'Z';
  } else {
    int32_t m = offset / 60;
    out += m < 0 ? '-' : '+';
    if (m < 0) m = -m;
    put(out, m / 60, 2);
    out += ':';
    put(out, m % 60, 2);
  }
  return out;
}

Result<Time> ParseRFC3339(std::string_view s) {
  auto bad = [&] { return Failf("ogiltig tid %q", s); };
  size_t i = 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
  if (!digits(s, i, 4, y) || !expect(s, i, '-') || !digits(s, i, 2, mo) || !expect(s, i, '-') ||
      !digits(s, i, 2, d) || !expect(s, i, 'T', 't') || !digits(s, i, 2, h) || !expect(s, i, ':') ||
      !digits(s, i, 2, mi) || !expect(s, i, ':') || !digits(s, i, 2, se))
    return bad();
  if (mo < 1 || mo > 12 || d < 1 || static_cast<unsigned>(d) > daysIn(y, static_cast<unsigned>(mo)) ||
      h > 23 || mi > 59 || se > 59)
    return bad();
  int32_t nsec = 0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    size_t n = 0;
    int32_t scale = 100000000;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      if (n < 9) nsec += (s[i] - '0') * scale, scale /= 10;
      ++n, ++i;
    }
    if (n == 0) return bad();
  }
  int32_t offset = 0;
  if (i < s.size() && (s[i] == 'Z' || s[i] == 'z')) {
    ++i;
  } else if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    int sign = s[i] == '-' ? -1 : 1;
    ++i;
    int oh = 0, om = 0;
    if (!digits(s, i, 2, oh) || !expect(s, i, ':') || !digits(s, i, 2, om) || oh > 23 || om > 59)
      return bad();
    offset = sign * (oh * 3600 + om * 60);
  } else {
    return bad();
  }
  if (i != s.size()) return bad();
  const int64_t days = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) + kUnixEpochDays;
  return Time{days * kDay + h * 3600 + mi * 60 + se - offset, nsec, offset};
}

Status Decode(const json::Json& j, Time& out) {
  if (!j.is_string()) return Fail(json::TypeError("text", j));
  EK_ASSIGN_OR_RETURN(auto t, ParseRFC3339(j.get_ref<const std::string&>()));
  out = t;
  return Ok();
}

}  // namespace ekiroam::core
