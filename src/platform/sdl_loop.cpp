// The window and the fixed-rate loop through SDL.
#include <SDL.h>

#include <langinfo.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/format.hpp"
#include "core/log.hpp"
#include "gfx/png.hpp"
#include "platform/clock.hpp"
#include "platform/platform.hpp"
#include "platform/present_path.hpp"
#include "platform/sdl_formats.hpp"
#include "platform/sdl_init.hpp"
#include "platform/sdl_keys.hpp"
#include "platform/tracker.hpp"

namespace ekiroam::platform {

namespace {

// A frame shorter than half a refresh did not wait for vsync, whatever the
// driver claims (the dummy and some software drivers claim it and do not, a
// hidden window never waits): the loop then sleeps instead of spinning, and
// after this many such frames in a row stops trusting vsync at all.
constexpr int kNoVsyncFrames = 30;

// An idle game still wakes this often without any event.
constexpr int kIdleWakeMs = 1000;

// The most ticks waited out in one go: well within what the clock catches
// up after a wait.
constexpr int kMaxQuietTicks = static_cast<int>(FrameClock::MaxCatchUp / FrameClock::Tick) - 2;

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window() {
    for (auto& [id, gc] : pads_) SDL_GameControllerClose(gc);
    if (tex_ != nullptr) SDL_DestroyTexture(tex_);
    if (ren_ != nullptr) SDL_DestroyRenderer(ren_);
    if (win_ != nullptr) SDL_DestroyWindow(win_);
    std::lock_guard lock(SdlInitLock());
    if (padsInited_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (videoInited_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  core::Status Open(const WindowOptions& opt) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest-neighbour scaling
    {
      std::lock_guard lock(SdlInitLock());
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return core::Failf("sdl: video: %s", SDL_GetError());
    }
    videoInited_ = true;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (opt.Resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (opt.State.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const auto [w, h] = fitted(0, std::max(opt.State.Width, 1), std::max(opt.State.Height, 1));
    win_ = SDL_CreateWindow(opt.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (win_ == nullptr) return core::Failf("sdl: fönster: %s", SDL_GetError());
    applied_ = opt.State;
    pointer_ = PointerRest(opt.PointerHideMs);
    pointer_.Seen(SDL_GetTicks64());
    // The game reads keys, not text: with text input on, an input method
    // (a Japanese one, say) could swallow the key presses.
    SDL_StopTextInput();
    if (opt.Icon && !opt.Icon->Empty()) setIcon(*opt.Icon);

    Uint32 rflags = SDL_RENDERER_ACCELERATED | (opt.VSync ? SDL_RENDERER_PRESENTVSYNC : 0);
    ren_ = SDL_CreateRenderer(win_, -1, rflags);
    SDL_RendererInfo info{};
    if (ren_ != nullptr && SDL_GetRendererInfo(ren_, &info) != 0) info = SDL_RendererInfo{};
    const char* forced = std::getenv("EKIROAM_PRESENT");
    const PresentChoice choice = ChoosePresentPath(info.name != nullptr ? info.name : "software",
                                                   glRendererString(info), forced != nullptr ? forced : "");
    if (ren_ == nullptr || choice.Path == PresentPath::Surface) {
      // Straight into the window surface: without this hint SDL would put an
      // OpenGL texture behind the surface and pay for the rasterizer anyway.
      if (ren_ != nullptr) SDL_DestroyRenderer(ren_);
      ren_ = nullptr;
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      SDL_Surface* surf = SDL_GetWindowSurface(win_);
      if (surf != nullptr && FourBytePacked(surf->format->format)) {
        // The frame is scaled and packed into the surface here, and only the
        // parts that changed are sent on.
        core::LogLine(choice.Why);
        surface_ = true;
        layout_ = LayoutOf(surf->format->format);
        textureFormat_ = surf->format->format;
        rendererName_ = "surface";
        canWait_ = canWait();
        return core::Ok();
      }
      // A surface of some other format: SDL's software renderer converts.
      ren_ = SDL_CreateRenderer(win_, -1, SDL_RENDERER_SOFTWARE);
      if (ren_ == nullptr || SDL_GetRendererInfo(ren_, &info) != 0) info = SDL_RendererInfo{};
    }
    if (ren_ == nullptr) return core::Failf("sdl: renderare: %s", SDL_GetError());
    core::LogLine(choice.Why);
    if (info.name != nullptr) {
      // SDL's software renderer reports vsync but never waits for it.
      vsync_ = opt.VSync && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
               std::strcmp(info.name, "software") != 0;
    }
    // A texture in a format the renderer takes as it is: SDL would otherwise
    // convert every pixel of the scaled copy on each present.
    const Uint32 format =
        platform::TextureFormat(std::span<const Uint32>(info.texture_formats, info.num_texture_formats),
                                SDL_GetWindowPixelFormat(win_));
    tex_ = SDL_CreateTexture(ren_, format, SDL_TEXTUREACCESS_STREAMING, ScreenW, ScreenH);
    if (tex_ == nullptr) return core::Failf("sdl: textur: %s", SDL_GetError());
    layout_ = LayoutOf(format);
    textureFormat_ = format;
    rendererName_ = info.name != nullptr ? info.name : "";
    canWait_ = canWait();
    // The frame is opaque by contract; a stray transparent pixel shows as its
    // premultiplied colour rather than whatever lay behind.
    SDL_SetTextureBlendMode(tex_, SDL_BLENDMODE_NONE);
    return core::Ok();
  }

  // Opened after the first frame is on screen: finding the pads can take a
  // noticeable moment on some systems.
  void OpenPads() {
    if (padsTried_) return;
    padsTried_ = true;
    std::lock_guard lock(SdlInitLock());
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
      core::Logf("handkontroller: %s", SDL_GetError());
      return;
    }
    padsInited_ = true;  // the devices already connected arrive as added events
  }

  // Applies the game's wish when it changed since the last one applied.
  void Apply(const WindowState& want) {
    if (want == applied_) return;
    stale_ = true;
    if (want.Fullscreen != applied_.Fullscreen) {
      SDL_SetWindowFullscreen(win_, want.Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    if (want.Width != applied_.Width || want.Height != applied_.Height) {
      const auto [w, h] =
          fitted(SDL_GetWindowDisplayIndex(win_), std::max(want.Width, 1), std::max(want.Height, 1));
      SDL_SetWindowSize(win_, w, h);
    }
    applied_ = want;
  }

  // False when the window was closed.
  bool Poll(InputTracker& in) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0)
      if (!handle(e, in)) return false;
    return true;
  }

  // While the window is minimised or hidden nothing is drawn or stepped:
  // the loop sleeps in SDL until an event comes. False when the window was
  // closed meanwhile.
  bool WaitWhileHidden(InputTracker& in) {
    while (Hidden()) {
      SDL_Event e;
      if (SDL_WaitEvent(&e) == 0) return true;  // SDL cannot wait: go on as if shown
      if (!handle(e, in)) return false;
    }
    return true;
  }

  // Shows the frame; false when it was skipped because it is the same as
  // the one on screen, which nothing since has spoilt. A frame the game says
  // it did not redraw (mayDiffer false) is not even compared.
  core::Result<bool> Present(const gfx::Image& frame, bool mayDiffer = true) {
    if (!stale_ && !mayDiffer) return false;
    if (surface_) return presentSurface(frame);
    if (!stale_ && frame.Pix == shown_) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex_, nullptr, &pixels, &pitch) != 0)
      return core::Failf("sdl: textur: %s", SDL_GetError());
    PackFrame(frame, static_cast<uint8_t*>(pixels), pitch, layout_);
    SDL_UnlockTexture(tex_);
    int ow = 0, oh = 0;
    outputSize(ow, oh);
    const Rect r = FitFrame(ScreenW, ScreenH, ow, oh);
    // Only the bars need black: the frame covers the rest.
    const auto bars = LetterboxBars(r, ow, oh);
    if (!bars.empty()) {
      SDL_Rect rects[4];
      for (size_t i = 0; i < bars.size(); i++) rects[i] = {bars[i].X, bars[i].Y, bars[i].W, bars[i].H};
      SDL_SetRenderDrawColor(ren_, 0, 0, 0, 255);
      SDL_RenderFillRects(ren_, rects, std::ssize(bars));
    }
    const SDL_Rect dst{r.X, r.Y, r.W, r.H};
    SDL_RenderCopy(ren_, tex_, nullptr, &dst);
    SDL_RenderPresent(ren_);
    shown_ = frame.Pix;
    stale_ = false;
    return true;
  }

  const std::string& RendererName() const { return rendererName_; }
  uint32_t TextureFormat() const { return textureFormat_; }

  // The window's pixels as the last present left them (straight RGBA).
  core::Result<gfx::Image> ReadBack() {
    int ow = 0, oh = 0;
    outputSize(ow, oh);
    gfx::Image out(ow, oh);
    if (surface_) {
      SDL_Surface* surf = SDL_GetWindowSurface(win_);
      if (surf == nullptr ||
          SDL_ConvertPixels(surf->w, surf->h, surf->format->format, surf->pixels, surf->pitch,
                            SDL_PIXELFORMAT_RGBA32, out.Pix.data(), ow * 4) != 0)
        return core::Failf("sdl: läsa fönstret: %s", SDL_GetError());
      return out;
    }
    if (SDL_RenderReadPixels(ren_, nullptr, SDL_PIXELFORMAT_RGBA32, out.Pix.data(), ow * 4) != 0)
      return core::Failf("sdl: läsa fönstret: %s", SDL_GetError());
    return out;
  }

  bool VSync() const { return vsync_; }
  // Of the display the window is on; 60 when the driver does not say.
  double RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(win_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
      return mode.refresh_rate;
    }
    return 60;
  }
  void NoVSync() { vsync_ = false; }
  // Blocks until an event arrives or ms pass, where the video driver can
  // block on its connection (X11, Wayland); elsewhere (the dummy driver would
  // poll every millisecond) it sleeps one tick. Either way the events stay
  // queued for Poll.
  // True when an event came.
  bool WaitForEvent(int ms) {
    if (canWait_) return SDL_WaitEventTimeout(nullptr, ms) == 1;
    std::this_thread::sleep_for(std::chrono::duration<double>(FrameClock::Tick));
    return false;
  }
  bool CanWait() const { return canWait_; }
  bool Stale() const { return stale_; }
  bool Hidden() const {
    return hidden_ || (SDL_GetWindowFlags(win_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
  }

 private:
  // One event into the tracker; false when it closes the window.
  bool handle(const SDL_Event& e, InputTracker& in) {
    switch (e.type) {
      case SDL_QUIT: return false;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: return false;
          case SDL_WINDOWEVENT_FOCUS_LOST: in.Focus(false); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: in.Focus(true); break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            hidden_ = true;
            in.MouseAway();
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN: hidden_ = false; break;
          default: break;
        }
        // What is on screen may be gone or the wrong size: show the next frame.
        stale_ = true;
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat != 0) break;
        // Alt+Enter is the full-screen key, as F11: it never reaches a
        // menu as Enter.
        if (isEnter(e.key.keysym.scancode) && (e.key.keysym.mod & KMOD_ALT) != 0) {
          altEnter_ = true;
          in.KeyDown(Key::F11);
          break;
        }
        in.KeyDown(KeyFromScancode(e.key.keysym.scancode));
        break;
      case SDL_KEYUP:
        if (isEnter(e.key.keysym.scancode) && altEnter_) {
          altEnter_ = false;
          in.KeyUp(Key::F11);
        }
        in.KeyUp(KeyFromScancode(e.key.keysym.scancode));
        break;
      case SDL_KEYMAPCHANGED: in.KeymapChanged(); break;
      case SDL_MOUSEMOTION:
        pointerSeen();
        mouse(e.motion.x, e.motion.y, false, in);
        break;
      case SDL_MOUSEBUTTONDOWN:
        pointerSeen();
        if (e.button.button == SDL_BUTTON_LEFT) mouse(e.button.x, e.button.y, true, in);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) in.MouseRelease();
        break;
      case SDL_CONTROLLERDEVICEADDED: addPad(e.cdevice.which, in); break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
          SDL_GameControllerClose(it->second);
          pads_.erase(it);
        }
        in.PadRemoved(e.cdevice.which);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        in.PadButton(e.cbutton.which, StandardButton(static_cast<SDL_GameControllerButton>(e.cbutton.button)),
                     e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      case SDL_CONTROLLERAXISMOTION: {
        const auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
        const double v = AxisValue(e.caxis.value);
        if (int a = StandardAxis(axis); a >= 0) in.PadAxis(e.caxis.which, a, v);
        if (int b = TriggerButton(axis); b >= 0) in.PadButton(e.caxis.which, b, v > 0.5);
        break;
      }
      default: break;
    }
    return true;
  }

  // A wished window size that fits the display: a saved scale from a larger
  // screen must not open a window bigger than this one. The wish itself
  // stays, so the larger screen gets it back. The dummy driver's made-up
  // 1024×768 display is no screen: headless runs and the benches keep the
  // size they ask for.
  static std::pair<int, int> fitted(int display, int w, int h) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "dummy") == 0) return {w, h};
    SDL_Rect area{};
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &area) != 0) return {w, h};
    return FitWindow(w, h, area.w, area.h);
  }

  // A window point (SDL's units) on the logical screen.
  void mouse(int wx, int wy, bool click, InputTracker& in) {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(win_, &ww, &wh);
    outputSize(ow, oh);
    if (ww <= 0 || wh <= 0) return;
    int x = -1, y = -1;
    ToLogical(FitFrame(ScreenW, ScreenH, ow, oh), wx * static_cast<double>(ow) / ww,
              wy * static_cast<double>(oh) / wh, x, y);
    if (click)
      in.MouseClick(x, y);
    else
      in.MouseMove(x, y);
  }

  void pointerSeen() {
    if (pointer_.Seen(SDL_GetTicks64())) SDL_ShowCursor(SDL_ENABLE);
  }

 public:
  // Hides the pointer once it has rested a while.
  void RestPointer() {
    if (pointer_.Rest(SDL_GetTicks64())) SDL_ShowCursor(SDL_DISABLE);
  }
  // How long an idle loop may sleep before the pointer is due to hide.
  int IdleWait(int ms) const {
    const int64_t hide = pointer_.UntilHide(SDL_GetTicks64());
    return hide >= 0 && hide < ms ? static_cast<int>(std::max<int64_t>(hide, 1)) : ms;
  }

 private:
  // The window surface gets the frame's changed parts only, scaled here.
  core::Result<bool> presentSurface(const gfx::Image& frame) {
    SDL_Surface* surf = SDL_GetWindowSurface(win_);
    if (surf == nullptr) return core::Failf("sdl: fönstrets yta: %s", SDL_GetError());
    // A new surface (after a resize, say) holds nothing yet.
    if (surf != surfaceShown_) stale_ = true;
    if (stale_) {
      parts_.assign(1, Rect{0, 0, ScreenW, ScreenH});
    } else {
      ChangedBands(frame, shown_, parts_);
      if (parts_.empty()) return false;
    }
    const Rect fit = FitFrame(ScreenW, ScreenH, surf->w, surf->h);
    if (stale_) {
      const Uint32 black = SDL_MapRGB(surf->format, 0, 0, 0);
      for (const Rect& b : LetterboxBars(fit, surf->w, surf->h)) {
        const SDL_Rect r{b.X, b.Y, b.W, b.H};
        SDL_FillRect(surf, &r, black);
      }
    }
    if (SDL_MUSTLOCK(surf) && SDL_LockSurface(surf) != 0)
      return core::Failf("sdl: fönstrets yta: %s", SDL_GetError());
    rects_.clear();
    for (const Rect& part : parts_) {
      PackScaled(frame, part, fit, static_cast<uint8_t*>(surf->pixels), surf->pitch, layout_, row_);
      const Rect w = WindowPart(part, ScreenW, ScreenH, fit);
      if (w.W > 0 && w.H > 0) rects_.push_back({w.X, w.Y, w.W, w.H});
    }
    if (SDL_MUSTLOCK(surf)) SDL_UnlockSurface(surf);
    const int err = stale_ ? SDL_UpdateWindowSurface(win_)
                           : SDL_UpdateWindowSurfaceRects(win_, rects_.data(), std::ssize(rects_));
    if (err != 0) return core::Failf("sdl: fönstrets yta: %s", SDL_GetError());
    shown_ = frame.Pix;
    surfaceShown_ = surf;
    stale_ = false;
    return true;
  }

  // The pixels the frame and its bars cover: the renderer's output or the
  // window surface.
  void outputSize(int& w, int& h) {
    w = h = 0;
    if (ren_ != nullptr) {
      SDL_GetRendererOutputSize(ren_, &w, &h);
    } else if (SDL_Surface* surf = SDL_GetWindowSurface(win_)) {
      w = surf->w, h = surf->h;
    }
  }

  static bool canWait() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
  }

  static bool isEnter(SDL_Scancode sc) { return sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER; }

  // The OpenGL renderer string of an OpenGL renderer ("llvmpipe (LLVM 15.0.6,
  // 256 bits)", say), read through the renderer's current context; empty for
  // any other renderer.
  static std::string glRendererString(const SDL_RendererInfo& info) {
    if (info.name == nullptr || std::strncmp(info.name, "opengl", 6) != 0) return "";
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (get == nullptr) return "";
    constexpr unsigned int kGLRenderer = 0x1F01;
    const unsigned char* s = get(kGLRenderer);
    return s != nullptr ? reinterpret_cast<const char*>(s) : "";
  }

  void setIcon(const gfx::Image& icon) {
    // SDL wants straight alpha.
    std::vector<uint8_t> px(icon.Pix.size());
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
      const gfx::Color c =
          gfx::Unpremultiply({icon.Pix[i], icon.Pix[i + 1], icon.Pix[i + 2], icon.Pix[i + 3]});
      px[i] = c.R, px[i + 1] = c.G, px[i + 2] = c.B, px[i + 3] = c.A;
    }
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(px.data(), icon.W, icon.H, 32, icon.W * 4, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) return;  // a window without its icon is no reason to stop
    SDL_SetWindowIcon(win_, s);
    SDL_FreeSurface(s);
  }

  void addPad(int index, InputTracker& in) {
    // Only pads that SDL can map to the standard layout take part.
    if (!SDL_IsGameController(index)) return;
    SDL_GameController* gc = SDL_GameControllerOpen(index);
    if (gc == nullptr) return;
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    if (pads_.contains(id)) {
      SDL_GameControllerClose(gc);  // opened twice: drop the second reference
      return;
    }
    pads_[id] = gc;
    in.PadAdded(id);
  }

  SDL_Window* win_ = nullptr;
  SDL_Renderer* ren_ = nullptr;
  SDL_Texture* tex_ = nullptr;
  PixelLayout layout_;
  uint32_t textureFormat_ = 0;
  std::string rendererName_;
  std::vector<uint8_t> shown_;           // the frame on screen
  bool surface_ = false;                 // the frame goes into the window surface, no renderer
  SDL_Surface* surfaceShown_ = nullptr;  // the surface shown_ went into
  std::vector<Rect> parts_;              // of the frame, changed since shown_
  std::vector<SDL_Rect> rects_;          // their places in the window
  std::vector<uint32_t> row_;            // one scaled row
  bool stale_ = true;                    // the screen no longer shows shown_
  bool hidden_ = false;                  // minimised or hidden, as the window events tell
  bool altEnter_ = false;                // Enter went down with Alt: its release ends F11
  PointerRest pointer_;
  std::map<int, SDL_GameController*> pads_;
  WindowState applied_;
  bool vsync_ = false;
  bool canWait_ = false;  // the driver blocks in SDL_WaitEventTimeout
  bool videoInited_ = false, padsInited_ = false, padsTried_ = false;
};

}  // namespace

struct Presenter::Impl {
  Window win;
};

Presenter::Presenter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Presenter::~Presenter() = default;

core::Result<std::unique_ptr<Presenter>> Presenter::Open(const WindowOptions& options) {
  auto impl = std::make_unique<Impl>();
  EK_TRY(impl->win.Open(options));
  return std::unique_ptr<Presenter>(new Presenter(std::move(impl)));
}

core::Result<bool> Presenter::Present(const gfx::Image& frame) { return impl_->win.Present(frame); }

std::string Presenter::Renderer() const { return impl_->win.RendererName(); }

uint32_t Presenter::TextureFormat() const { return impl_->win.TextureFormat(); }

core::Result<gfx::Image> Presenter::ReadBack() { return impl_->win.ReadBack(); }

bool ShowError(const std::string& title, const std::string& text) {
  const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (driver != nullptr && std::strcmp(driver, "dummy") == 0) return false;
  // X11's box draws with a font set of the C library's character locale,
  // which is plain ASCII until asked for: å, ä, ö would cut the line short.
  const char* was = std::setlocale(LC_CTYPE, nullptr);
  const std::string before = was != nullptr ? was : "C";
  if (std::setlocale(LC_CTYPE, "") == nullptr || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
    std::setlocale(LC_CTYPE, "C.UTF-8");
  // The box does not wrap: long lines would run off the screen.
  const std::string body = WrapForBox(text, 72);
  const bool shown =
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), body.c_str(), nullptr) == 0;
  std::setlocale(LC_CTYPE, before.c_str());
  return shown;
}

namespace {

// Waits after a frame that took frameTime: for the quiet ticks in one go,
// waking for an event (true when one came), or, when nothing blocked for us
// (unblocked), by sleeping until the next tick is due.
bool waitAfterFrame(Window& win, const FrameClock& clock, int quiet, double frameTime, bool unblocked) {
  if (quiet > 0) {
    const double wait = clock.UntilNextTick() + quiet * FrameClock::Tick - frameTime;
    return wait > 0 && win.WaitForEvent(static_cast<int>(wait * 1000));
  }
  if (unblocked || win.Hidden()) {
    const double wait = clock.UntilNextTick() - frameTime;
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
  return false;
}

}  // namespace

core::Status Run(App& app, const WindowOptions& options) {
  Window win;
  EK_TRY(win.Open(options));
  InputTracker input;
  FrameClock clock;
  gfx::Image frame(ScreenW, ScreenH);
  frame.Fill(gfx::Black);

  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  double elapsed = FrameClock::Tick;  // the first frame gets its update before it is drawn
  int shortFrames = 0;
  for (bool first = true;; first = false) {
    if (!win.Poll(input)) {
      app.Closing();
      return core::Ok();
    }
    if (win.Hidden()) {
      // The game hears that the focus went (it pauses, mutes) before the
      // loop sleeps; then no tick runs until the window is back.
      if (input.FocusPending()) {
        auto st = app.Update(input.Tick());
        if (!st) return IsTermination(st.error()) ? core::Ok() : st;
      }
      if (!win.WaitWhileHidden(input)) {
        app.Closing();
        return core::Ok();
      }
      // The time away is no time to catch up on.
      last = SDL_GetPerformanceCounter();
      elapsed = FrameClock::Tick;
    }
    for (int n = clock.Advance(elapsed); n > 0; n--) {
      auto st = app.Update(input.Tick());
      if (!st) {
        if (IsTermination(st.error())) return core::Ok();
        return st;
      }
    }
    win.Apply(app.Window());
    win.RestPointer();
    const bool changed = app.PictureChanged();
    if (changed) app.Draw(frame);
    auto shown = win.Present(frame, changed);
    if (!shown) return std::unexpected(shown.error());
    if (first) win.OpenPads();

    if (app.Idle() && !win.Stale()) {
      // Nothing moves until the player does: wait for an event (waking now
      // and then all the same), then run one tick for it. The time spent
      // waiting is not owed to the game.
      win.WaitForEvent(win.IdleWait(kIdleWakeMs));
      last = SDL_GetPerformanceCounter();
      elapsed = FrameClock::Tick;
      continue;
    }

    const Uint64 now = SDL_GetPerformanceCounter();
    const double frameTime = static_cast<double>(now - last) / freq;
    // A frame this short did not wait for vsync, whatever the driver claims;
    // when that keeps happening, stop trusting it. A skipped present never
    // waits, so it tells nothing about the driver.
    const bool quick = frameTime < 0.5 / win.RefreshRate();
    if (win.VSync() && *shown) {
      shortFrames = quick ? shortFrames + 1 : 0;
      if (shortFrames >= kNoVsyncFrames) win.NoVSync();
    }
    // The coming ticks that change nothing on screen are waited out in one
    // go, where the driver can wake for an event meanwhile.
    const int quiet = win.CanWait() && !win.Stale() ? std::min(app.QuietTicks(), kMaxQuietTicks) : 0;
    const bool eventCame = waitAfterFrame(win, clock, quiet, frameTime, !win.VSync() || !*shown || quick);
    const Uint64 after = SDL_GetPerformanceCounter();
    elapsed = static_cast<double>(after - last) / freq;
    // An event gets its tick at once, as after an idle wait.
    if (eventCame) elapsed = std::max(elapsed, clock.UntilNextTick());
    last = after;
  }
}

}  // namespace ekiroam::platform
