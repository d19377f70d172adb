#include "game/locale.hpp"

#include <cstdlib>
#include <string_view>

namespace ekiroam::game {

std::string SystemLanguage() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v == nullptr || *v == '\0') continue;
    // language[_territory][.codeset][@modifier]
    std::string_view s(v);
    s = s.substr(0, s.find_first_of("_.@"));
    if (s == "sv" || s == "en") return std::string(s);
    return "";
  }
  return "";
}

}  // namespace ekiroam::game
