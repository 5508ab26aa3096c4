// The help screen (state 6): seven help pictures in a frame, paged with "Предыдущая" and
// "Следующая", closed with "НАЗАД" or Escape.
#pragma once

#include <cstdint>

#include "engine/Engine.h"

class THelpMenu {
 public:
  void BuildSprites();
  // Shows the frame and page 1.
  void Show();
  // Left moves up, Right down, with wrap-around over the three items.
  void MoveSelection(bool Up);
  void TurnPage(bool Back);
  void Close();
  // Hides the frame and page 1 (the screen is never open when this is called).
  void HideAll();
  void Draw();

  // The rows of the input dispatch for state 6: keys, pointer hover and click at (x, y).
  void HandleKeys();
  void Hover(double x, double y);
  void Click(double x, double y);

  uint8_t FSelected = 1;
  uint8_t FPage = 1;
  THandle FBackground = 0;
  THandle FPages[7] = {};

 private:
  void ChooseSelected();
};

extern THelpMenu* HelpMenu;
