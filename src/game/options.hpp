// The command line of the game: the options of one start and their parser.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ekiroam::game {

struct Options {
  std::string Level;
  int Smoke = 0;
  std::string Script;
  int ScriptTimeout = 0;  // seconds of play the script may take; 0 = no limit
  std::vector<std::string> Know;
  int Points = 0;
  uint64_t Seed = 0;
  bool Phone = false;
  int Card = -1;
  std::vector<std::string> Debuffs;
  bool Mute = false;
  std::string Save;
  std::string Recover;  // -recover backup|fresh: how to start when the save is damaged
  bool NoSave = false;
  bool Ending = false;
  bool Endless = false;
  int Scale = 4;
  std::string Mode;
  std::string ExportWords;  // -export-words: write the word deck here and stop
};

// What the entry should do after parsing.
struct ParsedArgs {
  Options Opts;
  bool Version = false;           // -version: print the version line and stop
  int Exit = -1;                  // >= 0: stop with this status (help or a bad command line)
  std::string Stdout;             // text for standard output
  std::string Stderr;             // text for standard error
  std::vector<std::string> Rest;  // words after the options
};

// Parses the arguments after the program name. The option list it prints
// (for -h or a bad command line) is in helpLang, as Usage reads it.
ParsedArgs ParseArgs(const std::vector<std::string>& args, std::string_view helpLang = "en");

// The largest -scale: 320×180 times this still fits a window (16384 px).
inline constexpr int kMaxScale = 50;

// The option list as printed by -h: its help texts in Swedish for "sv",
// in English for any other language (the system's locale chooses).
std::string Usage(std::string_view lang = "en");

// One option as the man page describes it, from the parser's own table.
struct OptionDoc {
  std::string Name;     // without the dash
  std::string Arg;      // "int", "uint", "string"; "" for a flag
  std::string English;  // the help text in English
  std::string Default;  // as -h prints it; "" for the zero value
};
std::vector<OptionDoc> OptionDocs();

// Splits at commas, trims white space, drops empty pieces.
std::vector<std::string> splitWords(const std::string& s);

}  // namespace ekiroam::game
