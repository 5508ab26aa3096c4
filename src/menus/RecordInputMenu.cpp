/*
 * Runs the name entry and puts a new high score into the table. After a game CheckNewRecord finds
 * the row for the score, keeps it in NewRecordRow and opens the panel. From then on GameState and
 * FSelected together decide what is highlighted and where keys go, until StoreNewRecord or
 * CancelNameEntry closes the panel. The score itself is read from Game both when drawing and when
 * storing, so the game must not be reset while the panel is open.
 */
#include "menus/RecordInputMenu.h"

#include <string>
#include <vector>

#include "core/FormServices.h"
#include "core/Globals.h"
#include "core/Input.h"
#include "core/Language.h"
#include "core/Packs.h"
#include "core/SafeFile.h"
#include "core/Settings.h"
#include "game/Game.h"
#include "menus/ExitMenu.h"
#include "menus/KeyName.h"
#include "menus/MainMenu.h"
#include "menus/MenuText.h"

TRecordInputMenu* RecordInputMenu = nullptr;

namespace {

struct TText {
  std::string Text;  // in the font's code
  float X, Y, Scale;
};

// The prompts are centred over their fields, which are centred on x = 0. Made again when the
// language changes.
const std::vector<TText>& FixedTexts() {
  static std::string language;
  static std::vector<TText> texts;
  if (language != CurrentLanguage()) {
    const std::string& name = Tr("Введите свое имя:");
    const std::string& country = Tr("Ваша страна:");
    texts = {
        {name, PlacedX(name, -3.9f, 0, 0.4f), 1.0f, 0.4f},
        {std::string(17, '_'), -5.7f, 0, 0.6f},
        {country, PlacedX(country, -2.8f, 0, 0.4f), -1.0f, 0.4f},
        {std::string(17, '_'), -5.7f, -2.0f, 0.6f},
    };
    language = CurrentLanguage();
  }
  return texts;
}

void RunItem(uint8_t item) {
  if (item == 1) SetGameState(gsNameEntryName);
  if (item == 2) SetGameState(gsNameEntryCountry);
  if (item == 3) StoreNewRecord();
  if (item == 4) CancelNameEntry();
}

}  // namespace

void TRecordInputMenu::BuildSprites() {
  FBackground = iSpriteCreate("data\\sprite.x", Camera);
  iSpriteTextureSet(FBackground, LoadPackTexture("data\\Forms.dat", 2, 1000001));
  iSpriteScaleSet(FBackground, Vector2(12, 12));
  iSpriteLocationSet(FBackground, Vector2(0, 0));
  FSelected = 1;
  FLastBlink = 0;
  FBlinkInterval = 0.5;
  FCursorOn = true;
}

void TRecordInputMenu::Show() {
  iSpriteShow(FBackground);
  SendGameSpritesBack();
  SetGameState(gsNameEntryName);
}

void TRecordInputMenu::Hide() {
  iSpriteHide(FBackground);
  ShowMenuSceneAfterGame();
}

void TRecordInputMenu::MoveSelection(bool Up) {
  if (Up) {
    FSelected = FSelected == 1 ? 4 : FSelected - 1;
  } else {
    FSelected = FSelected == 4 ? 1 : FSelected + 1;
  }
  // The state has to move with the selection: HandleKeys types into a field only in the two typing
  // states, and Enter runs the selected item only in gsNameEntry.
  if (FSelected == 1) {
    SetGameState(gsNameEntryName);
  } else if (FSelected == 2) {
    SetGameState(gsNameEntryCountry);
  } else {
    SetGameState(gsNameEntry);
  }
}

void TRecordInputMenu::MoveSelectionWithSound(bool Up) {
  MoveSelection(Up);
  MenuChangeSoundNow();
}

// The edited field blinks a cursor after its text; the text stays centred on its own length.
void TRecordInputMenu::PrintField(const TShortString10& Field, float Y, bool Highlighted, bool Edited) {
  std::string text = FieldText(Field);
  // A quarter unit to the left per character: 6 characters start at x = -1.5. Taken before the
  // cursor is appended, so the text does not shift as it blinks.
  float x = float(-0.25 * text.size());
  if (Edited) {
    long double now = iSystemTimer();
    // Both fields share the blink time and FCursorOn, which works because GameState lets only one
    // of them be edited at a time.
    if (now - FLastBlink > FBlinkInterval) {
      FLastBlink = now;
      FCursorOn = !FCursorOn;
    }
    if (FCursorOn) text += 'I';
  }
  // Either can hold alone: a click starts editing without moving FSelected, and Enter ends editing
  // while FSelected stays on the field.
  SetItemColor(Highlighted || Edited);
  PrintMik(text, x, Y, 0.4f, 0.4f);
}

void TRecordInputMenu::Draw() {
  const std::string result = Tr("Ваш результат ") + std::to_string(Game->GetScore());
  const std::string& ok = Tr("OK");
  const std::string& cancel = Tr("ОТМЕНА");
  iPrintsHide();
  SetPrintColor(kMenuRed);
  PrintMik(result, PlacedX(result, -4.3f, 0, 0.4f), 4.0f, 0.4f, 0.4f);
  for (const TText& text : FixedTexts()) PrintMik(text.Text, text.X, text.Y, text.Scale, text.Scale);
  PrintField(FName, 0, FSelected == 1, GameState == gsNameEntryName);
  PrintField(FCountry, -2.0f, FSelected == 2, GameState == gsNameEntryCountry);
  SetItemColor(FSelected == 3);
  PrintMik(ok, PlacedX(ok, -3.5f, -3.0f, 0.4f), -5.5f, 0.4f, 0.4f);
  SetItemColor(FSelected == 4);
  PrintMik(cancel, PlacedX(cancel, 1.0f, 3.0f, 0.4f), -5.5f, 0.4f, 0.4f);
}

// One action a frame: each leaves the state, so later rows would act on a screen no longer shown.
void TRecordInputMenu::HandleKeys() {
  uint8_t state = GameState;
  // Up, Down and Escape are tested before any typing, so they work inside a field too and that
  // frame types nothing.
  if (Pressed(keyUp)) return MoveSelectionWithSound(true);
  if (Pressed(keyDown)) return MoveSelectionWithSound(false);
  if (Pressed(keyEscape)) return CancelNameEntry();
  if (state == gsNameEntry) {
    if (Pressed(keyEnter)) RunItem(FSelected);
    return;
  }
  int32_t key = FirstPressedKey();
  // Any typing state other than gsNameEntryName goes to the country, so this is to be called only
  // in the three name-entry states.
  TypeIntoField(state == gsNameEntryName ? FName : FCountry, TypedText(), key);
  if (key == keyEnter) SetGameState(gsNameEntry);
}

void TRecordInputMenu::Hover(double x, double y) {
  // The four rectangles do not overlap, so at most one matches. Comparing with the old selection
  // keeps a resting pointer silent.
  uint8_t before = FSelected;
  if (TArea{-4, 2.5, -0.3, 0.3}.Contains(x, y)) {
    FSelected = 1;
    SetGameState(gsNameEntryName);
  }
  if (TArea{-4, 2.5, -3.4, -1.8}.Contains(x, y)) {
    FSelected = 2;
    SetGameState(gsNameEntryCountry);
  }
  if (TArea{-3.8, -2.2, -6, -5}.Contains(x, y)) FSelected = 3;
  if (TArea{1, 5, -6, -5}.Contains(x, y)) FSelected = 4;
  if (FSelected != before) MenuChangeSoundNow();
}

void TRecordInputMenu::Click(double x, double y) {
  if (TArea{-2, 2.5, -0.3, 0.3}.Contains(x, y)) SetGameState(gsNameEntryName);
  if (TArea{-3.5, 2.5, -3.4, -1.8}.Contains(x, y)) SetGameState(gsNameEntryCountry);
  if (TArea{-3.8, -2.2, -6, -5}.Contains(x, y)) StoreNewRecord();
  if (TArea{1, 5, -6, -5}.Contains(x, y)) CancelNameEntry();
}

// Scans from the bottom up, so the last hit is the highest row beaten; the rows must be in falling
// order. With 100, 80, 80, 50 at the top, a score of 80 beats row 4 but not row 3, and gets 4.
int32_t RowForScore(const TRecordRow (&Rows)[10], int32_t Score) {
  int32_t row = 0;
  for (int32_t n = 10; n >= 1; --n)
    if (Score > Rows[n - 1].Score) row = n;
  return row;
}

void InsertRecord(TRecordRow (&Rows)[10], int32_t Row, const TShortString10& Name, int32_t Score) {
  if (Row < 1 || Row > 10) return;
  // From the bottom up, so each row is copied before it is overwritten. Row 8 moves row 9 to 10,
  // then row 8 to 9; Row 10 moves nothing and is simply replaced.
  for (int32_t n = 9; n >= Row; --n) Rows[n] = Rows[n - 1];
  SetField(Rows[Row - 1].Name, FieldText(Name));
  Rows[Row - 1].Score = Score;
}

void CheckNewRecord() {
  iSpriteHide(GameOverSprite);
  int32_t row = RowForScore(Records, Game->GetScore());
  if (row > 0) {
    NewRecordRow = row;
    SetGameState(gsNameEntry);
    // The country starts from the settings, while FName is left alone, so a name typed earlier in
    // this run is offered again.
    SetField(RecordInputMenu->FCountry, FieldText(Settings.Country));
    RecordInputMenu->Show();
    return;
  }
  ShowMenuSceneAfterGame();
  Game->ResetGame();
  SetGameState(gsMainMenu);
  MainMenu->Show();
  MenuScene = 1;
}

// The country is written at once: a restart at the send question, or leaving the game, keeps it
// for the score sent and the next name entry. A settings file that cannot be written still lets
// the table be saved.
void StoreNewRecord() {
  // NewRecordRow was worked out by CheckNewRecord, so the table must not change between the two
  // calls.
  InsertRecord(Records, NewRecordRow, RecordInputMenu->FName, Game->GetScore());
  SetField(Settings.Country, FieldText(RecordInputMenu->FCountry));
  SetGameState(gsSendQuestion);
  RecordInputMenu->Hide();
  ExitMenu->Show();
  try {
    SaveCountry(Settings.Country);
  } catch (const EInOutError& error) {
    ReportNotSaved(error);
  }
  SaveRecords();
}

void CancelNameEntry() {
  HideGameSprites();
  RecordInputMenu->Hide();
  Game->ResetGame();
  SetGameState(gsMainMenu);
  MainMenu->Show();
  MenuScene = 1;
  if (Settings.MusicOn) Form()->PlayMusic("1");
}
