// The save file sits in the user's folder where anything can happen to it.
// Load must give a state or a clean error, and a state it accepts must be
// written back and read again unchanged: saving must never turn an accepted
// file into one the next start rejects.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/files.hpp"
#include "save/save.hpp"

namespace {

using namespace ekiroam;

const std::string& TempPath() {
  static const std::string path = [] {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/ekiroam-save-fuzz-" + std::to_string(getpid()) +
           ".json";
  }();
  return path;
}

bool WriteAll(const std::string& path, std::string_view bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = TempPath();
  if (!WriteAll(path, std::string_view(reinterpret_cast<const char*>(data), size))) std::abort();
  bool found = false;
  auto s = save::Load(path, found);
  if (!s) return 0;
  const std::string once = save::Encode(*s);
  if (!WriteAll(path, once)) std::abort();
  auto again = save::Load(path, found);
  if (!again) {
    std::fprintf(stderr, "written save does not load: %s\n%s\n", again.error().Message().c_str(),
                 once.c_str());
    std::abort();
  }
  const std::string twice = save::Encode(*again);
  if (twice != once) {
    std::fprintf(stderr, "save changes on reload:\n%s\n---\n%s\n", once.c_str(), twice.c_str());
    std::abort();
  }
  return 0;
}
