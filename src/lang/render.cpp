#include "lang/render.hpp"

#include <algorithm>
#include <cstdint>

#include "core/utf8.hpp"

namespace ekiroam::lang {

namespace {

bool allKana(const std::string& w) {
  if (w.empty()) return false;
  for (char32_t c : core::DecodeUTF8(w))
    if (!IsKana(c)) return false;
  return true;
}

// Separates a new piece from the one before it with a single blank, unless
// one side already has it.
void spaceBefore(std::vector<Shown>& line, const std::string& next) {
  if (line.empty()) return;
  std::string& last = line.back().Text;
  if (last.empty() || last.back() == ' ') return;
  if (!next.empty() && next.front() == ' ') return;
  last += ' ';
}

}  // namespace

Rendering Render(const Dictionary& dict, const Knowledge* know, std::string_view text,
                 std::string_view lang) {
  Rendering out;
  bool afterWord = false;
  for (const Segment& seg : dict.Tokenize(text)) {
    switch (seg.Kind) {
      case KindWord: {
        const std::string& w = seg.Text;
        const Entry& e = *seg.Entry;
        const bool known = know == nullptr || know->Knows(w);
        const bool readable = !known && know != nullptr && know->Kana && allKana(w);
        std::string romaji = known && know != nullptr && know->ShowsReadings() ? e.Romaji : "";
        const bool due = known && know != nullptr && know->ForRecall(w);
        out.Japanese.push_back(Shown{w, known, readable, romaji, due});
        if (due) {
          Shown piece{w, true, false, "", true};
          spaceBefore(out.Translated, piece.Text);
          out.Translated.push_back(std::move(piece));
          out.HasDue = true;
          afterWord = true;
        } else if (known) {
          Shown piece{e.Translation(lang), true, false, ""};
          spaceBefore(out.Translated, piece.Text);
          out.Translated.push_back(std::move(piece));
          afterWord = true;
        } else if (readable) {
          Shown piece{e.Romaji, false, true, ""};
          spaceBefore(out.Translated, piece.Text);
          out.Translated.push_back(std::move(piece));
          out.Full = false;
          afterWord = true;
        } else {
          if (afterWord) spaceBefore(out.Translated, w);
          out.Translated.push_back(Shown{w, false, false, ""});
          out.Full = false;
          afterWord = false;
        }
        break;
      }
      case KindUnknown:
        out.Japanese.push_back(Shown{seg.Text, false, false, ""});
        if (afterWord) spaceBefore(out.Translated, seg.Text);
        out.Translated.push_back(Shown{seg.Text, false, false, ""});
        out.Full = false;
        afterWord = false;
        break;
      default:
        out.Japanese.push_back(Shown{seg.Text, true, false, ""});
        if (afterWord) spaceBefore(out.Translated, seg.Text);
        out.Translated.push_back(Shown{seg.Text, true, false, ""});
        afterWord = false;
        break;
    }
  }
  return out;
}

const Rendering& RenderCache::Get(const Dictionary& dict, const Knowledge* know, std::string_view text,
                                  std::string_view lang) {
  const uint64_t learned = know != nullptr ? know->Learned : 0;
  const size_t words = know != nullptr ? know->Words.size() : 0;
  const bool kana = know != nullptr && know->Kana;
  // What is due, and so shown for recall, moves with the clock and the day.
  const int clock = know != nullptr ? know->Clock : 0, today = know != nullptr ? know->Today : 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    entry& e = entries_[i];
    if (e.text != text || e.lang != lang || e.dict != &dict || e.know != know) continue;
    if (e.learned != learned || e.words != words || e.kana != kana || e.clock != clock || e.today != today) {
      e.ren = Render(dict, know, text, lang);
      e.learned = learned, e.words = words, e.kana = kana, e.clock = clock, e.today = today;
      e.stamp = ++made_;
    }
    std::rotate(entries_.begin() + static_cast<long>(i), entries_.begin() + static_cast<long>(i) + 1,
                entries_.end());
    return entries_.back().ren;
  }
  if (entries_.size() >= kEntries) entries_.erase(entries_.begin());
  entries_.push_back(entry{std::string(text), std::string(lang), &dict, know, learned, words, kana, clock,
                           today, Render(dict, know, text, lang), ++made_});
  return entries_.back().ren;
}

int RenderCache::Stamp(const Rendering& r) const {
  for (const entry& e : entries_)
    if (&e.ren == &r) return e.stamp;
  return -1;
}

bool ShowEnglish(std::string_view key, int a, int b, int difficulty) {
  double p;
  if (difficulty <= 1) {
    p = 1;
  } else if (difficulty == 2) {
    p = 0.6;
  } else if (difficulty == 3) {
    p = 0.3;
  } else if (difficulty == 4) {
    p = 0.1;
  } else {
    p = 0;
  }
  if (p == 1) return true;
  if (p == 0) return false;
  constexpr uint32_t kPrime = 16777619u;
  uint32_t h = 2166136261u;
  for (unsigned char c : key) {
    h ^= c;
    h *= kPrime;
  }
  for (int v : {a, b}) {
    h ^= static_cast<uint32_t>(static_cast<int64_t>(v) + 7);
    h *= kPrime;
  }
  return p > static_cast<double>(h % 1000) / 1000.0;
}

}  // namespace ekiroam::lang
