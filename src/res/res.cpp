#include "res/res.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "core/files.hpp"
#include "core/utf8.hpp"

namespace ekiroam::res {

namespace {

std::string exeDir() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  // An unknown executable path counts as empty, whose folder part is ".".
  if (n <= 0) return core::DirName("");
  return core::DirName(std::string_view(buf, static_cast<size_t>(n)));
}

std::string workDir() {
  char buf[4096];
  if (::getcwd(buf, sizeof buf) == nullptr) return "";
  return buf;
}

// True when the cleaned path is base itself or lies below it.
bool within(const std::string& base, const std::string& path) {
  if (base == "/") return !path.empty() && path[0] == '/';
  if (base == ".") return path != ".." && !path.starts_with("../") && (path.empty() || path[0] != '/');
  return path == base || (path.size() > base.size() && path.starts_with(base) && path[base.size()] == '/');
}

}  // namespace

core::Result<std::string> Locate(std::string_view env, std::string_view exeDir, std::string_view cwd,
                                 const std::function<bool(const std::string&)>& exists) {
  if (!env.empty()) {
    if (exists(std::string(env))) return core::CleanPath(env);
    return core::Failf("res: %s=%q pekar inte på en mapp", kEnvVar, env);
  }
  std::vector<std::string> searched;
  if (!exeDir.empty()) {
    // Beside the executable (a build folder, an unpacked archive), then where
    // an install puts it: PREFIX/bin/ekiroam reads PREFIX/share/ekiroam/resources,
    // PREFIX/games/ekiroam PREFIX/share/games/ekiroam/resources.
    for (std::string_view rel : {std::string_view(kFolderName), kInstalledRel, kGamesRel}) {
      std::string candidate = core::JoinPath(exeDir, rel);
      if (exists(candidate)) return candidate;
      searched.push_back(candidate);
    }
  }
  std::string d(cwd);
  while (!d.empty()) {
    std::string candidate = core::JoinPath(d, kFolderName);
    if (exists(candidate)) return candidate;
    searched.push_back(candidate);
    std::string p = core::DirName(d);
    if (p == d) break;
    d = p;
  }
  return core::Failf("res: hittade ingen %q-mapp (sökte: %v); sätt %s", kFolderName, searched, kEnvVar);
}

bool dirExists(const std::string& path) {
  auto info = core::StatPath(path);
  return info && info->isDir;
}

core::Result<std::string> Dir() {
  static std::once_flag once;
  static core::Result<std::string> cached;
  std::call_once(once, [] {
    const char* env = std::getenv(kEnvVar);
    cached = Locate(env != nullptr ? env : "", exeDir(), workDir(), dirExists);
  });
  return cached;
}

std::string joinElems(Elems elems) {
  std::string s;
  for (std::string_view e : elems) {
    if (e.empty()) continue;
    if (!s.empty()) s += '/';
    s += e;
  }
  return core::CleanPath(s);
}

core::Result<std::string> Path(Elems elems) {
  EK_ASSIGN_OR_RETURN(auto dir, Dir());
  std::string p = dir;
  for (std::string_view e : elems) p = core::JoinPath(p, e);
  // Names can come from the save file (a language code, a level id): never
  // let one reach outside the resource folder.
  if (!within(core::CleanPath(dir), p))
    return core::Failf("res: %q ligger utanför resursmappen", joinElems(elems));
  return p;
}

size_t SizeLimit(std::string_view name) {
  auto endsWith = [&](std::string_view suffix) {
    return name.size() >= suffix.size() && core::EqualFold(name.substr(name.size() - suffix.size()), suffix);
  };
  if (endsWith(".json")) return core::json::kMaxDataFile;
  if (endsWith(".ttf") || endsWith(".otf")) return kMaxFontFile;
  if (endsWith(".wav")) return kMaxSoundFile;
  return kMaxImageFile;  // images, and anything else
}

core::Result<std::string> ReadFile(Elems elems) {
  EK_ASSIGN_OR_RETURN(auto p, Path(elems));
  auto bytes = core::ReadWholeFileLimited(p, SizeLimit(p));
  if (!bytes) return core::Failf("res: %w", bytes.error());
  return bytes;
}

core::Result<gfx::Image> LoadImage(Elems elems) {
  EK_ASSIGN_OR_RETURN(auto p, Path(elems));
  // ReadWholeFileLimited opens, reads and closes on every path out.
  auto bytes = core::ReadWholeFileLimited(p, kMaxImageFile);
  if (!bytes) return core::Failf("res: %w", bytes.error());
  return DecodeImage(*bytes, p);
}

}  // namespace ekiroam::res
