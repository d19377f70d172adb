// Unknown keys: the report of a thread, the decoding path, the nearest key.
#include <algorithm>

#include "core/json.hpp"
#include "core/utf8.hpp"

namespace ekiroam::core::json {

namespace {

thread_local KeyReport* active = nullptr;

// Levenshtein distance, ignoring ASCII case.
size_t distance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diag = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      const size_t cost = AsciiLower(a[i - 1]) == AsciiLower(b[j - 1]) ? 0 : 1;
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + cost});
      diag = up;
    }
  }
  return row[b.size()];
}

std::string pathText(const std::vector<std::string>& path, std::string_view key) {
  std::string out;
  for (const std::string& step : path) {
    if (!out.empty() && step[0] != '[') out += '.';
    out += step;
  }
  if (!out.empty()) out += '.';
  out += key;
  return out;
}

}  // namespace

KeyReport::KeyReport() : outer_(active) { active = this; }
KeyReport::~KeyReport() { active = outer_; }
KeyReport* KeyReport::Active() { return active; }

PathScope::PathScope(std::string_view step) : report_(active) {
  if (report_ != nullptr) report_->Path.emplace_back(step);
}
PathScope::PathScope(size_t index) : report_(active) {
  if (report_ != nullptr) report_->Path.push_back("[" + std::to_string(index) + "]");
}
PathScope::~PathScope() {
  if (report_ != nullptr) report_->Path.pop_back();
}

std::string NearestKey(std::string_view key, const std::vector<std::string_view>& known) {
  std::string_view best;
  size_t bestDist = 0;
  for (std::string_view k : known) {
    const size_t d = distance(key, k);
    if (best.empty() || d < bestDist) best = k, bestDist = d;
  }
  // Close enough to be a slip of the fingers: two edits, or a quarter of a long key.
  if (best.empty() || bestDist > std::max<size_t>(2, key.size() / 4)) return "";
  return std::string(best);
}

void Object::reportUnknown() const {
  if (!isObject_ || report_ != active) return;
  for (auto it = j_->begin(); it != j_->end(); ++it) {
    const std::string& k = it.key();
    if (std::any_of(asked_.begin(), asked_.end(), [&](std::string_view a) { return EqualFold(a, k); }))
      continue;
    std::string text = pathText(report_->Path, k) + ": unknown key";
    if (std::string near = NearestKey(k, asked_); !near.empty()) text += ", did you mean " + near + "?";
    report_->Add(std::move(text));
  }
}

}  // namespace ekiroam::core::json
