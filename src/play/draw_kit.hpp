// Small pieces shared by the level screen's drawing files.
#pragma once

#include "lang/render.hpp"

namespace ekiroam::play {

// Whether the translated line of a rendering is shown under its Japanese
// one: not where no word is known, as it would say the same again; always
// when a word is to be recalled, for its mark.
bool translationShown(const lang::Rendering& r);

}  // namespace ekiroam::play
