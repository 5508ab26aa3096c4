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
#include "helpers/FrameDriver.h"
#include "level/SmallLevel.h"

class SmallLevelTest : public ::testing::Test, protected TFrameDriver {
 protected:
  void SetUp() override {
    OpenHost({[] { Camera = iCameraCreate(0, 0, 1, 1); },
              [this] {
                if (update_) update_();
              },
              {}});
  }

  // The actors hold engine objects: a test's fixture lets them go here, before the engine closes.
  virtual void Release() {}

  void TearDown() override {
    update_ = nullptr;
    Release();
    host_->Close();
    host_.reset();
  }

  TSmallLevel level_;
  std::function<void()> update_;  // one frame of the actors under test
};
