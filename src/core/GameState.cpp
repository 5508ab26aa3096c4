#include "core/GameState.h"

namespace {

// The byte behind GameState; SetGameState is its one writer.
uint8_t StateByte = gsNone;

}  // namespace

constinit const uint8_t& GameState = StateByte;

void SetGameState(uint8_t state) {
  StateByte = state;
}

uint8_t MenuScene = 0;
TSettings Settings{};
TSettings SettingsCopy{};
TRecordRow Records[10]{};
TRestartRecord RestartRecord{};
