// tumblewick-sim: runs the real game on the headless backend, frame by frame, from an input script,
// and writes a trace line per frame and pictures of chosen frames. See CommandLine.h for the
// options; the last line on standard output says why the run stopped.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "Bot.h"
#include "CommandLine.h"
#include "InputScript.h"
#include "MemoryUse.h"
#include "Trace.h"
#include "core/GameState.h"
#include "core/Language.h"
#include "core/SimOptions.h"
#include "engine/EngineDebug.h"
#include "engine/Host.h"
#include "engine/Measure.h"
#include "engine/Paths.h"
#include "engine/WideName.h"
#include "game/Game.h"
#include "online/HttpGet.h"
#include "platform/Platform.h"
#include "shell/App.h"

namespace {

// The soak bot's memory check: after this many frames the process's resident memory may grow by
// at most kBotMemoryGrowth.
constexpr int64_t kBotMemoryBaseFrame = 10000;
constexpr size_t kBotMemoryGrowth = 1024 * 1024;

// Ends the run with an error that names what went wrong.
struct SimError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Simulator {
 public:
  explicit Simulator(const SimCommandLine& options) : FOptions(options) {}

  // Runs the game; returns the reason it stopped: "frames", "end" or "restart".
  std::string Run() {
    Prepare();
    AppCreate();
    HeadlessHost host;
    host.Open(AppEngineEvents());
    TakeShots(host, 0);
    const std::string reason = RunFrames(host);
    if (FOptions.memoryReport) ReportMemory();
    host.Close();
    AppEnd();
    ReportShotsNotTaken(host.FrameNumber());
    return reason;
  }

 private:
  void Prepare() {
    std::error_code error;
    if (!std::filesystem::is_directory(FsName(FOptions.dir), error))
      throw SimError("no game folder " + FOptions.dir);
    SetGameFolder(FOptions.dir);
    std::string languageError;
    if (!LanguageAvailable(FOptions.language) || !SetLanguage(FOptions.language, languageError))
      throw SimError(languageError.empty() ? "no language " + FOptions.language : languageError);
    // Without --seed the seed is 0: the same command always plays the same game.
    SimSeedSet = true;
    SimSeed = FOptions.botSet && !FOptions.seedSet ? FOptions.botSeed : FOptions.seed;
    if (FOptions.botSet) {
      FBot.emplace(FOptions.botSeed);
      // The HTTP client's one-time set-up (its TLS library's tables, some 2.7 MB resident) happens
      // at the first score sent, which may come after the memory check's base frame: done here, so
      // that the check sees what a long session adds, not a step every process takes once.
      HttpInit();
    }
    SimScoreServer = FOptions.scoreServer;
    ReadInput();
    OpenTrace();
  }

  void ReadInput() {
    if (FOptions.inputFile.empty()) return;
    std::ifstream in(FsName(FOptions.inputFile));
    if (!in) throw SimError("cannot read input " + FOptions.inputFile);
    std::string message;
    if (!FInput.Parse(in, message)) throw SimError(message);
  }

  void OpenTrace() {
    if (FOptions.traceFile.empty() || FOptions.traceFile == "-") return;
    FTraceFile.open(FsName(FOptions.traceFile), std::ios::binary | std::ios::trunc);
    if (!FTraceFile) throw SimError("cannot write trace " + FOptions.traceFile);
  }

  std::string RunFrames(HeadlessHost& host) {
    for (int64_t frame = 1; FOptions.frames < 0 || frame <= FOptions.frames; ++frame) {
      const size_t openedBefore = ShellOpenLog().size();
      host.Frame(FBot ? FBot->EventsFor(frame) : FInput.EventsFor(frame), AppWindowEvent);
      if (FBot) CheckBot(frame);
      WriteTrace(frame, openedBefore);
      TakeShots(host, frame);
      if (PlatformRestartRequested()) return "restart";
      if (host.Exited()) return "end";
    }
    return "frames";
  }

  void CheckBot(int64_t frame) {
    const std::string broken = FBot->CheckInvariants();
    if (!broken.empty()) throw SimError("frame " + std::to_string(frame) + ": " + broken);
    FBotFrames = frame;
    // The resident memory (VmRSS) every 100 frames: the reading at frame 10,000 is the base, the
    // highest one after it may exceed the base by 1 MB at most.
    if (frame % 100 != 0) return;
    const int64_t resident = int64_t(ResidentSize());
    FBotResident = std::max(FBotResident, resident);
    if (frame == kBotMemoryBaseFrame) FBotResidentBase = resident;
    if (frame > kBotMemoryBaseFrame) FBotResidentLater = std::max(FBotResidentLater, resident);
  }

 public:
  // One line of figures after a bot run; an error when the memory grew more than allowed.
  void ReportBot() {
    if (!FBot) return;
    const TBotStats& stats = FBot->Stats();
    std::cout << "bot: frames " << FBotFrames << ", games " << stats.Games << ", best level "
              << stats.BestLevel << ", best score " << stats.BestScore << ", play frames " << stats.PlayFrames
              << ", menu frames " << stats.MenuFrames << ", states seen 0x" << std::hex << stats.StatesSeen
              << std::dec << ", highest resident " << FBotResident / 1024 << " KB";
    if (FBotResidentBase < 0 || FBotResidentLater < 0) {
      std::cout << ", too few frames for the memory check" << std::endl;
      return;
    }
    const int64_t growth = FBotResidentLater - FBotResidentBase;
    std::cout << ", resident at frame " << kBotMemoryBaseFrame << " " << FBotResidentBase / 1024
              << " KB, highest after it " << FBotResidentLater / 1024 << " KB, growth " << growth / 1024
              << " KB" << (ResidentGrowthMeaningful() ? "" : " (not checked under the address sanitizer)")
              << std::endl;
    if (ResidentGrowthMeaningful() && growth > int64_t(kBotMemoryGrowth))
      throw SimError("memory grew by " + std::to_string(growth / 1024) + " KB after frame " +
                     std::to_string(kBotMemoryBaseFrame));
  }

 private:
  void WriteTrace(int64_t frame, size_t openedBefore) {
    if (FOptions.traceFile.empty()) return;
    TraceFrame row;
    row.frame = frame;
    AppTraceFields(row.gameFields);
    row.prints = EnginePrintedTexts();
    row.sounds = EngineSoundsStarted();
    const std::vector<std::string> opened = ShellOpenLog();
    row.opened.assign(opened.begin() + std::min(openedBefore, opened.size()), opened.end());
    row.musicPlaying = SongDebugInfo(row.musicFile, row.musicOrder);
    row.sprites = EngineShownSpriteCount();
    std::ostream& out = FTraceFile.is_open() ? static_cast<std::ostream&>(FTraceFile) : std::cout;
    out << TraceLine(row) << '\n';
    if (!out) throw SimError("cannot write trace " + FOptions.traceFile);
  }

  void TakeShots(HeadlessHost& host, int64_t frame) {
    for (const SimShot& shot : FOptions.shots) {
      if (shot.frame == frame && !host.Screenshot(shot.file))
        throw SimError("cannot write shot " + shot.file);
    }
  }

  // Where the memory went, after the run: what the engine, the game and the player hold, and the
  // rest of the resident memory (code, libraries, heap of everything else).
  static void ReportMemory() {
    const EngineMemory engine = EngineMemoryUse();
    int blocks = 0, songs = 0;
    const size_t packBytes = AppPackBlockBytes(blocks);
    const size_t musicBytes = SongMemoryBytes(songs);
    const double resident = StatusKiB("VmRSS:") * 1024.0, peak = StatusKiB("VmHWM:") * 1024.0;
    const double held = double(engine.pictureBytes + packBytes + engine.soundBytes + musicBytes);
    auto line = [](const char* what, double bytes, const std::string& detail) {
      std::printf("memory: %-12s %8.2f MiB  %s\n", what, bytes / 1048576.0, detail.c_str());
    };
    line("pictures", double(engine.pictureBytes),
         std::to_string(engine.pictures) + " held, " + std::to_string(engine.decoded) +
             " decoded (the others as file bytes until first drawn)");
    line("pack blocks", double(packBytes), std::to_string(blocks) + " entries");
    line("sounds", double(engine.soundBytes),
         std::to_string(engine.sounds) + " decoded" + (engine.sounds ? "" : " (no audio device)"));
    line("music", double(musicBytes), std::to_string(songs) + " tunes");
    line("the rest", std::max(0.0, resident - held), "code, libraries, everything else");
    line("resident", resident, "peak " + std::to_string(int(peak / 1048576.0 + 0.5)) + " MiB");
    std::fflush(stdout);
  }

  // A "Vm...:" figure of /proc/self/status in KiB (0 where there is none).
  static double StatusKiB(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string name;
    double value = 0;
    while (status >> name) {
      if (name == key && status >> value) return value;
      status.ignore(1 << 12, '\n');
    }
    return 0;
  }

  void ReportShotsNotTaken(int64_t lastFrame) {
    for (const SimShot& shot : FOptions.shots) {
      if (shot.frame > lastFrame) {
        std::cerr << "tumblewick-sim: no shot " << shot.file << ": the run stopped at frame " << lastFrame
                  << "\n";
      }
    }
  }

  const SimCommandLine& FOptions;
  InputScript FInput;
  std::ofstream FTraceFile;
  std::optional<TBot> FBot;
  int64_t FBotFrames = 0;
  int64_t FBotResident = 0;
  int64_t FBotResidentBase = -1;
  int64_t FBotResidentLater = -1;
};

int Finish(const std::string& reason, int status) {
  std::cout << "exit: " << reason << std::endl;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Over a file size limit a write fails (and the game says so) instead of ending the program.
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  SimCommandLine options;
  std::string message;
  const std::vector<std::string> arguments = PlatformCommandLine(argc, argv);
  if (!ParseCommandLine(arguments, options, message)) {
    std::cerr << kSimUsage;
    return Finish("error " + message, 2);
  }
  if (options.help) {
    std::cout << kSimUsage;
    return 0;
  }
  try {
    Simulator simulator(options);
    const std::string reason = simulator.Run();
    simulator.ReportBot();
    return Finish(reason, 0);
  } catch (const std::exception& error) {
    return Finish(std::string("error ") + error.what(), 1);
  }
}
