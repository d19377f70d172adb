// The save file survives the game being killed at any moment: a child
// process stores in a tight loop and is killed with SIGKILL at random
// moments; after every kill the file must load as one whole state.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>

#include "core/files.hpp"
#include "core/format.hpp"
#include "save/save.hpp"
#include "testutil.hpp"

namespace ekiroam::save {
namespace {

constexpr int kRounds = 300;
constexpr int kRoundBase = 1000000;  // XP = round * kRoundBase + stores in that round

// State number n of a round: its size swings between a few hundred bytes
// and some 60 KB, so a torn write could not pass for a whole file.
void fill(State& s, int round, int n) {
  int words = (n * 37) % 1500;
  s.Know.Words.clear();
  for (int k = 0; k < words; ++k) s.Know.Words[core::Sprintf("語%d", k)] = true;
  s.Know.Points = words;
  s.Progress.XP = round * kRoundBase + n;
  s.Wallet.Spent = n;
}

// Stores states of the round forever; after the first one it tells the
// parent through the pipe, so every kill lands while the child is storing.
[[noreturn]] void storeForever(const std::string& path, int round, int ready) {
  State s = New();
  for (int n = 1;; ++n) {
    fill(s, round, n);
    if (!Store(path, s)) _exit(3);
    if (n == 1) {
      char c = 1;
      if (write(ready, &c, 1) != 1) _exit(4);
      close(ready);
    }
  }
}

class SaveKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tmp.Path().empty());
    dir = tmp.Path();
  }
  testutil::TempDir tmp{"ekiroam-kill"};
  std::string dir;
};

TEST_F(SaveKillTest, EveryKillLeavesAWholeFile) {
  const std::string path = dir + "/save.json";
  State first = New();
  ASSERT_OK(Store(path, first));

  std::mt19937 pick(20261222);
  std::uniform_int_distribution<int> delayUs(0, 4000);
  int duringWrite = 0;  // kills that came while the temporary file existed
  for (int round = 1; round <= kRounds; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(ready[0]);
      storeForever(path, round, ready[1]);
    }
    close(ready[1]);
    char c = 0;
    ssize_t got = read(ready[0], &c, 1);
    close(ready[0]);
    if (got == 1) usleep(static_cast<useconds_t>(delayUs(pick)));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_EQ(got, 1) << "the storing child failed in round " << round << " (status " << status << ")";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the storing child stopped by itself in round " << round << " (status " << status << ")";
    auto left =
        core::ListDir(core::DirName(path), core::BaseName(path) + ".tmp." + std::to_string(pid) + ".*");
    if (left && !left->empty()) ++duringWrite;

    bool found = false;
    auto s = Load(path, found);
    ASSERT_OK(s);
    ASSERT_TRUE(found) << "round " << round;
    // One whole state of this round: its parts agree with each other.
    const int n = s->Progress.XP % kRoundBase;
    ASSERT_EQ(s->Progress.XP / kRoundBase, round);
    ASSERT_GE(n, 1);
    ASSERT_EQ(s->Wallet.Spent, n) << "round " << round;
    ASSERT_EQ(s->Know.Points, static_cast<int>(s->Know.Words.size())) << "round " << round;
    ASSERT_EQ(s->Know.Points, (n * 37) % 1500) << "round " << round;
  }
  // Some kills must have cut a write short, or the test proves nothing.
  EXPECT_GT(duringWrite, 0);
  RecordProperty("KillsDuringWrite", duringWrite);
}

}  // namespace
}  // namespace ekiroam::save
