// The game's command line, and a window mode given on it: for this run only, the settings file
// keeps its own until the player switches mode.
#include <fstream>
#include <iterator>

#include "ShellFixture.h"
#include "core/Globals.h"
#include "platform/Platform.h"
#include "shell/GameOptions.h"

namespace {

TEST(GameOptions, ParsesTheOptionsAndRejectsTheRest) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    bool help, version;
    int windowed;  // -1 not given, 0 full screen, 1 window
    const char* error;
  } cases[] = {
      {{}, true, false, false, -1, ""},
      {{"--help"}, true, true, false, -1, ""},
      {{"-h"}, true, true, false, -1, ""},
      {{"--version"}, true, false, true, -1, ""},
      {{"--windowed"}, true, false, false, 1, ""},
      {{"--fullscreen"}, true, false, false, 0, ""},
      {{"--fullscreen", "--fullscreen"}, true, false, false, 0, ""},
      {{"--windowed", "--fullscreen"},
       false,
       false,
       false,
       1,
       "--windowed and --fullscreen exclude each other"},
      {{"--full"}, false, false, false, -1, "unknown option --full"},
      {{"--windowed", "-x"}, false, false, false, 1, "unknown option -x"},
      {{"level5"}, false, false, false, -1, "unexpected argument level5"},
  };
  for (const Case& c : cases) {
    TGameOptions options;
    std::string error;
    const std::string label = c.args.empty() ? "(none)" : c.args[0] + " ...";
    EXPECT_EQ(ParseGameOptions(c.args, options, error), c.ok) << label;
    EXPECT_EQ(error, c.error) << label;
    if (!c.ok) continue;
    EXPECT_EQ(options.Help, c.help) << label;
    EXPECT_EQ(options.Version, c.version) << label;
    EXPECT_EQ(options.Windowed.has_value() ? int(*options.Windowed) : -1, c.windowed) << label;
  }
}

TEST(GameOptions, HelpNamesTheOptionsAndBothFolders) {
  const std::string usage = GameUsage();
  for (const char* text :
       {"--windowed", "--fullscreen", "--help", "--version", "Game files:", "Player files:"})
    EXPECT_NE(usage.find(text), std::string::npos) << text;
}

class WindowModeOptionTest : public ShellTest {
 protected:
  std::vector<char> SettingsBytes() const {
    std::ifstream in(FilePath("data/settings.dat"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // A settings file in window mode (1) or full screen (0), the rest as the defaults.
  void WriteSettings(char windowed) const {
    std::vector<char> bytes(20, 0);
    bytes[0] = windowed;
    bytes[1] = bytes[2] = 1;
    bytes[14] = 88;
    std::ofstream(FilePath("data/settings.dat"), std::ios::binary).write(bytes.data(), bytes.size());
  }
  // Creates the main form with the given command-line window mode and starts the engine.
  HostConfig StartWith(std::optional<bool> windowed) {
    SetGameState(gsNone);
    MenuScene = 0;
    RestartRecord = TRestartRecord{};
    Host = std::make_unique<HeadlessHost>();
    HostConfig config = AppCreate(windowed);
    Host->Open(AppEngineEvents());
    return config;
  }
};

TEST_F(WindowModeOptionTest, AppliesForThisRunAndLeavesTheSettingsFile) {
  struct Case {
    char file;  // the settings file's mode
    std::optional<bool> option;
    bool fullScreen;
  } cases[] = {{1, std::nullopt, false}, {0, std::nullopt, true}, {1, false, true},
               {0, true, false},         {1, true, false},        {0, false, true}};
  for (const Case& c : cases) {
    WriteSettings(c.file);
    const HostConfig config = StartWith(c.option);
    EXPECT_EQ(config.fullScreen, c.fullScreen);
    EXPECT_EQ(Settings.Windowed, c.fullScreen ? 0 : 1);
    Frames(3);
    EXPECT_EQ(SettingsBytes().at(0), c.file) << "the file keeps its mode";
    Host->Close();
    Host.reset();
  }
}

// A mode switch from a mode given on the command line goes to the other mode of this run, and the
// settings file stores that.
TEST_F(WindowModeOptionTest, ModeSwitchStoresTheOtherModeOfThisRun) {
  WriteSettings(0);
  StartWith(true);
  Frames(231);
  Frame({{ScriptedEvent::Window, 0, 0, 0, WindowEvent::Maximise}});
  EXPECT_TRUE(Host->Exited());
  EXPECT_TRUE(PlatformRestartRequested());
  EXPECT_EQ(SettingsBytes().at(0), 0) << "a window this run: the switch goes to full screen";
  EXPECT_EQ(Settings.Windowed, 0);
}

}  // namespace
