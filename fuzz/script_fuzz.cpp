// Automation scripts come from the command line or a file: parseScript must
// give steps or a clean error for any text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/script.hpp"

using namespace ekiroam;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto s = game::parseScript(std::string(reinterpret_cast<const char*>(data), size));
  if (!s) return 0;
  while (!s->done()) s->advance();
  return 0;
}
