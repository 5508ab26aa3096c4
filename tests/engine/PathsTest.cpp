#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Paths.h"

namespace fs = std::filesystem;

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tw_paths_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    for (const char* f : {"data/Sandclock.dat", "sound/mainmenuchg.wav", "Data2/_font/Comic Sans MS.wid"}) {
      fs::create_directories((root_ / f).parent_path());
      std::ofstream(root_ / f) << "x";
    }
    SetGameFolder(root_.string());
  }
  void TearDown() override {
    SetGameFolder(".");
    fs::remove_all(root_);
  }
  fs::path root_;
};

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
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fs::path(ResolvePath(c.name)), root_ / c.expected) << c.name;
  }
}

TEST_F(PathsTest, GameFolderDefaultsAndAbsoluteNames) {
  EXPECT_EQ(GameFolder(), root_.string());
  std::string absolute = (root_ / "DATA" / "sandclock.dat").string();
  EXPECT_EQ(fs::path(ResolvePath(absolute)), root_ / "data/Sandclock.dat");
  SetGameFolder("");
  EXPECT_EQ(GameFolder(), ".");
}
