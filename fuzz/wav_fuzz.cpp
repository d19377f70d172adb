// Sound clips are WAV files in the resource folder: DecodeWAV must give
// samples or a clean error for any bytes, never read past them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ui/audio.hpp"

using namespace ekiroam;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto pcm = ui::DecodeWAV(std::string_view(reinterpret_cast<const char*>(data), size));
  (void)pcm;
  return 0;
}
