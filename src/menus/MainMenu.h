// The main menu over the menu scene: eight picture items, each with a highlight picture that fades
// in while its item is selected, and the eight item actions.
#pragma once

#include <cstdint>

#include "core/Input.h"
#include "engine/Engine.h"

class TMainMenu {
 public:
  static constexpr int ItemCount = 8;

  uint8_t FSelected = 1;  // 1..8
  THandle FItemSprites[ItemCount] = {};
  THandle FHighlightSprites[ItemCount] = {};
  double FHighlightAlpha[ItemCount] = {};

  // Creates the sixteen sprites from "data\MainMenu.dat" and places them.
  void BuildSprites();
  // Moves the selection up or down with wrap-around, with the menu-change sound when sound is on.
  void MoveSelection(bool Up);
  void Hide();
  void Show();
  // One frame of the highlight fade: the selected item's highlight rises, the others fall.
  void UpdateHighlights();
  // The item 1..8 whose area holds a point of the screen in world units (strict edges); 0 for none.
  static uint8_t ItemAt(double x, double y);
};

// Item actions 1..8 (the input dispatch runs them on Enter or a click; Escape also opens the exit menu).
void StartNewGame();
void OpenOptions();
void OpenRecords();
void OpenHelp();
void OpenMoreGames();
void OpenExitMenu();
void OpenTellAFriend();
void OpenSubscribe();

// The way back from a game to the menus: every sprite, particle and print of the game goes, the
// view comes to rest and the menu scene shows again.
void ShowMenuSceneAfterGame();

// Runs the action of item 1..8.
void RunMainMenuItem(uint8_t item);

extern TMainMenu* MainMenu;
