// Small pieces shared by the level screen's drawing files.
#pragma once

namespace ekiroam::game {

// The tint factors (red, green, blue) of party member i; index 0 is untinted.
const float* followerTint(int i);

}  // namespace ekiroam::game
