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

[[noreturn]] void storeForever(const std::string& path, int round) {
  State s = New();
  for (int n = 1;; ++n) {
    fill(s, round, n);
    if (!Store(path, s)) _exit(3);
  }
}

class SaveKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ekiroam-kill-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  std::string dir;
};

TEST_F(SaveKillTest, EveryKillLeavesAWholeFile) {
  const std::string path = dir + "/save.json";
  State first = New();
  ASSERT_OK(Store(path, first));

  std::mt19937 pick(20261222);
  std::uniform_int_distribution<int> delayUs(0, 4000);
  int wroteInRound = 0;
  for (int round = 1; round <= kRounds; ++round) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) storeForever(path, round);
    usleep(static_cast<useconds_t>(delayUs(pick)));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the storing child stopped by itself in round " << round << " (status " << status << ")";

    bool found = false;
    auto s = Load(path, found);
    ASSERT_OK(s);
    ASSERT_TRUE(found) << "round " << round;
    // One whole state: its parts agree with each other.
    const int n = s->Progress.XP % kRoundBase;
    ASSERT_EQ(s->Wallet.Spent, n) << "round " << round;
    ASSERT_EQ(s->Know.Points, static_cast<int>(s->Know.Words.size())) << "round " << round;
    ASSERT_EQ(s->Know.Points, (n * 37) % 1500) << "round " << round;
    ASSERT_LE(s->Progress.XP / kRoundBase, round);
    if (s->Progress.XP / kRoundBase == round) ++wroteInRound;
  }
  // Most kills must have come after the child had stored at least once,
  // or the test would only be checking the first file.
  EXPECT_GT(wroteInRound, kRounds / 2);
}

}  // namespace
}  // namespace ekiroam::save
