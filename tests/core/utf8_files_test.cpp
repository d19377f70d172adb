#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/files.hpp"
#include "core/log.hpp"
#include "core/utf8.hpp"
#include "testutil.hpp"

namespace ekiroam::core {
namespace {

TEST(Utf8Test, DecodeAndEncode) {
  EXPECT_EQ(DecodeUTF8("aå東𠮷"), (std::u32string{U'a', U'å', U'東', U'𠮷'}));
  EXPECT_EQ(DecodeUTF8("a\xff"
                       "b"),
            (std::u32string{U'a', kRuneError, U'b'}));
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
      {U'あ', true, false},    {U'ア', true, false},   {U'ー', true, false}, {U'・', false, false},
      {U'東', false, true},    {U'々', false, true},   {U'a', false, false}, {0x33479, false, true},
      {0x3347A, false, false}, {0x1B001, true, false}, {U'ｱ', true, false},  {U'、', false, false},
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

// Only regular files (or links to them) are read; anything else fails at
// once instead of blocking (a FIFO) or reading for ever (a device).
TEST(FilesTest, ReadsRegularFilesOnly) {
  testutil::TempDir tmp("ekiroam-files");
  const std::string dir = tmp.Path();
  ASSERT_OK(WriteFileAtomic(dir + "/file", "data"));
  ASSERT_EQ(::symlink("file", (dir + "/link").c_str()), 0);
  ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0644), 0);
  ASSERT_OK(MakeDirs(dir + "/folder"));
  struct Case {
    std::string path, err;  // err "" = reads "data"
  };
  const std::vector<Case> cases = {
      {dir + "/file", ""},
      {dir + "/link", ""},
      {dir + "/fifo", "read " + dir + "/fifo: not a regular file"},
      {"/dev/zero", "read /dev/zero: not a regular file"},
      {dir + "/folder", "read " + dir + "/folder: is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto r = ReadWholeFile(c.path);
    if (c.err.empty()) {
      ASSERT_OK(r);
      EXPECT_EQ(*r, "data");
    } else {
      EXPECT_ERR(r, c.err);
    }
  }
  EXPECT_ERR(ReadWholeFileLimited(dir + "/file", 3),
             "read " + dir + "/file: file too large (more than 3 bytes)");
  // A sparse file of 3 GB is refused at its size, before a byte is read.
  {
    const std::string sparse = dir + "/sparse";
    int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 3LL << 30), 0);
    ::close(fd);
    EXPECT_ERR(ReadWholeFileLimited(sparse, 1 << 20),
               "read " + sparse + ": file too large (more than 1048576 bytes)");
    EXPECT_ERR(ReadWholeFile(sparse), "read " + sparse + ": file too large (more than 2147483648 bytes)");
  }
  auto exact = ReadWholeFileLimited(dir + "/file", 4);
  ASSERT_OK(exact);
  EXPECT_EQ(*exact, "data");
}

// A link stays a link and its target gets the data; a write that fails
// (here on the file-size limit) leaves the old file and no temporary one.
TEST(FilesTest, AtomicWriteKeepsLinksAndCleansUp) {
  testutil::TempDir tmp("ekiroam-files");
  const std::string dir = tmp.Path();
  ASSERT_OK(MakeDirs(dir + "/real"));
  ASSERT_OK(WriteFileAtomic(dir + "/real/save.json", "old"));
  ASSERT_EQ(::symlink("real/save.json", (dir + "/save.json").c_str()), 0);
  ASSERT_OK(WriteFileAtomic(dir + "/save.json", "new"));
  struct stat st {};
  ASSERT_EQ(::lstat((dir + "/save.json").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  auto target = ReadWholeFile(dir + "/real/save.json");
  ASSERT_OK(target);
  EXPECT_EQ(*target, "new");

  // SIGXFSZ ignored, as the game does, so the write fails with EFBIG.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  small.rlim_cur = 2;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  auto failed = WriteFileAtomic(dir + "/save.json", "too long for the limit");
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  ASSERT_FALSE(failed.has_value());
  EXPECT_THAT(failed.error().Message(),
              testing::MatchesRegex("write " + dir + "/real/save.json.tmp." + std::to_string(::getpid()) +
                                    R"(\.[0-9a-f]{16}: file too large)"));
  auto kept = ReadWholeFile(dir + "/real/save.json");
  ASSERT_OK(kept);
  EXPECT_EQ(*kept, "new");
  auto names = ListDir(dir + "/real", "*");
  ASSERT_OK(names);
  EXPECT_EQ(*names, (std::vector<std::string>{"save.json"}));
}

// What is not a regular file we may write is refused and left as it is.
TEST(FilesTest, AtomicWriteRefusesWhatIsNotOurs) {
  testutil::TempDir tmp("ekiroam-files");
  const std::string dir = tmp.Path();
  ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0644), 0);
  ASSERT_OK(MakeDirs(dir + "/folder"));
  ASSERT_OK(WriteFileAtomic(dir + "/readonly", "kept"));
  ASSERT_EQ(::chmod((dir + "/readonly").c_str(), 0444), 0);
  int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sockPath = dir + "/sock";
  ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", sockPath.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ::close(sock);
  ASSERT_EQ(::symlink("fifo", (dir + "/to-fifo").c_str()), 0);
  struct Case {
    std::string name, target, err;
  };
  for (const Case& c : std::vector<Case>{
           {"fifo", "fifo", "not a regular file"},
           {"folder", "folder", "not a regular file"},
           {"sock", "sock", "not a regular file"},
           {"to-fifo", "fifo", "not a regular file"},
           {"readonly", "readonly", "read-only file"},
       }) {
    struct stat before {};
    ASSERT_EQ(::lstat((dir + "/" + c.target).c_str(), &before), 0);
    EXPECT_ERR(WriteFileAtomic(dir + "/" + c.name, "new"), "write " + dir + "/" + c.target + ": " + c.err);
    struct stat after {};
    ASSERT_EQ(::lstat((dir + "/" + c.target).c_str(), &after), 0) << c.name;
    EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
    EXPECT_EQ(after.st_mode, before.st_mode) << c.name;
  }
  EXPECT_EQ(*ReadWholeFile(dir + "/readonly"), "kept");
  auto names = ListDir(dir, "*.tmp.*");
  ASSERT_OK(names);
  EXPECT_TRUE(names->empty());
}

// The temporary file is never a planted link, and the new file is rw-r--r--
// whatever the umask.
TEST(FilesTest, AtomicWriteFollowsNothingPlanted) {
  testutil::TempDir tmp("ekiroam-files");
  const std::string dir = tmp.Path();
  ASSERT_OK(WriteFileAtomic(dir + "/victim", "precious"));
  const std::string guess = dir + "/save.json.tmp." + std::to_string(::getpid());
  ASSERT_EQ(::symlink("victim", guess.c_str()), 0);
  const mode_t oldMask = ::umask(077);
  auto st = WriteFileAtomic(dir + "/save.json", "state");
  ::umask(oldMask);
  ASSERT_OK(st);
  EXPECT_EQ(*ReadWholeFile(dir + "/victim"), "precious");
  EXPECT_EQ(*ReadWholeFile(dir + "/save.json"), "state");
  struct stat info {};
  ASSERT_EQ(::stat((dir + "/save.json").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  struct stat planted {};
  ASSERT_EQ(::lstat(guess.c_str(), &planted), 0);
  EXPECT_TRUE(S_ISLNK(planted.st_mode));
}

TEST(FilesTest, SameFileAndLocks) {
  testutil::TempDir tmp("ekiroam-files");
  const std::string dir = tmp.Path();
  ASSERT_OK(MakeDirs(dir + "/sub"));
  ASSERT_OK(WriteFileAtomic(dir + "/a", "x"));
  ASSERT_OK(WriteFileAtomic(dir + "/b", "x"));
  ASSERT_EQ(::symlink("../a", (dir + "/sub/link").c_str()), 0);
  ASSERT_EQ(::link((dir + "/a").c_str(), (dir + "/hard").c_str()), 0);
  EXPECT_TRUE(SameFile(dir + "/a", dir + "/sub/link"));
  EXPECT_TRUE(SameFile(dir + "/a", dir + "/sub/../hard"));
  EXPECT_FALSE(SameFile(dir + "/a", dir + "/b"));
  EXPECT_FALSE(SameFile(dir + "/a", dir + "/missing"));
  EXPECT_EQ(ResolveLinks(dir + "/sub/link"), dir + "/a");

  auto first = LockFile(dir + "/a.lock");
  ASSERT_OK(first);
  EXPECT_ERR(LockFile(dir + "/a.lock"), "lock " + dir + "/a.lock: held by another process");
  *first = FileLock{};
  EXPECT_OK(LockFile(dir + "/a.lock"));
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
