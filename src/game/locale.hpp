// The language of the system's locale, where the game has it.
#pragma once

#include <string>

namespace ekiroam::game {

// "sv" or "en" from the first of LC_ALL, LC_MESSAGES and LANG that is set
// (as the C library reads them: "sv_SE.UTF-8" is Swedish); "" for any other
// language, "C" or "POSIX", or when none is set.
std::string SystemLanguage();

}  // namespace ekiroam::game
