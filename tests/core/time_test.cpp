#include <gtest/gtest.h>

#include "core/time.hpp"
#include "testutil.hpp"

namespace ekiroam::core {
namespace {

TEST(TimeTest, FormatsRFC3339) {
  struct {
    Time t;
    const char* text;
  } cases[] = {
      {Time{}, "0001-01-01T00:00:00Z"},
      {FromUnix(0), "1970-01-01T00:00:00Z"},
      {FromUnix(1798000000, 500000000, 3600), "2026-12-23T05:26:40.5+01:00"},
      {FromUnix(1798000000, 123456789, -(9 * 3600 + 30 * 60)), "2026-12-22T18:56:40.123456789-09:30"},
      {FromUnix(951782400, 1, 0), "2000-02-29T00:00:00.000000001Z"},  // leap day
      {FromUnix(253402300799), "9999-12-31T23:59:59Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatRFC3339(c.t), c.text);
    auto back = ParseRFC3339(c.text);
    ASSERT_OK(back);
    EXPECT_EQ(*back, c.t) << c.text;
  }
}

TEST(TimeTest, ParsesOffsetsAndFractions) {
  auto t = ParseRFC3339("2026-12-22T10:00:00.1234567891234+02:00");
  ASSERT_OK(t);
  EXPECT_EQ(Unix(*t), Unix(*ParseRFC3339("2026-12-22T08:00:00Z")));
  EXPECT_EQ(t->nsec, 123456789);
  EXPECT_EQ(t->offset, 7200);
  EXPECT_TRUE(ParseRFC3339("0001-01-01T00:00:00Z")->IsZero());
  // The zero instant seen from another zone is still the zero time.
  EXPECT_TRUE(ParseRFC3339("0001-01-01T01:00:00+01:00")->IsZero());
}

TEST(TimeTest, RejectsMalformed) {
  for (const char* s :
       {"", "2026-12-22", "2026-12-22T10:00:00", "2026-13-01T00:00:00Z", "2026-02-29T00:00:00Z",
        "2026-12-22T24:00:00Z", "2026-12-22T10:00:60Z", "2026-12-22T10:00:00.Z", "2026-12-22T10:00:00+0100",
        "2026-12-22T10:00:00Z ", "26-12-22T10:00:00Z"}) {
    EXPECT_ERR(ParseRFC3339(s), Sprintf("ogiltig tid %q", s));
  }
}

TEST(TimeTest, NowIsLocalAndRoundTrips) {
  Time now = Now();
  EXPECT_FALSE(now.IsZero());
  EXPECT_EQ(now.offset % 60, 0);
  auto back = ParseRFC3339(FormatRFC3339(now));
  ASSERT_OK(back);
  EXPECT_EQ(*back, now);
}

TEST(TimeTest, DecodesJsonStrings) {
  Time t;
  ASSERT_OK(Decode(json::Json("2026-12-22T08:00:00Z"), t));
  EXPECT_EQ(FormatRFC3339(t), "2026-12-22T08:00:00Z");
  EXPECT_ERR(Decode(json::Json(5), t), "väntade text, fick tal");
}

}  // namespace
}  // namespace ekiroam::core
