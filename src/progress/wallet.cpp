#include "progress/wallet.hpp"

#include <algorithm>
#include <map>

#include "core/saturate.hpp"

namespace ekiroam::progress {

bool Wallet::PayCard(int yen) {
  if (!CanPayCard(yen)) return false;
  Card -= yen;
  Spent = core::SatAdd(Spent, yen);
  return true;
}

bool Wallet::PayMember(int& card, int yen) {
  if (card < yen) return false;
  card -= yen;
  Spent = core::SatAdd(Spent, yen);
  return true;
}

bool Wallet::PayCash(int yen) {
  if (Cash < yen) return false;
  Cash -= yen;
  Spent = core::SatAdd(Spent, yen);
  return true;
}

bool Wallet::TopUp(int yen) {
  if (Cash < yen) return false;
  Cash -= yen;
  Card = core::SatAdd(Card, yen);
  return true;
}

bool Wallet::TopUpMember(int& card, int yen) {
  if (Cash < yen) return false;
  Cash -= yen;
  card = core::SatAdd(card, yen);
  return true;
}

void Wallet::Drain(double dt) {
  if (Phone) Battery = std::max(0.0, Battery - dt / kBatterySecPerPercent);
}

const Stats* debuffStats(const DebuffKind& kind) {
  //                                                     speed thirst focus toilet luck
  static const std::map<DebuffKind, Stats> table = {
      {"sore_feet", {0.85, 1, 1, 1, 1}},   {"tired", {0.9, 1, 0.8, 1, 1}},   {"hangry", {1, 1.2, 0.7, 1, 1}},
      {"food_poisoning", {1, 1, 1, 2, 1}}, {"doms", {0.9, 1, 1, 1, 1}},      {"blisters", {0.8, 1, 1, 1, 1}},
      {"heavy_bag", {0.9, 1.2, 1, 1, 1}},  {"stuffed", {0.9, 1, 1, 1.3, 1}}, {"sweaty", {1, 1.5, 0.9, 1, 1}},
  };
  auto it = table.find(kind);
  return it == table.end() ? nullptr : &it->second;
}

Stats StatsOf(const std::vector<Debuff>& debuffs) {
  Stats s = neutralStats;
  for (const auto& d : debuffs) {
    const Stats* row = debuffStats(d.Kind);
    if (row == nullptr) continue;
    for (size_t i = 0; i < s.size(); i++) s[i] *= (*row)[i];
  }
  return s;
}

void Profile::Add(const DebuffKind& kind, int levels) {
  for (auto& d : Debuffs) {
    if (d.Kind == kind) {
      d.LevelsLeft = std::max(d.LevelsLeft, levels);
      return;
    }
  }
  Debuffs.push_back({kind, levels});
}

bool Profile::Has(const DebuffKind& kind) const {
  return std::any_of(Debuffs.begin(), Debuffs.end(), [&](const Debuff& d) { return d.Kind == kind; });
}

std::vector<DebuffKind> Profile::EndLevel() {
  std::vector<DebuffKind> gone;
  std::vector<Debuff> kept;
  for (const auto& d : Debuffs) {
    if (d.LevelsLeft >= 2) {
      kept.push_back({d.Kind, d.LevelsLeft - 1});
    } else {
      gone.push_back(d.Kind);
    }
  }
  Debuffs = std::move(kept);
  return gone;
}

progress::Stats Profile::Stats() const { return StatsOf(Debuffs); }

core::Status Decode(const core::json::Json& j, Wallet& w) { return core::json::DecodeFields(j, w); }

core::Status Decode(const core::json::Json& j, Debuff& d) { return core::json::DecodeFields(j, d); }

core::Status Decode(const core::json::Json& j, Profile& p) { return core::json::DecodeFields(j, p); }

}  // namespace ekiroam::progress
