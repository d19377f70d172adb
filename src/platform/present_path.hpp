// How a frame reaches the window, chosen once when the window opens. A GPU
// renderer scales the frame for nearly nothing; an OpenGL renderer that Mesa
// runs on the CPU (llvmpipe and its kin, what a machine without a GPU gets)
// costs far more per present than scaling the frame straight into the window
// surface. No SDL here, so the choice can be tested alone.
#pragma once

#include <string>
#include <string_view>

namespace ekiroam::platform {

enum class PresentPath {
  Renderer,  // SDL's accelerated renderer as it came
  Surface,   // scaled here into the window surface, only what changed sent on
};

struct PresentChoice {
  PresentPath Path = PresentPath::Renderer;
  std::string Why;  // one line for the log
};

// True for an OpenGL renderer string of a rasterizer that runs on the CPU.
bool SoftwareRasterizer(std::string_view glRenderer);

// renderer: SDL's renderer name ("opengl", "software", …); glRenderer: the
// OpenGL renderer string when the renderer is an OpenGL one, else empty;
// forced: the EKIROAM_PRESENT variable ("renderer", "surface" or empty).
PresentChoice ChoosePresentPath(std::string_view renderer, std::string_view glRenderer,
                                std::string_view forced);

}  // namespace ekiroam::platform
