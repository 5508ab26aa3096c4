// The headless backend: no window, no audio device, a fixed clock, scripted input, and the software
// drawing of the window without a GPU (on the CPU) making the same picture only when a screenshot is
// asked for.
#include <SDL.h>
#include <SDL_image.h>

#include "engine/Backend.h"
#include "engine/Draw.h"
#include "engine/Host.h"

namespace {

class HeadlessBackend : public Backend {
 public:
  ~HeadlessBackend() override {
    // The renderer goes first because it was built to draw into surface_.
    scene_.reset();
    if (surface_) SDL_FreeSurface(surface_);
  }

  void RenderNow(int32_t) override { ++renders; }
  void WarpPointer(float x, float y) override {
    // From 0..1 with y down to world units with y up: (0.75, 0.25) becomes (8, 6).
    pointerX = x * 32 - 16;
    pointerY = 12 - y * 24;
  }
  void HideSystemPointer(bool) override {}
  WindowState State() override { return state; }
  void Minimise() override { Change(WindowState::Minimised, WindowEvent::Minimise); }
  void Restore() override { Change(WindowState::Normal, WindowEvent::Restore); }
  bool Windowed() override { return true; }
  bool PointerWorld(double& x, double& y) override {
    // The edges count as inside; beyond them x and y are left untouched.
    if (pointerX < -16 || pointerX > 16 || pointerY < -12 || pointerY > 12) return false;
    x = pointerX;
    y = pointerY;
    return true;
  }
  bool Screenshot(const std::string& pngFile) override {
    // The canvas is made for the first screenshot and kept for later ones. If making it fails,
    // scene_ stays null and the next call tries again.
    if (!scene_ && !OpenCanvas()) return false;
    scene_->Draw();
    return IMG_SavePNG(surface_, pngFile.c_str()) == 0;
  }

  // A window-state change made by the game reaches it as an event before the next frame, as it
  // does from a real window.
  void Change(WindowState to, WindowEvent event) {
    // Asking for the state already held queues nothing, so the game gets one event per real
    // change.
    if (state == to) return;
    state = to;
    pending.push_back(event);
  }

  WindowState state = WindowState::Normal;
  float pointerX = 0, pointerY = 0;
  int64_t renders = 0;
  std::vector<WindowEvent> pending;

 private:
  bool OpenCanvas() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface_) return false;
    scene_ = std::make_unique<SceneRenderer>(surface_);
    return true;
  }

  SDL_Surface* surface_ = nullptr;
  std::unique_ptr<SceneRenderer> scene_;
};

void Deliver(WindowEvent event, const std::function<void(WindowEvent)>& onWindowEvent) {
  // Without a handler, a request to close or terminate still ends the run; other events are
  // dropped.
  if (onWindowEvent) {
    onWindowEvent(event);
  } else if (event == WindowEvent::Close || event == WindowEvent::Terminate) {
    iExit();
  }
}

}  // namespace

struct HeadlessHost::Impl {
  HeadlessBackend backend;
  EngineEvents events;
  bool open = false;
};

HeadlessHost::HeadlessHost() : impl_(std::make_unique<Impl>()) {
  Scene& scene = TheScene();
  // The scene is shared by the whole process, so a new host wipes whatever an earlier one left in
  // it.
  scene = Scene{};
  scene.headless = true;
  scene.clock = ClockMode::Fixed;
  SetActiveBackend(&impl_->backend);
}

HeadlessHost::~HeadlessHost() {
  // Another host may have registered its own backend since; that one must stay active.
  if (ActiveBackend() == &impl_->backend) SetActiveBackend(nullptr);
}

void HeadlessHost::Open(const EngineEvents& events) {
  impl_->events = events;
  impl_->open = true;
  if (events.onInit) events.onInit();
}

void HeadlessHost::Frame(const std::vector<ScriptedEvent>& input,
                         const std::function<void(WindowEvent)>& onWindowEvent) {
  Scene& scene = TheScene();
  HeadlessBackend& b = impl_->backend;
  ++scene.frame;
  std::vector<WindowEvent> pending;
  // The queue is emptied before delivery: a handler that calls Minimise or Restore adds to
  // b.pending, which waits for the next frame and does not disturb the loop below.
  pending.swap(b.pending);
  for (WindowEvent event : pending) Deliver(event, onWindowEvent);
  for (const ScriptedEvent& e : input) {
    switch (e.kind) {
      case ScriptedEvent::KeyDown:
        InputKey(e.code, true, false);
        break;
      case ScriptedEvent::KeyUp:
        InputKey(e.code, false, false);
        break;
      case ScriptedEvent::MouseMove:
        b.pointerX = e.x;
        b.pointerY = e.y;
        // The inverse of WarpPointer: world (8, 6) gives (24 / 32, 6 / 24) = (0.75, 0.25).
        // Positions off the screen are passed on unclamped.
        InputPointer((e.x + 16) / 32, (12 - e.y) / 24);
        break;
      case ScriptedEvent::MouseDown:
        InputButton(true);
        break;
      case ScriptedEvent::MouseUp:
        InputButton(false);
        break;
      case ScriptedEvent::Window:
        // The state is set directly, since Change would also queue the event and the game would
        // get it again next frame. It is set before Deliver so that the handler already sees the
        // new state.
        if (e.window == WindowEvent::Minimise) b.state = WindowState::Minimised;
        if (e.window == WindowEvent::Maximise) b.state = WindowState::Maximised;
        if (e.window == WindowEvent::Restore) b.state = WindowState::Normal;
        Deliver(e.window, onWindowEvent);
        break;
      case ScriptedEvent::Text:
        InputText(e.text.c_str());
        break;
    }
  }
  // All input is applied before this call, so that this frame's run event sees it.
  SceneBeginRunEvent();
  if (impl_->events.onRun) impl_->events.onRun();
  SceneEndRunEvent();
}

bool HeadlessHost::Exited() const {
  return TheScene().exitRequested;
}

bool HeadlessHost::Screenshot(const std::string& pngFile) {
  return impl_->backend.Screenshot(pngFile);
}

void HeadlessHost::Close() {
  if (!impl_->open) return;
  // Cleared before onExit runs, so the exit event happens once per Open even if Close is called
  // again, or from within onExit.
  impl_->open = false;
  if (impl_->events.onExit) impl_->events.onExit();
}

int64_t HeadlessHost::FrameNumber() const {
  return TheScene().frame;
}
