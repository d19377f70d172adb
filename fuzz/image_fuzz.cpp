// Sprites are PNG or JPEG files in the resource folder: DecodeImage must give
// an image or a clean error for any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "res/res.hpp"

using namespace ekiroam;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto img = res::DecodeImage(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.png");
  (void)img;
  return 0;
}
