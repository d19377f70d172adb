// The options of ekiroam-levelcheck: its parser reads them from this table
// and its man page is written from it, so the two cannot drift apart.
#pragma once

#include <string_view>

namespace ekiroam::levelcheck {

struct Option {
  std::string_view Name;  // without the dash
  std::string_view Arg;   // the value's name; empty for a flag
  std::string_view Help;  // one sentence for the man page
};

inline constexpr Option kOptions[] = {
    {"stats", "",
     "after the checks, print per level its id, kind, par, texts, distinct words and new words, per word "
     "the journeys it appears in, and the campaign's sums"},
    {"learning", "",
     "after the checks, play the whole campaign with a reading and a direct player and print how the "
     "review schedule spaces their words (M1 to M4), the reading player's line last"},
    {"render", "DIR",
     "after the checks, write DIR/<id>-<floor>.png for every floor of every level, with its signs, gates, "
     "track numbers and stairs marked and a legend of its trains"},
};

// The entry for an argument of one or two dashes ("-render", "--render"),
// or null when it names no option.
inline const Option* FindOption(std::string_view arg) {
  if (arg.starts_with("--"))
    arg.remove_prefix(2);
  else if (arg.starts_with("-"))
    arg.remove_prefix(1);
  else
    return nullptr;
  for (const Option& o : kOptions)
    if (o.Name == arg) return &o;
  return nullptr;
}

}  // namespace ekiroam::levelcheck
