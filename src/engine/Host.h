// Hosting the engine: a backend opens (a window, or nothing when headless), runs the initialisation
// event once, the run event 75 times per second and the exit event when the loop ends.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct EngineEvents {
  std::function<void()> onInit;
  std::function<void()> onRun;
  std::function<void()> onExit;
};

// A window's place on the desktop and its size, in the desktop's coordinates.
struct WindowPlace {
  int x = 0, y = 0, w = 0, h = 0;
};

struct HostConfig {
  std::string title = "Tumblewick";
  bool fullScreen = false;
  bool startMinimised = false;
  // Where the window was last time: used in a window when it fits the current screens.
  bool hasPlace = false;
  WindowPlace place;
};

// The state of the main window.
enum class WindowState { Normal, Minimised, Maximised };

// A message from the window system, delivered to the game between frames.
enum class WindowEvent {
  Close,
  Minimise,
  Maximise,
  Restore,
  Activate,
  Deactivate,
  CaptionDoubleClick,
  Terminate
};

// Runs the SDL backend until iExit or the window going away. Returns 0, or non-zero when no
// display is available (after one line on stderr).
int EngineRunWindowed(const HostConfig& config, const EngineEvents& events,
                      const std::function<void(WindowEvent)>& onWindowEvent);
// The window's place and size as the last run of EngineRunWindowed left it, when it ended as a
// normal window (not full screen, minimised or maximised). False otherwise, and on the headless host.
bool EngineLastWindowPlace(WindowPlace& place);

// With TUMBLEWICK_HOST_LOG naming a file, the SDL backend appends a line there for each step of the
// window's life ("PID shown minimised", "PID activated", "PID full screen", "PID first frame shown"),
// and the game may add its own: how a test sees from outside what the window did, in what order.
void EngineHostLog(const char* what);
bool EngineHostLogging();

// Headless backend: no window, no audio device, fixed clock (frame f at tick f*40/3 ms).
struct ScriptedEvent {
  enum Kind { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, Window, Text } kind;
  int32_t code = 0;    // key code (DirectInput) for key events
  float x = 0, y = 0;  // world units for MouseMove
  WindowEvent window = WindowEvent::Close;
  std::string text{};  // what a keyboard layout typed, as UTF-8 bytes (any bytes), for Text
};

class HeadlessHost {
 public:
  HeadlessHost();
  ~HeadlessHost();
  // Opens the headless engine and runs the initialisation event.
  void Open(const EngineEvents& events);
  // Applies the events, then runs one run event (frame numbers count from 1).
  void Frame(const std::vector<ScriptedEvent>& input, const std::function<void(WindowEvent)>& onWindowEvent);
  // True once iExit was called.
  bool Exited() const;
  // Renders the current scene as the player would see it and writes an 800 x 600 PNG.
  bool Screenshot(const std::string& pngFile);
  // Runs the exit event.
  void Close();
  int64_t FrameNumber() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
