// Texts a screen builds from the game's state, kept from frame to frame and
// built again only when what they are made from changes, so a card that
// shows the same thing for many frames formats and allocates nothing.
#pragma once

#include <concepts>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ui/assets.hpp"

namespace ekiroam::play {

// Where a text is shown: the name of the place that builds it, and which of
// its rows for a place that shows a list.
struct textPlace {
  textPlace(const char* name, int n = 0) : site(name), row(n) {}
  textPlace(std::string_view name, int n = 0) : site(name), row(n) {}
  std::string_view site;
  int row;
};

class keptTexts {
 public:
  // Starts a frame. Everything is made again after the language's texts
  // changed (version is Assets::TextsVersion).
  void Begin(int version) {
    if (version != version_) slots_.clear();
    version_ = version;
    next_ = 0;
  }

  // The text make() returns, kept at its place and made again when one of
  // keys (every value it depends on) differs from the last time.
  template <class Make, class... K>
  const std::string& Text(textPlace at, Make&& make, const K&... keys) {
    slot& s = find(at, keys...);
    if (s.stale) s.text = make(), s.stale = false;
    return s.text;
  }
  // The same for lines of coloured text.
  template <class Make, class... K>
  const std::vector<ui::line>& Lines(textPlace at, Make&& make, const K&... keys) {
    slot& s = find(at, keys...);
    if (s.stale) s.lines = make(), s.stale = false;
    return s.lines;
  }

 private:
  struct slot {
    std::string site;
    int row = 0;
    std::string key;
    std::string text;
    std::vector<ui::line> lines;
    bool stale = true;
  };

  static void put(std::string& k, std::string_view s) {
    put(k, s.size());
    k.append(s);
  }
  // Numbers, and pointers to objects that outlive the texts (a level),
  // by value; texts by their bytes.
  template <class T>
  requires(std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>) &&
      (!std::is_convertible_v<T, std::string_view>)static void put(std::string& k, T v) {
    char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    k.append(b, sizeof v);
  }

  // The place's slot, looked for first where the last frame had the next
  // one: the texts are mostly asked for in the same order.
  template <class... K>
  slot& find(textPlace at, const K&... keys) {
    auto is = [&](const slot& s) { return s.row == at.row && s.site == at.site; };
    size_t i = next_;
    if (i >= slots_.size() || !is(slots_[i]))
      for (i = 0; i < slots_.size() && !is(slots_[i]); ++i) {
      }
    if (i == slots_.size()) {
      slots_.emplace_back();
      slots_.back().site = at.site, slots_.back().row = at.row;
    }
    next_ = i + 1;
    slot& s = slots_[i];
    scratch_.clear();
    (put(scratch_, keys), ...);
    if (s.stale || s.key != scratch_) s.key = scratch_, s.stale = true;
    return s;
  }

  std::deque<slot> slots_;  // a deque: a text handed out stays where it is
  std::string scratch_;     // this text's key, built where it is compared
  size_t next_ = 0;
  int version_ = -1;
};

}  // namespace ekiroam::play
