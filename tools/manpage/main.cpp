// ekiroam-manpage PROGRAM TEMPLATE OUT VERSION DATE: writes the English man
// page of ekiroam or ekiroam-levelcheck from TEMPLATE, its OPTIONS made from
// the option table the program's own parser reads. Run by the build; never
// installed.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "../levelcheck/options.hpp"
#include "core/files.hpp"
#include "game/options.hpp"

namespace {

using namespace ekiroam;

// roff: a backslash is \e, every dash a minus sign in names and a plain
// hyphen in prose, and no line may begin with a dot or an apostrophe.
std::string roff(std::string_view text, bool dashesAreMinus) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-' && dashesAreMinus)
      out += "\\-";
    else
      out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

std::string entry(std::string_view name, std::string_view arg, std::string_view help) {
  std::string out = ".TP\n";
  if (arg.empty())
    out += ".B \\-" + roff(name, true) + "\n";
  else
    out += ".BI \\-" + roff(name, true) + " \" " + roff(arg, false) + "\"\n";
  return out + roff(help, false) + "\n";
}

std::string gameOptions() {
  std::string out;
  for (const game::OptionDoc& o : game::OptionDocs()) {
    std::string help = o.English;
    if (!o.Default.empty())
      help += " (default " + (o.Arg == "string" ? "\"" + o.Default + "\"" : o.Default) + ")";
    out += entry(o.Name, o.Arg, help + ".");
  }
  return out;
}

std::string checkerOptions() {
  std::string out;
  for (const levelcheck::Option& o : levelcheck::kOptions)
    out += entry(o.Name, o.Arg, std::string(o.Help) + ".");
  return out;
}

void replaceAll(std::string& s, std::string_view from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fputs("usage: ekiroam-manpage ekiroam|ekiroam-levelcheck TEMPLATE OUT VERSION DATE\n", stderr);
    return 2;
  }
  const std::string_view program = argv[1];
  std::string options;
  if (program == "ekiroam")
    options = gameOptions();
  else if (program == "ekiroam-levelcheck")
    options = checkerOptions();
  else {
    std::fprintf(stderr, "ekiroam-manpage: no option table for %s\n", argv[1]);
    return 2;
  }
  auto page = core::ReadWholeFile(argv[2]);
  if (!page) {
    std::fprintf(stderr, "ekiroam-manpage: %s\n", page.error().Message().c_str());
    return 1;
  }
  if (page->find("@OPTIONS@") == std::string::npos) {
    std::fprintf(stderr, "ekiroam-manpage: %s has no @OPTIONS@\n", argv[2]);
    return 1;
  }
  replaceAll(*page, "@OPTIONS@", options);
  replaceAll(*page, "@VERSION@", argv[4]);
  replaceAll(*page, "@DATE@", argv[5]);
  if (auto st = core::WriteFileAtomic(argv[3], *page); !st) {
    std::fprintf(stderr, "ekiroam-manpage: %s\n", st.error().Message().c_str());
    return 1;
  }
  return 0;
}
