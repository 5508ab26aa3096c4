// A game on the headless engine: the globals the game reads, the game's resources, and a frame
// runner that does what the frame loop does for states 2 and 15, with the main form's timers.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "engine/Engine.h"
#include "engine/EngineDebug.h"
#include "engine/Host.h"
#include "engine/Paths.h"
#include "game/Game.h"
#include "helpers/FrameDriver.h"
#include "menus/ExitMenu.h"
#include "menus/RecordInputMenu.h"
#include "shell/MainForm.h"

class LevelTest : public ::testing::Test, protected TFrameDriver {
 protected:
  void SetUp() override {
    OpenHost({[] { CreateWorld(); }, [this] { RunEvent(); }, {}});
  }

  void TearDown() override {
    Game->ClearLevel();
    delete Game;
    Game = nullptr;
    host_->Close();
    host_.reset();
  }

  // What start-up makes before the game's resources, then the resources themselves.
  static void CreateWorld() {
    Camera = iCameraCreate(0, 0, 1, 1);
    CameraLocation = Vector3(0, 0, -10);
    iCameraLocationSet(Camera, CameraLocation);
    LoadingSprite = iSpriteCreate("data\\sprite.x", Camera);
    GameOverSprite = iSpriteCreate("data\\sprite.x", Camera);
    CursorSprite = iSpriteCreate("data\\sprite.x", Camera);
    Font = iFontCreate("data\\_font\\Comic Sans MS.wid", Camera);
    delete MainForm;
    MainForm = new TMainForm;
    delete ExitMenu;
    ExitMenu = new TExitMenu;
    ExitMenu->BuildSprites();
    delete RecordInputMenu;
    RecordInputMenu = new TRecordInputMenu;
    RecordInputMenu->BuildSprites();
    Game = new TGame;
    Game->CreateResources();
    SetGameState(gsMainMenu);
  }

  // The frame loop's steps for the game, in its order.
  void RunEvent() {
    MainForm->RunTimers();
    if (during_) during_();
    if (GameState == gsPlaying) Game->Update();
    if (GameState == gsLevelStart) {
      Game->StartLevel();
      SetGameState(gsPlaying);
    }
    if (after_) after_();
  }

  // Starts the next level the way the main menu does and runs the frame that builds it.
  void StartLevel() {
    SetGameState(gsLevelStart);
    Frames(1);
  }

  // The level's ship descent (160 frames), walk-out start (1) and walk-out (40), then the frame
  // that ends the arrival.
  void PlayArrival() { Frames(160 + 1 + 40 + 1); }

  static Vector2 SpriteAt(THandle sprite) {
    Vector2 at;
    iSpriteLocation(sprite, at);
    return at;
  }

  std::function<void()> during_;  // runs before the game's update of each frame
  std::function<void()> after_;   // runs after it
};
