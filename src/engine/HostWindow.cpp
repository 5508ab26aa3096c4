// The SDL backend: a window (or full screen) showing the 800 x 600 picture scaled with bars, the
// run event at a steady 75 per second, and window-system messages handed to the game between frames.
#include <SDL.h>
#include <SDL_image.h>
#ifndef _WIN32
#include <dlfcn.h>
#endif
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Audio.h"
#include "engine/Backend.h"
#include "engine/Draw.h"
#include "engine/EngineDebug.h"
#include "engine/FrameLead.h"
#include "engine/Host.h"
#include "engine/HostX11.h"
#include "engine/KeyMap.h"
#include "engine/Measure.h"
#include "engine/Present.h"
#include "engine/WindowFit.h"

namespace {

constexpr int kRate = 75;
constexpr int kMaxCatchUp = 6;  // run events made up after a stall before the clock is let go
// Pictures are decoded ahead, one at a time, only when at least this long is left before the next
// run event is due (a large one takes a few milliseconds).
constexpr Uint64 kDecodeAheadMs = 8;
constexpr uint64_t kDecodeAheadRecheck = 75;  // run events between looks once all were decoded
constexpr int kStickDeadZone = 16000;

std::atomic<int> g_terminate{0};
double g_startupSeconds = 0;
void (*g_presentHook)() = nullptr;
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
      held[keyLeft] = held[keyLeft] || x < -kStickDeadZone;
      held[keyRight] = held[keyRight] || x > kStickDeadZone;
      held[keyUp] = held[keyUp] || y < -kStickDeadZone;
      held[keyDown] = held[keyDown] || y > kStickDeadZone;
    }
    for (int32_t code : {keyUp, keyDown, keyLeft, keyRight, keyEscape, keyEnter, keyLeftCtrl, keyP}) {
      InputKey(code, held[size_t(code)], true);
    }
  }

 private:
  std::vector<SDL_GameController*> pads_;
};

// Draws the scene into the window in one of two ways: through a GPU renderer, or (renderer null)
// on the CPU straight into the window's own surface, which SDL then shows without OpenGL.
class WindowBackend : public Backend {
 public:
  WindowBackend(SDL_Window* window, SDL_Renderer* renderer, const HostConfig& config)
      : window_(window),
        renderer_(renderer),
        fullScreen_(config.fullScreen),
        awaitingActivation_(config.startMinimised),
        fullScreenPending_(config.fullScreen && config.startMinimised) {
    if (renderer_) {
      scene_ = std::make_unique<SceneRenderer>(renderer_, true);
      SDL_RendererInfo info;
      accelerated_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED);
      if (!MakeTarget(1)) SDL_RenderSetLogicalSize(renderer, kScreenW, kScreenH);
    } else {
      scene_ = std::make_unique<SceneRenderer>(static_cast<SDL_Surface*>(nullptr));
    }
    KeepPicturesReleasable(!renderer_);
  }
  ~WindowBackend() override {
    KeepPicturesReleasable(false);
    scene_.reset();
    if (target_) SDL_DestroyTexture(target_);
    if (canvas_) SDL_FreeSurface(canvas_);
  }

  void RenderNow(int32_t sprite) override {
    SDL_PumpEvents();  // keeps the window answering during long set-up; the events wait in the queue
    if (Prepare(sprite)) Show();
  }
  void WarpPointer(float x, float y) override {
    PictureBox box = Letterbox(false);
    SDL_WarpMouseInWindow(window_, int(box.x + x * box.w), int(box.y + y * box.h));
  }
  void HideSystemPointer(bool hide) override { SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE); }
  WindowState State() override {
    Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return WindowState::Minimised;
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
  bool DrawsOnCpu() const { return !renderer_; }

  // The first activation of a window that started minimised: from now on it shows pictures, and a
  // full-screen window, made as a window so that it could start minimised, becomes full screen.
  void Activated() {
    if (!awaitingActivation_) return;
    awaitingActivation_ = false;
    EngineHostLog("activated");
    if (fullScreenPending_) {
      fullScreenPending_ = false;
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
      EngineHostLog("full screen");
    }
  }

  // Draws the next picture without showing it yet (the scene, or only `sprite`); false when there
  // is nothing to show (the window is minimised or hidden, has no surface, or started minimised
  // and was not yet brought up).
  bool Prepare(int32_t sprite = 0) {
    prepared_ = false;
    if (awaitingActivation_) return false;
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return false;
    prepared_ = renderer_ ? DrawWithRenderer(sprite) : DrawOnCanvas(sprite);
    return prepared_;
  }

  // Shows what Prepare drew: on the CPU, only the rectangles that changed, and nothing when none
  // did (the window keeps showing the same picture).
  void Show() {
    if (!prepared_) return;
    prepared_ = false;
    if (renderer_) {
      SDL_RenderPresent(renderer_);
    } else if (!SendToWindow()) {
      return;
    }
    if (g_startupSeconds == 0) {
      g_startupSeconds =
          double(SDL_GetPerformanceCounter() - g_hostBegin) / double(SDL_GetPerformanceFrequency());
      EngineHostLog("first frame shown");
      EngineAudioOpenInBackground();  // while the game loads the rest
    }
    if (g_presentHook) g_presentHook();
  }

  void Present() {
    if (Prepare()) Show();
  }

  // The window's pixels were lost or its size changed (exposed, restored, resized): the next
  // picture is drawn and sent whole.
  void Invalidate() {
    sendWhole_ = true;
    if (!renderer_) scene_->Invalidate();
  }

  // A window position (window coordinates) as 0..1 over the picture; false over the bars.
  bool ToPicture(float wx, float wy, float& x, float& y) {
    return AreaToPicture(Letterbox(false), wx, wy, x, y);
  }

 private:
  void DrawScene(int32_t sprite) {
    if (sprite)
      scene_->DrawOnly(sprite);
    else
      scene_->Draw();
  }

  bool DrawWithRenderer(int32_t sprite = 0) {
    if (!target_ || DrawsOneToOne()) {
      DrawScene(sprite);
    } else {
      PictureBox box = Letterbox(true);
      FitTarget(box);
      SDL_SetRenderTarget(renderer_, target_);
      SDL_RenderSetScale(renderer_, float(targetFactor_), float(targetFactor_));
      DrawScene(sprite);
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      SDL_FRect dst{box.x, box.y, box.w, box.h};
      SDL_RenderCopyF(renderer_, target_, nullptr, &dst);
    }
    return true;
  }

  // A window surface of exactly the picture's size is drawn into directly; any other size gets the
  // picture drawn apart and stretched into it: by whole pixels when the size is a whole multiple
  // (sharp, and cheaper), smoothed otherwise, between black bars when it does not fill the window.
  // Only what changed is drawn and, enlarged by whole pixels, stretched; a smoothed picture is
  // stretched whole when anything changed.
  bool DrawOnCanvas(int32_t sprite = 0) {
    SDL_Surface* window = SDL_GetWindowSurface(window_);
    if (!window) return false;
    if (window != windowSurface_ || window->w != windowW_ || window->h != windowH_) {
      windowSurface_ = window;
      windowW_ = window->w;
      windowH_ = window->h;
      Invalidate();
    }
    const bool direct = window->w == kScreenW && window->h == kScreenH;
    if (!direct && (!canvas_ || canvas_->format->format != window->format->format)) {
      if (canvas_) SDL_FreeSurface(canvas_);
      canvas_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, window->format->format);
      if (!canvas_) return false;
      Invalidate();
    }
    scene_->SetCanvas(direct ? window : canvas_);
    const SDL_Rect all{0, 0, window->w, window->h};
    if (sprite) {
      scene_->DrawOnly(sprite);
      changed_.assign(1, SDL_Rect{0, 0, kScreenW, kScreenH});
      sendWhole_ = true;
    } else {
      changed_ = scene_->DrawChanges();
    }
    const bool whole =
        sendWhole_ || (changed_.size() == 1 && changed_[0].w == kScreenW && changed_[0].h == kScreenH);
    sendWhole_ = false;
    sent_.clear();
    if (direct) {
      if (whole) {
        sent_.assign(1, all);
      } else {
        sent_ = changed_;
      }
      return true;
    }
    PictureBox f = Letterbox(true);
    SDL_Rect box{int(f.x), int(f.y), int(f.w), int(f.h)};
    const bool sharp = box.w % kScreenW == 0 && box.h % kScreenH == 0 && box.w / kScreenW == box.h / kScreenH;
    if (sharp && !whole) {
      EnlargeChanges(canvas_, changed_, window, box, sent_);
      return true;
    }
    if (!whole && changed_.empty()) return true;
    if (box.w != window->w || box.h != window->h) {
      SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
    }
    if (sharp) {
      SDL_SoftStretch(canvas_, nullptr, window, &box);
    } else {
      SDL_SoftStretchLinear(canvas_, nullptr, window, &box);
    }
    sent_.assign(1, all);
    return true;
  }

  // Sends the rectangles drawn to the window; true when that worked or there was nothing to send.
  bool SendToWindow() {
    if (sent_.empty()) return true;
    if (sent_.size() == 1 && sent_[0].x == 0 && sent_[0].y == 0) {
      SDL_Surface* window = SDL_GetWindowSurface(window_);
      if (window && sent_[0].w == window->w && sent_[0].h == window->h)
        return SDL_UpdateWindowSurface(window_) == 0;
    }
    return SDL_UpdateWindowSurfaceRects(window_, sent_.data(), int(sent_.size())) == 0;
  }

  // A window exactly the picture's size is drawn into directly: the pass through the target texture
  // would only copy the same pixels again.
  bool DrawsOneToOne() {
    int w = 0, h = 0;
    return SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w == kScreenW && h == kScreenH;
  }

  // Where the 800 x 600 picture sits, scaled to fit and centred, in drawable pixels or in window
  // coordinates (they differ on high-DPI screens).
  PictureBox Letterbox(bool pixels) {
    int w, h;
    if (!pixels) {
      SDL_GetWindowSize(window_, &w, &h);
    } else if (renderer_) {
      SDL_GetRendererOutputSize(renderer_, &w, &h);
    } else {
      SDL_Surface* window = SDL_GetWindowSurface(window_);
      w = window ? window->w : kScreenW;
      h = window ? window->h : kScreenH;
    }
    return FitPicture(w, h);
  }

  bool MakeTarget(int factor) {
    SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET,
                                            kScreenW * factor, kScreenH * factor);
    if (!target) return false;
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);  // the picture is opaque: a plain copy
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
  SDL_Surface* canvas_ = nullptr;  // CPU drawing into a window of another size than the picture
  // CPU drawing: the window surface last drawn into, and its size.
  SDL_Surface* windowSurface_ = nullptr;
  int windowW_ = 0, windowH_ = 0;
  std::vector<SDL_Rect> changed_;  // of the picture, drawn this frame
  std::vector<SDL_Rect> sent_;     // of the window, to be sent to it
  bool sendWhole_ = true;
  int targetFactor_ = 1;
  bool accelerated_ = false;
  bool prepared_ = false;  // a drawn picture waits to be shown
  bool fullScreen_;
  bool awaitingActivation_;  // started minimised and not yet brought up: nothing is shown
  bool fullScreenPending_;   // made as a window to start minimised; full screen once brought up
  std::unique_ptr<SceneRenderer> scene_;
};

bool WindowBackend::Screenshot(const std::string& pngFile) {
  if (!renderer_) {
    if (!DrawOnCanvas() || !SendToWindow() || !scene_->Canvas()) return false;
    SDL_Surface* canvas = scene_->Canvas();
    return IMG_SavePNG(canvas, pngFile.c_str()) == 0;
  }
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_RGBA32);
  if (!shot) return false;
  if (target_) {
    // The target holds the last frame only when the window is scaled; draw it afresh either way,
    // at 800 x 600 into its corner.
    SDL_SetRenderTarget(renderer_, target_);
    scene_->Draw();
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
        backend.Invalidate();
        Deliver(WindowEvent::Maximise);
        break;
      case SDL_WINDOWEVENT_RESTORED:
        backend.Invalidate();
        Deliver(WindowEvent::Restore);
        break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        backend.Invalidate();
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        backend.Activated();
        Deliver(WindowEvent::Activate);
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        LetGoOfKeys();
        Deliver(WindowEvent::Deactivate);
        break;
      default:
        break;
    }
  }

  // Keys let go while another window has the focus must not stay held. Alt held as the focus goes
  // is Alt+Tab whose Tab the window manager kept for itself: the game gets both held for its next
  // run event, as it would have without a window manager, and then neither. (SDL lets go of the
  // keys itself just before it says the focus went, in the same batch of events: what counts is
  // Alt held at the start of the batch or pressed within it.)
  void LetGoOfKeys() {
    const bool alt = altInPump_ || AltHeld();
    InputReleaseAll();
    if (!alt) return;
    InputKey(keyLeftAlt, true, false);
    InputKey(keyTab, true, false);
    releaseAfterRun_ = true;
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
        altInPump_ = altInPump_ || AltHeld();
        break;
      case SDL_KEYUP:
        InputKey(DirectInputCode(e.key.keysym.scancode), false, false);
        break;
      case SDL_TEXTINPUT:
        InputText(e.text.text);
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

  static bool AltHeld() { return iKeyDown(keyLeftAlt) || iKeyDown(keyRightAlt); }

  void Pump() {
    altInPump_ = AltHeld();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    if (g_terminate.exchange(0)) Deliver(WindowEvent::Terminate);
  }

  void RunEvent() {
    SceneBeginRunEvent();
    if (events.onRun) events.onRun();
    SceneEndRunEvent();
    FollowTextInput();
    if (releaseAfterRun_) InputReleaseAll();
    releaseAfterRun_ = false;
  }

  // SDL's text input (and with it an input method's window) is on only while the game wants text.
  void FollowTextInput() {
    const bool wanted = TheScene().input.textOn;
    if (wanted == textInputOn_) return;
    textInputOn_ = wanted;
    if (wanted)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }

  void Run();
  void DecodeAhead(Uint64 due, Uint64 frequency, uint64_t n);
  bool allDecoded_ = false;
  bool textInputOn_ = false;
  bool releaseAfterRun_ = false;  // keys made held for one run event only
  bool altInPump_ = false;
};

void SleepUntil(Uint64 counter, Uint64 frequency) {
  Uint64 now = SDL_GetPerformanceCounter();
  if (now >= counter) return;
  std::this_thread::sleep_for(std::chrono::nanoseconds((counter - now) * 1000000000ull / frequency));
}

// Run event n is due at start + n / 75 s, computed from the start every time so that the pace
// cannot drift. Its frame is run and drawn a little ahead (FrameLead) and shown when due. After a
// stall a few missed events are made up, then the clock starts afresh.
void Loop::Run() {
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 start = SDL_GetPerformanceCounter();
  uint64_t n = 0;
  auto due = [&](uint64_t k) { return start + k * frequency / kRate; };
  FrameLead lead(frequency, kRate);
  bool padsOpen = false;
  Scene& scene = TheScene();
  while (!scene.exitRequested) {
    SleepUntil(due(n + 1) - lead.Ticks(), frequency);
    const Uint64 woke = SDL_GetPerformanceCounter();
    Pump();
    for (int ran = 0; !scene.exitRequested && ran < kMaxCatchUp; ++ran) {
      if (SDL_GetPerformanceCounter() + lead.Ticks() < due(n + 1)) break;
      ++n;
      ++scene.frame;
      RunEvent();
    }
    if (SDL_GetPerformanceCounter() >= due(n + 1)) {
      start = SDL_GetPerformanceCounter();
      n = 0;
    }
    if (backend.Prepare()) {
      lead.Took(SDL_GetPerformanceCounter() - woke);
      SleepUntil(due(n), frequency);
      backend.Show();
    }
    // Optional and slow to start: after the first frames are on screen, and not while the audio
    // device opens (starting a subsystem is not safe from two threads at once).
    if (!padsOpen && !EngineAudioOpening()) {
      padsOpen = true;
      SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    DecodeAhead(due(n + 1) - lead.Ticks(), frequency, n);
    if (backend.DrawsOnCpu()) ReleaseUnusedPictures();
  }
}

// Drawn on the CPU, a picture is decoded when it is first drawn, which would make that frame late
// (the sun and the cloud as the intro ends). Spare time between frames decodes the pictures of
// shown sprites ahead of that instead. A GPU renderer keeps its own copy of
// each picture and needs the decoded one only for as long as it takes to make that.
void Loop::DecodeAhead(Uint64 due, Uint64 frequency, uint64_t n) {
  if (!backend.DrawsOnCpu() || (allDecoded_ && n % kDecodeAheadRecheck != 0)) return;
  const Uint64 now = SDL_GetPerformanceCounter();
  if (now + kDecodeAheadMs * frequency / 1000 > due) return;
  allDecoded_ = !DecodeOnePicture();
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

// True when the renderer is OpenGL drawn by the CPU (Mesa's llvmpipe, softpipe or swrast).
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

#ifndef _WIN32
bool AnyDeviceFile(const char* folder, const char* prefix) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && access(entry.path().c_str(), R_OK | W_OK) == 0) return true;
  }
  return false;
}

// Whether the X server offers direct rendering (DRI2, DRI3 or NVIDIA's GLX). Xvfb and remote
// displays do not, and then OpenGL is Mesa on the CPU. Asked over a connection of our own through
// the Xlib that SDL has loaded already, so that no OpenGL library is loaded to find out.
bool XServerRendersDirectly() {
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!xlib) return true;  // not what we can ask: trust the device nodes
  using Open = void* (*)(const char*);
  using Query = int (*)(void*, const char*, int*, int*, int*);
  using Close = int (*)(void*);
  auto open = reinterpret_cast<Open>(dlsym(xlib, "XOpenDisplay"));
  auto query = reinterpret_cast<Query>(dlsym(xlib, "XQueryExtension"));
  auto close = reinterpret_cast<Close>(dlsym(xlib, "XCloseDisplay"));
  void* display = open && query && close ? open(nullptr) : nullptr;
  bool direct = true;
  if (display) {
    int opcode, event, error;
    direct = query(display, "DRI3", &opcode, &event, &error) ||
             query(display, "DRI2", &opcode, &event, &error) ||
             query(display, "NV-GLX", &opcode, &event, &error);
    close(display);
  }
  dlclose(xlib);
  return direct;
}
#endif

// True when OpenGL could only be emulated on the CPU: no graphics device to open, software
// rendering forced, or an X server without direct rendering. Decided before the window exists,
// without loading OpenGL (which would map LLVM and start its threads for nothing).
bool OnlySoftwareGl() {
#ifdef _WIN32
  return false;  // Windows draws through Direct3D, not OpenGL
#else
  const char* forced = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
  if (forced && *forced && std::strcmp(forced, "0") != 0) return true;
  if (!AnyDeviceFile("/dev/dri", "renderD") && !AnyDeviceFile("/dev/dri", "card") &&
      !AnyDeviceFile("/dev", "nvidia"))
    return true;
  return std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0 && !XServerRendersDirectly();
#endif
}

// How the picture reaches the screen. With a GPU: the accelerated renderer on an OpenGL window
// made as such from the start (SDL would otherwise make the window again). With only CPU-emulated
// OpenGL: SDL's software renderer drawing into the window's own surface, with no OpenGL in between;
// emulated OpenGL costs about twice the time per frame, its threads and a large library. A
// renderer asked for by name is used as asked.
struct RendererChoice {
  bool software = false;
  Uint32 windowFlags = 0;
};

RendererChoice ChooseRenderer() {
  RendererChoice choice;
  const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  choice.software = named ? std::strcmp(named, "software") == 0 : OnlySoftwareGl();
  if (choice.software) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  } else if (!named) {
    choice.windowFlags = SDL_WINDOW_OPENGL;
  }
  return choice;
}

// The GPU renderer, or null when the window is to be drawn on the CPU: by choice, or because the
// renderer turned out to be OpenGL emulated on the CPU after all.
SDL_Renderer* CreateRenderer(SDL_Window* window, const RendererChoice& choice) {
  if (choice.software) return nullptr;
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (r && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && OnSoftwareGl(r)) {
    SDL_DestroyRenderer(r);
    r = nullptr;
  }
  if (!r) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return r;
}

// Large buffers (decoded pictures, their scaled copies, decoding scratch) are mapped on their own
// and given back when freed. glibc otherwise raises this threshold after the first such free and
// keeps later ones in its heap, where freed memory stays resident.
void KeepLargeBuffersApart() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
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

const char* HostLogFile() {
  // On Windows SDL_getenv's text lasts only until its next call: the name is kept as a copy.
  static const std::string file = [] {
    const char* value = SDL_getenv("TUMBLEWICK_HOST_LOG");
    return std::string(value ? value : "");
  }();
  return file.empty() ? nullptr : file.c_str();
}

}  // namespace

bool EngineHostLogging() {
  return HostLogFile() != nullptr;
}

void EngineHostLog(const char* what) {
  const char* file = HostLogFile();
  if (!file) return;
  std::FILE* out = std::fopen(file, "a");
  if (!out) return;
  std::fprintf(out, "%ld %s\n", long(getpid()), what);
  std::fclose(out);
}

void EngineSetPresentHook(void (*hook)()) {
  g_presentHook = hook;
}

double EngineStartupSeconds() {
  return g_startupSeconds;
}

namespace {

std::optional<WindowPlace> g_lastPlace;

// The usable area of every screen.
std::vector<WindowPlace> UsableScreens() {
  std::vector<WindowPlace> screens;
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(i, &r) == 0) screens.push_back({r.x, r.y, r.w, r.h});
  }
  return screens;
}

// Kept when the window ends as a normal window; a full-screen, minimised or maximised end keeps
// nothing, so that the place it had as a window is the one remembered.
void RememberPlace(SDL_Window* window) {
  const Uint32 flags = SDL_GetWindowFlags(window);
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_HIDDEN))
    return;
  // The place is the frame's corner: window managers put a new window's frame where it asks.
  WindowPlace place;
  int top = 0, left = 0;
  SDL_GetWindowPosition(window, &place.x, &place.y);
  SDL_GetWindowSize(window, &place.w, &place.h);
  if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) == 0) {
    place.x -= left;
    place.y -= top;
  }
  g_lastPlace = place;
}

}  // namespace

bool EngineLastWindowPlace(WindowPlace& place) {
  if (!g_lastPlace) return false;
  place = *g_lastPlace;
  return true;
}

int EngineRunWindowed(const HostConfig& config, const EngineEvents& events,
                      const std::function<void(WindowEvent)>& onWindowEvent) {
  g_hostBegin = SDL_GetPerformanceCounter();
  g_startupSeconds = 0;
  KeepLargeBuffersApart();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (!OpenDisplay()) return 1;
  // One window, made once at its size and hidden until its renderer is ready, so that nothing
  // flickers and no window is made twice. In a window it is as large as the desktop allows in whole
  // multiples of the picture; the player may resize it, and the picture is scaled to fit with bars.
  // A window that starts minimised is made as a window in either mode and goes full screen when
  // it is first brought up (a full-screen window would be mapped full screen at once). On X11 SDL
  // cannot make it minimised (the window manager maps it normal): it is made hidden and mapped
  // iconic here; elsewhere SDL makes it minimised.
  const RendererChoice choice = ChooseRenderer();
  const bool fullScreenNow = config.fullScreen && !config.startMinimised;
  const bool mapIconic = config.startMinimised && std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | choice.windowFlags |
                 (fullScreenNow ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE) |
                 (config.startMinimised && !mapIconic ? SDL_WINDOW_MINIMIZED : SDL_WINDOW_HIDDEN);
  SDL_Rect usable{0, 0, kScreenW, kScreenH};
  const int factor = !config.fullScreen && SDL_GetDisplayUsableBounds(0, &usable) == 0
                         ? WindowFactor(usable.w, usable.h)
                         : 1;
  WindowPlace place{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), kScreenW * factor,
                    kScreenH * factor};
  if (!config.fullScreen && config.hasPlace && PlaceFits(config.place, UsableScreens())) place = config.place;
  g_lastPlace.reset();
  SDL_Window* window = SDL_CreateWindow(config.title.c_str(), place.x, place.y, place.w, place.h, flags);
  if (window) SDL_SetWindowMinimumSize(window, kScreenW / 4, kScreenH / 4);
  SDL_StopTextInput();  // SDL starts with it on; the game turns it on for its text fields
  SDL_Renderer* renderer = window ? CreateRenderer(window, choice) : nullptr;
  if (!window || (!renderer && !SDL_GetWindowSurface(window))) {
    std::fprintf(stderr, "tumblewick: cannot open the window (%s)\n", SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 1;
  }
  if (!config.startMinimised) {
    SDL_ShowWindow(window);
    EngineHostLog(config.fullScreen ? "shown full screen" : "shown in a window");
  } else if (!mapIconic || MapWindowIconic(window)) {
    EngineHostLog("shown minimised");
  } else {
    SDL_ShowWindow(window);
    SDL_MinimizeWindow(window);
    EngineHostLog("shown, then minimised");
  }
  Scene& scene = TheScene();
  scene.headless = false;
  scene.clock = ClockMode::Real;
  scene.exitRequested = false;
  {
    SignalGuard signals;
    WindowBackend backend(window, renderer, config);
    SetActiveBackend(&backend);
    if (events.onInit) events.onInit();
    backend.Present();
    Loop loop{backend, events, onWindowEvent, {}};
    loop.Run();
    if (events.onExit) events.onExit();
    EngineAudioOpen();  // the opening thread, if any, ends before the program does
    SetActiveBackend(nullptr);
  }
  RememberPlace(window);
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
  return 0;
}
