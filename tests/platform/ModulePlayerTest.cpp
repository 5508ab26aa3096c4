// The module player without an audio device: the tune advances on the engine's fixed clock, and
// the order falls back to 0 once the module has played to its end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TempFolder.h"
#include "TestModule.h"
#include "engine/FileRead.h"
#include "engine/Host.h"
#include "engine/Paths.h"
#include "platform/Platform.h"

namespace {

class ModulePlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetGameFolder(FFolder.Path().string());
    FFolder.Write("sound/3.xm", MakeModule({1, 0, 1}, 2, 0));
    FHost.Open({});
  }
  void TearDown() override {
    for (int32_t song : FSongs) SongFree(song);
    FHost.Close();
  }

  int32_t Load(const char* name) {
    const int32_t song = SongLoadFromFile(name);
    if (song) FSongs.push_back(song);
    return song;
  }
  // Runs frames until at least `ms` milliseconds have passed since `since`.
  void RunUntil(uint32_t since, uint32_t ms) {
    while (GetTickCount() - since < ms) FHost.Frame({}, nullptr);
  }

  TempFolder FFolder;
  HeadlessHost FHost;
  std::vector<int32_t> FSongs;
};

TEST_F(ModulePlayerTest, OrderFollowsTheTickClockAndFallsBackToZeroAtTheEnd) {
  const int32_t song = Load("Sound\\3.XM");
  ASSERT_NE(song, 0);
  SongPlay(song);
  const uint32_t start = GetTickCount();
  const std::pair<uint32_t, int32_t> probes[] = {{0, 0},    {500, 0},  {1500, 1},
                                                 {2500, 2}, {3500, 0}, {6000, 0}};
  for (const auto& [ms, order] : probes) {
    RunUntil(start, ms);
    EXPECT_EQ(SongGetOrder(song), order) << "at " << ms << " ms";
  }
}

TEST_F(ModulePlayerTest, OrdersAdvanceWhenAskedOnlyAtTheEnd) {
  // The player catches up with the clock whenever it is asked, however long it was not.
  const int32_t song = Load("sound\\3.xm");
  SongPlay(song);
  RunUntil(GetTickCount(), 2500);
  EXPECT_EQ(SongGetOrder(song), 2);
}

TEST_F(ModulePlayerTest, PlayingAgainStartsFromTheFirstOrder) {
  const int32_t song = Load("sound\\3.xm");
  SongPlay(song);
  RunUntil(GetTickCount(), 1500);
  ASSERT_EQ(SongGetOrder(song), 1);
  SongPlay(song);
  EXPECT_EQ(SongGetOrder(song), 0);
  RunUntil(GetTickCount(), 1200);
  EXPECT_EQ(SongGetOrder(song), 1);
}

TEST_F(ModulePlayerTest, LoopingOrderListStillEnds) {
  // Restart position 0 would loop for ever; the game relies on the order returning to 0 instead.
  FFolder.Write("sound/loop.xm", MakeModule({0, 1}, 2, 0));
  const int32_t song = Load("sound\\loop.xm");
  ASSERT_NE(song, 0);
  SongPlay(song);
  const uint32_t start = GetTickCount();
  RunUntil(start, 1500);
  EXPECT_EQ(SongGetOrder(song), 1);
  RunUntil(start, 2500);
  EXPECT_EQ(SongGetOrder(song), 0);
  std::string file;
  int32_t order = -1;
  ASSERT_TRUE(SongDebugInfo(file, order));
  EXPECT_EQ(order, 0);
}

TEST_F(ModulePlayerTest, DebugInfoNamesThePlayingTune) {
  std::string file;
  int32_t order = -1;
  EXPECT_FALSE(SongDebugInfo(file, order));
  const int32_t song = Load("sound\\3.xm");
  SongPlay(song);
  RunUntil(GetTickCount(), 1500);
  ASSERT_TRUE(SongDebugInfo(file, order));
  EXPECT_EQ(file, "sound\\3.xm");
  EXPECT_EQ(order, 1);
  SongFree(song);
  FSongs.clear();
  EXPECT_FALSE(SongDebugInfo(file, order));
  EXPECT_EQ(SongGetOrder(song), 0);
}

TEST_F(ModulePlayerTest, OnlyThePlayingSongReportsAnOrder) {
  const int32_t first = Load("sound\\3.xm");
  const int32_t second = Load("sound\\3.xm");
  ASSERT_NE(first, second);
  SongPlay(first);
  RunUntil(GetTickCount(), 1500);
  SongPlay(second);
  RunUntil(GetTickCount(), 1500);
  EXPECT_EQ(SongGetOrder(first), 0);
  EXPECT_EQ(SongGetOrder(second), 1);
}

TEST_F(ModulePlayerTest, UnusableFilesLoadNothing) {
  FFolder.Write("sound/empty.xm", std::vector<uint8_t>{});
  FFolder.Write("sound/noise.xm", std::string("this is not a tracker module, only some words in a file"));
  std::vector<uint8_t> cut = MakeModule({1, 0, 1}, 2, 0);
  cut.resize(70);
  FFolder.Write("sound/cut.xm", cut);
  std::filesystem::create_directories(FFolder.Path() / "sound" / "folder.xm");
  ASSERT_EQ(::mkfifo((FFolder.Path() / "sound" / "fifo.xm").c_str(), 0600), 0);
  // A good module padded past the size limit of a tune.
  std::filesystem::resize_file(FFolder.Write("sound/huge.xm", MakeModule({1, 0, 1}, 2, 0)),
                               kMaxTuneFileBytes + 1);
  for (const char* name : {"sound\\missing.xm", "sound\\empty.xm", "sound\\noise.xm", "sound\\cut.xm",
                           "sound\\folder.xm", "sound\\fifo.xm", "sound\\huge.xm", ""}) {
    EXPECT_EQ(SongLoadFromFile(name), 0) << name;
  }
  EXPECT_EQ(SongLoadFromFile(nullptr), 0);
  // Handles that name nothing are ignored.
  SongPlay(0);
  SongFree(12345);
  EXPECT_EQ(SongGetOrder(0), 0);
}

}  // namespace
