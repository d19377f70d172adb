// Level files come from the resource folder and from modders: Parse (with
// its validation) must turn any bytes into a level or a clean error, and a
// level it accepts must survive the searches and the annotation against the
// game's own network.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "level/level.hpp"
#include "nav/network.hpp"

namespace {

using namespace ekiroam;

std::shared_ptr<const nav::Network> GameNetwork() {
  static const std::shared_ptr<const nav::Network> net = [] {
    auto n = nav::LoadFile(EKIROAM_SOURCE_DIR "/resources/data/network.json");
    return n ? *n : nullptr;
  }();
  return net;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto l = level::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!l) return 0;
  (void)l->Solvable();
  (void)level::DesignWarnings(*l);
  (void)l->Annotate(l->Networked() ? GameNetwork() : nullptr);
  return 0;
}
