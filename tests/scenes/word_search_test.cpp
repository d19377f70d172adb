#include "scenes/word_search.hpp"

#include <gtest/gtest.h>

namespace ekiroam::scenes {
namespace {

TEST(WordSearchTest, RomajiSpelledInKana) {
  const struct {
    const char* romaji;
    const char* kana;
  } cases[] = {
      {"eki", "えき"},
      {"toukyou", "とうきょう"},
      {"kippu", "きっぷ"},         // a doubled consonant
      {"shinjuku", "しんじゅく"},  // n before a consonant
      {"kannda", "かんだ"},        // nn
      {"konnichiha", "こんにちは"},
      {"tuduki", "つづき"},  // kunrei spellings
      {"sya", "しゃ"},
      {"chuuou", "ちゅうおう"},
      {"ryo", "りょ"},
      {"ra-men", "らーめん"},  // a final n, the long mark
      {"Ōsaka", "おさか"},     // accents fold away before spelling
      {"ek", ""},              // half a syllable: nothing yet
      {"x", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(kanaOfRomaji(c.romaji), c.kana) << c.romaji;
}

TEST(WordSearchTest, FoldsAccentsAndCase) {
  EXPECT_EQ(foldLatin("Tōkyō"), "tokyo");
  EXPECT_EQ(foldLatin("Spärrar Ö É"), "sparrar o e");
  EXPECT_EQ(foldLatin("駅 X"), "駅 x");
  EXPECT_EQ(hiraganaOf("チャージ"), "ちゃーじ");
}

TEST(WordSearchTest, MatchesRomajiKanaAndMeaning) {
  lang::Entry tokyo{"東京", "とうきょう", "Tōkyō", "Tokyo", "Tokyo", 1, "station"};
  lang::Entry gates{"改札", "かいさつ", "kaisatsu", "ticket gates", "spärrar", 1, ""};
  lang::Entry line{"山手線", "やまのてせん", "Yamanote-sen", "Yamanote Line", "Yamanotelinjen", 2, ""};
  lang::Entry ticket{"チケット", "チケット", "chiketto", "ticket", "biljett", 1, ""};
  const struct {
    const lang::Entry* e;
    const char* lang;
    const char* query;
    bool match;
  } cases[] = {
      {&tokyo, "en", "", true},
      {&tokyo, "en", "TOKYO", true},        // case and macrons do not matter
      {&tokyo, "en", "toukyou", true},      // the kana reading
      {&gates, "en", "gate", true},         // the meaning
      {&gates, "sv", "gate", false},        // ... in the interface language only
      {&gates, "sv", "sparr", true},        // Swedish letters typed without their dots
      {&line, "en", "yamanote sen", true},  // blanks and hyphens of the romaji do not count
      {&line, "en", "yamanotesen", true},
      {&ticket, "en", "tiketto", true},  // katakana found by the typed kana
      {&ticket, "en", "chiketo", false},
      {&gates, "en", "kaisatsux", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(matchesQuery(*c.e, c.lang, c.query), c.match) << c.e->Word << " " << c.lang << " " << c.query;
}

}  // namespace
}  // namespace ekiroam::scenes
