// What the hosts call: the main form's creation, the engine events, window messages handed over
// to the game thread, the program's end and the simulator's trace fields.
#include "shell/App.h"

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/Input.h"
#include "core/SafeFile.h"
#include "core/Settings.h"
#include "engine/Engine.h"
#include "engine/Paths.h"
#include "game/Game.h"
#include "game/GameTrace.h"
#include "menus/ExitMenu.h"
#include "menus/MainMenu.h"
#include "online/ConnThread.h"
#include "platform/Platform.h"
#include "shell/Dispatch.h"
#include "shell/GameOptions.h"
#include "shell/MainForm.h"
#include "shell/WindowPlaceFile.h"

namespace {

bool WindowModeGiven = false;  // the command line chose the window mode of this run

std::mutex WindowEventsLock;
std::vector<WindowEvent> PendingWindowEvents;

// The close button opens the exit question from the menus; elsewhere it is ignored.
void OnClose() {
  if (!CloseAsksExit(GameState)) return;
  MainMenu->Hide();
  ExitMenu->FSelected = 2;
  ExitMenu->Show();
  SetGameState(gsExitQuestion);
}

void OnMinimise() {
  if (GameState == gsPlaying) SetGameState(gsPaused);
  PlatformMinimiseWindow();
}

void OnActivate() {
  MainForm->FormActivate();
  if (Settings.Windowed) PlatformRestoreWindow();
}

void OnDeactivate() {
  if (GameState != gsPlaying) return;
  SetGameState(gsPaused);
  iSpriteShow(Game->FPauseSprite);
}

// A restart that started minimised has no game on screen until its first activation: the other
// messages find nothing to act on, except the maximise command, which brings the game up first so
// that the switch saves the game it resumed rather than an empty one.
bool HandleWhileWaiting(WindowEvent event) {
  if (!MainForm->WaitingForActivation()) return false;
  if (event == WindowEvent::Maximise) MainForm->FormActivate();
  return event != WindowEvent::Activate && event != WindowEvent::Maximise && event != WindowEvent::Terminate;
}

void HandleWindowEvent(WindowEvent event) {
  if (HandleWhileWaiting(event)) return;
  switch (event) {
    case WindowEvent::Close:
      OnClose();
      break;
    case WindowEvent::Minimise:
      OnMinimise();
      break;
    case WindowEvent::Maximise:
      SwitchWindowMode();
      break;
    case WindowEvent::CaptionDoubleClick:
      if (MenuScene) SwitchWindowMode();
      break;
    case WindowEvent::Activate:
      OnActivate();
      break;
    case WindowEvent::Deactivate:
      OnDeactivate();
      break;
    case WindowEvent::Restore:
      break;
    case WindowEvent::Terminate:
      MainForm->ThreeImpactExit();
      break;
  }
}

// The score exchange reports what became of it; the screens that follow belong to the menus, shown
// here between two frames while the waiting notice is still up.
void ApplyScoreOutcome() {
  TScoreOutcome outcome = TakeScoreOutcome();
  if (GameState != gsSending) return;
  switch (outcome) {
    case TScoreOutcome::Failed:
      SetGameState(gsSendFailed);
      break;
    case TScoreOutcome::Sent:
      ShowSentNotice();
      break;
    case TScoreOutcome::Unanswered:
      ShowMainMenuAfterSend();
      break;
    case TScoreOutcome::None:
      break;
  }
}

// For tests that watch the real game from outside: each new state goes to the host's log.
void LogStateChange() {
  static int logged = -1;
  if (!EngineHostLogging() || GameState == logged) return;
  logged = GameState;
  EngineHostLog(("state " + std::to_string(GameState)).c_str());
}

// Window messages arrive between frames; each is handled whole before the next frame runs.
void RunPendingWindowEvents() {
  std::vector<WindowEvent> events;
  {
    std::lock_guard<std::mutex> guard(WindowEventsLock);
    events.swap(PendingWindowEvents);
  }
  for (WindowEvent event : events) {
    try {
      HandleWindowEvent(event);
    } catch (const EInOutError& error) {
      ReportNotSaved(error);
    }
  }
}

}  // namespace

HostConfig AppCreate(std::optional<bool> windowed) {
  MainForm = new TMainForm;
  MainForm->FormCreate();
  WindowModeGiven = windowed.has_value();
  if (windowed) Settings.Windowed = *windowed ? 1 : 0;
  HostConfig config;
  config.fullScreen = Settings.Windowed != 1;
  config.startMinimised = RestartRecord.Restarted && !RestartRecord.VisibleStart;
  config.hasPlace = ReadWindowPlace(config.place);
  return config;
}

EngineEvents AppEngineEvents() {
  EngineEvents events;
  events.onInit = [] {
    if (!MainForm->WaitingForActivation()) MainForm->ThreeImpactInit();
  };
  // Once the engine is told to stop for a restart no frame work runs: the game saved for it is the
  // game last shown.
  events.onRun = [] {
    WriteStartupFiles();  // when the start waits for its activation, nothing else has written them
    RunPendingWindowEvents();
    if (MainForm->WaitingForActivation() || MainForm->Stopping()) return;
    MainForm->RunTimers();
    if (MainForm->Stopping()) return;
    ApplyScoreOutcome();
    MainForm->ThreeImpactRun();
    // Text is taken from the keyboard layout only while a field is typed into: elsewhere the
    // letter keys stay plain keys and no input method window opens over the game.
    iTextInputEnable(EditsText(GameState) ? 1 : 0);
    LogStateChange();
  };
  events.onExit = [] { MainForm->ThreeImpactExit(); };
  return events;
}

void AppWindowEvent(WindowEvent event) {
  std::lock_guard<std::mutex> guard(WindowEventsLock);
  PendingWindowEvents.push_back(event);
}

// A score exchange still under way is told to stop; the exit waits for it two seconds at most.
void AppEnd() {
  if (WindowPlace place; EngineLastWindowPlace(place)) WriteWindowPlace(place);
  StopScoreExchanges(std::chrono::seconds(2));
  std::string wgame = ResolvePath("fscommand/wgame.exe");
  if (FileExists(wgame)) ShellOpen(wgame);
  if (!PlatformRestartRequested()) return;
  std::vector<std::string> arguments;
  if (WindowModeGiven) arguments.push_back(Settings.Windowed ? "--windowed" : "--fullscreen");
  if (!GivenLanguage().empty()) arguments.insert(arguments.end(), {"--language", GivenLanguage()});
  PlatformExecSelf(arguments);
}

void AppTraceFields(std::string& out) {
  out += "\"state\":" + std::to_string(GameState) + ",";
  out += std::string("\"menuScene\":") + (MenuScene ? "true" : "false") + ",";
  AppendGameTrace(out);
}

size_t AppPackBlockBytes(int& count) {
  size_t bytes = 0;
  count = 0;
  if (!Game) return 0;
  auto add = [&](const auto& blocks) {
    for (const TPackBlock& block : blocks) {
      bytes += size_t(block.Size);
      count += block.Data ? 1 : 0;
    }
  };
  add(Game->FRavenFrames);
  add(Game->FParcelFrames);
  add(Game->FBaloonFrames);
  add(Game->FLifePlusFrames);
  add(Game->FDiamondFrames);
  add(Game->FSnowFrames);
  add(Game->FCangorooFrames);
  add(Game->FMouseFrames);
  add(Game->FBlueFrames);
  add(Game->FToothyFrames);
  return bytes;
}
