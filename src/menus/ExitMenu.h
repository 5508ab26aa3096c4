// The question dialog: one framed box with one to four lines and the answers " ДА" and "НЕТ".
// The game state says which question it asks (leave the program, clear the table, leave the game,
// send the score, the waiting, failure and sent notices) and what each answer does.
#pragma once

#include <cstdint>

#include "engine/Engine.h"

class TExitMenu {
 public:
  void BuildSprites();
  // Showing keeps the last answer selected; callers set FSelected where it matters.
  void Show();
  void Hide();
  void Toggle();
  void Draw();

  // The rows of the input dispatch for states 9, 11, 14, 22, 25 and 27 (state 24 takes no input;
  // in 27 any key or click ends the notice).
  void HandleKeys();
  void Hover(double x, double y);
  void Click(double x, double y);

  uint8_t FSelected = 1;  // 1 yes, 2 no
  THandle FBackground = 0;
  int32_t FNoticeFrames = 0;  // frames left of the notice that the score was sent
};

// The yes and no answers of the current question.
void YesAction();
void NoAction();

// The answers, by question.
void ConfirmExit();
void BackToMainMenu();
void BackToRecords();
void QuitToMenu();
void ResumeGame();
void SendResult();
// The way back from the send question or a finished sending: the main menu over the menu scene.
void ShowMainMenuAfterSend();
void ShowRecordsAfterSend();
// A score the server took: the dialog says so over the menu scene for about two seconds, or until
// a key or a click, then the main menu.
void ShowSentNotice();
void CloseSentNotice();

extern TExitMenu* ExitMenu;
