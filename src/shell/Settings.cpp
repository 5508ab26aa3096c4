/*
 * Reads the settings, the score table and the restart record into global variables at start-up,
 * and writes them back later as plain images of their structs. Settings and scores fall back to
 * defaults when their file cannot be used, and the result is saved at once so that the next start
 * finds a whole file. The score table also has a backup copy, while the restart record serves for
 * one start only. Text lengths that come from settings and score files are clamped before use.
 */
#include "shell/Settings.h"

#include <cstring>

#include "engine/Paths.h"
#include "shell/SafeFile.h"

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

void LoadSettings() {
  std::string path = ResolvePath(SettingsFile);
  TReadResult result = ReadFileRecord(path, &Settings, sizeof Settings);
  if (result == TReadResult::Ok) {
    ClampLength(Settings.Country);
    return;
  }
  // The short file is set aside first, because SaveSettings below writes to the same path.
  if (result == TReadResult::Short) KeepDamagedFile(path);
  DefaultSettings(Settings);
  SaveSettings(Settings);
}

bool ReadGoodRecords(const std::string& path, TRecordRow (&rows)[10]) {
  return ReadFileRecord(path, rows, sizeof rows) == TReadResult::Ok;
}

void ClampRecordNames() {
  for (TRecordRow& row : Records) ClampLength(row.Name);
}

void LoadRecords() {
  std::string path = ResolvePath(RecordsFile);
  std::string backup = ResolvePath(RecordsBackupFile);
  TReadResult result = ReadFileRecord(path, Records, sizeof Records);
  if (result == TReadResult::Ok) {
    ClampRecordNames();
    // A good table only seeds a backup that does not exist yet; later updates of both files go
    // through SaveRecords.
    if (!FileExists(backup)) WriteFileAtomic(backup, Records, sizeof Records);
    return;
  }
  if (result == TReadResult::Short) KeepDamagedFile(path);
  // FillDefaultRecords writes only five bytes of each name, so the rest must be zeroed here, along
  // with whatever the failed read left.
  std::memset(Records, 0, sizeof Records);
  // A missing main file gives the default table even if a backup exists; after other failures the
  // backup is tried first.
  if (result == TReadResult::Missing || !ReadGoodRecords(backup, Records)) FillDefaultRecords(Records);
  ClampRecordNames();
  SaveRecords();
}

// A restart record too short to trust is set aside: the program then starts afresh.
void LoadRestartRecord() {
  std::string path = ResolvePath(RestartFile);
  // Reading into a local keeps a partial read out of the global record.
  TRestartRecord record{};
  TReadResult result = ReadFileRecord(path, &record, sizeof record);
  if (result == TReadResult::Missing) {
    RestartRecord.Restarted = 0;
    return;
  }
  if (result == TReadResult::Short) {
    KeepDamagedFile(path);
    RestartRecord.Restarted = 0;
    return;
  }
  RestartRecord = record;
  GameState = RestartRecord.SavedState;
  MenuScene = RestartRecord.SavedMenuScene;
  // Set after the copy, which would otherwise bring in the flag's saved value.
  RestartRecord.Restarted = 1;
  // The record is used up: unless it is written again, the next start is a fresh one.
  std::remove(path.c_str());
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
    // The first byte is the length, 4, and the four characters follow it.
    std::memcpy(&rows[i].Name, DefaultName, sizeof DefaultName);
    // Scores fall from 1000 in row 0 to 100 in row 9.
    rows[i].Score = 1100 - 100 * (i + 1);
  }
}

void LoadStartupFiles() {
  LoadSettings();
  LoadRecords();
  LoadRestartRecord();
}

void SaveSettings(const TSettings& settings) {
  WriteFileAtomic(ResolvePath(SettingsFile), &settings, sizeof settings);
}

void SaveRecords() {
  WriteFileAtomic(ResolvePath(RecordsFile), Records, sizeof Records);
  WriteFileAtomic(ResolvePath(RecordsBackupFile), Records, sizeof Records);
}

// Refreshes the saved state and menu scene from the globals, then writes; SaveRestartRecord alone
// writes the record as it stands.
void WriteRestartRecord(uint8_t visibleStart) {
  RestartRecord.VisibleStart = visibleStart;
  RestartRecord.SavedState = GameState;
  RestartRecord.SavedMenuScene = MenuScene;
  SaveRestartRecord();
}

void SaveRestartRecord() {
  WriteFileAtomic(ResolvePath(RestartFile), &RestartRecord, sizeof RestartRecord);
}
