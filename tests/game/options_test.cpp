#include "game/options.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ekiroam::game {
namespace {

TEST(OptionsTest, FormsAndValues) {
  auto r = ParseArgs({"-level", "001-flygplatsen", "--smoke=3", "-mute", "-phone=false", "-seed",
                      "18446744073709551615", "-card", "0", "-know", " 駅 ,,出口 ", "-debuffs=tired",
                      "-scale=0x2", "rest", "-mute"});
  ASSERT_EQ(r.Exit, -1) << r.Stderr;
  EXPECT_EQ(r.Opts.Level, "001-flygplatsen");
  EXPECT_EQ(r.Opts.Smoke, 3);
  EXPECT_TRUE(r.Opts.Mute);
  EXPECT_FALSE(r.Opts.Phone);
  EXPECT_EQ(r.Opts.Seed, 18446744073709551615ull);
  EXPECT_EQ(r.Opts.Card, 0);
  EXPECT_EQ(r.Opts.Know, (std::vector<std::string>{"駅", "出口"}));
  EXPECT_EQ(r.Opts.Debuffs, (std::vector<std::string>{"tired"}));
  EXPECT_EQ(r.Opts.Scale, 2);
  EXPECT_EQ(r.Rest, (std::vector<std::string>{"rest", "-mute"}));

  // Scales below 2 keep their meaning (1, applied later); 50 is the largest.
  for (const char* v : {"-2147483648", "0", "1", "50"}) {
    auto sc = ParseArgs({"-scale", v, "-script-timeout", "30"});
    ASSERT_EQ(sc.Exit, -1) << sc.Stderr;
    EXPECT_EQ(sc.Opts.Scale, std::stoi(v));
    EXPECT_EQ(sc.Opts.ScriptTimeout, 30);
  }

  auto d = ParseArgs({});
  EXPECT_EQ(d.Exit, -1);
  EXPECT_EQ(d.Opts.Card, -1);
  EXPECT_EQ(d.Opts.Scale, 4);
  EXPECT_FALSE(d.Version);
  EXPECT_TRUE(ParseArgs({"-version"}).Version);
  EXPECT_EQ(ParseArgs({"-export-words", "deck.txt"}).Opts.ExportWords, "deck.txt");
  EXPECT_EQ(ParseArgs({"--export-words=a b.txt"}).Opts.ExportWords, "a b.txt");
}

TEST(OptionsTest, BadCommandLines) {
  struct {
    std::vector<std::string> args;
    std::string firstLine;
  } cases[] = {
      {{"-nope"}, "flag provided but not defined: -nope"},
      {{"-scale", "big"}, "invalid value \"big\" for flag -scale: parse error"},
      {{"-seed", "-1"}, "invalid value \"-1\" for flag -seed: parse error"},
      {{"-smoke", "99999999999999999999"},
       "invalid value \"99999999999999999999\" for flag -smoke: value out of range"},
      {{"-mute=maybe"}, "invalid boolean value \"maybe\" for -mute: parse error"},
      {{"-level"}, "flag needs an argument: -level"},
      {{"---x"}, "bad flag syntax: ---x"},
      // No window can be 320×180 times this (the window size used to overflow).
      {{"-scale", "2147483647"},
       "invalid value \"2147483647\" for flag -scale: value out of range (at most 50)"},
      {{"-scale=51"}, "invalid value \"51\" for flag -scale: value out of range (at most 50)"},
      {{"-script-timeout", "-1"},
       "invalid value \"-1\" for flag -script-timeout: value out of range (0 or more)"},
      {{"-export-words", ""}, "invalid value \"\" for flag -export-words: empty file name"},
      {{"-export-words="}, "invalid value \"\" for flag -export-words: empty file name"},
      {{"-save", ""}, "invalid value \"\" for flag -save: empty file name"},
  };
  for (const auto& c : cases) {
    auto r = ParseArgs(c.args);
    EXPECT_EQ(r.Exit, 2);
    EXPECT_EQ(r.Stderr.substr(0, r.Stderr.find('\n')), c.firstLine);
    // A bad value names the option's own line before the list.
    if (c.firstLine.starts_with("invalid value \"") && c.args[0].starts_with("-scale")) {
      EXPECT_NE(r.Stderr.find(c.firstLine + "\n  -scale int\n"), std::string::npos);
    }
    if (c.firstLine.ends_with("empty file name")) {
      const std::string opt = c.args[0].substr(0, c.args[0].find('='));
      EXPECT_NE(r.Stderr.find(c.firstLine + "\n  " + opt + " string\n"), std::string::npos) << r.Stderr;
    }
    EXPECT_NE(r.Stderr.find("Usage of ekiroam:\n"), std::string::npos);
  }
  for (const char* h : {"-h", "--help"}) {
    auto r = ParseArgs({h});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Stdout, Usage());
  }
  // The list speaks the language it is asked for: Swedish, else English.
  for (const char* lang : {"sv", "en", ""}) {
    const std::string want = Usage(std::string(lang) == "sv" ? "sv" : "en");
    EXPECT_EQ(ParseArgs({"-h"}, lang).Stdout, want) << lang;
    const std::string err = ParseArgs({"-nope"}, lang).Stderr;
    EXPECT_TRUE(err.ends_with(want)) << lang << ": " << err;
  }
  EXPECT_NE(Usage("sv"), Usage("en"));
  EXPECT_EQ(Usage(""), Usage("en"));
}

// The Swedish list, as a Swedish locale prints it.
TEST(OptionsTest, HelpText) {
  std::string u = Usage("sv");
  EXPECT_EQ(u.substr(0, u.find("  -debuffs")),
            "Usage of ekiroam:\n"
            "  -card int\n"
            "    \tkortets startsaldo i yen, -1 = standard (tester/skärmdumpar) (default -1)\n");
  EXPECT_NE(u.find("  -mute\n    \tinget ljud\n"), std::string::npos);
  EXPECT_NE(u.find("  -scale int\n    \tfönsterskala (intern upplösning 320x180 × skala) (default 4)\n"),
            std::string::npos);
  EXPECT_NE(u.find("  -seed uint\n    \tfast seed för banorna, 0 = slumpad (tester/skärmdumpar)\n"),
            std::string::npos);
  EXPECT_NE(
      u.find("  -script string\n    \tskriptade steg för skärmdumpar/tester, t.ex. \"wait 10; shot menu.png; "
             "quit\" (se internal/game/script); @FIL läser stegen ur filen FIL\n"),
      std::string::npos);
  EXPECT_NE(u.find("  -export-words string\n"), std::string::npos);
  // 18 options, -export-words and -recover, two lines each.
  EXPECT_EQ(std::count(u.begin(), u.end(), '\n'), 1 + 20 * 2);
  EXPECT_TRUE(u.ends_with("  -version\n    \tskriv ut version och avsluta\n"));
}

// The English list, as any other locale prints it: the same lines in English.
TEST(OptionsTest, HelpTextInEnglish) {
  const std::string u = Usage();
  EXPECT_EQ(
      u.substr(0, u.find("  -debuffs")),
      "Usage of ekiroam:\n"
      "  -card int\n"
      "    \tthe travel card's starting balance in yen; -1 keeps the usual balance (tests, screenshots) "
      "(default -1)\n");
  EXPECT_NE(u.find("  -mute\n    \tno sound\n"), std::string::npos);
  EXPECT_NE(u.find("  -scale int\n    \twindow scale (the picture is 320x180 times the scale) (default 4)\n"),
            std::string::npos);
  EXPECT_TRUE(u.ends_with("  -version\n    \tprint the version and exit\n"));
  // Only the texts differ: the option names and their value words stay.
  auto heads = [](const std::string& list) {
    std::string out;
    for (size_t at = 0; (at = list.find("\n  -", at)) != std::string::npos; ++at)
      out += list.substr(at + 1, list.find('\n', at + 1) - at);
    return out;
  };
  EXPECT_EQ(heads(u), heads(Usage("sv")));
}

// The man page's list is the parser's own: every option -h shows, with its
// value word and default, and an English text of its own.
TEST(OptionsTest, ManPageTableMatchesHelp) {
  const std::string u = Usage("sv");
  const auto docs = OptionDocs();
  ASSERT_EQ(std::count(u.begin(), u.end(), '\n'), 1 + static_cast<long>(docs.size()) * 2);
  for (const OptionDoc& d : docs) {
    const std::string head = "  -" + d.Name + (d.Arg.empty() ? "" : " " + d.Arg) + "\n    \t";
    const size_t at = u.find(head);
    ASSERT_NE(at, std::string::npos) << d.Name;
    const std::string help = u.substr(at + head.size(), u.find('\n', at + head.size()) - at - head.size());
    EXPECT_FALSE(d.English.empty()) << d.Name;
    EXPECT_NE(help.find(d.English), 0u) << d.Name << ": the English text is the Swedish one";
    if (!d.Default.empty()) {
      EXPECT_TRUE(help.ends_with(d.Default + ")") || help.ends_with(d.Default + "\")")) << d.Name;
    }
  }
  EXPECT_EQ(docs.back().English, "print the version and exit");
}

}  // namespace
}  // namespace ekiroam::game
