// ekiroam-levelcheck [-stats] [-learning] [-render DIR] [FOLDER]: loads a
// levels folder exactly as the game does and warns about every level that
// cannot be played through; with -stats it then prints the campaign's
// figures, with -learning the learning figures of a played campaign, with
// -render it draws every floor of every level into DIR. For content authors and CI; it
// never opens a window.
//
// Exit status: 0 clean, 1 when loading fails or there are warnings, 2 on a
// bad command line.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checks.hpp"
#include "core/files.hpp"
#include "core/format.hpp"
#include "core/utf8.hpp"
#include "glyphs.hpp"
#include "lang/dictionary.hpp"
#include "learning.hpp"
#include "level/level.hpp"
#include "options.hpp"
#include "render.hpp"
#include "res/res.hpp"
#include "sim/campaign_stats.hpp"

namespace {

using namespace ekiroam;

// Every line one valid UTF-8 line, whatever a file name holds.
void printLine(std::FILE* f, const std::string& s) {
  std::fputs(core::EscapeLine(s).c_str(), f);
  std::fputc('\n', f);
}

// The texts of every level against the game's fonts (those of the resource
// folder the levels belong to, FOLDER/../../text, else the game's own): each
// character either font cannot draw is an error; gives their number, or -1
// when the fonts cannot be read.
int printGlyphProblems(const std::vector<level::LevelPtr>& levels, const std::string& folder) {
  std::string text = core::CleanPath(folder + "/../../text");
  if (!core::IsDir(text + "/fonts")) {
    auto own = res::Path("text");
    if (!own) {
      printLine(stderr, own.error().Message());
      return -1;
    }
    text = *own;
  }
  auto fonts = levelcheck::LoadFonts(text);
  if (!fonts) {
    printLine(stderr, fonts.error().Message());
    return -1;
  }
  int n = 0;
  for (const level::LevelPtr& l : levels) {
    for (const std::string& p : levelcheck::GlyphProblems(*l, *fonts)) {
      printLine(stdout, "error: " + p);
      ++n;
    }
  }
  return n;
}

// The dictionary of the resource folder the levels belong to
// (FOLDER/../../text); nullopt, with the reason printed, when it cannot be read.
std::optional<lang::Dictionary> folderDictionary(const std::string& folder) {
  const std::string path = folder + "/../../text/jp-dictionary.json";
  auto bytes = core::ReadWholeFile(path);
  if (!bytes) {
    printLine(stderr, core::Sprintf("levelcheck: %s: %s", path, bytes.error().Message()));
    return std::nullopt;
  }
  auto dict = lang::ParseDictionary(*bytes);
  if (!dict) {
    printLine(stderr, dict.error().Message());
    return std::nullopt;
  }
  return std::move(*dict);
}

// The campaign's figures, counted with the folder's dictionary.
int printStats(const std::vector<level::LevelPtr>& levels, const std::string& folder) {
  auto dict = folderDictionary(folder);
  if (!dict) return 1;
  for (const std::string& line : sim::FigureLines(sim::Figures(levels, *dict))) printLine(stdout, line);
  return 0;
}

// The learning figures of the campaign played by the two scripted players.
int printLearning(const std::vector<level::LevelPtr>& levels, const std::string& folder) {
  auto dict = folderDictionary(folder);
  if (!dict) return 1;
  const auto figures = levelcheck::SimulateLearning(levels, *dict, levelcheck::kLearningSeeds);
  for (const std::string& line : levelcheck::LearningLines(figures)) printLine(stdout, line);
  return 0;
}

int run(int argc, char** argv) {
  std::string folder;
  bool stats = false, learning = false;
  std::string renderDir;
  const char* usage = "usage: ekiroam-levelcheck [-stats] [-learning] [-render DIR] [FOLDER]";
  // The options come first, in any order; the rest is read as before.
  while (argc > 1) {
    const levelcheck::Option* o = levelcheck::FindOption(argv[1]);
    if (o == nullptr) break;
    std::string value;
    if (!o->Arg.empty()) {
      if (argc < 3 || argv[2][0] == '\0') {
        printLine(stderr, usage);
        return 2;
      }
      value = argv[2];
      --argc;
      ++argv;
    }
    --argc;
    ++argv;
    if (o->Name == "stats")
      stats = true;
    else if (o->Name == "learning")
      learning = true;
    else if (o->Name == "render")
      renderDir = value;
  }
  if (argc > 2) {
    printLine(stderr, usage);
    return 2;
  }
  if (argc == 2) {
    std::string_view a = argv[1];
    if (a == "-h" || a == "-help" || a == "--help") {
      printLine(stdout, usage);
      printLine(stdout,
                "Loads every level of FOLDER (default: the game's data/levels) with the network beside it");
      printLine(stdout,
                "and warns about unreachable tiles, platforms outside the gates and unsolvable levels.");
      printLine(stdout,
                "-stats then prints per level its id, kind, par, texts, distinct words and new words, per "
                "word the journeys it appears in, and the campaign's sums.");
      printLine(
          stdout,
          "-render DIR then writes DIR/<id>-<floor>.png for every floor of every level, with its signs,");
      printLine(stdout, "gates, track numbers and stairs marked and a legend of its trains.");
      printLine(stdout,
                "-learning plays the campaign with a reading and a direct player and prints how the review");
      printLine(stdout, "schedule spaces their words (M1-M4), the reading player's figures last.");
      return 0;
    }
    folder = argv[1];
  } else {
    auto p = res::Path("data", "levels");
    if (!p) {
      printLine(stderr, p.error().Message());
      return 1;
    }
    folder = *p;
  }

  // Every file is checked and every problem reported before the verdict.
  levelcheck::Report report = levelcheck::CheckLevels(folder);
  for (const std::string& p : report.Problems) printLine(stderr, p);
  for (const std::string& w : report.Warnings) printLine(stdout, "warning: " + w);
  const auto* levels = &report.Levels;
  const int warnings = static_cast<int>(report.Warnings.size());
  if (!report.Problems.empty()) {
    printLine(stdout, core::Sprintf("%d levels, %d refused, %d warnings", static_cast<int>(levels->size()),
                                    static_cast<int>(report.Problems.size()), warnings));
    return 1;
  }
  // Characters the fonts cannot draw are errors: they would show as boxes.
  const int glyphErrors = printGlyphProblems(*levels, folder);
  if (glyphErrors < 0) return 1;
  if (glyphErrors > 0) {
    printLine(stdout, core::Sprintf("%d levels, %d warnings, %d errors", static_cast<int>(levels->size()),
                                    warnings, glyphErrors));
    return 1;
  }
  printLine(stdout, core::Sprintf("%d levels, %d warnings", static_cast<int>(levels->size()), warnings));
  if (stats && printStats(*levels, folder) != 0) return 1;
  if (learning && printLearning(*levels, folder) != 0) return 1;
  if (!renderDir.empty()) {
    auto n = levelcheck::RenderLevels(renderDir, *levels);
    if (!n) {
      printLine(stderr, n.error().Message());
      return 1;
    }
    printLine(stdout, core::Sprintf("%d pictures in %s", *n, renderDir));
  }
  return warnings > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) { return run(argc, argv); }
