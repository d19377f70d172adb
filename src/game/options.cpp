#include "game/options.hpp"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <limits>

#include "core/format.hpp"

namespace ekiroam::game {

namespace {

enum class Kind { Flag, Int, Uint, String };

struct OptionDef {
  const char* name;
  Kind kind;
  const char* help;  // the -h text in Swedish
  const char* def;   // default as printed; "" for the zero value
  const char* en;    // the same in English, for -h elsewhere and the man page
};

// In name order, as the help lists them.
const OptionDef kOptions[] = {
    {"card", Kind::Int, "kortets startsaldo i yen, -1 = standard (tester/skärmdumpar)", "-1",
     "the travel card's starting balance in yen; -1 keeps the usual balance (tests, screenshots)"},
    {"debuffs", Kind::String,
     "debuffar från start, kommaseparerade, t.ex. sore_feet,tired (tester/skärmdumpar)", "",
     "afflictions the party starts with, separated by commas, e.g. sore_feet,tired (tests, screenshots)"},
    {"ending", Kind::Flag, "öppna slutscenen direkt (tester/skärmdumpar)", "",
     "open the ending scene at once (tests, screenshots)"},
    {"endless", Kind::Flag, "starta oändligt läge direkt (tester/skärmdumpar)", "",
     "start endless mode at once (tests, screenshots)"},
    {"export-words", Kind::String,
     "skriv orden spelaren mött till filen som flashkort (tabbseparerade, UTF-8) och avsluta; läser "
     "sparfilen "
     "(-save)",
     "",
     "write the words the player has met to the file as flashcards (tab-separated, UTF-8) and exit; "
     "reads the save file (-save)"},
    {"know", Kind::String, "japanska ord spelaren kan från start, kommaseparerade (tester/skärmdumpar)", "",
     "Japanese words the player knows from the start, separated by commas (tests, screenshots)"},
    {"level", Kind::String, "hoppa direkt in i en bana (id = filnamn utan .json); tom = meny", "",
     "go straight into a level (its id is the file name without .json); empty opens the menu"},
    {"mode", Kind::String, "navigeringsläge från start: list eller signs (tomt = sparfilens)", "",
     "the navigation mode to start in: list or signs (empty: the one in the save file)"},
    {"mute", Kind::Flag, "inget ljud", "", "no sound"},
    {"nosave", Kind::Flag, "läs sparfilen men skriv aldrig (tester/skärmdumpar)", "",
     "read the save file but never write it (tests, screenshots)"},
    {"phone", Kind::Flag, "ha tågkortet i telefonen från start", "",
     "have the travel card on the phone from the start"},
    {"points", Kind::Int, "språkpoäng från start (tester/skärmdumpar)", "",
     "language points from the start (tests, screenshots)"},
    {"recover", Kind::String,
     "när sparfilen är trasig: backup = börja från säkerhetskopian (.bak), fresh = börja om; den trasiga "
     "filen sparas undan under nytt namn",
     "",
     "when the save file is damaged: backup starts from its backup (.bak), fresh starts afresh; the damaged "
     "file is kept under a new name"},
    {"save", Kind::String, "sparfil (standard: ~/.config/ekiroam/save.json resp. %AppData%)", "",
     "the save file (by default ~/.config/ekiroam/save.json)"},
    {"scale", Kind::Int, "fönsterskala (intern upplösning 320x180 × skala)", "4",
     "window scale (the picture is 320x180 times the scale)"},
    {"script", Kind::String,
     "skriptade steg för skärmdumpar/tester, t.ex. \"wait 10; shot menu.png; quit\" (se "
     "internal/game/script); @FIL läser stegen ur filen FIL",
     "",
     "scripted steps for screenshots and tests, e.g. \"wait 10; shot menu.png; quit\"; @FILE reads the "
     "steps from FILE"},
    {"script-timeout", Kind::Int,
     "avbryt med fel när skriptet inte har avslutat spelet efter så många sekunder speltid (tester); 0 = "
     "ingen gräns",
     "",
     "stop with an error when the script has not ended the game after this many seconds of play (tests); "
     "0 is no limit"},
    {"seed", Kind::Uint, "fast seed för banorna, 0 = slumpad (tester/skärmdumpar)", "",
     "a fixed seed for the levels; 0 draws one (tests, screenshots)"},
    {"smoke", Kind::Int, "avsluta automatiskt efter N bildrutor (smoke-test)", "",
     "exit by itself after N frames (smoke test)"},
    {"version", Kind::Flag, "skriv ut version och avsluta", "", "print the version and exit"},
};

// The two lines of one option in the list.
std::string optionUsage(const OptionDef& o, std::string_view lang) {
  std::string out = "  -";
  out += o.name;
  switch (o.kind) {
    case Kind::Int: out += " int"; break;
    case Kind::Uint: out += " uint"; break;
    case Kind::String: out += " string"; break;
    case Kind::Flag: break;
  }
  out += "\n    \t";
  out += lang == "sv" ? o.help : o.en;
  if (o.def[0] != '\0') {
    if (o.kind == Kind::String)
      out += core::Sprintf(" (default %q)", o.def);
    else
      out += core::Sprintf(" (default %s)", o.def);
  }
  out += "\n";
  return out;
}

const OptionDef* findOption(const std::string& name) {
  for (const auto& o : kOptions)
    if (name == o.name) return &o;
  return nullptr;
}

// Integers as the platform's option parser reads them: decimal, or with a
// 0x / 0o / 0b / leading-0 base prefix, an optional sign, underscores between
// digits only with a prefix.
bool parseInteger(const std::string& text, bool isUnsigned, long long& sOut, unsigned long long& uOut,
                  bool& outOfRange) {
  outOfRange = false;
  std::string s = text;
  bool neg = false;
  size_t i = 0;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    if (isUnsigned) return false;
    neg = s[0] == '-';
    i = 1;
  }
  int base = 10;
  bool prefixed = false;
  if (s.size() - i >= 2 && s[i] == '0') {
    char b = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i + 1])));
    if (b == 'x')
      base = 16, i += 2, prefixed = true;
    else if (b == 'o')
      base = 8, i += 2, prefixed = true;
    else if (b == 'b')
      base = 2, i += 2, prefixed = true;
    else
      base = 8, i += 1, prefixed = true;
  }
  if (i >= s.size()) return false;
  unsigned long long v = 0;
  bool any = false;
  char prev = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c == '_') {
      if (!prefixed || prev == '_') return false;
      prev = c;
      continue;
    }
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    if (d >= base) return false;
    if (v > (std::numeric_limits<unsigned long long>::max() - static_cast<unsigned>(d)) /
                static_cast<unsigned>(base))
      outOfRange = true;
    else
      v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    any = true;
    prev = c;
  }
  if (!any || prev == '_') return false;
  if (outOfRange) return false;
  if (isUnsigned) {
    uOut = v;
    return true;
  }
  // Option integers are the platform's int: 64 bits.
  if (neg) {
    if (v > static_cast<unsigned long long>(std::numeric_limits<long long>::max()) + 1) {
      outOfRange = true;
      return false;
    }
    sOut = v == static_cast<unsigned long long>(std::numeric_limits<long long>::max()) + 1
               ? std::numeric_limits<long long>::min()
               : -static_cast<long long>(v);
  } else {
    if (v > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) {
      outOfRange = true;
      return false;
    }
    sOut = static_cast<long long>(v);
  }
  return true;
}

bool parseBool(const std::string& s, bool& out) {
  if (s == "1" || s == "t" || s == "T" || s == "true" || s == "TRUE" || s == "True") return out = true, true;
  if (s == "0" || s == "f" || s == "F" || s == "false" || s == "FALSE" || s == "False")
    return out = false, true;
  return false;
}

int clampInt(long long v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// Stores a parsed value; returns an error text or "".
std::string setOption(Options& o, bool& version, const OptionDef& def, const std::string& value,
                      bool hasValue) {
  const std::string name = def.name;
  if (def.kind == Kind::Flag) {
    bool b = true;
    if (hasValue && !parseBool(value, b))
      return core::Sprintf("invalid boolean value %q for -%s: parse error", value, name);
    if (name == "ending")
      o.Ending = b;
    else if (name == "endless")
      o.Endless = b;
    else if (name == "mute")
      o.Mute = b;
    else if (name == "nosave")
      o.NoSave = b;
    else if (name == "phone")
      o.Phone = b;
    else if (name == "version")
      version = b;
    return "";
  }
  if (def.kind == Kind::String) {
    // A file name cannot be empty: "-export-words ''" would start the game.
    if (value.empty() && (name == "export-words" || name == "save"))
      return core::Sprintf("invalid value \"\" for flag -%s: empty file name", name);
    if (name == "debuffs")
      o.Debuffs = splitWords(value);
    else if (name == "export-words")
      o.ExportWords = value;
    else if (name == "know")
      o.Know = splitWords(value);
    else if (name == "level")
      o.Level = value;
    else if (name == "mode")
      o.Mode = value;
    else if (name == "recover") {
      if (value != "backup" && value != "fresh")
        return core::Sprintf("invalid value %q for flag -recover: backup or fresh", value);
      o.Recover = value;
    } else if (name == "save")
      o.Save = value;
    else if (name == "script")
      o.Script = value;
    return "";
  }
  long long sv = 0;
  unsigned long long uv = 0;
  bool range = false;
  if (!parseInteger(value, def.kind == Kind::Uint, sv, uv, range))
    return core::Sprintf("invalid value %q for flag -%s: %s", value, name,
                         range ? "value out of range" : "parse error");
  if (name == "seed")
    o.Seed = uv;
  else if (name == "card")
    o.Card = clampInt(sv);
  else if (name == "points")
    o.Points = clampInt(sv);
  else if (name == "scale") {
    // Below 2 means 1; above the bound no window can be that large.
    if (sv > kMaxScale)
      return core::Sprintf("invalid value %q for flag -%s: value out of range (at most %d)", value, name,
                           kMaxScale);
    o.Scale = clampInt(sv);
  } else if (name == "script-timeout") {
    if (sv < 0)
      return core::Sprintf("invalid value %q for flag -%s: value out of range (0 or more)", value, name);
    o.ScriptTimeout = clampInt(sv);
  } else if (name == "smoke")
    o.Smoke = clampInt(sv);
  return "";
}

}  // namespace

std::vector<std::string> splitWords(const std::string& s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i <= s.size()) {
    size_t j = s.find(',', i);
    if (j == std::string::npos) j = s.size();
    std::string piece = s.substr(i, j - i);
    size_t a = piece.find_first_not_of(" \t\r\n\v\f");
    size_t b = piece.find_last_not_of(" \t\r\n\v\f");
    if (a != std::string::npos) out.push_back(piece.substr(a, b - a + 1));
    i = j + 1;
  }
  return out;
}

std::vector<OptionDoc> OptionDocs() {
  std::vector<OptionDoc> out;
  for (const auto& o : kOptions) {
    const char* arg = "";
    switch (o.kind) {
      case Kind::Int: arg = "int"; break;
      case Kind::Uint: arg = "uint"; break;
      case Kind::String: arg = "string"; break;
      case Kind::Flag: break;
    }
    out.push_back({o.name, arg, o.en, o.def});
  }
  return out;
}

std::string Usage(std::string_view lang) {
  std::string out = "Usage of ekiroam:\n";
  for (const auto& o : kOptions) out += optionUsage(o, lang);
  return out;
}

ParsedArgs ParseArgs(const std::vector<std::string>& args, std::string_view helpLang) {
  ParsedArgs r;
  auto fail = [&](const std::string& msg) {
    r.Stderr = msg + "\n" + Usage(helpLang);
    r.Exit = 2;
    return r;
  };
  size_t i = 0;
  while (i < args.size()) {
    const std::string& a = args[i];
    if (a.size() < 2 || a[0] != '-') break;  // first word that is no option
    size_t dashes = (a[1] == '-') ? 2 : 1;
    if (dashes == 2 && a.size() == 2) {  // "--" ends the options
      ++i;
      break;
    }
    std::string body = a.substr(dashes);
    if (body.empty() || body[0] == '-' || body[0] == '=') return fail("bad flag syntax: " + a);
    ++i;
    std::string name = body, value;
    bool hasValue = false;
    if (size_t eq = body.find('='); eq != std::string::npos) {
      name = body.substr(0, eq);
      value = body.substr(eq + 1);
      hasValue = true;
    }
    if (name == "h" || name == "help") {
      r.Stderr.clear();
      r.Stdout = Usage(helpLang);
      r.Exit = 0;
      return r;
    }
    const OptionDef* def = findOption(name);
    if (def == nullptr) return fail("flag provided but not defined: -" + name);
    if (def->kind != Kind::Flag && !hasValue) {
      if (i >= args.size()) return fail("flag needs an argument: -" + name);
      value = args[i++];
      hasValue = true;
    }
    std::string err = setOption(r.Opts, r.Version, *def, value, hasValue);
    if (!err.empty()) return fail(err + "\n" + optionUsage(*def, helpLang));
  }
  r.Rest.assign(args.begin() + static_cast<long>(i), args.end());
  return r;
}

}  // namespace ekiroam::game
