// The text-layout kit all screens share: coloured spans, wrapping to a pixel
// width, drawing lines of spans, and cutting a text to a width.
#include <algorithm>
#include <cmath>

#include "core/utf8.hpp"
#include "lang/render.hpp"
#include "ui/assets.hpp"
#include "ui/colors.hpp"
#include "ui/layout_probe.hpp"
#include "ui/screen.hpp"

namespace ekiroam::ui {

std::vector<span> shownLine(const std::vector<lang::Shown>& pieces, gfx::Color c, bool readings) {
  std::vector<span> out;
  for (const auto& p : pieces) {
    gfx::Color col;
    if (p.Reading)
      col = kGreen;
    else if (p.Known && lang::IsJapanese(p.Text))
      col = kAccent;
    else if (p.Known)
      col = c;
    else
      col = kDim;
    out.push_back({p.Text, col});
    if (readings && !p.Romaji.empty()) out.push_back({"(" + p.Romaji + ")", kDim});
  }
  return out;
}

std::vector<span> recallLine(const std::vector<lang::Shown>& pieces, gfx::Color c) {
  std::vector<span> out = shownLine(pieces, c, false);
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (!pieces[i].Due) continue;
    // The mark goes on the word, before the blank that parts it from the next.
    std::string& t = out[i].text;
    const size_t end = t.find_last_not_of(' ') + 1;
    t.insert(end, "?");
    out[i].col = kAccent;
  }
  return out;
}

std::string repeatText(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::vector<span> highlightLine(const std::string& text, const std::string& word, gfx::Color hi,
                                gfx::Color base) {
  if (word.empty() || text.find(word) == std::string::npos) return {{text, base}};
  std::vector<span> out;
  size_t i = 0;
  while (true) {
    size_t k = text.find(word, i);
    if (k == std::string::npos) break;
    if (k > i) out.push_back({text.substr(i, k - i), base});
    out.push_back({word, hi});
    i = k + word.size();
  }
  if (i < text.size()) out.push_back({text.substr(i), base});
  return out;
}

std::vector<line> Assets::wrapLine(const std::vector<span>& spans, int W) const {
  // A word runs from blank to blank and may cross spans: "渋谷." in two
  // colours is one word, so a line never starts with the full stop.
  std::vector<std::vector<span>> words;
  bool open = false;  // the last word may still grow
  for (const auto& s : spans) {
    const std::string& text = s.text;
    size_t i = 0;
    while (i < text.size()) {
      if (text[i] == ' ') {
        words.push_back({{" ", s.col}});
        open = false;
        ++i;
        continue;
      }
      size_t j = text.find(' ', i);
      if (j == std::string::npos) j = text.size();
      if (!open) words.emplace_back();
      words.back().push_back({text.substr(i, j - i), s.col});
      open = true;
      i = j;
    }
  }

  std::vector<line> result;
  line cur;
  int x = 0;
  auto place = [&](std::string t, gfx::Color c) {
    if (t.empty()) return;
    if (!cur.empty() && cur.back().col == c) {
      cur.back().text += t;
    } else {
      cur.push_back({std::move(t), c});
    }
  };
  auto breakLine = [&] {
    if (!cur.empty()) result.push_back(std::move(cur));
    cur.clear();
    x = 0;
  };
  for (auto& word : words) {
    int w = 0;
    for (const auto& p : word) w += Width(p.text);
    if (word.size() == 1 && word[0].text == " ") {
      if (x + w > W && x > 0) {
        breakLine();  // a blank at the break is dropped
      } else if (x > 0 || result.empty()) {
        place(" ", word[0].col);
        x += w;
      }
      continue;
    }
    if (w > W) {
      // Wider than a whole line: broken between characters.
      for (const auto& p : word) {
        for (size_t k = 0; k < p.text.size();) {
          size_t len = core::DecodeRune(p.text, k).second;
          std::string ch = p.text.substr(k, len);
          int cw = Width(ch);
          if (x + cw > W && x > 0) breakLine();
          place(std::move(ch), p.col);
          x += cw;
          k += len;
        }
      }
      continue;
    }
    if (x + w > W && x > 0) breakLine();
    for (auto& p : word) place(std::move(p.text), p.col);
    x += w;
  }
  if (!cur.empty()) result.push_back(std::move(cur));
  return result;
}

void Assets::drawLines(gfx::Image& dst, const std::vector<line>& lines, double x, double y) const {
  for (size_t i = 0; i < lines.size(); ++i) {
    double cx = x;
    for (const auto& s : lines[i]) {
      Draw(dst, s.text, cx, y + double{kLineH} * static_cast<double>(i), s.col);
      cx += Width(s.text);
    }
  }
}

std::string Assets::fitFigures(std::string s, int width) const {
  for (size_t i = s.find("  "); Width(s) > width && i != std::string::npos; i = s.find("  ", i))
    s.erase(i, 1);
  return fitText(s, width);
}

std::string Assets::fitText(const std::string& s, int W) const {
  std::string out = s;
  fitInPlace(out, W);
  return out;
}

void Assets::fitInPlace(std::string& s, int W) const {
  // One pass over s: the width of every prefix followed by ".." comes from
  // running sums of the advances, added in the order Width adds them, so
  // the cut is exactly the one measuring each shortened text would give.
  const double dot = Font.Advance(".");
  double best = 0, cur = 0;  // widest finished line, and the current line
  size_t fit = std::string::npos;
  for (size_t i = 0; i < s.size();) {
    if (static_cast<int>(std::trunc(std::max(best, cur + dot + dot))) <= W) fit = i;
    const size_t n = core::DecodeRune(s, i).second;
    if (s[i] == '\n') {
      best = std::max(best, cur);
      cur = 0;
    } else {
      cur += Font.Advance(std::string_view(s).substr(i, n));
    }
    i += n;
  }
  const int fullW = static_cast<int>(std::trunc(std::max(best, cur)));
  if (fullW <= W) return;
  if (activeProbe != nullptr) noteCut(s, fit == std::string::npos ? "" : s.substr(0, fit) + "..", fullW);
  // Cut where it stands, so a string kept from frame to frame keeps its room.
  if (fit == std::string::npos) {
    s.clear();
  } else {
    s.resize(fit);
    s += "..";
  }
}

}  // namespace ekiroam::ui
