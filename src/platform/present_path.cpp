#include "platform/present_path.hpp"

#include <array>

#include "core/format.hpp"
#include "core/utf8.hpp"

namespace ekiroam::platform {

bool SoftwareRasterizer(std::string_view glRenderer) {
  // Mesa's CPU drivers name themselves so; "software rasterizer" is the
  // old swrast and what some other stacks report.
  constexpr std::array<std::string_view, 4> names{"llvmpipe", "softpipe", "swrast", "software rasterizer"};
  const std::string folded = core::AsciiLower(glRenderer);
  for (auto n : names)
    if (folded.find(n) != std::string::npos) return true;
  return false;
}

PresentChoice ChoosePresentPath(std::string_view renderer, std::string_view glRenderer,
                                std::string_view forced) {
  if (forced == "renderer")
    return {PresentPath::Renderer, core::Sprintf("bild: %s (vald med EKIROAM_PRESENT)", renderer)};
  if (forced == "surface")
    return {PresentPath::Surface, "bild: direkt till fönstrets yta (vald med EKIROAM_PRESENT)"};
  // SDL's own software renderer would scale into the same surface, only
  // slower, and send all of it every time.
  if (renderer == "software")
    return {PresentPath::Surface,
            "bild: ingen accelererad renderare, så bilden går direkt till fönstrets yta"};
  if (SoftwareRasterizer(glRenderer)) {
    return {PresentPath::Surface,
            core::Sprintf("bild: %s ritar OpenGL på processorn, så bilden går direkt till fönstrets yta "
                          "(EKIROAM_PRESENT=renderer väljer %s)",
                          glRenderer, renderer)};
  }
  if (glRenderer.empty()) return {PresentPath::Renderer, core::Sprintf("bild: %s", renderer)};
  return {PresentPath::Renderer, core::Sprintf("bild: %s (%s)", renderer, glRenderer)};
}

}  // namespace ekiroam::platform
