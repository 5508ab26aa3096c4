// The question dialog: its questions, the answers of each state by key and by click, and the
// answer it starts on.
#include <gtest/gtest.h>

#include "MenuTestKit.h"
#include "core/Globals.h"
#include "game/Game.h"
#include "menus/ExitMenu.h"
#include "menus/MainMenu.h"
#include "menus/RecordsMenu.h"
#include "online/ConnThread.h"
#include "shell/Dispatch.h"

namespace {

// In FSelected 1 is yes and 2 is no. One dialog object serves a whole test, so an answer left by
// one question is still there for the next unless it is set again.
class ExitMenuTest : public ShellTest {
 protected:
  // Puts the dialog up in State as its callers do, over a game for the game's questions.
  void Ask(uint8_t State, uint8_t Selected) {
    // The questions asked during play need a game behind them. One is started only if its
    // resources do not exist yet, so consecutive cases can share it.
    if (IsInGameState(State) && !Game->FResourcesCreated) {
      StartNewGame();
      Frames(2);
    }
    SetGameState(State);
    // Set on every call because the dialog remembers its last answer.
    ExitMenu->FSelected = Selected;
    ExitMenu->Show();
  }
};

// The rows run in order within one session, so the yes that leaves for gsPromo comes last. The
// keyEscape rows start on yes: ending where no leads shows that Escape answers no whatever is
// selected.
TEST_F(ExitMenuTest, EachStateAnswersYesAndNoByKey) {
  StartAtMenu();
  struct Case {
    uint8_t state, selected;
    int32_t key;
    uint8_t after;
  } cases[] = {
      {gsExitQuestion, 2, keyEnter, gsMainMenu},        {gsExitQuestion, 1, keyEscape, gsMainMenu},
      {gsClearRecordsQuestion, 2, keyEnter, gsRecords}, {gsClearRecordsQuestion, 1, keyEscape, gsRecords},
      {gsClearRecordsQuestion, 1, keyEnter, gsRecords}, {gsQuitQuestion, 2, keyEnter, gsPlaying},
      {gsQuitQuestion, 1, keyEscape, gsPlaying},        {gsSendQuestion, 2, keyEnter, gsRecords},
      {gsSendQuestion, 1, keyEscape, gsRecords},        {gsSendFailed, 2, keyEnter, gsRecords},
      {gsSendQuestion, 1, keyEnter, gsSending},   // the dialog stays up with the waiting notice
      {gsQuitQuestion, 1, keyEnter, gsMainMenu},  // a score of 0 enters no table
      {gsExitQuestion, 1, keyEnter, gsPromo},
  };
  for (const Case& c : cases) {
    Ask(c.state, c.selected);
    Press(c.key);
    // No score server answers here: the sending may already have failed by the key's release.
    if (c.after == gsSending && GameState == gsSendFailed) SetGameState(gsSending);
    EXPECT_EQ(GameState, c.after) << "state " << int(c.state) << " answer " << int(c.selected) << " key "
                                  << c.key;
    // Only a started sending keeps the dialog up, for its notice; the other answers take it down.
    // Nothing is asked of the dialog after gsPromo.
    if (c.after == gsSending) {
      EXPECT_TRUE(Shown(ExitMenu->FBackground));
    } else if (c.after != gsPromo) {
      EXPECT_FALSE(Shown(ExitMenu->FBackground)) << int(c.state);
    }
  }
  // The yes to gsSendQuestion started an exchange that may still be running, so it is stopped,
  // with two seconds allowed, before the test ends.
  StopScoreExchanges(std::chrono::seconds(2));
}

TEST_F(ExitMenuTest, ClicksAnswerAndHoverSelectsWithoutSound) {
  StartAtMenu();
  Ask(gsExitQuestion, 1);
  // No lies at x = 2.5 and yes at x = -1.5, on the same line. Starting from yes makes this first
  // move a real change of selection.
  Frame({MouseTo(2.5f, -2.5f)});
  EXPECT_EQ(ExitMenu->FSelected, 2);
  EXPECT_EQ(MenuChangeSounds(), 0);
  Frame({MouseTo(-1.5f, -2.5f)});
  EXPECT_EQ(ExitMenu->FSelected, 1);
  // Yes is selected at this point, so arriving at gsMainMenu and not at gsPromo shows that the
  // place of the click decides.
  ClickAt(2.5f, -2.5f);
  EXPECT_EQ(GameState, gsMainMenu);
  Ask(gsClearRecordsQuestion, 2);
  ClickAt(-1.5f, -2.5f);
  EXPECT_EQ(GameState, gsRecords);
}

TEST_F(ExitMenuTest, ArrowsToggleAndTheLastAnswerStaysSelected) {
  StartAtMenu();
  Ask(gsExitQuestion, 1);
  // Any arrow switches to the other answer, whatever its direction: three presses take 1 to 2, to
  // 1 and to 2 again.
  for (int32_t key : {keyUp, keyDown, keyLeft}) Press(key);
  EXPECT_EQ(ExitMenu->FSelected, 2);
  Press(keyEscape);
  OpenExitMenu();
  EXPECT_EQ(ExitMenu->FSelected, 2);
  Press(keyRight);
  EXPECT_EQ(ExitMenu->FSelected, 1);
}

TEST_F(ExitMenuTest, EachQuestionPrintsItsLines) {
  StartAtMenu();
  struct Case {
    uint8_t state;
    std::vector<std::string> texts;
  } cases[] = {
      {gsExitQuestion, {"Выйти из игры?", " ДА", "НЕТ"}},
      {gsClearRecordsQuestion, {"Очистить", "рекорды?", " ДА", "НЕТ"}},
      {gsQuitQuestion, {"Выйти в меню?", " ДА", "НЕТ"}},
      {gsSendQuestion, {"Отправить результат", "на страницу", "рекордов?", " ДА", "НЕТ"}},
      {gsSending, {"Пожалуйста", "подождите..."}},
      {gsSendFailed, {"Невозможно", "подключиться", "к серверу.", "Продолжить?", " ДА", "НЕТ"}},
  };
  for (const Case& c : cases) {
    // Draw picks its lines by GameState, so setting the state is enough and no key or frame is
    // needed. The whole list is compared, in printing order, so no line of the previous question
    // may remain.
    SetGameState(c.state);
    ExitMenu->Draw();
    EXPECT_EQ(PrintedTexts(), c.texts) << int(c.state);
  }
}

TEST_F(ExitMenuTest, WhileSendingNoKeyActs) {
  StartAtMenu();
  Ask(gsSending, 1);
  for (int32_t key : {keyEnter, keyEscape, keyUp, keyLeft}) Press(key);
  EXPECT_EQ(GameState, gsSending);
  EXPECT_EQ(ExitMenu->FSelected, 1);
}

TEST_F(ExitMenuTest, TheCloseButtonAsksToLeaveStartingOnNo) {
  StartAtMenu();
  // Starts on yes so that the no found below must come from the closing itself, unlike
  // OpenExitMenu, which keeps the last answer.
  ExitMenu->FSelected = 1;
  Frame({{ScriptedEvent::Window, 0, 0, 0, WindowEvent::Close}});
  Frame();
  EXPECT_EQ(GameState, gsExitQuestion);
  EXPECT_EQ(ExitMenu->FSelected, 2);
  EXPECT_TRUE(Shown(ExitMenu->FBackground));
}

}  // namespace
