#include "menus/MenuScreens.h"

#include "core/Globals.h"
#include "core/StateScreens.h"
#include "menus/ExitMenu.h"
#include "menus/HelpMenu.h"
#include "menus/OptMenu.h"
#include "menus/RecordInputMenu.h"
#include "menus/RecordsMenu.h"

namespace {

enum : int { kKeys = 1, kPointer = 2, kDraw = 4, kShow = 8, kAll = kKeys | kPointer | kDraw | kShow };

// The hooks of the menu object that the global `Menu` holds: its keys, its hover and clicks, its
// drawing and its showing after a restart, as far as `Hooks` names them.
template <auto& Menu, int Hooks>
TStateScreen MenuScreen() {
  TStateScreen screen;
  if constexpr ((Hooks & kKeys) != 0) screen.Keys = [] { Menu->HandleKeys(); };
  if constexpr ((Hooks & kPointer) != 0) {
    screen.Hover = [](double x, double y) { Menu->Hover(x, y); };
    screen.Click = [](double x, double y) { Menu->Click(x, y); };
  }
  if constexpr ((Hooks & kDraw) != 0) screen.Draw = [] { Menu->Draw(); };
  if constexpr ((Hooks & kShow) != 0) screen.Show = [] { Menu->Show(); };
  return screen;
}

TStateScreen WithKeys(TStateScreen screen, void (*keys)()) {
  screen.Keys = keys;
  return screen;
}

}  // namespace

void CreateMenus() {
  HelpMenu = new THelpMenu();
  ExitMenu = new TExitMenu();
  RecordsMenu = new TRecordsMenu();
  OptMenu = new TOptMenu();
  RecordInputMenu = new TRecordInputMenu();
}

void BuildMenuSprites() {
  HelpMenu->BuildSprites();
  RecordsMenu->BuildSprites();
  OptMenu->BuildSprites();
  RecordInputMenu->BuildSprites();
  ExitMenu->BuildSprites();
}

void RegisterMenuScreens() {
  constexpr int options = kPointer | kDraw | kShow;
  RegisterScreen({gsOptions},
                 WithKeys(MenuScreen<OptMenu, options>(), [] { OptMenu->HandleChoosingKeys(); }));
  RegisterScreen({gsOptionsCountry},
                 WithKeys(MenuScreen<OptMenu, options>(), [] { OptMenu->HandleCountryKeys(); }));
  // There is no screen to show for the boss-key capture.
  RegisterScreen({gsOptionsBossKey},
                 WithKeys(MenuScreen<OptMenu, kPointer | kDraw>(), [] { OptMenu->HandleBossKeyKeys(); }));
  RegisterScreen({gsHelp}, MenuScreen<HelpMenu, kAll>());
  RegisterScreen({gsExitQuestion, gsClearRecordsQuestion, gsQuitQuestion, gsSendQuestion, gsSendFailed},
                 MenuScreen<ExitMenu, kAll>());
  // Waiting for the server: no input. Neither notice is shown after a restart, which never resumes
  // them.
  RegisterScreen({gsSending}, MenuScreen<ExitMenu, kDraw>());
  RegisterScreen({gsSent}, MenuScreen<ExitMenu, kKeys | kPointer | kDraw>());
  RegisterScreen({gsRecords}, MenuScreen<RecordsMenu, kAll>());
  RegisterScreen({gsNameEntry, gsNameEntryName, gsNameEntryCountry}, MenuScreen<RecordInputMenu, kAll>());
}
