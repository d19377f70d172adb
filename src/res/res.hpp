// The resource folder: found once per process, then every content file is
// read through a path relative to it.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/error.hpp"
#include "core/format.hpp"
#include "core/json.hpp"
#include "gfx/image.hpp"

namespace ekiroam::res {

inline constexpr const char* kFolderName = "resources";
inline constexpr const char* kEnvVar = "EKIROAM_RESOURCES";
// The installed folder, relative to the folder of the executable.
inline constexpr std::string_view kInstalledRel = "../share/ekiroam/resources";
// The same in a distribution's games layout: PREFIX/games/ekiroam reads
// PREFIX/share/games/ekiroam/resources.
inline constexpr std::string_view kGamesRel = "../share/games/ekiroam/resources";

// The folder, searched on first use and cached (a failure too) for the life
// of the process; safe to call from several threads.
core::Result<std::string> Dir();

// The search itself, with the process environment passed in: the variable,
// then "resources" beside the executable, then the installed folder
// (kInstalledRel, then kGamesRel from the executable's folder), then in the working folder and
// each of its ancestors, nearest first.
core::Result<std::string> Locate(std::string_view env, std::string_view exeDir, std::string_view cwd,
                                 const std::function<bool(const std::string&)>& exists);

// True when path exists and is a folder; a failed status query counts as not.
bool dirExists(const std::string& path);

using Elems = std::initializer_list<std::string_view>;

// The largest resource file of each kind read (a JSON file: kMaxDataFile);
// the size is checked before anything is read. The game's own are at most
// a tenth of these.
inline constexpr size_t kMaxFontFile = 32u << 20;
inline constexpr size_t kMaxSoundFile = 64u << 20;
inline constexpr size_t kMaxImageFile = 16u << 20;
// The limit for a file by its name's ending (.json, .ttf/.otf, .wav; images
// and anything else kMaxImageFile).
size_t SizeLimit(std::string_view name);

// The folder joined with the elements and cleaned.
core::Result<std::string> Path(Elems elems);
// Reads the file, refusing one over its kind's SizeLimit:
// "res: read PATH: file too large (more than LIMIT bytes)".
core::Result<std::string> ReadFile(Elems elems);
core::Result<gfx::Image> LoadImage(Elems elems);

// Reads the file and decodes its JSON into dest with the lenient rules.
template <class T>
core::Status LoadJSON(T& dest, Elems elems);

// The elements joined with '/', for messages that name a file by its place
// inside the folder.
std::string joinElems(Elems elems);

// Decodes PNG or JPEG bytes into premultiplied RGBA8; name is only for the
// error message ("res: NAME: reason").
core::Result<gfx::Image> DecodeImage(std::string_view bytes, std::string_view name);

// The same with the elements as separate arguments: res::ReadFile("data", "network.json").
template <class... S>
requires(sizeof...(S) > 0 && (std::is_convertible_v<const S&, std::string_view> &&
                              ...)) core::Result<std::string> Path(const S&... elems) {
  return Path(Elems{std::string_view(elems)...});
}
template <class... S>
requires(sizeof...(S) > 0 && (std::is_convertible_v<const S&, std::string_view> &&
                              ...)) core::Result<std::string> ReadFile(const S&... elems) {
  return ReadFile(Elems{std::string_view(elems)...});
}
template <class... S>
requires(sizeof...(S) > 0 && (std::is_convertible_v<const S&, std::string_view> &&
                              ...)) core::Result<gfx::Image> LoadImage(const S&... elems) {
  return LoadImage(Elems{std::string_view(elems)...});
}
template <class T, class... S>
requires(sizeof...(S) > 0 && (std::is_convertible_v<const S&, std::string_view> && ...)) core::Status
    LoadJSON(T& dest, const S&... elems) {
  return LoadJSON(dest, Elems{std::string_view(elems)...});
}

template <class T>
core::Status LoadJSON(T& dest, Elems elems) {
  auto bytes = ReadFile(elems);
  if (!bytes) return core::Fail(bytes.error());
  auto j = core::json::Parse(*bytes, core::json::kMaxDataFile, joinElems(elems));
  if (!j) return core::Failf("res: %w", j.error());
  T out{};
  using core::json::Decode;
  if (auto st = Decode(*j, out); !st) return core::Failf("res: %s: %w", joinElems(elems), st.error());
  dest = std::move(out);
  return core::Ok();
}

}  // namespace ekiroam::res
