#include "core/json.hpp"
#include "core/utf8.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "testutil.hpp"

namespace ekiroam::core::json {
namespace {

struct Inner {
  std::string Name;
  int Count = 0;
};
Status Decode(const Json& j, Inner& in) {
  return Object(j).Field("name", in.Name).Field("count", in.Count).Done();
}

struct Outer {
  std::string ID;
  bool Flag = false;
  double Speed = 0;
  unsigned long long Seed = 0;
  std::vector<Inner> Items;
  std::map<std::string, std::string> Text;
};
Status Decode(const Json& j, Outer& o) {
  return Object(j)
      .Field("id", o.ID)
      .Field("flag", o.Flag)
      .Field("speed", o.Speed)
      .Field("seed", o.Seed)
      .Field("items", o.Items)
      .Field("text", o.Text)
      .Done();
}

TEST(JsonTest, LenientReading) {
  Outer o;
  ASSERT_OK(Unmarshal(R"({"ID":"a","FLAG":true,"speed":2,"seed":18446744073709551615,
      "items":[{"Name":"x","count":3},null],"text":{"ja":"東京","en":"Tokyo"},"unknown":[1,2]})",
                      o));
  EXPECT_EQ(o.ID, "a");
  EXPECT_TRUE(o.Flag);
  EXPECT_EQ(o.Speed, 2.0);
  EXPECT_EQ(o.Seed, 18446744073709551615ull);
  ASSERT_EQ(o.Items.size(), 2u);
  EXPECT_EQ(o.Items[0].Name, "x");
  EXPECT_EQ(o.Items[0].Count, 3);
  EXPECT_EQ(o.Items[1].Count, 0);
  EXPECT_EQ(o.Text.at("ja"), "東京");
}

// With a KeyReport, every key no field asks for is named with its path and,
// when one is close, the nearest known key; letter case alone is no misspelling.
TEST(JsonTest, KeyReportNamesUnknownKeys) {
  Outer o;
  std::vector<std::string> got;
  {
    KeyReport report;
    ASSERT_OK(Unmarshal(R"({"ID":"a","speeds":2,"weather":"rain",
        "items":[{"name":"x"},{"Count":1,"countt":3}],"text":{"anything":"goes"}})",
                        o));
    got = report.Warnings();
  }
  EXPECT_EQ(got,
            (std::vector<std::string>{"items[1].countt: unknown key, did you mean count?",
                                      "speeds: unknown key, did you mean speed?", "weather: unknown key"}));
  EXPECT_EQ(o.Items[1].Count, 1) << "decoding goes on as without a report";
  // No report, no record of keys: the game reads as leniently as ever.
  EXPECT_EQ(KeyReport::Active(), nullptr);
  ASSERT_OK(Unmarshal(R"({"speeds":2})", o));

  struct Case {
    std::string key, want;
  } cases[] = {
      {"timeLimitSecs", "timeLimitSec"},
      {"fairYen", "fareYen"},
      {"TIMELIMITSEC", "timeLimitSec"},
      {"grd", "grid"},
      {"colour", ""},
      {"x", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NearestKey(c.key, {"timeLimitSec", "fareYen", "grid", "parSec"}), c.want) << c.key;
}

TEST(JsonTest, ExactKeyWinsAndLastRepeatWins) {
  Outer o;
  ASSERT_OK(Unmarshal(R"({"id":"exact","ID":"folded"})", o));
  EXPECT_EQ(o.ID, "exact");
  ASSERT_OK(Unmarshal(R"({"Id":"first","ID":"second"})", o));
  EXPECT_EQ(o.ID, "second");
  ASSERT_OK(Unmarshal(R"({"id":"one","id":"two"})", o));
  EXPECT_EQ(o.ID, "two");
}

// The tree keeps the file's key order; a repeated key keeps its first place
// and takes the last value. Many keys read exactly (the reading itself is
// linear in the keys, timed in bench/json_bench).
TEST(JsonTest, TreeKeepsKeyOrder) {
  auto j = Parse(R"({"b":1,"a":{"z":[1,{"y":2}],"x":null},"b":3,"c":"s"})");
  ASSERT_OK(j);
  EXPECT_EQ(j->dump(), R"({"b":3,"a":{"z":[1,{"y":2}],"x":null},"c":"s"})");

  std::string many = "{";
  for (int i = 0; i < 50000; ++i)
    many += (i ? ",\"k" : "\"k") + std::to_string(49999 - i) + "\":" + std::to_string(i);
  many += ",\"k7\":-1}";
  auto big = Parse(many);
  ASSERT_OK(big);
  ASSERT_EQ(big->size(), 50000u);
  EXPECT_EQ(big->begin().key(), "k49999");
  EXPECT_EQ((*big)["k7"], -1);
  EXPECT_EQ((*big)["k0"], 49999);
  std::map<std::string, int> m;
  ASSERT_OK(json::Decode(*big, m));
  EXPECT_EQ(m.size(), 50000u);
}

TEST(JsonTest, Errors) {
  Outer o;
  EXPECT_ERR(Unmarshal(R"({"id":5})", o), "fältet \"id\": väntade text, fick tal");
  EXPECT_ERR(Unmarshal(R"({"items":[{"count":1.5}]})", o),
             "fältet \"items\": element 0: fältet \"count\": väntade heltal, fick 1.5");
  EXPECT_ERR(Unmarshal(R"([1])", o), "väntade objekt, fick lista");
  EXPECT_FALSE(Unmarshal(R"({"id":)", o).has_value());
  EXPECT_FALSE(Unmarshal("", o).has_value());
}

TEST(JsonTest, HostileInputFailsCleanly) {
  std::string deep(100000, '[');
  auto r = Parse(deep);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().Message(), "JSON är nästlad djupare än 64 nivåer");
  std::string ok64 = std::string(64, '[') + std::string(64, ']');
  EXPECT_OK(Parse(ok64));
  std::string deep65 = std::string(65, '[') + std::string(65, ']');
  EXPECT_FALSE(Parse(deep65).has_value());
  EXPECT_FALSE(Parse(std::string(kMaxDataFile + 1, ' ')).has_value());
  EXPECT_FALSE(Parse("\"\xff\"").has_value());
}

// NUL bytes and trailing data are errors at their place, and every message
// is one valid UTF-8 line whatever bytes the file holds.
TEST(JsonTest, BytesAfterTheValueAndBadBytes) {
  struct Case {
    std::string text, err;
  };
  for (const Case& c : std::vector<Case>{
           {std::string("{}\0junk", 7), "x.json:1:3: NUL-byte vid offset 2"},
           {std::string("{\"a\": \"b\0c\"}", 12), "x.json:1:9: NUL-byte vid offset 8"},
           {std::string("{}\n\0", 4), "x.json:2:1: NUL-byte vid offset 3"},
           {"{} x", "x.json:1:4: data efter JSON-värdet vid offset 3"},
           {"{}\n\n  {}", "x.json:3:3: data efter JSON-värdet vid offset 6"},
           {"[1]]", "x.json:1:4: data efter JSON-värdet vid offset 3"},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_ERR(Parse(c.text, kMaxDataFile, "x.json"), c.err);
  }
  EXPECT_OK(Parse("{} \n\t\r "));
  EXPECT_ERR(Parse("{}}"), "1:3: data efter JSON-värdet vid offset 2");
  for (const std::string& text : {std::string("\"\xff\xfe\""), std::string("[\"\xc0\xaf\"]"),
                                  std::string("{\"a\":\n\x01}"), std::string("tru\xe3\x81")}) {
    auto r = Parse(text, kMaxDataFile, "bad\nname\xff.json");
    ASSERT_FALSE(r.has_value()) << text;
    const std::string& msg = r.error().Message();
    EXPECT_TRUE(ValidUTF8(msg)) << msg;
    EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
    EXPECT_TRUE(msg.starts_with("bad\\nname\\xFF.json:")) << msg;
    for (char ch : msg) EXPECT_GE(static_cast<unsigned char>(ch), 0x20u) << msg;
  }
}

TEST(Utf8Test, AsciiFolding) {
  EXPECT_EQ(AsciiLower("LLVMpipe (LLVM 15) Ä東京"), "llvmpipe (llvm 15) Ä東京");  // only ASCII letters fold
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"timeLimitSec", "TIMELIMITSEC", true}, {"x.JSON", "x.json", true}, {"", "", true},
      {"ab", "abc", false},                   {"Ä", "ä", false},         {"a[", "A{", false},
  };
  for (const auto& c : cases) EXPECT_EQ(EqualFold(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(Utf8Test, EscapeLine) {
  struct Case {
    std::string in, out;
  };
  for (const Case& c : std::vector<Case>{
           {"plain 東京", "plain 東京"},
           {"a\nb\r\tc", "a\\nb\\r\\tc"},
           {std::string("id\0x", 4), "id\\x00x"},
           {"\x7f\x1b[2J", "\\x7F\\x1B[2J"},
           {"\xff\xc0\xaf", "\\xFF\\xC0\\xAF"},
           {"\xe6\x9d", "\\xE6\\x9D"},
           {"\xc2\x85", "\\u0085"},
       }) {
    EXPECT_EQ(EscapeLine(c.in), c.out) << c.in;
  }
}

}  // namespace
}  // namespace ekiroam::core::json
