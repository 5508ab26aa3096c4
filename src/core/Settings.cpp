#include "core/Settings.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/FormServices.h"
#include "core/Globals.h"
#include "core/SafeFile.h"
#include "engine/Paths.h"
#include "engine/WideName.h"

namespace {

const char* const SettingsFile = "data\\settings.dat";
const char* const RecordsFile = "data\\records.dat";
const char* const RecordsBackupFile = "data\\records.dat.bak";
const char* const RestartFile = "data\\boss.dat";

constexpr uint8_t MaxTextLength = 10;

// A length byte past the field would put garbage on screen and into the next write.
void ClampLength(TShortString10& text) {
  if (text.Length > MaxTextLength) text.Length = MaxTextLength;
}

// Reads a record whole; a file that exists but cannot be read counts as unreadable.
enum class TStartupRead { Ok, Missing, Short, Unreadable };

TStartupRead ReadStartupRecord(const std::string& path, void* data, size_t size) {
  try {
    switch (ReadFileRecord(path, data, size)) {
      case TReadResult::Ok:
        return TStartupRead::Ok;
      case TReadResult::Missing:
        return TStartupRead::Missing;
      case TReadResult::Short:
        return TStartupRead::Short;
    }
  } catch (const EInOutError&) {
  }
  return TStartupRead::Unreadable;
}

// What reading the start-up files found missing and has to write (defaults, a backup). The game
// writes it once its first picture is on screen: on a busy disk the flushes could otherwise hold
// the window back for tens of milliseconds on a first start.
std::vector<void (*)()>& PendingWrites() {
  static std::vector<void (*)()> writes;
  return writes;
}

void WriteLater(void (*write)()) {
  for (auto pending : PendingWrites())
    if (pending == write) return;
  PendingWrites().push_back(write);
}

// A damaged file is kept beside the good one that replaces it at once (no later start then finds
// the table gone and its backup waiting); a missing one is written later; one we cannot read is
// left alone.
void ReplaceBadFile(TStartupRead result, const std::string& path, void (*save)()) {
  if (result == TStartupRead::Unreadable) return;
  if (result == TStartupRead::Missing) return WriteLater(save);
  KeepDamagedFile(path);
  save();
}

void SaveCurrentSettings() {
  SaveSettings(Settings);
}

void SaveRecordsBackup() {
  WriteFileAtomic(ResolveUserPath(RecordsBackupFile), Records, sizeof Records);
}

void LoadSettings() {
  std::string path = ResolveUserPath(SettingsFile);
  TSettings read{};
  TStartupRead result = ReadStartupRecord(path, &read, sizeof read);
  if (result == TStartupRead::Ok) {
    Settings = read;
    ClampLength(Settings.Country);
    return;
  }
  DefaultSettings(Settings);
  ReplaceBadFile(result, path, SaveCurrentSettings);
}

void ClampRecordNames() {
  for (TRecordRow& row : Records) ClampLength(row.Name);
}

// The backup is the last table known good; a damaged table falls back on it before the defaults.
void LoadRecords() {
  std::string path = ResolveUserPath(RecordsFile);
  std::string backup = ResolveUserPath(RecordsBackupFile);
  TRecordRow read[10] = {};
  TStartupRead result = ReadStartupRecord(path, read, sizeof read);
  if (result == TStartupRead::Ok) {
    std::memcpy(Records, read, sizeof Records);
    ClampRecordNames();
    if (!FileExists(backup)) WriteLater(SaveRecordsBackup);
    return;
  }
  std::memset(read, 0, sizeof read);
  bool fromBackup =
      result != TStartupRead::Missing && ReadStartupRecord(backup, read, sizeof read) == TStartupRead::Ok;
  // A short backup has been read in part: the defaults start from a clean table.
  if (!fromBackup) {
    std::memset(read, 0, sizeof read);
    FillDefaultRecords(read);
  }
  std::memcpy(Records, read, sizeof Records);
  ClampRecordNames();
  ReplaceBadFile(result, path, SaveRecords);
}

// A restart record too short to trust, or naming a state no restart writes, is set aside: the
// program then starts afresh.
void LoadRestartRecord() {
  std::string path = ResolveUserPath(RestartFile);
  TRestartRecord record{};
  TStartupRead result = ReadStartupRecord(path, &record, sizeof record);
  RestartRecord.Restarted = 0;
  if (result == TStartupRead::Ok && !ResumableState(record.SavedState)) {
    std::fprintf(stderr, "tumblewick: %s names no state to resume (%d); starting afresh\n", RestartFile,
                 record.SavedState);
    result = TStartupRead::Short;
  }
  if (result == TStartupRead::Short) KeepDamagedFile(path);
  if (result != TStartupRead::Ok) return;
#ifdef _WIN32
  _wremove(WideName(path).c_str());
#else
  std::remove(path.c_str());
#endif
  // A game in play comes back only with its saved game, which the main window reads.
  if (IsInGameState(record.SavedState) && !(Form() && Form()->ReadGameToResume(record.SavedState))) return;
  RestartRecord = record;
  RestartRecord.SavedMenuScene = record.SavedMenuScene != 0 ? 1 : 0;
  SetGameState(RestartRecord.SavedState);
  MenuScene = RestartRecord.SavedMenuScene;
  RestartRecord.Restarted = 1;
}

// A game folder we cannot write to still plays: what was read or defaulted stays in memory.
void KeepGoingOnFileErrors(void (*step)()) {
  try {
    step();
  } catch (const EInOutError& error) {
    ReportNotSaved(error);
  }
}

}  // namespace

void DefaultSettings(TSettings& settings) {
  settings = TSettings{};
  settings.Windowed = 1;
  settings.SoundOn = 1;
  settings.MusicOn = 1;
  settings.BossKey = 88;
}

void FillDefaultRecords(TRecordRow (&rows)[10]) {
  static const uint8_t DefaultName[5] = {4, 0x8B, 0xAE, 0xB2, 0xB3};
  for (int i = 0; i < 10; ++i) {
    std::memcpy(&rows[i].Name, DefaultName, sizeof DefaultName);
    rows[i].Score = 1100 - 100 * (i + 1);
  }
}

void ReadStartupFiles() {
  // What an earlier run killed in the middle of a write left behind goes first.
  RemoveLeftoverTemporaries(FolderOf(ResolveUserPath(SettingsFile)),
                            {"settings.dat", "records.dat", "records.dat.bak", "boss.dat", "game.dat",
                             "hero.dat", "platforms.dat", "bonuses.dat", "enemies.dat"});
  KeepGoingOnFileErrors(LoadSettings);
  KeepGoingOnFileErrors(LoadRecords);
  KeepGoingOnFileErrors(LoadRestartRecord);
}

// Each write takes the values in memory now, which are those read or defaulted unless the player
// has changed them since.
void WriteStartupFiles() {
  if (PendingWrites().empty()) return;  // every run event asks; nearly always nothing is left
  std::vector<void (*)()> writes;
  writes.swap(PendingWrites());
  for (auto write : writes) KeepGoingOnFileErrors(write);
}

void LoadStartupFiles() {
  ReadStartupFiles();
  WriteStartupFiles();
}

void SaveSettings(const TSettings& settings) {
  WriteFileAtomic(ResolveUserPath(SettingsFile), &settings, sizeof settings);
}

void SaveCountry(const TShortString10& country) {
  TSettings record{};
  if (ReadStartupRecord(ResolveUserPath(SettingsFile), &record, sizeof record) != TStartupRead::Ok) {
    record = Settings;
    if (RestorePending) {
      record.SoundOn = SavedSoundOn;
      record.MusicOn = SavedMusicOn;
    }
  }
  record.Country = country;
  ClampLength(record.Country);
  SaveSettings(record);
}

void SaveRecords() {
  WriteFileAtomic(ResolveUserPath(RecordsFile), Records, sizeof Records);
  WriteFileAtomic(ResolveUserPath(RecordsBackupFile), Records, sizeof Records);
}

void WriteRestartRecord(uint8_t visibleStart) {
  uint8_t state = StateToResume(GameState);
  // The record goes last: a crash half-way through the saved game then leaves nothing to resume.
  if (IsInGameState(state) && Form()) Form()->SaveGameForRestart();
  RestartRecord.VisibleStart = visibleStart;
  RestartRecord.SavedState = state;
  RestartRecord.SavedMenuScene = MenuScene;
  SaveRestartRecord();
}

void SaveRestartRecord() {
  WriteFileAtomic(ResolveUserPath(RestartFile), &RestartRecord, sizeof RestartRecord);
}
