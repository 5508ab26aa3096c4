// The table of states: every named value of the state byte with what it means for the restart, the
// boss key, the in-game numbers, the score questions, typing and the window's close command.
#include <array>

#include "core/GameState.h"

namespace {

// The level in play, paused, or frozen behind the quit question.
constexpr uint16_t kPlay = sfInGame | sfGameOnScreen | sfGameNumbers;
constexpr uint16_t kNameEntry = sfInGame | sfNeedsRecordRow;
constexpr uint16_t kScoreQuestion = sfInGame | sfAsksToSend | sfNeedsRecordRow;
constexpr uint16_t kMenu = sfMenu | sfCloseAsksExit;

// clang-format off
constexpr TStateRow Rows[] = {
    // state                  flags                                a restart resumes
    {gsNone,                  0,                                   gsNone},
    {gsPlaying,               kPlay,                               gsPlaying},
    {gsMainMenu,              kMenu,                               gsMainMenu},
    {gsOptions,               kMenu,                               gsOptions},
    {gsHelp,                  kMenu,                               gsHelp},
    {gsOptionsCountry,        kMenu | sfEditsText,                 gsOptionsCountry},
    {gsOptionsBossKey,        kMenu | sfKeepsBossKey,              gsOptionsBossKey},
    {gsExitQuestion,          sfMenu,                              gsExitQuestion},
    {gsRecords,               kMenu,                               gsRecords},
    {gsClearRecordsQuestion,  kMenu,                               gsClearRecordsQuestion},
    {gsPaused,                kPlay,                               gsPaused},
    {gsQuitQuestion,          kPlay,                               gsQuitQuestion},
    {gsLevelStart,            sfInGame | sfGameOnScreen,           gsLevelStart},
    {gsNameEntry,             kNameEntry,                          gsNameEntry},
    {gsNameEntryName,         kNameEntry | sfEditsText,            gsNameEntryName},
    {gsNameEntryCountry,      kNameEntry | sfEditsText,            gsNameEntryCountry},
    {gsUnused20,              sfKeepsBossKey,                      gsUnused20},
    {gsUnused21,              sfKeepsBossKey,                      gsUnused21},
    {gsSendQuestion,          kScoreQuestion,                      gsSendQuestion},
    {gsGameOverWait,          sfInGame,                            gsGameOverWait},
    {gsSending,               0,                                   gsSendFailed},
    {gsSendFailed,            kScoreQuestion,                      gsSendFailed},
    {gsPromo,                 0,                                   gsPromo},
    {gsSent,                  0,                                   gsMainMenu},
};
// clang-format on

// Every value of the byte has a row: the named ones above, the others none of the properties.
constexpr std::array<TStateRow, 256> Table = [] {
  std::array<TStateRow, 256> table{};
  for (int state = 0; state < 256; ++state) table[state] = {uint8_t(state), 0, uint8_t(state)};
  for (const TStateRow& row : Rows) table[row.State] = row;
  return table;
}();

}  // namespace

const TStateRow& StateRow(uint8_t state) {
  return Table[state];
}
