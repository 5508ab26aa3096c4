// The one byte that decides what a frame does, what each of its values means, and the records the
// shell keeps in memory.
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

// Two values no state takes, which the boss key still leaves alone as it does the capture of 8.
inline constexpr uint8_t gsUnused20 = 20, gsUnused21 = 21;

// The state byte, read everywhere and changed only through SetGameState.
extern const uint8_t& GameState;
void SetGameState(uint8_t state);

// What each value of the state byte means, one row per value (core/GameStateTable.cpp). A value no
// state has reads as a row of no properties that a restart resumes as itself.
enum TStateFlag : uint16_t {
  sfInGame = 1 << 0,          // a game is in play: a restart saves it and loads it again
  sfMenu = 1 << 1,            // a menu a restart comes back to
  sfGameOnScreen = 1 << 2,    // the level's sprites stand on screen
  sfGameNumbers = 1 << 3,     // the level and score are printed while the hero is active
  sfKeepsBossKey = 1 << 4,    // the boss key and Alt+Tab do not hide the game
  sfAsksToSend = 1 << 5,      // the question whose yes sends the score
  sfNeedsRecordRow = 1 << 6,  // the new score has its high-score row
  sfEditsText = 1 << 7,       // a text field takes what the keyboard types
  sfCloseAsksExit = 1 << 8,   // the window's close command opens the exit question
};

struct TStateRow {
  uint8_t State;
  uint16_t Flags;
  uint8_t ResumesAs;  // the state a restart in this one comes back in
};

const TStateRow& StateRow(uint8_t state);

// The questions asked of the table.
inline bool StateHas(uint8_t state, TStateFlag flag) {
  return (StateRow(state).Flags & flag) != 0;
}
// States in which a restart saves the running game and loads it again.
inline bool IsInGameState(uint8_t state) {
  return StateHas(state, sfInGame);
}
// The states a restart can write: the menu states and the in-game states (whose game it saves).
inline bool ResumableState(uint8_t state) {
  return StateHas(state, sfInGame) || StateHas(state, sfMenu);
}
// What a restart in `state` resumes: the state itself, except that a score exchange cut off by the
// restart comes back as a failed one, which the player may retry, and the notice that a score was
// sent (over the menu scene already) as the main menu it was about to give way to.
inline uint8_t StateToResume(uint8_t state) {
  return StateRow(state).ResumesAs;
}
inline bool IsSendState(uint8_t state) {
  return StateHas(state, sfAsksToSend);
}
inline bool NeedsRecordRow(uint8_t state) {
  return StateHas(state, sfNeedsRecordRow);
}
inline bool HidesOnBossKey(uint8_t state) {
  return !StateHas(state, sfKeepsBossKey);
}
inline bool ShowsGameNumbers(uint8_t state) {
  return StateHas(state, sfGameNumbers);
}
inline bool GameOnScreen(uint8_t state) {
  return StateHas(state, sfGameOnScreen);
}
// True in the states whose text field is being typed into (the options' country, the name entry's
// name and country): the game has the engine's text input on only then.
inline bool EditsText(uint8_t state) {
  return StateHas(state, sfEditsText);
}
inline bool CloseAsksExit(uint8_t state) {
  return StateHas(state, sfCloseAsksExit);
}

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
