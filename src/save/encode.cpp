// The writer of the save file. It streams the text itself rather than
// building a tree: members come out in declared order, map members in
// ascending key order (std::map), nested values indented by one blank per
// level, 64-bit unsigned numbers as plain decimals and times as RFC 3339.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/utf8.hpp"
#include "save/save.hpp"

namespace ekiroam::save {

namespace {

class writer {
 public:
  std::string out;

  void beginObject() { open('{'); }
  void endObject() { close('}'); }
  void beginArray() { open('['); }
  void endArray() { close(']'); }

  // Starts the next member of the current object.
  writer& key(std::string_view k) {
    next();
    quote(k);
    out += ": ";
    return *this;
  }
  // Starts the next element of the current array.
  writer& item() {
    next();
    return *this;
  }

  void str(std::string_view s) { quote(s); }
  void boolean(bool b) { out += b ? "true" : "false"; }
  void integer(long long v) { out += std::to_string(v); }
  void unsignedInt(uint64_t v) { out += std::to_string(v); }
  void number(double v);
  void time(const core::Time& t) { quote(core::FormatRFC3339(t)); }

 private:
  std::vector<int> counts_;  // members written so far, per open container

  void open(char c) {
    out += c;
    counts_.push_back(0);
  }
  void close(char c) {
    bool any = counts_.back() > 0;
    counts_.pop_back();
    if (any) newline();
    out += c;
  }
  void next() {
    if (counts_.back()++ > 0) out += ',';
    newline();
  }
  void newline() {
    out += '\n';
    out.append(counts_.size(), ' ');
  }
  void quote(std::string_view s);
};

// Floats as the shortest text that reads back the same, in plain notation
// except for very small or very large magnitudes.
void writer::number(double v) {
  if (!std::isfinite(v)) {
    out += "null";  // reads back as 0; JSON has no NaN or infinity
    return;
  }
  double a = std::fabs(v);
  bool sci = a != 0 && (a < 1e-6 || a >= 1e21);
  char buf[64];
  auto r =
      std::to_chars(buf, buf + sizeof buf, v, sci ? std::chars_format::scientific : std::chars_format::fixed);
  std::string s(buf, r.ptr);
  if (sci) {
    // "1e-07" -> "1e-7"
    size_t e = s.find('e');
    if (e != std::string::npos && e + 2 < s.size() && s[e + 2] == '0') s.erase(e + 2, 1);
  }
  out += s;
}

void writer::quote(std::string_view s) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  size_t i = 0;
  while (i < s.size()) {
    auto [cp, n] = core::DecodeRune(s, i);
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (cp == core::kRuneError && n == 1 && c >= 0x80) {
      out += "\\ufffd";  // invalid UTF-8 would make the whole file unreadable
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out.append(s.substr(i, n));
    }
    i += n;
  }
  out += '"';
}

void writeSeed(writer& w, const rng::Seed& s) {
  w.beginArray();
  w.item().unsignedInt(s.A);
  w.item().unsignedInt(s.B);
  w.endArray();
}

void writeKnowledge(writer& w, const lang::Knowledge& k) {
  w.beginObject();
  w.key("words").beginObject();
  for (const auto& [word, known] : k.Words) w.key(word).boolean(known);
  w.endObject();
  w.key("progress").beginObject();
  for (const auto& [word, n] : k.Progress) w.key(word).integer(n);
  w.endObject();
  w.key("points").integer(k.Points);
  w.key("kana").boolean(k.Kana);
  w.key("helps").integer(k.Helps);
  // Written only once words have been read, so older saves stay as they were.
  if (!k.Met.empty()) {
    w.key("met").beginObject();
    for (const auto& [word, s] : k.Met) {
      w.key(word).beginObject();
      w.key("level").str(s.Level);
      w.key("station").str(s.Station);
      w.key("reads").integer(s.Reads);
      w.endObject();
    }
    w.endObject();
  }
  w.endObject();
}

void writeWallet(writer& w, const progress::Wallet& wl) {
  w.beginObject();
  w.key("card").integer(wl.Card);
  w.key("cash").integer(wl.Cash);
  w.key("phone").boolean(wl.Phone);
  w.key("battery").number(wl.Battery);
  w.key("ticket").str(wl.Ticket);
  w.key("ticketFare").integer(wl.TicketFare);
  w.key("ticketCount").integer(wl.TicketCount);
  w.key("spent").integer(wl.Spent);
  w.endObject();
}

void writeProfile(writer& w, const progress::Profile& p) {
  w.beginObject();
  w.key("debuffs").beginArray();
  for (const auto& d : p.Debuffs) {
    w.item().beginObject();
    w.key("kind").str(d.Kind);
    w.key("levelsLeft").integer(d.LevelsLeft);
    w.endObject();
  }
  w.endArray();
  w.endObject();
}

void writeProgress(writer& w, const progress::Progress& p) {
  w.beginObject();
  w.key("xp").integer(p.XP);
  w.key("skillPoints").integer(p.SkillPoints);
  w.key("skills").beginObject();
  for (const auto& [id, owned] : p.Skills) w.key(id).boolean(owned);
  w.endObject();
  w.key("items").beginObject();
  for (const auto& [id, owned] : p.Items) w.key(id).boolean(owned);
  w.endObject();
  w.key("equipped").beginObject();
  for (const auto& [slot, id] : p.Equipped) w.key(slot).str(id);
  w.endObject();
  w.key("levels").beginObject();
  for (const auto& [id, r] : p.Levels) {
    w.key(id).beginObject();
    w.key("cleared").boolean(r.Cleared);
    w.key("stars").integer(r.Stars);
    w.key("score").integer(r.Score);
    w.key("attempts").integer(r.Attempts);
    w.endObject();
  }
  w.endObject();
  w.key("storyCleared").boolean(p.StoryCleared);
  w.key("ngPlus").integer(p.NGPlus);
  w.endObject();
}

}  // namespace

std::string Encode(const State& s) {
  writer w;
  w.beginObject();
  w.key("version").integer(s.Version);
  w.key("savedAt").time(s.SavedAt);
  w.key("knowledge");
  writeKnowledge(w, s.Know);
  w.key("wallet");
  writeWallet(w, s.Wallet);
  w.key("profile");
  writeProfile(w, s.Profile);
  w.key("progress");
  writeProgress(w, s.Progress);
  if (s.Current) {
    w.key("current").beginObject();
    w.key("levelId").str(s.Current->LevelID);
    w.key("seed");
    writeSeed(w, s.Current->Seed);
    w.key("started").time(s.Current->Started);
    w.endObject();
  }
  if (!s.NavMode.empty()) w.key("navMode").str(s.NavMode);
  if (!s.Endless.empty()) {
    w.key("endless").beginArray();
    for (const auto& r : s.Endless) {
      w.item().beginObject();
      w.key("score").integer(r.Score);
      w.key("goals").integer(r.Goals);
      w.key("seed");
      writeSeed(w, r.Seed);
      w.key("when").time(r.When);
      w.endObject();
    }
    w.endArray();
  }
  if (s.Settings) {
    const auto& st = *s.Settings;
    w.key("settings").beginObject();
    w.key("master").integer(st.Master);
    w.key("effects").integer(st.Effects);
    w.key("music").integer(st.Music);
    w.key("lang").str(st.Lang);
    w.key("scale").integer(st.Scale);
    w.key("fullscreen").boolean(st.Fullscreen);
    w.endObject();
  }
  w.endObject();
  w.out += '\n';
  return std::move(w.out);
}

}  // namespace ekiroam::save
