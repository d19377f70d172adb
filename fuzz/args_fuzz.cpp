// The command line is outside input too: ParseArgs must give options or a
// usage error for any words. Input: the arguments, separated by NUL bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/options.hpp"

using namespace ekiroam;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  for (size_t start = 0; start <= in.size();) {
    size_t end = in.find('\0', start);
    if (end == std::string_view::npos) end = in.size();
    args.emplace_back(in.substr(start, end - start));
    start = end + 1;
  }
  game::ParsedArgs p = game::ParseArgs(args);
  (void)p;
  (void)game::splitWords(std::string(in));
  return 0;
}
