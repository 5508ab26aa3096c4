#include "menus/ExitMenu.h"

#include <string>
#include <vector>

#include "core/FormServices.h"
#include "core/Globals.h"
#include "core/Input.h"
#include "core/Language.h"
#include "core/Packs.h"
#include "game/Game.h"
#include "menus/HelpMenu.h"
#include "menus/KeyName.h"
#include "menus/MainMenu.h"
#include "menus/MenuText.h"
#include "menus/OptMenu.h"
#include "menus/RecordInputMenu.h"
#include "menus/RecordsMenu.h"

TExitMenu* ExitMenu = nullptr;

namespace {

struct TLine {
  const char* Text;  // the message id; printed translated, in the font's code
  float X, Y;
};

struct TQuestion {
  uint8_t State;
  float Scale;
  bool Notice;  // printed in pure red
  std::vector<TLine> Lines;
  // The answers; none for a notice, which only tells the player something.
  void (*Yes)() = nullptr;
  void (*No)() = nullptr;
};

const std::vector<TQuestion>& Questions() {
  static const std::vector<TQuestion> questions = {
      {gsExitQuestion, 0.7f, false, {{N_("Выйти из игры?"), -4.6f, 1.0f}}, ConfirmExit, BackToMainMenu},
      {gsClearRecordsQuestion,
       0.7f,
       false,
       {{N_("Очистить"), -2.5f, 1.5f}, {N_("рекорды?"), -2.5f, 0}},
       ClearRecords,
       BackToRecords},
      {gsQuitQuestion, 0.7f, false, {{N_("Выйти в меню?"), -4.2f, 1.0f}}, QuitToMenu, ResumeGame},
      {gsSendQuestion,
       0.5f,
       false,
       {{N_("Отправить результат"), -4.8f, 2.0f},
        {N_("на страницу"), -2.8f, 1.0f},
        {N_("рекордов?"), -2.2f, 0}},
       SendResult,
       ShowRecordsAfterSend},
      {gsSending, 0.7f, true, {{N_("Пожалуйста"), -3.3f, 1.0f}, {N_("подождите..."), -3.9f, -0.5f}}},
      {gsSendFailed,
       0.5f,
       true,
       {{N_("Невозможно"), -2.4f, 3.0f},
        {N_("подключиться"), -3.1f, 2.0f},
        {N_("к серверу."), -2.2f, 1.0f},
        {N_("Продолжить?"), -2.7f, 0}},
       SendResult,
       ShowRecordsAfterSend},
      {gsSent, 0.7f, true, {{N_("Результат"), -3.0f, 1.0f}, {N_("отправлен!"), -3.1f, -0.5f}}},
  };
  return questions;
}

const TQuestion* QuestionOf(uint8_t state) {
  for (const TQuestion& question : Questions())
    if (question.State == state) return &question;
  return nullptr;
}

bool InYes(double x, double y) {
  return TArea{-3, 0, -3, -2}.Contains(x, y);
}
bool InNo(double x, double y) {
  return TArea{1, 4, -3, -2}.Contains(x, y);
}

// States that only tell the player something: no answers to choose.
bool IsNotice(uint8_t state) {
  const TQuestion* question = QuestionOf(state);
  return question && !question->Yes;
}

// About two seconds of frames.
constexpr int32_t kSentNoticeFrames = 150;

}  // namespace

void TExitMenu::BuildSprites() {
  FBackground = iSpriteCreate("data\\sprite.x", Camera);
  iSpriteTextureSet(FBackground, LoadPackTexture("data\\Forms.dat", 3, 1000001));
  iSpriteScaleSet(FBackground, Vector2(10, 8));
  iSpriteLocationSet(FBackground, Vector2(0, 0));
  FSelected = 1;
}

void TExitMenu::Show() {
  iSpriteShow(FBackground);
}

void TExitMenu::Hide() {
  iSpriteHide(FBackground);
}

void TExitMenu::Toggle() {
  if (FSelected == 1 || FSelected == 2) FSelected = FSelected == 1 ? 2 : 1;
  MenuChangeSoundNow();
}

void TExitMenu::Draw() {
  iPrintsHide();
  const TQuestion* question = QuestionOf(GameState);
  if (!question) return;
  SetPrintColor(question->Notice ? kPureRed : kMenuRed);
  // The lines are centred on the box's middle.
  for (const TLine& line : question->Lines) {
    const std::string& text = Tr(line.Text);
    PrintMik(text, PlacedX(text, line.X, 0, question->Scale), line.Y, question->Scale, question->Scale);
  }
  if (question->Notice) SetPrintColor(kWhite);
  if (IsNotice(GameState)) return;
  // The answers are centred on their pointer areas.
  const std::string& yes = Tr(" ДА");
  const std::string& no = Tr("НЕТ");
  SetItemColor(FSelected == 1);
  PrintMik(yes, PlacedX(yes, -3.0f, -1.5f, question->Scale), -2.5f, question->Scale, question->Scale);
  SetItemColor(FSelected == 2);
  PrintMik(no, PlacedX(no, 1.5f, 2.5f, question->Scale), -2.5f, question->Scale, question->Scale);
}

void TExitMenu::HandleKeys() {
  uint8_t state = GameState;
  if (state == gsSending) return;
  // The notice's time is counted here, in the one row of its state that runs every frame.
  if (state == gsSent) {
    if (FirstPressedKey() <= 255 || --FNoticeFrames <= 0) CloseSentNotice();
    return;
  }
  for (int32_t arrow : {keyUp, keyDown, keyLeft, keyRight})
    if (iKeyClick(arrow)) Toggle();
  if (IsSendState(state)) {
    if (Pressed(keyEscape)) ShowRecordsAfterSend();
    if (Pressed(keyEnter)) {
      if (FSelected == 1) SendResult();
      if (FSelected == 2) ShowRecordsAfterSend();
    }
    return;
  }
  if (Pressed(keyEnter)) {
    if (FSelected == 2) NoAction();
    if (FSelected == 1) YesAction();
  }
  if (Pressed(keyEscape)) NoAction();
}

void TExitMenu::Hover(double x, double y) {
  if (IsNotice(GameState)) return;
  if (InYes(x, y)) FSelected = 1;
  if (InNo(x, y)) FSelected = 2;
}

// A click anywhere ends the notice that a score was sent.
void TExitMenu::Click(double x, double y) {
  if (GameState == gsSent) return CloseSentNotice();
  if (InYes(x, y)) YesAction();
  if (InNo(x, y)) NoAction();
}

void YesAction() {
  const TQuestion* question = QuestionOf(GameState);
  if (question && question->Yes) question->Yes();
}

void NoAction() {
  const TQuestion* question = QuestionOf(GameState);
  if (question && question->No) question->No();
}

void ConfirmExit() {
  Form()->MakeShareScreen();
  SetGameState(gsPromo);
  iSpriteShow(CursorSprite);
}

void BackToMainMenu() {
  iPrintsHide();
  ExitMenu->Hide();
  MainMenu->Show();
  SetGameState(gsMainMenu);
  RecordsMenu->Hide();
  OptMenu->Hide();
  HelpMenu->HideAll();
}

void BackToRecords() {
  iPrintsHide();
  SetGameState(gsRecords);
  ExitMenu->Hide();
  RecordsMenu->Show();
}

void QuitToMenu() {
  CheckNewRecord();
  ExitMenu->Hide();
  if (Settings.MusicOn) Form()->PlayMusic("1");
}

void ResumeGame() {
  iPrintsHide();
  ExitMenu->Hide();
  SetGameState(gsPlaying);
  BringGameSpritesFront();
  iSpriteHide(CursorSprite);
  iSpriteHide(Game->FPauseSprite);
}

// A retry after a failure sends the same name, score and country again.
void SendResult() {
  Form()->StartScoreThread();
}

void ShowMainMenuAfterSend() {
  ExitMenu->Hide();
  MainMenu->Show();
  ShowMenuSceneAfterGame();
  Game->ResetGame();
  SetGameState(gsMainMenu);
  MainMenu->Show();
  MenuScene = 1;
  if (Settings.MusicOn) Form()->PlayMusic("1");
}

// The game gives way to the menu scene at once, so that a restart during the notice comes back at
// the main menu with nothing of the game left to resume.
void ShowSentNotice() {
  iPrintsHide();
  ShowMenuSceneAfterGame();
  Game->ResetGame();
  MenuScene = 1;
  SetGameState(gsSent);
  ExitMenu->Show();
  ExitMenu->FNoticeFrames = kSentNoticeFrames;
  if (Settings.MusicOn) Form()->PlayMusic("1");
}

void CloseSentNotice() {
  iPrintsHide();
  ExitMenu->Hide();
  SetGameState(gsMainMenu);
  MainMenu->Show();
}

void ShowRecordsAfterSend() {
  ShowMainMenuAfterSend();
  SetGameState(gsRecords);
  RecordsMenu->Show();
}
