// An installed game keeps every file it writes in the player's own folder, under the same names,
// and reads them back from there; a game folder marked portable keeps them beside the game.
#include <cstdlib>
#include <fstream>
#include <optional>

#include "ShellFixture.h"
#include "core/Globals.h"
#include "core/Settings.h"

namespace {

namespace fs = std::filesystem;

class UserFilesTest : public ShellTest {
 protected:
  fs::path Installed, PerUser;
  std::optional<std::string> SavedXdg;

  void SetUp() override {
    ShellTest::SetUp();
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) SavedXdg = xdg;
    // The game files as an installation lays them out: PREFIX/share/tumblewick.
    Installed = Dir / "usr" / "share" / "tumblewick";
    LinkGeneratedFiles(Installed);
    setenv("XDG_DATA_HOME", (Dir / "xdg").c_str(), 1);
    PerUser = Dir / "xdg" / "tumblewick" / "data";
    SetGameFolder(Installed.string());
  }

  void TearDown() override {
    if (SavedXdg)
      setenv("XDG_DATA_HOME", SavedXdg->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    ShellTest::TearDown();
  }

  // The names under the installed data/ that are not links to the generated files.
  std::vector<std::string> WrittenInTheGameFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Installed / "data"))
      if (!entry.is_symlink()) names.push_back(entry.path().filename().string());
    return names;
  }
};

TEST_F(UserFilesTest, InstalledGameWritesAndReadsInThePerUserFolder) {
  SetGameState(gsNone);
  LoadStartupFiles();
  Records[0].Score = 4242;
  SaveRecords();
  SetGameState(gsOptions);
  WriteRestartRecord(1);
  for (const char* name : {"settings.dat", "records.dat", "records.dat.bak", "boss.dat"})
    EXPECT_TRUE(fs::is_regular_file(PerUser / name)) << name;
  EXPECT_TRUE(WrittenInTheGameFolder().empty());

  // The next run reads what the player's folder holds.
  std::fstream settings(PerUser / "settings.dat", std::ios::in | std::ios::out | std::ios::binary);
  settings.put(0);
  settings.close();
  Records[0].Score = 0;
  SetGameState(gsNone);
  LoadStartupFiles();
  EXPECT_EQ(Settings.Windowed, 0);
  EXPECT_EQ(Records[0].Score, 4242);
  EXPECT_EQ(RestartRecord.Restarted, 1);
  EXPECT_EQ(GameState, gsOptions);
  EXPECT_FALSE(fs::exists(PerUser / "boss.dat")) << "the restart record is consumed where it was written";
}

TEST_F(UserFilesTest, PortableGameFolderKeepsTheFilesBesideTheGame) {
  std::ofstream(Installed / "portable") << "";
  SetGameFolder(Installed.string());
  SetGameState(gsNone);
  LoadStartupFiles();
  SaveRecords();
  EXPECT_TRUE(fs::is_regular_file(Installed / "data" / "settings.dat"));
  EXPECT_TRUE(fs::is_regular_file(Installed / "data" / "records.dat"));
  EXPECT_FALSE(fs::exists(Dir / "xdg"));
}

}  // namespace
