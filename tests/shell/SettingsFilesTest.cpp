// The start-up files: exact default bytes on a fresh start, damaged files kept aside and replaced,
// atomic rewrites.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include "ShellFixture.h"
#include "core/Globals.h"
#include "core/SafeFile.h"
#include "core/Settings.h"
#include "shell/WindowPlaceFile.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

Bytes DefaultSettingsBytes() {
  Bytes bytes(20, 0);
  bytes[0] = bytes[1] = bytes[2] = 1;
  bytes[14] = 88;
  return bytes;
}

Bytes DefaultRecordsBytes() {
  Bytes bytes(160, 0);
  for (int row = 1; row <= 10; ++row) {
    uint8_t* at = &bytes[16 * (row - 1)];
    const uint8_t name[5] = {4, 0x8B, 0xAE, 0xB2, 0xB3};
    std::copy(name, name + 5, at);
    int32_t score = 1100 - 100 * row;
    for (int i = 0; i < 4; ++i) at[12 + i] = static_cast<uint8_t>(score >> (8 * i));
  }
  return bytes;
}

// While it lives, no file of this process can grow past 0 bytes: every write of a file fails (with
// EFBIG rather than the signal), as on a full disk.
class TNoFileGrowth {
 public:
  TNoFileGrowth() {
    FOldSignal = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &FOld);
    rlimit none = FOld;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  ~TNoFileGrowth() {
    ::setrlimit(RLIMIT_FSIZE, &FOld);
    std::signal(SIGXFSZ, FOldSignal);
  }
  TNoFileGrowth(const TNoFileGrowth&) = delete;
  TNoFileGrowth& operator=(const TNoFileGrowth&) = delete;

 private:
  rlimit FOld{};
  void (*FOldSignal)(int) = nullptr;
};

class SettingsFilesTest : public ShellTest {
 protected:
  // Reads the start-up files as a new run of the game would.
  void Load() {
    SetGameState(gsNone);
    LoadStartupFiles();
  }
  std::string Settings_() const { return FilePath("data/settings.dat"); }
  std::string Records_() const { return FilePath("data/records.dat"); }
};

TEST_F(SettingsFilesTest, FreshStartWritesTheDefaultFilesByteForByte) {
  Load();
  EXPECT_EQ(ReadBytes(Settings_()), DefaultSettingsBytes());
  EXPECT_EQ(ReadBytes(Records_()), DefaultRecordsBytes());
  EXPECT_EQ(RestartRecord.Restarted, 0);
  EXPECT_EQ(Records[0].Score, 1000);
  EXPECT_EQ(Records[9].Score, 100);
}

// The game reads its start-up files before its window opens and writes the missing ones once its
// first picture shows; a damaged file is replaced at once, so that no start can find the table gone
// while its backup waits. The game's own start leaves every file written by the end of its set-up.
TEST_F(SettingsFilesTest, MissingFilesAreWrittenAfterReadingDamagedOnesAtOnce) {
  namespace fs = std::filesystem;
  const std::string backup = FilePath("data/records.dat.bak");
  struct Case {
    const char* what;
    bool settings, records, backup;  // present and good before the start
    bool tornRecords;
    bool writtenByRead;  // records.dat already rewritten when reading ends
  } cases[] = {
      {"fresh folder", false, false, false, false, false},
      {"good table, no backup", true, true, false, false, true},
      {"torn table", true, false, true, false, true},
  };
  cases[2].tornRecords = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& file : {Settings_(), Records_(), backup, Records_() + ".bad"}) fs::remove(file);
    if (c.settings) WriteBytes(Settings_(), DefaultSettingsBytes());
    if (c.records) WriteBytes(Records_(), DefaultRecordsBytes());
    if (c.tornRecords) WriteBytes(Records_(), {9, 9, 9});
    if (c.backup) WriteBytes(backup, DefaultRecordsBytes());
    SetGameState(gsNone);
    ReadStartupFiles();
    EXPECT_EQ(Settings.MusicOn, 1);
    EXPECT_EQ(Records[9].Score, 100);
    EXPECT_EQ(fs::exists(Settings_()), c.settings);
    EXPECT_EQ(ReadBytes(Records_()) == DefaultRecordsBytes(), c.writtenByRead);
    EXPECT_EQ(fs::exists(backup), c.backup || c.tornRecords);
    WriteStartupFiles();
    EXPECT_EQ(ReadBytes(Settings_()), DefaultSettingsBytes());
    EXPECT_EQ(ReadBytes(Records_()), DefaultRecordsBytes());
    EXPECT_EQ(ReadBytes(backup), DefaultRecordsBytes());
    // Written once: a second call has nothing left to write.
    fs::remove(Settings_());
    WriteStartupFiles();
    EXPECT_FALSE(fs::exists(Settings_()));
  }
  Start();
  EXPECT_EQ(ReadBytes(Settings_()), DefaultSettingsBytes());
  EXPECT_EQ(ReadBytes(Records_()), DefaultRecordsBytes());
}

TEST_F(SettingsFilesTest, GoodFilesAreReadAsTheyStand) {
  Bytes settings = DefaultSettingsBytes();
  settings[0] = 0;
  settings[3] = 2;
  settings[4] = 0x80;
  settings[5] = 0xA1;
  settings[14] = 59;
  settings[18] = 1;
  WriteBytes(Settings_(), settings);
  Bytes records = DefaultRecordsBytes();
  records[12] = 0x34;
  WriteBytes(Records_(), records);
  Load();
  EXPECT_EQ(Settings.Windowed, 0);
  EXPECT_EQ(Settings.Country.Length, 2);
  EXPECT_EQ(Settings.BossKey, 59);
  EXPECT_EQ(Settings.BossCtrl, 1);
  EXPECT_EQ(Records[0].Score, 1000 - 0xE8 + 0x34);
  EXPECT_EQ(ReadBytes(Settings_()), settings);
  EXPECT_EQ(ReadBytes(Records_()), records);
}

// A file shorter than its record is kept as ".bad"; the last good table or the defaults replace it.
TEST_F(SettingsFilesTest, DamagedFilesAreKeptAsideAndReplaced) {
  // A torn backup is no table either: the defaults must not keep any of its bytes.
  struct Case {
    bool goodBackup;
    bool tornBackup;
  } cases[] = {{false, false}, {true, false}, {false, true}};
  for (const Case& c : cases) {
    std::filesystem::remove(FilePath("data/records.dat.bak"));
    Bytes backup = DefaultRecordsBytes();
    backup[12 + 16 * 3] = 0x77;
    if (c.goodBackup) WriteBytes(FilePath("data/records.dat.bak"), backup);
    if (c.tornBackup) WriteBytes(FilePath("data/records.dat.bak"), Bytes(100, 0x5A));
    const Bytes torn = {1, 2, 3, 4, 5};
    WriteBytes(Settings_(), torn);
    WriteBytes(Records_(), torn);
    Load();
    EXPECT_EQ(ReadBytes(Settings_() + ".bad"), torn);
    EXPECT_EQ(ReadBytes(Records_() + ".bad"), torn);
    EXPECT_EQ(ReadBytes(Settings_()), DefaultSettingsBytes());
    EXPECT_EQ(ReadBytes(Records_()), c.goodBackup ? backup : DefaultRecordsBytes());
    EXPECT_EQ(Settings.MusicOn, 1);
  }
}

TEST_F(SettingsFilesTest, LengthBytesOverTenAreReadAsTen) {
  Bytes settings = DefaultSettingsBytes();
  settings[3] = 200;
  WriteBytes(Settings_(), settings);
  Bytes records = DefaultRecordsBytes();
  records[16 * 2] = 255;
  WriteBytes(Records_(), records);
  Load();
  EXPECT_EQ(Settings.Country.Length, 10);
  EXPECT_EQ(Records[2].Name.Length, 10);
  EXPECT_EQ(Records[1].Name.Length, 4);
}

TEST_F(SettingsFilesTest, SavingKeepsABackupOfTheTable) {
  Load();
  Records[0].Score = 4321;
  SaveRecords();
  EXPECT_EQ(ReadBytes(Records_()), ReadBytes(FilePath("data/records.dat.bak")));
  Load();
  EXPECT_EQ(Records[0].Score, 4321);
}

// A rewrite that cannot finish leaves the previous file whole.
TEST_F(SettingsFilesTest, AFailedRewriteKeepsThePreviousFile) {
  Load();
  TSettings changed = Settings;
  changed.Windowed = 0;
  {
    TNoFileGrowth full;
    EXPECT_THROW(SaveSettings(changed), EInOutError);
  }
  EXPECT_EQ(ReadBytes(Settings_()), DefaultSettingsBytes());
  for (const auto& entry : std::filesystem::directory_iterator(FilePath("data")))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
        << "the failed write left " << entry.path();
}

// What a run killed in the middle of a write left behind is removed at the next start; a link among
// it is removed itself, never followed. Nothing else in the folder is touched.
TEST_F(SettingsFilesTest, TemporariesLeftByAnEarlierRunAreRemovedAtStart) {
  namespace fs = std::filesystem;
  const std::string outside = FilePath("outside.txt");
  const Bytes outsideBytes = {'k', 'e', 'e', 'p'};
  WriteBytes(outside, outsideBytes);
  const char* const removed[] = {"settings.dat.tmp-a1B2c3D4", "records.dat.tmp", "boss.dat.tmp",
                                 "game.dat.tmp-zzzzzzzz"};
  const char* const kept[] = {"notes.tmp-abc", "other.dat.tmp", "hero.dat.tmp-abcdefgh"};
  WriteBytes(FilePath("data/settings.dat.tmp-a1B2c3D4"), {1, 2});
  WriteBytes(FilePath("data/records.dat.tmp"), {3});
  fs::create_symlink(outside, FilePath("data/boss.dat.tmp"));
  fs::create_symlink(outside, FilePath("data/game.dat.tmp-zzzzzzzz"));
  WriteBytes(FilePath("data/notes.tmp-abc"), {4});
  WriteBytes(FilePath("data/other.dat.tmp"), {5});
  fs::create_directory(FilePath("data/hero.dat.tmp-abcdefgh"));
  Load();
  for (const char* name : removed)
    EXPECT_FALSE(fs::exists(fs::symlink_status(FilePath(std::string("data/") + name)))) << name;
  for (const char* name : kept)
    EXPECT_TRUE(fs::exists(fs::symlink_status(FilePath(std::string("data/") + name)))) << name;
  EXPECT_EQ(ReadBytes(outside), outsideBytes);
  EXPECT_EQ(ReadBytes(Settings_()), DefaultSettingsBytes());
}

// A folder we cannot write to, or a file we cannot read, leaves the game the defaults in memory.
TEST_F(SettingsFilesTest, UnreadableOrUnwritableFilesDoNotStopTheStart) {
  std::filesystem::create_directory(Settings_());
  Settings.MusicOn = 0;
  Records[0].Score = 5;
  {
    TNoFileGrowth full;
    EXPECT_NO_THROW(Load());
  }
  EXPECT_EQ(Settings.MusicOn, 1);
  EXPECT_EQ(Settings.BossKey, 88);
  EXPECT_EQ(Records[0].Score, 1000);
  EXPECT_TRUE(std::filesystem::is_directory(Settings_())) << "an unreadable file is left alone";
  EXPECT_FALSE(std::filesystem::exists(Records_()));
}

// A FIFO in place of a start-up file would block a plain open until someone writes to it: it is
// refused at once like a folder, and the high scores come from their backup.
TEST_F(SettingsFilesTest, FifosInPlaceOfTheFilesNeverBlockTheStart) {
  Bytes backup = DefaultRecordsBytes();
  backup[12] = 0x77;
  WriteBytes(Records_() + ".bak", backup);
  for (const std::string& path : {Settings_(), Records_(), FilePath("data/boss.dat")})
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
  Settings.MusicOn = 0;
  EXPECT_NO_THROW(Load());
  EXPECT_EQ(Settings.MusicOn, 1);
  EXPECT_EQ(Records[0].Score, 1000 - 0xE8 + 0x77);
  EXPECT_EQ(RestartRecord.Restarted, 0);
  EXPECT_EQ(GameState, gsNone);
  for (const std::string& path : {Settings_(), Records_(), FilePath("data/boss.dat")})
    EXPECT_TRUE(std::filesystem::is_fifo(path)) << path << " is left alone";
}

TEST_F(SettingsFilesTest, ATornRestartRecordMeansAFreshStart) {
  WriteBytes(FilePath("data/boss.dat"), {1, 4, 1});
  Load();
  EXPECT_EQ(RestartRecord.Restarted, 0);
  EXPECT_EQ(GameState, gsNone);
  EXPECT_TRUE(std::filesystem::exists(FilePath("data/boss.dat.bad")));
  EXPECT_FALSE(std::filesystem::exists(FilePath("data/boss.dat")));
}

TEST_F(SettingsFilesTest, WriteRestartRecordStoresStateAndScene) {
  Load();
  RestartRecord = TRestartRecord{};
  SetGameState(gsOptions);
  MenuScene = 1;
  RestartRecord.LinkSubscribe = 1;
  WriteRestartRecord(1);
  EXPECT_EQ(ReadBytes(FilePath("data/boss.dat")), (Bytes{1, gsOptions, 1, 0, 0, 1, 0, 0}));
}

}  // namespace

// The sound library's thread changes the process umask while the game writes its first files: the
// files and the folders made for them get 0644 and 0755 whatever the umask is at that moment, and a
// rewrite of a file whose mode was changed gives it 0644 again.
TEST_F(SettingsFilesTest, FilesAndFoldersGetFixedModesWhateverTheUmask) {
  namespace fs = std::filesystem;
  auto mode = [](const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
  };
  const fs::path file = Dir / "user" / "data" / "settings.dat";
  for (mode_t mask : {mode_t{077}, mode_t{0}, mode_t{022}, mode_t{0277}}) {
    fs::remove_all(Dir / "user");
    const mode_t old = ::umask(mask);
    WriteFileAtomic(file.string(), "abc", 3);
    if (mask == 022) {
      fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
      WriteFileAtomic(file.string(), "abcd", 4);
    }
    ::umask(old);
    EXPECT_EQ(mode(file), 0644u) << "umask " << std::oct << mask;
    EXPECT_EQ(mode(file.parent_path()), 0755u) << "umask " << std::oct << mask;
    EXPECT_EQ(mode(file.parent_path().parent_path()), 0755u) << "umask " << std::oct << mask;
  }
}

// The window's place: written beside the settings in a file of its own, read back as written; a
// missing, short, long, wrongly marked or nonsensical file reads as no place, and a write replaces it.
TEST_F(SettingsFilesTest, TheWindowPlaceIsReadBackAndADamagedFileIsNoPlace) {
  const std::string file = FilePath("data/window.dat");
  WindowPlace place;
  EXPECT_FALSE(ReadWindowPlace(place)) << "no file";
  const WindowPlace written{-1200, 35, 1600, 1200};
  WriteWindowPlace(written);
  ASSERT_TRUE(ReadWindowPlace(place));
  EXPECT_EQ(std::vector<int>({place.x, place.y, place.w, place.h}),
            std::vector<int>({-1200, 35, 1600, 1200}));
  EXPECT_EQ(ReadBytes(Settings_()).size(), 0u) << "the settings file is not touched";

  const std::vector<uint8_t> good = EncodeWindowPlace(written);
  std::vector<std::vector<uint8_t>> damaged = {{}, {good.begin(), good.end() - 1}, good, good, good};
  damaged[2].push_back(0);
  damaged[3][0] = 'X';
  damaged[4][12] = 0, damaged[4][13] = 0, damaged[4][14] = 0, damaged[4][15] = 0;  // width 0
  for (const std::vector<uint8_t>& bytes : damaged) {
    WriteBytes(file, bytes);
    place = {};
    EXPECT_FALSE(ReadWindowPlace(place)) << bytes.size() << " bytes";
    WriteWindowPlace({10, 20, 800, 600});
    EXPECT_TRUE(ReadWindowPlace(place)) << "rewritten after " << bytes.size() << " bytes";
  }
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  EXPECT_FALSE(ReadWindowPlace(place)) << "a folder in its place";
}
