// Frames of the headless engine and keys pressed through it, for the fixtures that drive a test frame
// by frame: the fixture opens `host_` (OpenHost), the tests run frames and press keys.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/GameState.h"
#include "core/Random.h"
#include "engine/Host.h"
#include "engine/Paths.h"
#include "engine/ScanCodes.h"

class TFrameDriver {
 protected:
  static constexpr int32_t kLeft = keyLeft, kRight = keyRight, kUp = keyUp, kDown = keyDown;
  static constexpr int32_t kCtrl = keyLeftCtrl, kRightCtrl = keyRightCtrl;

  // Makes and opens `host_` on the game's folder with the settings a new player has, sound on, and
  // the game's generator seeded with 1: the start every frame-driven fixture makes.
  void OpenHost(const EngineEvents& events) {
    SetGameFolder(TW_GAME_DIR);
    Settings = TSettings{};
    Settings.SoundOn = 1;
    host_ = std::make_unique<HeadlessHost>();
    host_->Open(events);
    Randomize(1);
  }

  void Frame(const std::vector<ScriptedEvent>& input = {}) { host_->Frame(input, {}); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Down(int32_t key) { Frame({{ScriptedEvent::KeyDown, key}}); }
  void Up(int32_t key) { Frame({{ScriptedEvent::KeyUp, key}}); }
  // Pressed for one frame, released before the next.
  void Press(int32_t key) {
    Down(key);
    Up(key);
  }

  // Frames until the predicate holds, at most `limit`; the number run.
  template <typename Pred>
  int RunUntil(Pred done, int limit = 1000) {
    int n = 0;
    for (; !done() && n < limit; ++n) Frame();
    return n;
  }

  std::unique_ptr<HeadlessHost> host_;
};
