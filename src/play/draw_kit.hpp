// Small pieces shared by the level screen's drawing files.
#pragma once

#include <string_view>

#include "lang/render.hpp"

namespace ekiroam::play {

// Whether the translated line of a rendering is shown under its Japanese
// one: not where no word is known, as it would say the same again; always
// when a word is to be recalled, for its mark.
bool translationShown(const lang::Rendering& r);

// The first character of a name, as the need meters and the seat map mark
// a member.
std::string_view firstRune(std::string_view s);

}  // namespace ekiroam::play
