// The SDL backend: a window (or full screen) showing the 800 x 600 picture scaled with bars, the
// run event at a steady 75 per second, and window-system messages handed to the game between frames.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "engine/Audio.h"
#include "engine/Backend.h"
#include "engine/Draw.h"
#include "engine/EngineDebug.h"
#include "engine/Host.h"
#include "engine/KeyMap.h"
#include "engine/WindowFit.h"

namespace {

constexpr int kRate = 75;
constexpr int kMaxCatchUp = 6;  // run events made up after a stall before the clock is let go
constexpr int kStickDeadZone = 16000;

std::atomic<int> g_terminate{0};
double g_startupSeconds = 0;
Uint64 g_hostBegin = 0;

void OnSignal(int) {
  g_terminate = 1;
}

class Gamepads {
 public:
  ~Gamepads() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  }
  void Added(int index) {
    if (SDL_GameController* pad = SDL_GameControllerOpen(index)) pads_.push_back(pad);
  }
  void Removed(SDL_JoystickID id) {
    std::erase_if(pads_, [id](SDL_GameController* pad) {
      bool gone = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id;
      if (gone) SDL_GameControllerClose(pad);
      return gone;
    });
    Update();
  }
  // Recomputes the keys the pads hold, from every button and the left stick of every pad.
  void Update() {
    std::array<bool, 256> held{};
    for (SDL_GameController* pad : pads_) {
      for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        if (SDL_GameControllerGetButton(pad, SDL_GameControllerButton(b)))
          held[size_t(GamepadButtonCode(b))] = true;
      }
      int x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
      int y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
      held[kDikLeft] = held[kDikLeft] || x < -kStickDeadZone;
      held[kDikRight] = held[kDikRight] || x > kStickDeadZone;
      held[kDikUp] = held[kDikUp] || y < -kStickDeadZone;
      held[kDikDown] = held[kDikDown] || y > kStickDeadZone;
    }
    for (int32_t code : {kDikUp, kDikDown, kDikLeft, kDikRight, kDikEscape, 0x1C, 0x1D, 0x19}) {
      InputKey(code, held[size_t(code)], true);
    }
  }

 private:
  std::vector<SDL_GameController*> pads_;
};

class WindowBackend : public Backend {
 public:
  WindowBackend(SDL_Window* window, SDL_Renderer* renderer, bool fullScreen)
      : window_(window), renderer_(renderer), fullScreen_(fullScreen), scene_(renderer) {
    SDL_RendererInfo info;
    accelerated_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED);
    if (!MakeTarget(1)) SDL_RenderSetLogicalSize(renderer, kScreenW, kScreenH);
  }
  ~WindowBackend() override {
    if (target_) SDL_DestroyTexture(target_);
  }

  void RenderNow() override {
    SDL_PumpEvents();  // keeps the window answering during long set-up; the events wait in the queue
    Present();
  }
  void WarpPointer(float x, float y) override {
    PictureBox box = Letterbox(false);
    SDL_WarpMouseInWindow(window_, int(box.x + x * box.w), int(box.y + y * box.h));
  }
  void HideSystemPointer(bool hide) override { SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE); }
  WindowState State() override {
    Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & SDL_WINDOW_MINIMIZED) return WindowState::Minimised;
    return flags & SDL_WINDOW_MAXIMIZED ? WindowState::Maximised : WindowState::Normal;
  }
  void Minimise() override { SDL_MinimizeWindow(window_); }
  void Restore() override { SDL_RestoreWindow(window_); }
  bool Windowed() override { return !fullScreen_; }
  bool PointerWorld(double& x, double& y) override {
    int mx, my;
    if (SDL_GetMouseFocus() != window_) return false;
    SDL_GetMouseState(&mx, &my);
    float fx, fy;
    if (!ToPicture(float(mx), float(my), fx, fy)) return false;
    x = fx * 32 - 16;
    y = 12 - fy * 24;
    return true;
  }
  bool Screenshot(const std::string& pngFile) override;

  void Present() {
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return;
    if (!target_ || DrawsOneToOne()) {
      scene_.Draw();
    } else {
      PictureBox box = Letterbox(true);
      FitTarget(box);
      SDL_SetRenderTarget(renderer_, target_);
      SDL_RenderSetScale(renderer_, float(targetFactor_), float(targetFactor_));
      scene_.Draw();
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      SDL_FRect dst{box.x, box.y, box.w, box.h};
      SDL_RenderCopyF(renderer_, target_, nullptr, &dst);
    }
    SDL_RenderPresent(renderer_);
    if (g_startupSeconds == 0) {
      g_startupSeconds =
          double(SDL_GetPerformanceCounter() - g_hostBegin) / double(SDL_GetPerformanceFrequency());
    }
  }

  // A window exactly the picture's size is drawn into directly: the pass through the target texture
  // would only copy the same pixels again, which costs a full-screen blend on software GL.
  bool DrawsOneToOne() {
    int w = 0, h = 0;
    return SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w == kScreenW && h == kScreenH;
  }

  // A window position (window coordinates) as 0..1 over the picture; false over the bars.
  bool ToPicture(float wx, float wy, float& x, float& y) {
    return AreaToPicture(Letterbox(false), wx, wy, x, y);
  }

 private:
  // Where the 800 x 600 picture sits, scaled to fit and centred, in drawable pixels or in window
  // coordinates (they differ on high-DPI screens).
  PictureBox Letterbox(bool pixels) {
    int w, h;
    if (pixels) {
      SDL_GetRendererOutputSize(renderer_, &w, &h);
    } else {
      SDL_GetWindowSize(window_, &w, &h);
    }
    return FitPicture(w, h);
  }

  bool MakeTarget(int factor) {
    SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET,
                                            kScreenW * factor, kScreenH * factor);
    if (!target) return false;
    if (target_) SDL_DestroyTexture(target_);
    target_ = target;
    targetFactor_ = factor;
    return true;
  }

  // Sharp at any size: a GPU draws the scene at the whole multiple of 800 x 600 that the picture
  // covers (on a high-DPI screen or a large window the pictures keep their detail); the CPU draws it
  // at 800 x 600. A target the picture's exact size or a whole multiple of it is copied pixel for
  // pixel or enlarged by whole pixels, otherwise smoothed.
  void FitTarget(const PictureBox& box) {
    int factor = accelerated_ ? std::max(1, int(box.w + 0.5f) / kScreenW) : 1;
    if (factor != targetFactor_ && !MakeTarget(factor)) MakeTarget(1);
    const float ratio = box.w / float(kScreenW * targetFactor_);
    const bool whole = ratio == std::floor(ratio);
    SDL_SetTextureScaleMode(target_, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  }

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* target_ = nullptr;
  int targetFactor_ = 1;
  bool accelerated_ = false;
  bool fullScreen_;
  SceneRenderer scene_;
};

bool WindowBackend::Screenshot(const std::string& pngFile) {
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_RGBA32);
  if (!shot) return false;
  if (target_) {
    // The target holds the last frame only when the window is scaled; draw it afresh either way,
    // at 800 x 600 into its corner.
    SDL_SetRenderTarget(renderer_, target_);
    scene_.Draw();
  }
  const SDL_Rect picture{0, 0, kScreenW, kScreenH};
  bool ok =
      SDL_RenderReadPixels(renderer_, &picture, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
      IMG_SavePNG(shot, pngFile.c_str()) == 0;
  if (target_) SDL_SetRenderTarget(renderer_, nullptr);
  SDL_FreeSurface(shot);
  return ok;
}

struct Loop {
  WindowBackend& backend;
  const EngineEvents& events;
  const std::function<void(WindowEvent)>& onWindowEvent;
  Gamepads pads;

  void Deliver(WindowEvent event) {
    if (onWindowEvent) {
      onWindowEvent(event);
    } else if (event == WindowEvent::Close || event == WindowEvent::Terminate) {
      iExit();
    }
  }

  void WindowChange(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_CLOSE:
        Deliver(WindowEvent::Close);
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        Deliver(WindowEvent::Minimise);
        break;
      case SDL_WINDOWEVENT_MAXIMIZED:
        Deliver(WindowEvent::Maximise);
        break;
      case SDL_WINDOWEVENT_RESTORED:
        Deliver(WindowEvent::Restore);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        Deliver(WindowEvent::Activate);
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        InputReleaseAll();  // keys let go while another window has the focus must not stay held
        Deliver(WindowEvent::Deactivate);
        break;
      default:
        break;
    }
  }

  void Handle(const SDL_Event& e) {
    float x, y;
    switch (e.type) {
      case SDL_QUIT:
        Deliver(WindowEvent::Terminate);
        break;
      case SDL_WINDOWEVENT:
        WindowChange(e.window);
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat) InputKey(DirectInputCode(e.key.keysym.scancode), true, false);
        break;
      case SDL_KEYUP:
        InputKey(DirectInputCode(e.key.keysym.scancode), false, false);
        break;
      case SDL_MOUSEMOTION:
        backend.ToPicture(float(e.motion.x), float(e.motion.y), x, y);
        InputPointer(x, y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) InputButton(e.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        pads.Added(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        pads.Removed(e.cdevice.which);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
      case SDL_CONTROLLERAXISMOTION:
        pads.Update();
        break;
      default:
        break;
    }
  }

  void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    if (g_terminate.exchange(0)) Deliver(WindowEvent::Terminate);
  }

  void RunEvent() {
    SceneBeginRunEvent();
    if (events.onRun) events.onRun();
    SceneEndRunEvent();
  }

  void Run();
};

void SleepUntil(Uint64 counter, Uint64 frequency) {
  Uint64 now = SDL_GetPerformanceCounter();
  if (now >= counter) return;
  std::this_thread::sleep_for(std::chrono::nanoseconds((counter - now) * 1000000000ull / frequency));
}

// Run event n is due at start + n / 75 s, computed from the start every time so that the pace
// cannot drift. After a stall a few missed events are made up, then the clock starts afresh.
void Loop::Run() {
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 start = SDL_GetPerformanceCounter();
  uint64_t n = 0;
  bool padsOpen = false;
  Scene& scene = TheScene();
  while (!scene.exitRequested) {
    SleepUntil(start + (n + 1) * frequency / kRate, frequency);
    Pump();
    for (int ran = 0; !scene.exitRequested && ran < kMaxCatchUp; ++ran) {
      if (SDL_GetPerformanceCounter() < start + (n + 1) * frequency / kRate) break;
      ++n;
      ++scene.frame;
      RunEvent();
    }
    if (SDL_GetPerformanceCounter() >= start + (n + 1) * frequency / kRate) {
      start = SDL_GetPerformanceCounter();
      n = 0;
    }
    backend.Present();
    if (!padsOpen) {  // optional and slow to start: after the first frames are on screen
      padsOpen = true;
      SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
  }
}

struct SignalGuard {
  SignalGuard() {
    g_terminate = 0;
    oldInt = std::signal(SIGINT, OnSignal);
    oldTerm = std::signal(SIGTERM, OnSignal);
  }
  ~SignalGuard() {
    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);
  }
  void (*oldInt)(int);
  void (*oldTerm)(int);
};

// True when the renderer is OpenGL drawn by the CPU (Mesa's llvmpipe, softpipe or swrast, as under
// Xvfb or without a graphics driver).
bool OnSoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  return name &&
         (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "swrast"));
}

// A GPU renderer when there is one. OpenGL emulated on the CPU costs about twice the time of SDL's
// own software renderer for our scenes (blending plus the copy at every swap), so that one is used
// instead unless a renderer was asked for by name.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (r && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && OnSoftwareGl(r)) {
    SDL_DestroyRenderer(r);
    r = nullptr;
  }
  return r ? r : SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// SDL falls back to an invisible "offscreen" display when there is no real one; unless that was
// asked for by name, it counts as no display.
bool OpenDisplay() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "tumblewick: no display available (%s)\n", SDL_GetError());
    return false;
  }
  std::string driver = SDL_GetCurrentVideoDriver();
  if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    std::fprintf(stderr, "tumblewick: no display available\n");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

}  // namespace

double EngineStartupSeconds() {
  return g_startupSeconds;
}

int EngineRunWindowed(const HostConfig& config, const EngineEvents& events,
                      const std::function<void(WindowEvent)>& onWindowEvent) {
  g_hostBegin = SDL_GetPerformanceCounter();
  g_startupSeconds = 0;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (!OpenDisplay()) return 1;
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI |
                 (config.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE) |
                 (config.startMinimised ? SDL_WINDOW_MINIMIZED : 0);
  // A window as large as the desktop allows in whole multiples of the picture; the player may
  // resize it, and the picture is scaled to fit with bars.
  SDL_Rect usable{0, 0, kScreenW, kScreenH};
  const int factor = !config.fullScreen && SDL_GetDisplayUsableBounds(0, &usable) == 0
                         ? WindowFactor(usable.w, usable.h)
                         : 1;
  SDL_Window* window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kScreenW * factor, kScreenH * factor, flags);
  if (window) SDL_SetWindowMinimumSize(window, kScreenW / 4, kScreenH / 4);
  SDL_Renderer* renderer = window ? CreateRenderer(window) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "tumblewick: cannot open the window (%s)\n", SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 1;
  }
  Scene& scene = TheScene();
  scene.headless = false;
  scene.clock = ClockMode::Real;
  scene.exitRequested = false;
  {
    SignalGuard signals;
    WindowBackend backend(window, renderer, config.fullScreen);
    SetActiveBackend(&backend);
    if (events.onInit) events.onInit();
    backend.Present();
    Loop loop{backend, events, onWindowEvent, {}};
    loop.Run();
    if (events.onExit) events.onExit();
    SetActiveBackend(nullptr);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
  return 0;
}
