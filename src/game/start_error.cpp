#include "game/start_error.hpp"

#include <string_view>

namespace ekiroam::game {

namespace {

struct advice {
  const char* sv;
  const char* en;
};

// What to do, by the layer the message comes from.
advice adviceFor(std::string_view m) {
  if (m.starts_with("res: "))
    return {
        "Spelets innehåll (mappen resources) saknas eller går inte att läsa. Installera om spelet, eller låt "
        "miljövariabeln EKIROAM_RESOURCES peka på mappen resources.",
        "The game's content (the resources folder) is missing or cannot be read. Reinstall the game, or "
        "point the environment variable EKIROAM_RESOURCES at the resources folder."};
  if (m.starts_with("sparfilen ") && m.find("nyare version") != std::string_view::npos)
    return {"Sparfilen kommer från en nyare version av spelet. Starta den versionen; filen lämnas orörd.",
            "The save file comes from a newer version of the game. Start that version; the file is left as "
            "it is."};
  if (m.starts_with("sparfilen "))
    return {
        "Sparfilen går inte att läsa. Meddelandet ovan nämner säkerhetskopian och kommandot som startar från "
        "den; den trasiga filen sparas undan, inget raderas.",
        "The save file cannot be read. The message above names the backup and the command that starts "
        "from it; the damaged file is kept aside, nothing is deleted."};
  if (m.starts_with("level ") || m.starts_with("nav: ") || m.starts_with("lang: ") ||
      m.starts_with("progress: ") || m.starts_with("ui: "))
    return {"En av spelets filer är skadad. Installera om spelet.",
            "One of the game's files is damaged. Reinstall the game."};
  return {"Samma text står i loggen (standard error) när spelet startas från en terminal.",
          "The same text is in the log (standard error) when the game is started from a terminal."};
}

}  // namespace

std::string StartErrorTitle(const std::string& lang) {
  return lang == "sv" ? "Ekiroam kunde inte starta" : "Ekiroam could not start";
}

std::string StartErrorText(const core::Error& err, const std::string& lang) {
  const advice a = adviceFor(err.Message());
  const bool sv = lang == "sv";
  return std::string(sv ? "Spelet kunde inte starta:" : "The game could not start:") + "\n\n" +
         err.Message() + "\n\n" + (sv ? a.sv : a.en);
}

}  // namespace ekiroam::game
