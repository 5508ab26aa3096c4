// The headless engine with the game's folder and a camera, and nothing of the game: the actors of
// a small hand-built level run in it, with the update a test chooses run once per frame.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/GameState.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "engine/Engine.h"
#include "engine/Host.h"
#include "engine/Paths.h"
#include "level/SmallLevel.h"

class SmallLevelTest : public ::testing::Test {
 protected:
  static constexpr int32_t kLeft = 203, kRight = 205, kUp = 200, kDown = 208, kCtrl = 29;

  void SetUp() override {
    SetGameFolder(TW_GAME_DIR);
    Settings = TSettings{};
    Settings.SoundOn = 1;
    host_ = std::make_unique<HeadlessHost>();
    host_->Open({[] { Camera = iCameraCreate(0, 0, 1, 1); },
                 [this] {
                   if (update_) update_();
                 },
                 {}});
    Randomize(1);
  }

  // The actors hold engine objects: a test's fixture lets them go here, before the engine closes.
  virtual void Release() {}

  void TearDown() override {
    update_ = nullptr;
    Release();
    host_->Close();
    host_.reset();
  }

  void Frame(const std::vector<ScriptedEvent>& input = {}) { host_->Frame(input, {}); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Down(int32_t key) { Frame({{ScriptedEvent::KeyDown, key}}); }
  void Up(int32_t key) { Frame({{ScriptedEvent::KeyUp, key}}); }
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

  TSmallLevel level_;
  std::function<void()> update_;  // one frame of the actors under test
  std::unique_ptr<HeadlessHost> host_;
};
