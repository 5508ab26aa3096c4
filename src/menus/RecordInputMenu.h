// The name entry after a game whose score enters the table (states 17 choosing, 18 typing the name,
// 19 typing the country), and the storing of the new row.
#pragma once

#include <cstdint>

#include "core/GameState.h"
#include "engine/Engine.h"

class TRecordInputMenu {
 public:
  void BuildSprites();
  // Shows the panel over the game, editing the name (state 18).
  void Show();
  // Hides the panel and the game, and brings the menu scene back.
  void Hide();
  // Wrap-around over the four items; the state follows: name 18, country 19, the buttons 17.
  void MoveSelection(bool Up);
  void Draw();

  // The rows of the input dispatch for states 17, 18 and 19.
  void HandleKeys();
  void Hover(double x, double y);
  void Click(double x, double y);

  uint8_t FSelected = 1;  // 1 name, 2 country, 3 "OK", 4 "ОТМЕНА"
  THandle FBackground = 0;
  long double FLastBlink = 0;
  long double FBlinkInterval = 0.5;
  bool FCursorOn = true;
  TShortString10 FCountry{};
  TShortString10 FName{};

 private:
  void MoveSelectionWithSound(bool Up);
  void PrintField(const TShortString10& Field, float Y, bool Highlighted, bool Edited);
};

// The row 1..10 a score takes: below every row with an equal or higher score; 0 when it does not
// beat row 10.
int32_t RowForScore(const TRecordRow (&Rows)[10], int32_t Score);

// Puts (Name, Score) into row Row 1..10, moving the rows below it down; the old row 10 is lost.
void InsertRecord(TRecordRow (&Rows)[10], int32_t Row, const TShortString10& Name, int32_t Score);

// At the end of a game: the name entry when the score enters the table, else back to the main menu.
void CheckNewRecord();
// "OK": stores the row, remembers the country and asks whether to send the score.
void StoreNewRecord();
// "ОТМЕНА" and Escape: back to the main menu without storing.
void CancelNameEntry();

extern TRecordInputMenu* RecordInputMenu;
