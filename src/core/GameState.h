// The one byte that decides what a frame does, and the records the shell keeps in memory.
#pragma once

#include <cstdint>

enum : uint8_t {
  gsNone = 0,
  gsPlaying = 2,
  gsMainMenu = 3,
  gsOptions = 4,
  gsHelp = 6,
  gsOptionsCountry = 7,
  gsOptionsBossKey = 8,
  gsExitQuestion = 9,
  gsRecords = 10,
  gsClearRecordsQuestion = 11,
  gsPaused = 12,
  gsQuitQuestion = 14,
  gsLevelStart = 15,
  gsNameEntry = 17,
  gsNameEntryName = 18,
  gsNameEntryCountry = 19,
  gsSendQuestion = 22,
  gsGameOverWait = 23,
  gsSending = 24,
  gsSendFailed = 25,
  gsPromo = 26,
  gsSent = 27,  // the dialog says the score was sent, over the menu scene, before the main menu
};

// States in which a restart saves the running game and loads it again.
bool IsInGameState(uint8_t state);

extern uint8_t GameState;
extern uint8_t MenuScene;

#pragma pack(push, 1)
struct TShortString10 {
  uint8_t Length;
  uint8_t Chars[10];
};

struct TSettings {
  uint8_t Windowed;
  uint8_t SoundOn;
  uint8_t MusicOn;
  TShortString10 Country;
  uint16_t BossKey;
  uint8_t BossShift;
  uint8_t BossAlt;
  uint8_t BossCtrl;
  uint8_t Reserved;
};

struct TRecordRow {
  TShortString10 Name;
  uint8_t Padding;
  int32_t Score;
};

struct TRestartRecord {
  uint8_t VisibleStart;
  uint8_t SavedState;
  uint8_t SavedMenuScene;
  uint8_t Restarted;
  uint8_t LinkMoreGames;
  uint8_t LinkSubscribe;
  uint8_t LinkTellAFriend;
  uint8_t LinkScoresPage;
};
#pragma pack(pop)

static_assert(sizeof(TSettings) == 20);
static_assert(sizeof(TRecordRow) == 16);
static_assert(sizeof(TRestartRecord) == 8);

extern TSettings Settings;
extern TSettings SettingsCopy;
extern TRecordRow Records[10];
extern TRestartRecord RestartRecord;
