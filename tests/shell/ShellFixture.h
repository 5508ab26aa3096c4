// Runs the whole game on the headless engine in a private copy of the game folder: the generated
// pictures and sounds are linked in, the files the game writes land in the copy.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SceneQuery.h"
#include "core/GameState.h"
#include "core/SimOptions.h"
#include "engine/Engine.h"
#include "engine/Host.h"
#include "engine/Paths.h"
#include "helpers/GameFolder.h"
#include "shell/App.h"

class ShellTest : public ::testing::Test {
 protected:
  std::filesystem::path Dir;
  std::unique_ptr<HeadlessHost> Host;

  void SetUp() override {
    namespace fs = std::filesystem;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process number keeps apart two builds' runs of the same test on one machine.
    Dir = fs::temp_directory_path() / (std::string("tw-shell-") + info->test_suite_name() + "-" + info->name() +
                                       "-" + std::to_string(::getpid()));
    MakeGameFolder(Dir);
    SetGameFolder(Dir.string());
    SimSeedSet = true;
    SimSeed = 12345;
  }

  void TearDown() override {
    if (Host) Host->Close();
    Host.reset();
    std::filesystem::remove_all(Dir);
  }

  // Creates the main form and runs the engine's initialisation event.
  // The globals start as they do in a new process.
  void Start() {
    SetGameState(gsNone);
    MenuScene = 0;
    RestartRecord = TRestartRecord{};
    Host = std::make_unique<HeadlessHost>();
    AppCreate();
    Host->Open(AppEngineEvents());
  }

  void Frame(const std::vector<ScriptedEvent>& input = {}) { Host->Frame(input, AppWindowEvent); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }

  // Starts afresh and plays the intro to the first menu frame.
  void StartAtMenu() {
    Start();
    Frames(231);
  }

  static ScriptedEvent KeyDown(int32_t code) { return {ScriptedEvent::KeyDown, code}; }
  static ScriptedEvent KeyUp(int32_t code) { return {ScriptedEvent::KeyUp, code}; }
  static ScriptedEvent MouseTo(float x, float y) { return {ScriptedEvent::MouseMove, 0, x, y}; }
  static ScriptedEvent MouseDown() { return {ScriptedEvent::MouseDown}; }
  static ScriptedEvent MouseUp() { return {ScriptedEvent::MouseUp}; }
  // What the keyboard layout types (UTF-8, or any bytes), as a window's text event brings it.
  static ScriptedEvent Typed(const std::string& text) {
    ScriptedEvent event{ScriptedEvent::Text};
    event.text = text;
    return event;
  }

  // Text typed during one frame.
  void Type(const std::string& text) { Frame({Typed(text)}); }

  // A key pressed during one frame and released before the next.
  void Press(int32_t code) {
    Frame({KeyDown(code)});
    Frame({KeyUp(code)});
  }

  void ClickAt(float x, float y) {
    Frame({MouseTo(x, y), MouseDown()});
    Frame({MouseUp()});
  }

  static bool Shown(THandle sprite) { return SpriteShown(sprite); }

  std::string FilePath(const std::string& name) const { return (Dir / name).string(); }
};
