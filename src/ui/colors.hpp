// The game's colours; each carries a meaning on every screen.
#pragma once

#include "core/wrap.hpp"
#include "gfx/image.hpp"

namespace ekiroam::ui {

inline constexpr gfx::Color kBg{24, 20, 37, 255};
inline constexpr gfx::Color kWhite{255, 255, 255, 255};
inline constexpr gfx::Color kDim{139, 155, 180, 255};    // hints
inline constexpr gfx::Color kAccent{254, 174, 52, 255};  // what to look at
inline constexpr gfx::Color kGreen{99, 199, 77, 255};    // can do, done
inline constexpr gfx::Color kCyan{44, 232, 245, 255};    // English hints, drink
inline constexpr gfx::Color kRed{228, 59, 68, 255};      // refusals, losses, urgency
inline constexpr gfx::Color kLine{58, 68, 102, 255};     // bars and selections
inline constexpr gfx::Color kPanel{24, 20, 37, 230};     // panels over the world
inline constexpr gfx::Color kTopBar{38, 43, 68, 255};

// Followers are told apart by a tint; member 0 is the leader's own colour.
// The followers' jackets are strong colours, the passers-by's muted greys,
// so the party stands out in a crowd.
inline constexpr float kFollowerTint[5][3] = {
    {1.0f, 1.0f, 1.0f}, {1.0f, 0.6f, 0.3f}, {0.45f, 0.95f, 0.5f}, {0.7f, 0.55f, 1.0f}, {1.0f, 0.9f, 0.3f}};

// The tint factors (red, green, blue) of party member i; index 0 is untinted.
inline const float* followerTint(int i) { return kFollowerTint[core::WrapIndex(i, 5)]; }

}  // namespace ekiroam::ui
