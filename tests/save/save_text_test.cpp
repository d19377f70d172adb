#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/files.hpp"
#include "save/save.hpp"
#include "testutil.hpp"

namespace ekiroam::save {
namespace {

class SaveTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tmp.Path().empty());
    dir = tmp.Path();
  }
  testutil::TempDir tmp{"ekiroam-savetext"};
  std::string dir;
};

// Texts come from level files and the dictionary; whatever they hold, the
// written file must read back, or the next start would refuse the save.
TEST_F(SaveTextTest, AwkwardTextsSurviveAStore) {
  const std::string awkward = "a\"b\\c/\n\r\t\x01\x1f\x7f 駅 \xe2\x80\xa8";
  State s = New();
  s.Know.Words[awkward] = true;
  s.Know.Progress["\x02"] = 1;
  s.Wallet.Ticket = awkward;
  s.Profile.Debuffs = {{awkward, 2}};
  s.Progress.Levels[awkward] = {true, 1, 2, 3};
  s.Progress.Equipped["head"] = awkward;
  s.Current = RunRef{awkward, {}, {}};
  s.NavMode = awkward;
  const std::string path = dir + "/save.json";
  ASSERT_OK(Store(path, s));
  bool found = false;
  auto back = Load(path, found);
  ASSERT_OK(back);
  EXPECT_TRUE(back->Know.Words.contains(awkward));
  EXPECT_EQ(back->Know.Progress.at("\x02"), 1);
  EXPECT_EQ(back->Wallet, s.Wallet);
  EXPECT_EQ(back->Profile, s.Profile);
  EXPECT_EQ(back->Progress, s.Progress);
  EXPECT_EQ(back->Current->LevelID, awkward);
  EXPECT_EQ(back->NavMode, awkward);
  EXPECT_EQ(Encode(*back), Encode(s));

  // A broken byte is written as the replacement character, so the file
  // still loads.
  s.Wallet.Ticket = "x\xffy\xe9";
  ASSERT_OK(Store(path, s));
  back = Load(path, found);
  ASSERT_OK(back);
  EXPECT_EQ(back->Wallet.Ticket, "x\xef\xbf\xbdy\xef\xbf\xbd");
}

// A file that holds JSON null reads like an empty object; present but empty
// records stay as the file has them.
TEST_F(SaveTextTest, NullAndEmptyRecords) {
  auto write = [&](const std::string& text) {
    std::string p = dir + "/save.json";
    EXPECT_OK(core::WriteFileAtomic(p, text));
    return p;
  };
  bool found = false;
  auto s = Load(write("null"), found);
  ASSERT_OK(s);
  EXPECT_TRUE(found);
  EXPECT_EQ(Encode(*s), Encode(New()));

  s = Load(write(R"({"current": {}, "endless": [], "navMode": ""})"), found);
  ASSERT_OK(s);
  ASSERT_TRUE(s->Current.has_value());
  EXPECT_EQ(s->Current->LevelID, "");
  EXPECT_EQ(s->Current->Seed, (rng::Seed{0, 0}));
  EXPECT_TRUE(s->Current->Started.IsZero());
  const std::string text = Encode(*s);
  EXPECT_NE(text.find("\"current\""), std::string::npos);
  EXPECT_EQ(text.find("\"endless\""), std::string::npos);
  EXPECT_EQ(text.find("\"navMode\""), std::string::npos);
}

}  // namespace
}  // namespace ekiroam::save
