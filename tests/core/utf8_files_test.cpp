#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/files.hpp"
#include "core/log.hpp"
#include "core/utf8.hpp"
#include "testutil.hpp"

namespace ekiroam::core {
namespace {

TEST(Utf8Test, DecodeAndEncode) {
  EXPECT_EQ(DecodeUTF8("aå東𠮷"), (std::u32string{U'a', U'å', U'東', U'𠮷'}));
  EXPECT_EQ(DecodeUTF8("a\xff" "b"), (std::u32string{U'a', kRuneError, U'b'}));
  EXPECT_EQ(DecodeUTF8("\xe6\x9d"), (std::u32string{kRuneError, kRuneError}));  // truncated
  EXPECT_EQ(DecodeUTF8("\xc0\xaf"), (std::u32string{kRuneError, kRuneError}));  // overlong
  EXPECT_EQ(DecodeUTF8("\xed\xa0\x80").size(), 3u);                             // surrogate
  EXPECT_EQ(EncodeUTF8(U"åäö東京"), "åäö東京");
  EXPECT_EQ(RuneCount("東京 Station"), 10u);
  EXPECT_FALSE(ValidUTF8("x\xff"));
}

TEST(Utf8Test, Scripts) {
  struct {
    char32_t c;
    bool kana, han;
  } cases[] = {
      {U'あ', true, false}, {U'ア', true, false}, {U'ー', true, false}, {U'・', false, false},
      {U'東', false, true}, {U'々', false, true}, {U'a', false, false}, {0x33479, false, true},
      {0x3347A, false, false}, {0x1B001, true, false}, {U'ｱ', true, false}, {U'、', false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsKana(c.c), c.kana) << static_cast<unsigned>(c.c);
    EXPECT_EQ(IsHan(c.c), c.han) << static_cast<unsigned>(c.c);
  }
}

TEST(FilesTest, PathsAndFolders) {
  EXPECT_EQ(CleanPath("a//b/./c/../d/"), "a/b/d");
  EXPECT_EQ(CleanPath("/../x"), "/x");
  EXPECT_EQ(CleanPath("../x/.."), "..");
  EXPECT_EQ(CleanPath(""), ".");
  EXPECT_EQ(DirName("/a/b"), "/a");
  EXPECT_EQ(DirName("b"), ".");
  EXPECT_EQ(DirName("/b"), "/");
  EXPECT_EQ(JoinPath("a/", "/b"), "a/b");

  testutil::TempDir tmp("ekiroam-files");
  ASSERT_FALSE(tmp.Path().empty());
  const std::string dir = tmp.Path();
  ASSERT_OK(MakeDirs(dir + "/x/y"));
  EXPECT_TRUE(IsDir(dir + "/x/y"));
  ASSERT_OK(WriteFileAtomic(dir + "/x/b.json", "{}"));
  ASSERT_OK(WriteFileAtomic(dir + "/x/a.json", "old"));
  ASSERT_OK(WriteFileAtomic(dir + "/x/a.json", "new"));
  ASSERT_OK(WriteFileAtomic(dir + "/x/notes.txt", ""));
  auto names = ListDir(dir + "/x", "*.json");
  ASSERT_OK(names);
  EXPECT_EQ(*names, (std::vector<std::string>{"a.json", "b.json"}));
  auto data = ReadWholeFile(dir + "/x/a.json");
  ASSERT_OK(data);
  EXPECT_EQ(*data, "new");
  auto missing = ReadWholeFile(dir + "/nope");
  ASSERT_FALSE(missing.has_value());
  EXPECT_TRUE(IsNotExist(missing.error()));
  EXPECT_EQ(missing.error().Message(), "open " + dir + "/nope: no such file or directory");
  EXPECT_FALSE(ReadWholeFileLimited(dir + "/x/a.json", 2).has_value());
}

TEST(LogTest, PrefixLooksLikeGoLog) {
  std::string p = LogPrefix(0);
  ASSERT_EQ(p.size(), 20u);
  EXPECT_EQ(p[4], '/');
  EXPECT_EQ(p[7], '/');
  EXPECT_EQ(p[10], ' ');
  EXPECT_EQ(p[13], ':');
  EXPECT_EQ(p.back(), ' ');
}

}  // namespace
}  // namespace ekiroam::core
