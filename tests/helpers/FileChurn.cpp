// tw_file_churn write DIR       rewrites "data\settings.dat", "data\records.dat" (with its backup),
//                               the five saved-game files and "data\boss.dat" of the game folder DIR
//                               round after round, with the game's own writers, until it is killed.
//                               As before a restart, the restart record naming the game in play is
//                               written after the saved game, and a new round begins without it
//                               (a started game has removed it). Round n writes records whose every
//                               byte follows from n, so a reader can tell a whole file from a torn
//                               or mixed one. It goes on from the round found on disk.
// tw_file_churn check DIR LAST  checks every file: present, exactly its record's size, and whole
//                               (the bytes of one round). LAST is a file of the round numbers seen
//                               by the previous check: no file may go back to an older round. Then
//                               the game's start-up reader must get a table of some round (from
//                               the file or its backup) in a scratch copy of the folder, and with a
//                               restart record there, the saved game of that record's round, whole.
//                               Prints one line of round numbers; exit status 1 and a message for
//                               a bad file.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/SafeFile.h"
#include "core/Settings.h"
#include "engine/Paths.h"
#include "game/Extended.h"
#include "game/SavedGame.h"
#include "shell/MainForm.h"

namespace fs = std::filesystem;

namespace {

void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint32_t GetU32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}

TSettings SettingsOfRound(uint32_t n) {
  TSettings s{};
  s.Windowed = 1;
  s.SoundOn = n & 1;
  s.MusicOn = n >> 1 & 1;
  s.Country.Length = 10;
  PutU32(s.Country.Chars, n);
  PutU32(s.Country.Chars + 4, ~n);
  s.Country.Chars[8] = 0xAA;
  s.Country.Chars[9] = uint8_t(n * 7);
  s.BossKey = uint16_t(n);
  s.BossShift = uint8_t(n >> 16);
  s.BossAlt = uint8_t(n >> 24);
  return s;
}

void RecordsOfRound(uint32_t n, TRecordRow (&rows)[10]) {
  std::memset(rows, 0, sizeof rows);
  for (int i = 0; i < 10; ++i) {
    rows[i].Name.Length = 9;
    PutU32(rows[i].Name.Chars, n);
    PutU32(rows[i].Name.Chars + 4, ~n);
    rows[i].Name.Chars[8] = uint8_t(i);
    rows[i].Score = int32_t(n % 1000000) * 10 + 9 - i;
  }
}

TRestartRecord RestartOfRound(uint32_t n) {
  return {uint8_t(n), gsPlaying, 0, 0, uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24), uint8_t(~n)};
}

// A place that tells the round (below a million): x from its last three digits, y from the three
// before, both within the playfield.
double PlaceX(uint32_t n) {
  return (n % 1000) / 100.0 - 5;
}
double PlaceY(uint32_t n) {
  return (n / 1000 % 1000) / 100.0 - 5;
}
uint32_t RoundAt(double x, double y) {
  return uint32_t(std::lround((x + 5) * 100)) + 1000 * uint32_t(std::lround((y + 5) * 100));
}

// Base-100 digit i of the round (below a million: digits 0 to 2).
int Digit(uint32_t n, int i) {
  for (; i > 0; --i) n /= 100;
  return int(n % 100);
}

// The offset of a diamond from its platform's centre that tells a digit: within the 0.29 of the
// half width where the level places diamonds.
constexpr double kDigitSpread = 0.007;

// A level in play as the saved game of round n holds it, every value one that the game itself can
// produce (so that its reader takes it): the level's layout with the rises of the first three column
// platforms telling the round, three diamonds on them whose places tell it too, the five specials,
// one to four walkers; the hero's and the first walker's places and the score tell it as well.
TSavedGame SavedGameOfRound(uint32_t n) {
  TSavedGame saved;
  saved.Level = int32_t(1 + n % kHighestLevel);
  saved.Score = int32_t(n);
  saved.Lives = int32_t(1 + n % 3);
  saved.Name = TShortString10{3, {'R', uint8_t('A' + n % 26), uint8_t('a' + n / 26 % 26)}};
  saved.UfoCounter = int32_t(n % 160);
  saved.TimeLeft = (n % 7000) / 100.0;
  saved.TimeLimit = 70;
  saved.TimeOverTimer = saved.LevelDoneTimer = -1;
  saved.Hero = TSavedHero{PlaceX(n), PlaceY(n), kHeroHalfHeight, kHeroHalfWidth, uint8_t(n & 1), int32_t(1 + n % 8),
                          0,         false,     false,           false,          false,          false,
                          false,     false,     0};
  for (const TLayoutSpot& spot : kFixedPlatforms)
    saved.Platforms.push_back({spot.X, spot.Y, kPlatformHalfHeight, kPlatformHalfWidth});
  for (int column = 0; column < kColumnCount; ++column) {
    double y = kColumnStartY[column];
    for (int k = 0; k < kColumnPlatforms[column]; ++k) {
      const int digit = column == 0 && k < 3 ? Digit(n, k) : 0;
      y += kPlatformRise + digit / 300.0;
      const double x = kColumnX[column] + (k % 2 == 0 ? -kColumnZigZag : kColumnZigZag);
      saved.Platforms.push_back({x, y, kPlatformHalfHeight, kPlatformHalfWidth});
    }
  }
  for (int k = 0; k < 3; ++k) {
    const TSavedPlatform& platform = saved.Platforms[kFixedPlatformCount + k];
    saved.Bonuses.push_back({1, platform.X + Digit(n, k) * kDigitSpread,
                             platform.Y + kPlatformHalfHeight + kBonusHalfSize + kStandGap, kBonusHalfSize,
                             kBonusHalfSize, (n & 2) != 0});
  }
  for (int32_t code : {2, 3, 5, 6, 4}) saved.Bonuses.push_back({code, 0, 0, kBonusHalfSize, kBonusHalfSize, true});
  const size_t count = 1 + n % 4;
  for (size_t i = 0; i < count; ++i) {
    TSavedWalker walker;
    walker.Kind = uint8_t(1 + (n + i) % 4);
    walker.X = PlaceX(n);
    walker.Y = PlaceY(n) + double(i);
    walker.Frame = int32_t(1 + n % 4);
    walker.Facing = uint8_t(n >> 1 & 1);
    for (int k = 0; k < kSavedPathPoints; ++k) walker.PathX[k] = walker.PathY[k] = k / 10.0;
    walker.Home = int32_t(kFixedPlatformCount + i);
    saved.Walkers.push_back(walker);
  }
  return saved;
}

double RealIn(const std::string& bytes, size_t at) {
  uint8_t real[kExtendedSize];
  std::memcpy(real, bytes.data() + at, sizeof real);
  return ExtendedToDouble(real);
}

// What each file tells of its round; SavedFileRound then checks the bytes against that round's.
bool GameRound(const std::string& bytes, uint32_t& n) {
  if (bytes.size() != kGameRecordSize) return false;
  n = GetU32(reinterpret_cast<const uint8_t*>(bytes.data()) + 4);  // the score
  return true;
}

template <size_t XAt, size_t YAt>
bool PlaceRound(const std::string& bytes, uint32_t& n) {
  if (bytes.size() < YAt + kExtendedSize) return false;
  n = RoundAt(RealIn(bytes, XAt), RealIn(bytes, YAt));
  return true;
}

bool PlatformsRound(const std::string& bytes, uint32_t& n) {
  if (bytes.size() != kLevelPlatformCount * kPlatformRecordSize) return false;
  n = 0;
  double below = kColumnStartY[0];
  for (int k = 0, scale = 1; k < 3; ++k, scale *= 100) {
    const double y = RealIn(bytes, (kFixedPlatformCount + k) * kPlatformRecordSize + 10);
    n += uint32_t(std::lround((y - below - kPlatformRise) * 300)) * uint32_t(scale);
    below = y;
  }
  return true;
}

bool BonusesRound(const std::string& bytes, uint32_t& n) {
  if (bytes.size() < 3 * kBonusRecordSize) return false;
  n = 0;
  for (int k = 0, scale = 1; k < 3; ++k, scale *= 100) {
    const double centre = kColumnX[0] + (k % 2 == 0 ? -kColumnZigZag : kColumnZigZag);
    const double x = RealIn(bytes, k * kBonusRecordSize + 8);
    n += uint32_t(std::lround((x - centre) / kDigitSpread)) * uint32_t(scale);
  }
  return true;
}

// The five files, in the order the game writes them, with the bytes of round n.
struct TSavedFile {
  const char* Name;
  std::vector<uint8_t> (*Bytes)(const TSavedGame&);
  bool (*Round)(const std::string& bytes, uint32_t& n);
};
const TSavedFile kSavedFiles[] = {
    {"data/game.dat", [](const TSavedGame& g) { return EncodeGameRecord(g); }, GameRound},
    {"data/hero.dat", [](const TSavedGame& g) { return EncodeHeroRecord(g.Hero); }, PlaceRound<0, 10>},
    {"data/platforms.dat", [](const TSavedGame& g) { return EncodePlatforms(g.Platforms); }, PlatformsRound},
    {"data/bonuses.dat", [](const TSavedGame& g) { return EncodeBonuses(g.Bonuses); }, BonusesRound},
    {"data/enemies.dat", [](const TSavedGame& g) { return EncodeWalkers(g.Walkers); }, PlaceRound<8, 18>},
};

// The round whose file this is, when the bytes are exactly that round's.
bool SavedFileRound(const TSavedFile& file, const std::string& bytes, uint32_t& n) {
  if (!file.Round(bytes, n)) return false;
  const std::vector<uint8_t> expected = file.Bytes(SavedGameOfRound(n));
  return bytes.size() == expected.size() && std::memcmp(bytes.data(), expected.data(), bytes.size()) == 0;
}

bool SettingsRound(const std::string& bytes, uint32_t& n) {
  if (bytes.size() != sizeof(TSettings)) return false;
  n = GetU32(reinterpret_cast<const uint8_t*>(bytes.data()) + 4);
  const TSettings expected = SettingsOfRound(n);
  return std::memcmp(bytes.data(), &expected, sizeof expected) == 0;
}

bool RecordsRound(const void* bytes, size_t size, uint32_t& n) {
  if (size != sizeof(TRecordRow) * 10) return false;
  n = GetU32(static_cast<const uint8_t*>(bytes) + 1);
  TRecordRow expected[10];
  RecordsOfRound(n, expected);
  return std::memcmp(bytes, expected, sizeof expected) == 0;
}

bool RestartRound(const std::string& bytes, uint32_t& n) {
  if (bytes.size() != sizeof(TRestartRecord)) return false;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
  n = p[0] | p[4] << 8 | p[5] << 16 | uint32_t(p[6]) << 24;
  const TRestartRecord expected = RestartOfRound(n);
  return std::memcmp(bytes.data(), &expected, sizeof expected) == 0;
}

bool ReadAll(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

int Write(const fs::path& dir) {
  SetGameFolder(dir.string());
  // As the game does at its start: what the last killed writer left goes first.
  RemoveLeftoverTemporaries(FolderOf(ResolveUserPath("data\\settings.dat")), {});
  uint32_t n = 0, found = 0;
  std::string bytes;
  if (ReadAll(dir / "data/settings.dat", bytes) && SettingsRound(bytes, found)) n = found;
  for (;;) {
    ++n;
    SaveSettings(SettingsOfRound(n));
    RecordsOfRound(n, Records);
    SaveRecords();
    // A started game has removed the restart record; a restart writes the saved game, then the
    // record that names it.
    std::remove(ResolveUserPath("data\\boss.dat").c_str());
    const TSavedGame saved = SavedGameOfRound(n);
    for (const TSavedFile& file : kSavedFiles) {
      const std::vector<uint8_t> content = file.Bytes(saved);
      WriteFileAtomic(ResolveUserPath(file.Name), content.data(), content.size());
    }
    RestartRecord = RestartOfRound(n);
    SaveRestartRecord();
  }
}

struct TRounds {
  uint32_t Settings = 0, Records = 0, Backup = 0, Restart = 0;
  uint32_t Saved[5] = {};
};

int Check(const fs::path& dir, const fs::path& last) {
  TRounds before, now;
  {
    std::ifstream in(last);
    in >> before.Settings >> before.Records >> before.Backup >> before.Restart;
    for (uint32_t& round : before.Saved) in >> round;
  }
  struct TFile {
    std::string Name;
    uint32_t* Round;
    uint32_t Before;
    bool (*Whole)(const std::string&, uint32_t&);
  };
  std::vector<TFile> files = {
      {"data/settings.dat", &now.Settings, before.Settings, SettingsRound},
      {"data/records.dat", &now.Records, before.Records,
       [](const std::string& b, uint32_t& n) { return RecordsRound(b.data(), b.size(), n); }},
      {"data/records.dat.bak", &now.Backup, before.Backup,
       [](const std::string& b, uint32_t& n) { return RecordsRound(b.data(), b.size(), n); }}};
  for (size_t i = 0; i < 5; ++i) {
    files.push_back({kSavedFiles[i].Name, &now.Saved[i], before.Saved[i], nullptr});
  }
  for (size_t f = 0; f < files.size(); ++f) {
    const TFile& file = files[f];
    std::string bytes;
    // Before the first round has finished a file may not be there yet; afterwards it always is.
    if (!ReadAll(dir / file.Name, bytes)) {
      if (file.Before == 0) continue;
      std::cerr << "crash-safe: " << file.Name << " is missing after round " << file.Before << "\n";
      return 1;
    }
    const bool whole =
        f < 3 ? file.Whole(bytes, *file.Round) : SavedFileRound(kSavedFiles[f - 3], bytes, *file.Round);
    if (!whole) {
      std::cerr << "crash-safe: " << file.Name << " is torn (" << bytes.size() << " bytes)\n";
      return 1;
    }
    if (*file.Round < file.Before) {
      std::cerr << "crash-safe: " << file.Name << " went back from round " << file.Before << " to "
                << *file.Round << "\n";
      return 1;
    }
  }
  // The restart record comes and goes with every round; when it is there it is whole, not older
  // than one seen before, and names the saved game of its own round: all five files of that round.
  std::string restart;
  const bool restartThere = ReadAll(dir / "data/boss.dat", restart);
  if (restartThere) {
    if (!RestartRound(restart, now.Restart)) {
      std::cerr << "crash-safe: data/boss.dat is torn (" << restart.size() << " bytes)\n";
      return 1;
    }
    if (now.Restart < before.Restart) {
      std::cerr << "crash-safe: data/boss.dat went back from round " << before.Restart << " to "
                << now.Restart << "\n";
      return 1;
    }
    for (size_t i = 0; i < 5; ++i) {
      if (now.Saved[i] != now.Restart) {
        std::cerr << "crash-safe: the restart record of round " << now.Restart << " names a saved game whose "
                  << kSavedFiles[i].Name << " is of round " << now.Saved[i] << "\n";
        return 1;
      }
    }
  } else {
    now.Restart = before.Restart;
  }
  // The game's own reader, in a scratch copy: it must come up with one round's table, and resume
  // the saved game the restart record names, whole.
  const fs::path scratch = dir.string() + ".read";
  fs::remove_all(scratch);
  fs::create_directories(scratch / "data");
  std::vector<std::string> copied = {"data/records.dat", "data/records.dat.bak", "data/boss.dat"};
  for (const TSavedFile& file : kSavedFiles) copied.push_back(file.Name);
  for (const std::string& name : copied) {
    std::error_code error;
    fs::copy_file(dir / name, scratch / name, error);
  }
  SetGameFolder(scratch.string());
  // The main window reads the saved game a restart record names, as at a real start.
  static TMainForm* form = new TMainForm;
  (void)form;
  SetGameState(gsMainMenu);
  RestartRecord = TRestartRecord{};
  LoadStartupFiles();
  TSavedGame saved;
  std::string fault;
  const bool savedRead = ReadSavedGame(gsPlaying, saved, fault);
  fs::remove_all(scratch);
  uint32_t read = 0;
  if (now.Records > 0 && !RecordsRound(Records, sizeof Records, read)) {
    std::cerr << "crash-safe: the game read no good high-score table\n";
    return 1;
  }
  if (restartThere) {
    if (RestartRecord.Restarted != 1 || GameState != gsPlaying || !savedRead) {
      std::cerr << "crash-safe: the saved game of round " << now.Restart << " was not resumed (" << fault
                << ")\n";
      return 1;
    }
    const TSavedGame expected = SavedGameOfRound(now.Restart);
    for (const TSavedFile& file : kSavedFiles) {
      if (file.Bytes(saved) != file.Bytes(expected)) {
        std::cerr << "crash-safe: the saved game read back differs from round " << now.Restart << " in "
                  << file.Name << "\n";
        return 1;
      }
    }
  } else if (RestartRecord.Restarted != 0 || GameState != gsMainMenu) {
    std::cerr << "crash-safe: a game was resumed without a restart record\n";
    return 1;
  }
  {
    std::ofstream out(last);
    out << now.Settings << " " << now.Records << " " << now.Backup << " " << now.Restart;
    for (uint32_t round : now.Saved) out << " " << round;
    out << "\n";
  }
  std::cout << "settings " << now.Settings << " records " << now.Records << " backup " << now.Backup
            << " restart " << now.Restart << (restartThere ? "" : " (none on disk)") << " saved game";
  for (uint32_t round : now.Saved) std::cout << " " << round;
  std::cout << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "write" && argc == 3) return Write(argv[2]);
  if (mode == "check" && argc == 4) return Check(argv[2], argv[3]);
  std::cerr << "usage: tw_file_churn write DIR | check DIR LASTFILE\n";
  return 2;
}
