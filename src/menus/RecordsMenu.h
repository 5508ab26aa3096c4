// The high-score screen (state 10): the ten rows of "data\records.dat" and three items: back, clear
// the table, view the online table.
#pragma once

#include <cstdint>

#include "core/GameState.h"
#include "engine/Engine.h"

class TRecordsMenu {
 public:
  void BuildSprites();
  void Show();
  void Hide();
  void MoveSelection(bool Up);
  void Draw();

  // The rows of the input dispatch for state 10.
  void HandleKeys();
  void Hover(double x, double y);
  void Click(double x, double y);

  uint8_t FSelected = 1;  // 1 back, 2 clear, 3 online table
  THandle FBackground = 0;
};

void CloseRecords();
void AskClearRecords();
void OpenOnlineRecords();
// The yes answer to the clear question: the default table, written to disk.
void ClearRecords();

extern TRecordsMenu* RecordsMenu;
