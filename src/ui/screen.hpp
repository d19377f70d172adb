// The measures of the 320×180 screen every scene lays itself out on, so a
// margin or a row is written once by name instead of as a bare number.
#pragma once

#include "platform/api.hpp"

namespace ekiroam::ui {

// The logical screen, as the platform defines it.
inline constexpr int kScreenW = platform::ScreenW;
inline constexpr int kScreenH = platform::ScreenH;

// Text keeps kMargin from both edges: it starts at kMargin, right-aligned
// text ends at kTextRight and a line wraps at kTextW.
inline constexpr int kMargin = 8;
inline constexpr int kTextRight = kScreenW - kMargin;
inline constexpr int kTextW = kScreenW - 2 * kMargin;

// Selection bars and boxes across the screen keep kInset from both edges and
// are kWideW wide; text inside such a box wraps at kWideW as well.
inline constexpr int kInset = 4;
inline constexpr int kWideRight = kScreenW - kInset;
inline constexpr int kWideW = kScreenW - 2 * kInset;

// One line of the small font.
inline constexpr int kLineH = 12;

// The bar across the top of the menu and list screens.
inline constexpr int kTopBarH = 22;

// The key hint on the bottom line, and the message row just above it.
inline constexpr int kHintY = kScreenH - kLineH;
inline constexpr int kMessageY = kHintY - 14;

}  // namespace ekiroam::ui
