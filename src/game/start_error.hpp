// What a player sees when the game cannot start: besides the log line, a
// message box with the same text and what to do, in the system's language.
#pragma once

#include <string>

#include "core/error.hpp"

namespace ekiroam::game {

// The box's title and text for an error that stopped the start, in lang
// ("sv"; anything else gives English).
std::string StartErrorTitle(const std::string& lang);
std::string StartErrorText(const core::Error& err, const std::string& lang);

}  // namespace ekiroam::game
