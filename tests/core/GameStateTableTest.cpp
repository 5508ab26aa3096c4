// The table of states against the answers the game gave before it had one, for every value of the
// byte; the one writer of the state byte; the per-state screen hooks and what the dispatch runs.
#include <gtest/gtest.h>

#include <set>
#include <type_traits>

#include "core/GameState.h"
#include "core/StateScreens.h"

namespace {

// Each question with the states it answered true for, as the separate functions and switches
// listed them before the table.
struct TQuestionCase {
  const char* Question;
  bool (*Answer)(uint8_t state);
  std::set<int> TrueFor;
};

std::set<int> AllBut(std::set<int> states) {
  std::set<int> all;
  for (int state = 0; state < 256; ++state)
    if (!states.count(state)) all.insert(state);
  return all;
}

const TQuestionCase QuestionCases[] = {
    {"IsInGameState", IsInGameState, {2, 12, 14, 15, 17, 18, 19, 22, 23, 25}},
    {"ResumableState", ResumableState, {2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 14, 15, 17, 18, 19, 22, 23, 25}},
    {"IsSendState", IsSendState, {22, 25}},
    {"NeedsRecordRow", NeedsRecordRow, {17, 18, 19, 22, 25}},
    {"ShowsGameNumbers", ShowsGameNumbers, {2, 12, 14}},
    {"GameOnScreen", GameOnScreen, {2, 12, 14, 15}},
    {"EditsText", EditsText, {7, 18, 19}},
    {"CloseAsksExit", CloseAsksExit, {3, 4, 6, 7, 8, 10, 11}},
    // The boss key hides the game in every state but the capture of the key and the two unused values.
    {"HidesOnBossKey", HidesOnBossKey, AllBut({8, 20, 21})},
};

TEST(StateTable, AnswersEveryQuestionAsBeforeForEveryValue) {
  for (const TQuestionCase& c : QuestionCases)
    for (int state = 0; state < 256; ++state)
      EXPECT_EQ(c.Answer(uint8_t(state)), c.TrueFor.count(state) == 1) << c.Question << " of state " << state;
}

// A restart cut off a sending: it comes back as the failure, which the player may retry; the
// notice that the score was sent comes back as the main menu that follows it. Every other value,
// a value no state has included, comes back as itself.
TEST(StateTable, ARestartResumesTheStateItselfExceptTheTwoExchangeNotices) {
  for (int state = 0; state < 256; ++state) {
    const int expected = state == gsSending ? gsSendFailed : state == gsSent ? gsMainMenu : state;
    EXPECT_EQ(StateToResume(uint8_t(state)), expected) << state;
    EXPECT_EQ(StateRow(uint8_t(state)).State, state);
  }
}

// Values that no state has (1, 5, 13, 16, 28 and above) have no property, and the two unused
// values only keep the boss key from hiding the game.
TEST(StateTable, ValuesWithoutAStateHaveNoProperty) {
  for (int state : {1, 5, 13, 16, 28, 99, 200, 255}) EXPECT_EQ(StateRow(uint8_t(state)).Flags, 0) << state;
  EXPECT_EQ(StateRow(gsUnused20).Flags, sfKeepsBossKey);
  EXPECT_EQ(StateRow(gsUnused21).Flags, sfKeepsBossKey);
}

// Nothing but SetGameState can change the byte: the name GameState is a read-only view of it.
static_assert(std::is_const_v<std::remove_reference_t<decltype(GameState)>>);

TEST(StateWriter, EveryValueWrittenIsTheValueRead) {
  for (int state = 255; state >= 0; --state) {
    SetGameState(uint8_t(state));
    EXPECT_EQ(GameState, state);
  }
}

// What the hooks saw, in order.
std::string Calls;

void KeysA() {
  Calls += "keys A;";
}
void KeysB() {
  Calls += "keys B;";
}
void HoverA(double x, double y) {
  Calls += "hover A " + std::to_string(int(x)) + "," + std::to_string(int(y)) + ";";
}
void ClickA(double x, double y) {
  Calls += "click A " + std::to_string(int(x)) + "," + std::to_string(int(y)) + ";";
}
void DrawA() {
  Calls += "draw A;";
}
void ShowA() {
  Calls += "show A;";
}

void RunEveryHook() {
  RunKeysOfState();
  RunHoverOfState(1, 2);
  RunClickOfState(3, 4);
  DrawScreenOfState();
  ShowScreenOfState();
}

// The dispatch runs the hooks of the state the byte holds at the call; a later registration takes
// the place of an earlier one, and a state nothing registered runs nothing.
TEST(StateScreens, TheDispatchRunsTheHooksOfTheCurrentState) {
  RegisterScreen({40, 41}, {KeysA, HoverA, ClickA, DrawA, ShowA});
  RegisterScreen({41}, {.Keys = KeysB});
  struct Case {
    uint8_t state;
    const char* calls;
  } cases[] = {
      {40, "keys A;hover A 1,2;click A 3,4;draw A;show A;"},
      {41, "keys B;"},
      {42, ""},
      {255, ""},
  };
  for (const Case& c : cases) {
    Calls.clear();
    SetGameState(c.state);
    RunEveryHook();
    EXPECT_EQ(Calls, c.calls) << int(c.state);
  }
  EXPECT_EQ(ScreenOf(42).Keys, nullptr);
  EXPECT_EQ(ScreenOf(41).Draw, nullptr);
}

}  // namespace
