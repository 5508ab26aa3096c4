/*
 * Routes the global GameState to one of five menu objects and passes it keys, hover, clicks, show
 * and draw requests. The three input functions share one dispatcher, whose bool result tells the
 * caller whether the state was claimed here. Showing and drawing have switches of their own
 * because they cover different sets of states. CreateMenus must run before BuildMenuSprites and
 * the rest, as they dereference the global pointers it fills.
 */
#include "menus/MenuScreens.h"

#include "core/Globals.h"
#include "menus/ExitMenu.h"
#include "menus/HelpMenu.h"
#include "menus/OptMenu.h"
#include "menus/RecordInputMenu.h"
#include "menus/RecordsMenu.h"

namespace {

// The object whose rows serve the state; nullptr for the states these screens leave alone.
template <class TVisit>
bool ForScreenOfState(TVisit visit) {
  // The state is read once, so a handler that changes GameState does not pass the same input on to
  // the next screen. The visitor is a generic lambda compiled for each menu class, so no common
  // base class is needed.
  switch (GameState) {
    case gsOptions:
    case gsOptionsCountry:
    case gsOptionsBossKey:
      visit(*OptMenu);
      return true;
    case gsHelp:
      visit(*HelpMenu);
      return true;
    case gsExitQuestion:
    case gsClearRecordsQuestion:
    case gsQuitQuestion:
    case gsSendQuestion:
    case gsSendFailed:
    case gsSent:
      visit(*ExitMenu);
      return true;
    case gsSending:
      return true;  // waiting for the server: no input
    case gsRecords:
      visit(*RecordsMenu);
      return true;
    case gsNameEntry:
    case gsNameEntryName:
    case gsNameEntryCountry:
      visit(*RecordInputMenu);
      return true;
    default:
      return false;
  }
}

}  // namespace

bool ReadMenuKeys() {
  return ForScreenOfState([](auto& menu) { menu.HandleKeys(); });
}

bool TrackMenuPointer(double x, double y) {
  return ForScreenOfState([x, y](auto& menu) { menu.Hover(x, y); });
}

bool HandleMenuClick(double x, double y) {
  return ForScreenOfState([x, y](auto& menu) { menu.Click(x, y); });
}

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

// There is no screen to show for the boss-key capture (state 8).
void ShowMenuOfState() {
  switch (GameState) {
    case gsOptions:
    case gsOptionsCountry:
      OptMenu->Show();
      break;
    case gsHelp:
      HelpMenu->Show();
      break;
    case gsExitQuestion:
    case gsClearRecordsQuestion:
    case gsSendQuestion:
    case gsSendFailed:
      ExitMenu->Show();
      break;
    case gsRecords:
      RecordsMenu->Show();
      break;
    case gsNameEntry:
    case gsNameEntryName:
    case gsNameEntryCountry:
      // Show sets GameState to gsNameEntryName itself, so a restored gsNameEntry or
      // gsNameEntryCountry also resumes with the name being edited.
      RecordInputMenu->Show();
      break;
  }
}

void DrawMenuOfState() {
  switch (GameState) {
    case gsHelp:
      HelpMenu->Draw();
      break;
    case gsExitQuestion:
    case gsClearRecordsQuestion:
    case gsQuitQuestion:
    case gsSendQuestion:
    case gsSending:
    case gsSendFailed:
    case gsSent:
      ExitMenu->Draw();
      break;
    case gsRecords:
      RecordsMenu->Draw();
      break;
    case gsOptions:
    case gsOptionsCountry:
    case gsOptionsBossKey:
      OptMenu->Draw();
      break;
    case gsNameEntry:
    case gsNameEntryName:
    case gsNameEntryCountry:
      RecordInputMenu->Draw();
      break;
  }
}
