// The program entry: the command line, the game, the window.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "core/log.hpp"
#include "core/utf8.hpp"
#include "game/app.hpp"
#include "game/game.hpp"
#include "game/locale.hpp"
#include "game/options.hpp"
#include "game/start_error.hpp"
#include "game/word_export.hpp"
#include "platform/platform.hpp"
#include "start/start.hpp"

using namespace ekiroam;

namespace {

// Started from the desktop, nobody reads standard error.
void showStartError(const core::Error& err) {
  const std::string lang = game::SystemLanguage();
  platform::ShowError(game::StartErrorTitle(lang), game::StartErrorText(err, lang));
}

}  // namespace

int main(int argc, char** argv) {
  // Over a file-size limit a write should fail and be reported (the save
  // keeps its old file), not kill the game with SIGXFSZ.
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  // The option list speaks the language of the system's locale.
  game::ParsedArgs parsed = game::ParseArgs(args, game::SystemLanguage());
  if (!parsed.Stdout.empty()) std::fputs(parsed.Stdout.c_str(), stdout);
  if (!parsed.Stderr.empty()) std::fputs(parsed.Stderr.c_str(), stderr);
  if (parsed.Exit >= 0) return parsed.Exit;
  if (parsed.Version) {
    std::printf("ekiroam %s (%s)\n", EKIROAM_VERSION, EKIROAM_BUILD_KIND);
    return 0;
  }

  game::Platform plat;
  plat.OpenAudio = [] { return std::unique_ptr<platform::AudioOutput>(platform::OpenAudioInBackground()); };
  plat.Keys.KeyOfLetter = [](char c) { return platform::KeyOfLetter(c); };
  plat.Keys.Label = [](platform::Key k) { return platform::KeyLabel(k); };
  plat.Version = EKIROAM_VERSION;
  plat.BuildKind = EKIROAM_BUILD_KIND;
  if (!parsed.Opts.ExportWords.empty()) {
    // Exporting only reads the save: no level is started, nothing is written.
    parsed.Opts.NoSave = true;
    parsed.Opts.Level.clear();
    parsed.Opts.Endless = false;
    parsed.Opts.Ending = false;
  }
  auto g = start::New(parsed.Opts, plat);
  if (!g) {
    core::Logf("kunde inte starta: %v", g.error());
    if (parsed.Opts.ExportWords.empty()) showStartError(g.error());
    return 1;
  }

  if (!parsed.Opts.ExportWords.empty()) {
    auto n = game::ExportWords(**g, parsed.Opts.ExportWords);
    if (!n) {
      core::Logf("%v", n.error());
      return 1;
    }
    std::printf("ordlista: %s (%d ord)\n", core::EscapeLine(parsed.Opts.ExportWords).c_str(), *n);
    return 0;
  }

  platform::WindowOptions win;
  win.Title = "Ekiroam";
  win.Icon = (*g)->Assets->Icon;
  win.State = (*g)->window;
  win.Resizable = true;
  win.VSync = true;
  game::GameApp app(**g);
  if (auto st = platform::Run(app, win); !st) {
    core::LogLine(st.error().Message());
    return 1;
  }
  return 0;
}
