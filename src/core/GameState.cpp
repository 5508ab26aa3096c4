/*
 * Defines the shell's shared state, zeroed at start, and sorts state bytes into those of a running
 * game and the rest.
 */
#include "core/GameState.h"

uint8_t GameState = gsNone;
uint8_t MenuScene = 0;
TSettings Settings{};
TSettings SettingsCopy{};
TRecordRow Records[10]{};
TRestartRecord RestartRecord{};

bool IsInGameState(uint8_t state) {
  switch (state) {
    case gsPlaying:
    case gsPaused:
    case gsQuitQuestion:
    case gsLevelStart:
    case gsNameEntry:
    case gsNameEntryName:
    case gsNameEntryCountry:
    case gsSendQuestion:
    case gsGameOverWait:
    case gsSendFailed:
      return true;
    // gsSending and gsSent land here, unlike gsSendFailed.
    default:
      return false;
  }
}
