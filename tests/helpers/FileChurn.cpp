// tw_file_churn write DIR       rewrites "data\settings.dat", "data\records.dat" (with its backup)
//                               and "data\boss.dat" of the game folder DIR round after round, with
//                               the game's own writers, until it is killed. Round n writes records
//                               whose every byte follows from n, so a reader can tell a whole file
//                               from a torn or mixed one. It goes on from the round found on disk.
// tw_file_churn check DIR LAST  checks every file: present, exactly its record's size, and whole
//                               (the bytes of one round). LAST is a file of the round numbers seen
//                               by the previous check: no file may go back to an older round. Then
//                               the game's start-up reader must get a table of some round (from
//                               the file or its backup) in a scratch copy of the folder. Prints one
//                               line of round numbers; exit status 1 and a message for a bad file.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "core/GameState.h"
#include "core/SafeFile.h"
#include "core/Settings.h"
#include "engine/Paths.h"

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
  return {uint8_t(n), gsMainMenu, 1, 0, uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24), uint8_t(~n)};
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
  uint32_t n = 0, found = 0;
  std::string bytes;
  if (ReadAll(dir / "data/settings.dat", bytes) && SettingsRound(bytes, found)) n = found;
  for (;;) {
    ++n;
    SaveSettings(SettingsOfRound(n));
    RecordsOfRound(n, Records);
    SaveRecords();
    RestartRecord = RestartOfRound(n);
    SaveRestartRecord();
  }
}

struct TRounds {
  uint32_t Settings = 0, Records = 0, Backup = 0, Restart = 0;
};

int Check(const fs::path& dir, const fs::path& last) {
  TRounds before, now;
  {
    std::ifstream in(last);
    in >> before.Settings >> before.Records >> before.Backup >> before.Restart;
  }
  struct TFile {
    const char* Name;
    uint32_t* Round;
    uint32_t Before;
  };
  const TFile files[] = {{"data/settings.dat", &now.Settings, before.Settings},
                         {"data/records.dat", &now.Records, before.Records},
                         {"data/records.dat.bak", &now.Backup, before.Backup},
                         {"data/boss.dat", &now.Restart, before.Restart}};
  for (const TFile& file : files) {
    std::string bytes;
    // Before the first round has finished a file may not be there yet; afterwards it always is.
    if (!ReadAll(dir / file.Name, bytes)) {
      if (file.Before == 0) continue;
      std::cerr << "crash-safe: " << file.Name << " is missing after round " << file.Before << "\n";
      return 1;
    }
    bool whole = false;
    if (std::string(file.Name) == "data/settings.dat") whole = SettingsRound(bytes, *file.Round);
    if (std::string(file.Name).rfind("data/records.dat", 0) == 0)
      whole = RecordsRound(bytes.data(), bytes.size(), *file.Round);
    if (std::string(file.Name) == "data/boss.dat") whole = RestartRound(bytes, *file.Round);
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
  // The game's own reader, in a scratch copy: it must come up with one round's table.
  const fs::path scratch = dir.string() + ".read";
  fs::remove_all(scratch);
  fs::create_directories(scratch / "data");
  for (const char* name : {"data/records.dat", "data/records.dat.bak"}) {
    std::error_code error;
    fs::copy_file(dir / name, scratch / name, error);
  }
  SetGameFolder(scratch.string());
  LoadStartupFiles();
  fs::remove_all(scratch);
  uint32_t read = 0;
  if (now.Records > 0 && !RecordsRound(Records, sizeof Records, read)) {
    std::cerr << "crash-safe: the game read no good high-score table\n";
    return 1;
  }
  std::ofstream(last) << now.Settings << " " << now.Records << " " << now.Backup << " " << now.Restart
                      << "\n";
  std::cout << "settings " << now.Settings << " records " << now.Records << " backup " << now.Backup
            << " restart " << now.Restart << "\n";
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
