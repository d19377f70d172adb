// The loop's arithmetic, kept apart from SDL so that it can be tested: how
// many ticks a displayed frame gets, and where the frame goes in the window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gfx/image.hpp"
#include "platform/api.hpp"

namespace ekiroam::platform {

// Accumulates real time and hands out whole ticks of 1/60 s.
class FrameClock {
 public:
  static constexpr double Tick = TickSec;
  // The most real time one frame may catch up: a longer stall (a debugger,
  // a dragged window) is forgotten rather than replayed as a burst.
  static constexpr double MaxCatchUp = 0.25;
  // Frame times this close to a whole number of ticks count as exactly that:
  // a steady 60 Hz vsync then gives one update per frame instead of an
  // occasional 0 or 2 from its jitter.
  static constexpr double Snap = 0.001;

  // Adds the real time since the last frame; returns how many updates to run.
  int Advance(double seconds);
  // Real time still missing until the next tick is due.
  double UntilNextTick() const { return acc_ >= Tick ? 0 : Tick - acc_; }
  double Pending() const { return acc_; }

 private:
  double acc_ = 0;
};

struct Rect {
  int X = 0, Y = 0, W = 0, H = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Where a w×h frame goes in a window of outW×outH pixels: scaled by the
// largest whole factor that fits, centred; shrunk with its aspect kept when
// even 1× does not fit.
Rect FitFrame(int w, int h, int outW, int outH);

// The window size to open for a wished w×h on a display whose usable area
// (without panels and docks) is usableW×usableH: the wish when it fits or
// the area is unknown (0), else the frame at the largest whole scale that
// fits, at least 1×.
std::pair<int, int> FitWindow(int w, int h, int usableW, int usableH);

// The parts of an outW×outH window that the frame at r leaves uncovered:
// the bars above, below, left and right of it (only those not empty).
std::vector<Rect> LetterboxBars(Rect r, int outW, int outH);

// A 32-bit pixel layout: where each channel's byte sits in the pixel read as
// a native unsigned 32-bit number (a padding byte counts as alpha).
struct PixelLayout {
  int RShift = 0, GShift = 8, BShift = 16, AShift = 24;
  friend bool operator==(const PixelLayout&, const PixelLayout&) = default;
};

// Writes the frame's rows into dst (pitch bytes apart) in that layout.
void PackFrame(const gfx::Image& frame, uint8_t* dst, int pitch, PixelLayout layout);

// The parts of frame that differ from shown (the pixels of the frame on
// screen, as Image.Pix): bands of whole changed rows, each narrowed to the
// columns that changed in it, rows a few apart joined into one band, into
// bands (cleared first, its room kept). All of the frame when shown is of
// another size; none when nothing differs.
void ChangedBands(const gfx::Image& frame, const std::vector<uint8_t>& shown, std::vector<Rect>& bands);

// The window pixels that show part src of a frame drawn over the whole of
// fit (nearest neighbour: window pixel x shows frame column
// (x − fit.X) · frameW / fit.W, rows alike).
Rect WindowPart(Rect src, int frameW, int frameH, Rect fit);

// Writes part src of the frame, scaled to fit as WindowPart places it, into
// the window pixels at dst (pitch bytes a row, four bytes a pixel, in that
// layout). row is scratch space kept by the caller between calls.
void PackScaled(const gfx::Image& frame, Rect src, Rect fit, uint8_t* dst, int pitch, PixelLayout layout,
                std::vector<uint32_t>& row);

// A point of the window's output (pixels) on the logical screen shown in
// frame; false (and -1, -1) when it lies on the black bars.
bool ToLogical(const Rect& frame, double px, double py, int& x, int& y);

// Whether the mouse pointer shows: it comes back on every move or click and
// hides itself once it has rested hideMs. Times are milliseconds of one
// steady clock; the pointer counts as just seen at the start.
class PointerRest {
 public:
  explicit PointerRest(uint64_t hideMs = kPointerHideMs) : hideMs_(hideMs) {}
  // The pointer moved or clicked at now; true when it must be shown again.
  bool Seen(uint64_t now);
  // True when it must be hidden now (once per rest).
  bool Rest(uint64_t now);
  bool Shown() const { return shown_; }
  // Milliseconds until Rest hides it; -1 while it is hidden.
  int64_t UntilHide(uint64_t now) const;

 private:
  uint64_t hideMs_;
  uint64_t last_ = 0;
  bool shown_ = true;
};

// A message box's text broken at blanks into lines of at most columns
// characters (a longer word, a path say, stands alone on its line); the
// line breaks already in the text stay.
std::string WrapForBox(std::string_view text, int columns);

}  // namespace ekiroam::platform
