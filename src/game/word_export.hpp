// The player's words as a flashcard deck, from the words screen or the
// command line (-export-words).
#pragma once

#include <string>

#include "core/error.hpp"

namespace ekiroam::game {

struct Game;

// Where the words screen writes the deck: $XDG_DATA_HOME/ekiroam/words.txt,
// else ~/.local/share/ekiroam/words.txt; empty when neither folder is known.
std::string DefaultWordsPath();

// Where the words screen writes the deck: the export path the command line
// gave, else DefaultWordsPath; empty when the game runs without saving
// (-nosave) and no export path was given, so that such a run writes nothing.
std::string WordsPath(const Game& g);

// Writes every word the player has met to path (meanings and states in the
// interface language) and gives the number of words; on failure the file is
// left as it was and the error says why. A path naming the save file (by
// device and inode, through any link) is refused.
core::Result<int> ExportWords(Game& g, const std::string& path);

// path with the home folder written as "~", for the screen.
std::string ShortPath(const std::string& path);

}  // namespace ekiroam::game
