/*
 * Runs the options menu on SettingsCopy, a working copy that Open takes from Settings and only
 * Apply writes back and saves. Keys and clicks change the copy and switch the game state between
 * choosing an item, typing the country and capturing the boss key; Draw prints the whole menu
 * again from the copy and that state. FSelected, 1..7, is shared by keys, pointer and drawing.
 * Apply and Cancel both end in the main menu.
 */
#include "menus/OptMenu.h"

#include <algorithm>

#include "core/FormServices.h"
#include "core/Globals.h"
#include "core/Input.h"
#include "core/Language.h"
#include "core/Packs.h"
#include "core/Settings.h"
#include "menus/KeyName.h"
#include "menus/MainMenu.h"
#include "menus/MenuText.h"

TOptMenu* OptMenu = nullptr;

namespace {

constexpr float kRowY[6] = {0, 4.5f, 2.5f, 0.5f, -1.4f, -3.2f};  // rows 1..5
// The engine keeps one print per place, so the selected row's underline sits a hair (a fortieth of
// a pixel) below its label's place rather than be replaced by the label.
constexpr float kUnderlineDrop = 0.001f;

struct TOptTexts {
  std::string Underline = std::string(20, '_');
  std::string Mode = Tr("Режим:"), Window = Tr("Окно"), Screen = Tr("Экран");
  std::string Sound = Tr("Звук:"), Music = Tr("Музыка:");
  std::string On = Tr("Вкл"), Off = Tr("Выкл"), Slash = "/";
  std::string Country = Tr("Страна: "), BossKey = Tr("Хот клавиша: ");
  std::string Apply = Tr("ПРИМЕНИТЬ"), Cancel = Tr("ОТМЕНА");
};

// Made again when the language changes.
const TOptTexts& Texts() {
  static std::string language;
  static TOptTexts texts;
  if (language != CurrentLanguage()) {
    // A new object runs the member initialisers again, and with them each Tr call, in the language
    // now current.
    texts = TOptTexts();
    language = CurrentLanguage();
  }
  return texts;
}

// Pointer areas of the seven items.
const TArea kHoverAreas[7] = {{-6, 5, 4, 5},           {-6, 5, 2, 3},       {-6, 5, 0, 1},
                              {-6, 5, -1.9, -0.9},     {-6, 5, -3.7, -2.7}, {-4.5, -1.5, -6, -5},
                              {-4.5, -0.5, -7.5, -6.5}};

bool In(double x, double y, const TArea& area) {
  return area.Contains(x, y);
}

void PrintHalf(const std::string& text, float x, float y) {
  PrintMik(text, x, y, 0.5f, 0.5f);
}

// Measures at the 0.5 scale PrintHalf prints with, so that DrawChoice can place texts by it.
float HalfWidth(const std::string& text) {
  return iPrintWidth(text.c_str(), 0.5f, kPrintSpacing, Font);
}

constexpr float kChoiceGap = 0.3f;

}  // namespace

bool IsBossKeyCandidate(int32_t Key) {
  return (Key >= 2 && Key <= 27) || (Key >= 30 && Key <= 38) || (Key >= 44 && Key <= 50) ||
         (Key >= 59 && Key <= 69) || Key == 87 || Key == 88;
}

void TOptMenu::BuildSprites() {
  FBackground = iSpriteCreate("data\\sprite.x", Camera);
  iSpriteTextureSet(FBackground, LoadPackTexture("data\\Forms.dat", 0, 1000001));
  iSpriteScaleSet(FBackground, Vector2(16, 12));
  iSpriteLocationSet(FBackground, Vector2(0, 0));
  FSelected = 1;
  FModeChanged = false;
  FLastBlink = 0;
  FBlinkInterval = 0.5;
  FCursorOn = true;
}

void TOptMenu::Show() {
  iSpriteShow(FBackground);
}

void TOptMenu::Hide() {
  iSpriteHide(FBackground);
}

void TOptMenu::Open() {
  Show();
  SetGameState(gsOptions);
  // Edits dropped by an earlier Cancel are still in the copy and vanish here. FModeChanged is
  // cleared along with it, as it tells whether the copy's window mode differs from Settings.
  SettingsCopy = Settings;
  FModeChanged = false;
}

void TOptMenu::MoveSelection(bool Up) {
  if (Up) {
    FSelected = FSelected == 1 ? 7 : FSelected - 1;
  } else {
    FSelected = FSelected == 7 ? 1 : FSelected + 1;
  }
  MenuChangeSoundPlay();
}

std::string TOptMenu::BossKeyText() const {
  if (GameState == gsOptionsBossKey) return "...";
  std::string text = KeyName(SettingsCopy.BossKey);
  if (SettingsCopy.BossShift) text += "+SHIFT";
  if (SettingsCopy.BossAlt) text += "+ALT";
  if (SettingsCopy.BossCtrl) text += "+CTRL";
  return text;
}

void TOptMenu::DrawChoice(float Y, const std::string& Label, float LabelX, const std::string& On,
                          const std::string& Off, bool IsOn) {
  SetPrintColor(kMenuRed);
  PrintHalf(Label, LabelX, Y);
  // A translation's longer first choice moves the slash and the second choice along.
  float slashX = 3.0f, offX = 4.5f;
  if (!InBaseLanguage()) {
    // The first choice starts at 0, so its width is its right edge. A width of 4 moves the slash
    // to 4.3, and a slash 0.4 wide then moves the second choice to 5.0; shorter texts keep 3.0 and
    // 4.5.
    slashX = std::max(slashX, HalfWidth(On) + kChoiceGap);
    offX = std::max(offX, slashX + HalfWidth(Texts().Slash) + kChoiceGap);
  }
  SetItemColor(IsOn);
  PrintHalf(On, 0, Y);
  SetPrintColor(kMenuRed);
  PrintHalf(Texts().Slash, slashX, Y);
  SetItemColor(!IsOn);
  PrintHalf(Off, offX, Y);
}

void TOptMenu::Draw() {
  const TOptTexts& t = Texts();
  iPrintsHide();
  SetPrintColor(kMenuRed);
  // Items 6 and 7 have no entry in kRowY, so the range check also guards the index.
  if (FSelected >= 1 && FSelected <= 5) PrintHalf(t.Underline, -5.5f, kRowY[FSelected] - kUnderlineDrop);
  DrawChoice(kRowY[1], t.Mode, -5.5f, t.Window, t.Screen, SettingsCopy.Windowed);
  DrawChoice(kRowY[2], t.Sound, -5.5f, t.On, t.Off, SettingsCopy.SoundOn);
  DrawChoice(kRowY[3], t.Music, -5.4f, t.On, t.Off, SettingsCopy.MusicOn);

  std::string country = t.Country + FieldText(SettingsCopy.Country);
  bool editing = GameState == gsOptionsCountry;
  if (editing) {
    long double now = iSystemTimer();
    if (now - FLastBlink > FBlinkInterval) {
      FLastBlink = now;
      FCursorOn = !FCursorOn;
    }
    // The cursor goes on the local text only, never into the setting.
    if (FCursorOn) country += 'I';
  }
  // A click can open the field while another item is selected, so editing alone is enough to
  // highlight it.
  SetItemColor(editing || FSelected == 4);
  PrintHalf(country, -5.5f, kRowY[4]);

  SetItemColor(FSelected == 5);
  PrintHalf(t.BossKey, -5.5f, kRowY[5]);
  PrintMik(BossKeyText(), 2.0f, kRowY[5], 0.4f, 0.4f);
  SetItemColor(FSelected == 6);
  PrintHalf(t.Apply, -4.0f, -5.5f);
  SetItemColor(FSelected == 7);
  PrintHalf(t.Cancel, -4.0f, -7.0f);
}

void TOptMenu::Apply() {
  SaveSettings(SettingsCopy);
  // Settings still holds the old values here, which is how music that was off is told from music
  // already playing. This has to come before the copy is assigned to Settings.
  if (!SettingsCopy.MusicOn) {
    Form()->StopMusic("1");
  } else if (!Settings.MusicOn) {
    Settings.MusicOn = 1;
    Form()->PlayMusic("1");
  }
  Settings = SettingsCopy;
  // Settings already holds the new values and the state is the main menu when the restart record
  // is written. The common steps below follow in either case.
  if (FModeChanged) {
    Form()->Interrupt(2);
    SetGameState(gsMainMenu);
    WriteRestartRecord(1);
  }
  iPrintsHide();
  Hide();
  SetGameState(gsMainMenu);
  MainMenu->Show();
}

void TOptMenu::Cancel() {
  iPrintsHide();
  Hide();
  SetGameState(gsMainMenu);
  MainMenu->Show();
}

void TOptMenu::FlipSelected() {
  if (FSelected == 1) {
    SettingsCopy.Windowed = !SettingsCopy.Windowed;
    // Toggled with the mode, so a second flip brings both back and counts as no change.
    FModeChanged = !FModeChanged;
  } else if (FSelected == 2) {
    SettingsCopy.SoundOn = !SettingsCopy.SoundOn;
  } else if (FSelected == 3) {
    SettingsCopy.MusicOn = !SettingsCopy.MusicOn;
  }
}

void TOptMenu::ChooseSelected() {
  if (FSelected <= 3) {
    FlipSelected();
  } else if (FSelected == 4) {
    SetGameState(gsOptionsCountry);
  } else if (FSelected == 5) {
    SetGameState(gsOptionsBossKey);
  } else if (FSelected == 6) {
    Apply();
  } else if (FSelected == 7) {
    Cancel();
  }
}

// Up and Down both end the field and select the item above it. A field entered by a click on its
// value may have item 1 selected; the selection then stays on item 1 rather than leaving 1..7.
void TOptMenu::LeaveField() {
  SetGameState(gsOptions);
  if (FSelected > 1) --FSelected;
}

void TOptMenu::HandleChoosingKeys() {
  // Escape returns at once, so that no other key pressed in the same frame acts on the closed
  // menu. Enter is tested last and therefore acts on the item selected after Up or Down.
  if (Pressed(keyEscape)) return Cancel();
  if (Pressed(keyUp)) MoveSelection(true);
  if (Pressed(keyDown)) MoveSelection(false);
  if (Pressed(keyLeft) || Pressed(keyRight)) FlipSelected();
  if (Pressed(keyEnter)) ChooseSelected();
}

void TOptMenu::HandleCountryKeys() {
  if (Pressed(keyEscape)) return Cancel();
  int32_t key = FirstPressedKey();
  TypeIntoField(SettingsCopy.Country, TypedText(), key);
  if (key == keyUp || key == keyDown) LeaveField();
  // Enter ends the field but keeps the selection, while Up and Down move it through LeaveField.
  if (key == keyEnter) SetGameState(gsOptions);
}

void TOptMenu::HandleBossKeyKeys() {
  int32_t key = FirstPressedKey();
  if (IsBossKeyCandidate(key)) {
    SettingsCopy.BossKey = uint16_t(key);
    // All three modifier flags are set anew from what is held with the key, so none is left over
    // from the earlier combination.
    uint8_t held = HeldModifiers();
    SettingsCopy.BossShift = (held & modShift) != 0;
    SettingsCopy.BossAlt = (held & modAlt) != 0;
    SettingsCopy.BossCtrl = (held & modCtrl) != 0;
    SetGameState(gsOptions);
  }
  if (Pressed(keyUp) || Pressed(keyDown)) LeaveField();
  if (Pressed(keyEnter)) SetGameState(gsOptions);
}

void TOptMenu::Hover(double x, double y) {
  uint8_t before = FSelected;
  // The areas don't overlap, so at most one matches; outside them the selection stays as it was.
  for (int i = 0; i < 7; ++i)
    if (In(x, y, kHoverAreas[i])) FSelected = uint8_t(i + 1);
  if (FSelected != before) MenuChangeSoundNow();
}

void TOptMenu::SetWindowed(uint8_t Windowed) {
  SettingsCopy.Windowed = Windowed;
  // Compared with Settings rather than toggled, because a click on the mode already chosen must
  // not count as a change.
  FModeChanged = bool(Windowed) != bool(Settings.Windowed);
  SetGameState(gsOptions);
}

// The areas are disjoint, so one click runs at most one action. Choosing a mode, sound or music
// value also sets gsOptions, which ends country typing or key capture.
void TOptMenu::Click(double x, double y) {
  auto setSound = [](uint8_t on) {
    SettingsCopy.SoundOn = on;
    SetGameState(gsOptions);
  };
  auto setMusic = [](uint8_t on) {
    SettingsCopy.MusicOn = on;
    SetGameState(gsOptions);
  };
  if (In(x, y, {-0.5, 1.5, 4, 5})) SetWindowed(1);
  if (In(x, y, {4, 6.5, 4, 5})) SetWindowed(0);
  if (In(x, y, {-0.5, 1, 2, 3})) setSound(1);
  if (In(x, y, {4, 6, 2, 3})) setSound(0);
  if (In(x, y, {-0.5, 1, 0, 1})) setMusic(1);
  if (In(x, y, {4, 6, 0, 1})) setMusic(0);
  // This area reaches x = 6.5 while the item's hover area ends at 5, so a click at x = 6 opens the
  // field without selecting item 4.
  if (In(x, y, {-0.5, 6.5, -1.9, -0.9})) SetGameState(gsOptionsCountry);
  if (In(x, y, {-0.5, 6.5, -3.7, -2.7})) SetGameState(gsOptionsBossKey);
  if (In(x, y, {-4.5, -1.5, -6, -5})) Apply();
  if (In(x, y, {-4.5, -0.5, -7.5, -6.5})) Cancel();
}
