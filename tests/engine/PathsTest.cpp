#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Paths.h"

namespace fs = std::filesystem;

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tw_paths_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    // The mixed case on disk is deliberate: the expected paths must show these spellings whatever
    // the case of the name asked for.
    for (const char* f : {"data/Sandclock.dat", "sound/mainmenuchg.wav", "Data2/_font/Comic Sans MS.wid"}) {
      fs::create_directories((root_ / f).parent_path());
      std::ofstream(root_ / f) << "x";
    }
    SetGameFolder(root_.string());
  }
  void TearDown() override {
    // Later tests in the same process must not keep pointing at a folder that is about to be
    // deleted.
    SetGameFolder(".");
    fs::remove_all(root_);
  }
  fs::path root_;
};

// A name is matched part by part against what is on disk. DATA\Missing\Game.dat becomes
// data/Missing/Game.dat: the first part exists and takes its spelling from the disk, and from the
// first missing part on the name stays as written, with only the slashes changed.
TEST_F(PathsTest, ResolvesBackslashesAndCaseAndKeepsMissingParts) {
  struct Case {
    const char* name;
    const char* expected;  // relative to the game folder
  } cases[] = {
      {"data\\Sandclock.dat", "data/Sandclock.dat"},
      {"Data\\SANDCLOCK.DAT", "data/Sandclock.dat"},
      {"sound\\mainmenuchg.WAV", "sound/mainmenuchg.wav"},
      {"data2\\_FONT\\comic sans ms.wid", "Data2/_font/Comic Sans MS.wid"},
      {"data/records.dat", "data/records.dat"},              // missing file: the path a writer creates
      {"DATA\\Missing\\Game.dat", "data/Missing/Game.dat"},  // existing parts matched, the rest kept
      {"data\\.\\SANDCLOCK.DAT", "data/./Sandclock.dat"},    // "." and ".." are kept as written
      {"DATA\\..\\Sound\\.\\.\\MainMenuChg.wav", "data/../sound/././mainmenuchg.wav"},
      {"Missing\\..\\data\\sandclock.dat", "Missing/../data/sandclock.dat"},  // nothing after a missing part
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fs::path(ResolvePath(c.name)), root_ / c.expected) << c.name;
  }
}

TEST_F(PathsTest, GameFolderDefaultsAndAbsoluteNames) {
  EXPECT_EQ(GameFolder(), root_.string());
  // An absolute name is not put under the game folder again, but its parts are still matched
  // without regard to case.
  std::string absolute = (root_ / "DATA" / "sandclock.dat").string();
  EXPECT_EQ(fs::path(ResolvePath(absolute)), root_ / "data/Sandclock.dat");
  // An empty name means the current folder, not the root of the file system.
  SetGameFolder("");
  EXPECT_EQ(GameFolder(), ".");
}

// Where the player's files go: beside the game in a build or a one-folder copy, in the per-user
// folder for an installed game unless it is marked portable.
class UserFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tw_user_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    // The tests overwrite both variables. An unset one is remembered as nullopt rather than as an
    // empty string, so TearDown can unset it again.
    for (const char* env : {"XDG_DATA_HOME", "HOME"}) {
      const char* value = std::getenv(env);
      saved_.emplace_back(env, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    SetGameFolder(".");
    fs::remove_all(root_);
  }
  // Creates the data folder as well, because GameFolderOf is expected to accept a folder that has
  // one.
  fs::path MakeGame(const std::string& relative) {
    fs::create_directories(root_ / relative / "data");
    return root_ / relative;
  }
  fs::path root_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(UserFolderTest, ChoosesBesideOrPerUserFolder) {
  struct Case {
    const char* game;      // relative to the scratch root
    bool portable;         // a "portable" file in the game folder
    const char* xdg;       // XDG_DATA_HOME: nullptr unset, "REL" a relative path, else under root
    const char* expected;  // "GAME" for the game folder, else relative to the scratch root
  } cases[] = {
      {"build/game", false, "xdg", "GAME"},
      {"copy", true, "xdg", "GAME"},
      {"usr/share/tumblewick", false, "xdg", "xdg/tumblewick"},
      {"opt/share/tumblewick", false, nullptr, "home/.local/share/tumblewick"},
      {"usr2/share/tumblewick", false, "REL", "home/.local/share/tumblewick"},
      {"usr3/share/tumblewick", true, "xdg", "GAME"},
      {"usr4/share/games/tumblewick", false, "xdg", "xdg/tumblewick"},
      {"home/.local/share/games/tumblewick", false, nullptr, "home/.local/share/tumblewick"},
      {"usr5/share/games/tumblewick", true, "xdg", "GAME"},
  };
  setenv("HOME", (root_ / "home").c_str(), 1);
  for (const Case& c : cases) {
    const fs::path game = MakeGame(c.game);
    if (c.portable) std::ofstream(game / "portable") << "";
    if (!c.xdg)
      unsetenv("XDG_DATA_HOME");
    else if (std::string(c.xdg) == "REL")
      setenv("XDG_DATA_HOME", "relative/xdg", 1);
    else
      setenv("XDG_DATA_HOME", (root_ / c.xdg).c_str(), 1);
    SetGameFolder(game.string());
    const fs::path expected = std::string(c.expected) == "GAME" ? game : root_ / c.expected;
    EXPECT_EQ(fs::path(UserFolder()), expected) << c.game;
    EXPECT_EQ(UserFilesApart(), expected != game) << c.game;
    EXPECT_EQ(fs::path(ResolveUserPath("data\\settings.dat")), expected / "data" / "settings.dat") << c.game;
    EXPECT_EQ(UserFolderProblem(), "") << c.game;
  }
}

// An installed game whose per-user folder comes out as its own game folder (or inside it) says so:
// an uninstall would take the player's files with it. A build or a portable copy keeps its files
// beside the game on purpose.
TEST_F(UserFolderTest, PlayerFilesInsideTheInstalledGameAreAProblem) {
  struct Case {
    const char* game;  // relative to the scratch root
    bool portable;
    const char* xdg;  // XDG_DATA_HOME under the root
    bool problem;
  } cases[] = {
      {"usr/share/games/tumblewick", false, "usr/share/games", true},
      {"usr/share/games/tumblewick", false, "usr/share/games/tumblewick/data", true},
      {"old/share/tumblewick", false, "old/share", true},
      {"usr/share/games/tumblewick", false, "usr/share", false},
      {"usr/share/games/tumblewick", true, "usr/share/games", false},
      {"build/tumblewick", false, "build", false},
  };
  setenv("HOME", (root_ / "home").c_str(), 1);
  for (const Case& c : cases) {
    const fs::path game = MakeGame(c.game);
    fs::remove(game / "portable");
    if (c.portable) std::ofstream(game / "portable") << "";
    setenv("XDG_DATA_HOME", (root_ / c.xdg).c_str(), 1);
    SetGameFolder(game.string());
    const std::string problem = UserFolderProblem();
    EXPECT_EQ(!problem.empty(), c.problem) << c.game << " with " << c.xdg << ": " << problem;
    if (c.problem) {
      EXPECT_NE(problem.find(fs::weakly_canonical(game).string()), std::string::npos) << problem;
    }
  }
}

TEST_F(UserFolderTest, AnExistingPlayerFileMatchesIgnoringCase) {
  const fs::path game = MakeGame("usr/share/tumblewick");
  setenv("XDG_DATA_HOME", (root_ / "xdg").c_str(), 1);
  // The folder and the file both differ in case from the name asked for, so each part has to be
  // matched, not just the last one.
  fs::create_directories(root_ / "xdg/tumblewick/DATA");
  std::ofstream(root_ / "xdg/tumblewick/DATA/Records.dat") << "x";
  SetGameFolder(game.string());
  EXPECT_EQ(fs::path(ResolveUserPath("data\\records.dat")), root_ / "xdg/tumblewick/DATA/Records.dat");
  // The same name looked up as a game file ignores the player's copy. The game's data folder holds
  // no such file, so the name comes back as written.
  EXPECT_EQ(fs::path(ResolvePath("data\\records.dat")), game / "data/records.dat") << "game files stay apart";
}

TEST_F(UserFolderTest, GameFolderOfTheExecutable) {
  const fs::path build = MakeGame("build/game");
  const fs::path installed = MakeGame("prefix/share/games/tumblewick");
  fs::create_directories(root_ / "prefix/bin");
  fs::create_directories(root_ / "prefix/games");
  fs::create_directories(root_ / "lonely/bin");
  EXPECT_EQ(fs::path(GameFolderOf(build.string())), build);
  EXPECT_EQ(fs::path(GameFolderOf((root_ / "prefix/bin").string())), installed);
  EXPECT_EQ(fs::path(GameFolderOf((root_ / "prefix/games").string())), installed);
  EXPECT_EQ(fs::path(GameFolderOf((root_ / "lonely/bin").string())), root_ / "lonely/bin");
}
