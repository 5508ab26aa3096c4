// The game run inside the test process, as the simulator runs it: a private game folder, and starts
// that behave like new processes (a restart is a new start in the same folder, which reads the
// restart record and resumes).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/Globals.h"
#include "core/SimOptions.h"
#include "engine/Host.h"
#include "engine/Paths.h"
#include "helpers/GameFolder.h"
#include "online/ConnThread.h"
#include "shell/App.h"

class InProcessGame : public ::testing::Test {
 protected:
  std::filesystem::path Dir;
  std::unique_ptr<HeadlessHost> Host;

  void TearDown() override {
    CloseHost();
    if (!Dir.empty()) std::filesystem::remove_all(Dir);
  }

  // A private game folder: the generated pictures and sounds linked in, no player's files yet. In
  // memory where the system has such a folder: many saves with their flushes to a disk would take
  // long, and durability is not what these tests are about.
  void NewFolder(const std::string& name, uint32_t seed) {
    namespace fs = std::filesystem;
    CloseHost();
    std::error_code error;
    const fs::path base =
        fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    Dir = base / ("tw-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    MakeGameFolder(Dir);
    SetGameFolder(Dir.string());
    SimSeedSet = true;
    SimSeed = seed;
  }

  // A new process in the folder: it reads the restart record, if any, and resumes.
  void Start() {
    CloseHost();
    // A new process starts without the last one's score exchange: the object a send made would
    // otherwise be left behind by the new start, as it never is by a real restart.
    delete ScoreThread;
    ScoreThread = nullptr;
    SetGameState(gsNone);
    MenuScene = 0;
    RestartRecord = TRestartRecord{};
    // The shell's plain values as a new process has them (the objects are all made anew).
    Song = 0;
    LastSongOrder = 0;
    NewRecordRow = 0;
    RestorePending = 0;
    SavedMusicOn = 0;
    SavedSoundOn = 0;
    CameraLocation = Vector3(0, 0, -10);
    IntroCounter = -1.0L;
    IntroAngle = 0;
    IntroZoomFrames = 0;
    BackgroundScale = Vector2(0, 0);
    BackgroundLocation = Vector2(0, 0);
    SunScale = Vector2(6.4f, 6.4f);
    SunAngle = 0;
    SunPhase = 0;
    LastPointerX = 0;
    LastPointerY = 0;
    Host = std::make_unique<HeadlessHost>();
    AppCreate();
    Host->Open(AppEngineEvents());
  }

  void CloseHost() {
    if (Host) Host->Close();
    Host.reset();
  }

  void Frame(const std::vector<ScriptedEvent>& events) { Host->Frame(events, AppWindowEvent); }

  // The maximise command: the game saves and restarts itself in the other mode.
  void Maximise() {
    ScriptedEvent maximise{ScriptedEvent::Window};
    maximise.window = WindowEvent::Maximise;
    Frame({maximise});
  }
};
