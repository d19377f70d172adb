// The range check of every counter a save holds, run after decoding: a
// hand-edited or damaged file with a negative balance, experience below
// zero or four stars is a broken save, not a state to play on.
#include <climits>
#include <cmath>

#include "core/format.hpp"
#include "save/save.hpp"

namespace ekiroam::save {

namespace {

// Collects the first counter outside its range, named as in the file.
class RangeCheck {
 public:
  void Int(const std::string& member, long long v, long long lo = 0, long long hi = INT_MAX) {
    if (!err_.empty() || (v >= lo && v <= hi)) return;
    err_ = core::Sprintf("%s är %d, ska vara %d–%d", member, v, lo, hi);
  }
  void Real(const std::string& member, double v, double lo, double hi) {
    if (!err_.empty() || (std::isfinite(v) && v >= lo && v <= hi)) return;
    err_ = core::Sprintf("%s är %v, ska vara %v–%v", member, v, lo, hi);
  }
  const std::string& Error() const { return err_; }

 private:
  std::string err_;
};

}  // namespace

core::Status CheckRanges(const State& s) {
  RangeCheck c;
  const lang::Knowledge& k = s.Know;
  c.Int("knowledge.points", k.Points);
  c.Int("knowledge.helps", k.Helps);
  for (const auto& [word, n] : k.Progress) c.Int(core::Sprintf("knowledge.progress[%q]", word), n);
  for (const auto& [word, m] : k.Met) c.Int(core::Sprintf("knowledge.met[%q].reads", word), m.Reads);
  c.Int("knowledge.clock", k.Clock);
  for (const auto& [word, r] : k.Reviews) {
    c.Real(core::Sprintf("knowledge.review[%q].ivl", word), r.Ivl, lang::kMinInterval, lang::kMaxInterval);
    c.Int(core::Sprintf("knowledge.review[%q].due", word), r.Due);
    c.Int(core::Sprintf("knowledge.review[%q].day", word), r.Day);
    c.Int(core::Sprintf("knowledge.review[%q].reps", word), r.Reps);
    c.Int(core::Sprintf("knowledge.review[%q].lapses", word), r.Lapses);
  }

  const progress::Wallet& w = s.Wallet;
  c.Int("wallet.card", w.Card);
  c.Int("wallet.cash", w.Cash);
  c.Real("wallet.battery", w.Battery, 0, 100);
  c.Int("wallet.ticketFare", w.TicketFare);
  c.Int("wallet.ticketCount", w.TicketCount);
  c.Int("wallet.spent", w.Spent);
  c.Int("wallet.owed", w.Owed);

  for (size_t i = 0; i < s.Profile.Debuffs.size(); ++i)
    c.Int(core::Sprintf("profile.debuffs[%d].levelsLeft", static_cast<int>(i)),
          s.Profile.Debuffs[i].LevelsLeft);

  const progress::Progress& p = s.Progress;
  c.Int("progress.xp", p.XP);
  c.Int("progress.skillPoints", p.SkillPoints);
  c.Int("progress.ngPlus", p.NGPlus);
  for (const auto& [id, r] : p.Levels) {
    c.Int(core::Sprintf("progress.levels[%q].stars", id), r.Stars, 0, 3);
    c.Int(core::Sprintf("progress.levels[%q].score", id), r.Score);
    c.Int(core::Sprintf("progress.levels[%q].attempts", id), r.Attempts);
  }

  for (size_t i = 0; i < s.Endless.size(); ++i) {
    c.Int(core::Sprintf("endless[%d].score", static_cast<int>(i)), s.Endless[i].Score);
    c.Int(core::Sprintf("endless[%d].goals", static_cast<int>(i)), s.Endless[i].Goals);
  }
  if (!c.Error().empty()) return core::Fail(core::Error(c.Error()));
  return core::Ok();
}

}  // namespace ekiroam::save
