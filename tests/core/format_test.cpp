#include "core/format.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/error.hpp"

namespace ekiroam::core {
namespace {

struct Schedule {
  double OffsetSec = 0;
  double IntervalSec = 0;
  double DwellSec = 0;
};
void FormatRecord(const Schedule& s, FmtRecord& r) {
  r.Add("OffsetSec", s.OffsetSec).Add("IntervalSec", s.IntervalSec).Add("DwellSec", s.DwellSec);
}

enum class Colour { Red, Green };
std::string String(Colour c) { return c == Colour::Red ? "red" : "green"; }

struct Case {
  std::string got;
  std::string want;
};

TEST(FormatTest, Verbs) {
  const Case cases[] = {
      {Sprintf("%s", "plain"), "plain"},
      {Sprintf("%q", "say \"hi\""), "\"say \\\"hi\\\"\""},
      {Sprintf("%q", "a\\b\n\t"), "\"a\\\\b\\n\\t\""},
      {Sprintf("%q", std::string("nul\0x", 5)), "\"nul\\x00x\""},
      {Sprintf("%q", "bad\xff"), "\"bad\\xff\""},
      {Sprintf("%q", "東京駅"), "\"東京駅\""},
      {Sprintf("%q", 'x'), "'x'"},
      {Sprintf("%q", '#'), "'#'"},
      {Sprintf("%d", 'A'), "65"},
      {Sprintf("%v", 0.0), "0"},
      {Sprintf("%v", 5.5), "5.5"},
      {Sprintf("%v", 10.0), "10"},
      {Sprintf("%v", 0.1), "0.1"},
      {Sprintf("%v", 1e6), "1e+06"},
      {Sprintf("%v", 1e-5), "1e-05"},
      {Sprintf("%v", 1.5e-5), "1.5e-05"},
      {Sprintf("%v", 3.5), "3.5"},
      {Sprintf("%v", 123456.0), "123456"},
      {Sprintf("%v", 0.0001), "0.0001"},
      {Sprintf("%v", -2.25), "-2.25"},
      {Sprintf("%v", 42), "42"},
      {Sprintf("%v", true), "true"},
      {Sprintf("%v", std::vector<std::string>{"a", "b", "c"}), "[a b c]"},
      {Sprintf("%v", std::vector<std::string>{}), "[]"},
      {Sprintf("%+v", Schedule{0, 90, 10}), "{OffsetSec:0 IntervalSec:90 DwellSec:10}"},
      {Sprintf("%v", Schedule{1.5, 30, 5.5}), "{1.5 30 5.5}"},
      {Sprintf("%v", Colour::Green), "green"},
      {Sprintf("[%-8s]", "Åsa"), "[Åsa     ]"},
      {Sprintf("[%-8s]", "東京"), "[東京      ]"},
      {Sprintf("[%8s]", "ab"), "[      ab]"},
      {Sprintf("[%5d]", 42), "[   42]"},
      {Sprintf("[%-5d]", -42), "[-42  ]"},
      {Sprintf("%02d:%02d", 5, 7), "05:07"},
      {Sprintf("%03d", -7), "-07"},
      {Sprintf("[%3.0f]", 7.4), "[  7]"},
      {Sprintf("%+.0f%%", 12.0), "+12%"},
      {Sprintf("%+.0f%%", -3.2), "-3%"},
      {Sprintf("%.1f", 0.25), "0.2"},
      {Sprintf("%.1f", 0.35), "0.3"},
      {Sprintf("%.1f", 5.5), "5.5"},
      {Sprintf("%.0f", 2.5), "2"},
      {Sprintf("%f", 1.0), "1.000000"},
      {Sprintf("%d", std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
      {Sprintf("%d", std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
      {Sprintf("%x", 255), "ff"},
      {Sprintf("100%%"), "100%"},
      {Sprintf("%.2s", "åäö"), "åä"},
      {Sprintf("%v", Error("boom")), "boom"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(FormatTest, MalformedFormatsNeverCrash) {
  const Case cases[] = {
      {Sprintf("%d"), "%!d(MISSING)"},
      {Sprintf("a %s b %d", "x"), "a x b %!d(MISSING)"},
      {Sprintf("%s", "x", "y"), "x%!(EXTRA string=y)"},
      {Sprintf("", 1, "two"), "%!(EXTRA int=1, string=two)"},
      {Sprintf("%d", "x"), "%!d(string=x)"},
      {Sprintf("%s", 5), "%!s(int=5)"},
      {Sprintf("%f", "x"), "%!f(string=x)"},
      {Sprintf("%t", 1), "%!t(int=1)"},
      {Sprintf("trailing %"), "trailing %!(NOVERB)"},
      {Sprintf("%9999999999d", 1).size() > 0 ? "ok" : "", "ok"},
      {Sprintf("%.", 1), "%!(NOVERB)%!(EXTRA int=1)"},
      {Sprintf("%é", 1), "%!é(NOVERB)%!(EXTRA int=1)"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(FormatTest, JoinPutsTheSeparatorOnlyBetweenParts) {
  struct {
    std::vector<std::string> parts;
    std::string want;
  } cases[] = {
      {{}, ""},
      {{"a"}, "a"},
      {{"a", "b", "c"}, "a, b, c"},
      {{"", "b", ""}, ", b, "},
  };
  for (const auto& c : cases) EXPECT_EQ(Join(c.parts, ", "), c.want);
}

// Formatting over a string that held a longer or a shorter text leaves
// exactly what Sprintf gives, bad formats included.
TEST(FormatTest, SprintfToWritesOverWhatTheStringHeld) {
  std::string out = "a much longer text than any of the results below";
  const std::string seven = "Tid  7s";
  SprintfTo(out, "%s  %s %d", seven, "kort", 520);
  EXPECT_EQ(out, Sprintf("%s  %s %d", seven, "kort", 520));
  SprintfTo(out, "%d:%02d", 1, 5);
  EXPECT_EQ(out, "1:05");
  SprintfTo(out, "%d %d", 3);
  EXPECT_EQ(out, Sprintf("%d %d", 3));
  SprintfTo(out, "plain");
  EXPECT_EQ(out, "plain");
}

TEST(FormatTest, ErrorfWrapsTheCause) {
  Error inner = Error::System("open x: no such file or directory", 2);
  Error outer = Errorf("res: %w", inner);
  EXPECT_EQ(outer.Message(), "res: open x: no such file or directory");
  ASSERT_NE(outer.Cause(), nullptr);
  EXPECT_EQ(outer.Cause()->Message(), inner.Message());
  EXPECT_TRUE(IsNotExist(outer));
  Error twice = Errorf("level %s: %w", "a", outer);
  EXPECT_EQ(twice.Message(), "level a: res: open x: no such file or directory");
  EXPECT_TRUE(IsNotExist(twice));
  EXPECT_FALSE(IsNotExist(Errorf("plain %s", "text")));
  // %v prints an error without keeping it as the cause.
  EXPECT_EQ(Errorf("start: %v", inner).Cause(), nullptr);
  EXPECT_EQ(Errorf("%w", "not an error").Message(), "%!w(string=not an error)");
}

}  // namespace
}  // namespace ekiroam::core
