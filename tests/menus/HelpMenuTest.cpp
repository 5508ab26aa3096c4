// The help screen: seven pages with wrap-around, its items and closing.
#include <gtest/gtest.h>

#include "MenuTestKit.h"
#include "core/Globals.h"
#include "menus/HelpMenu.h"
#include "menus/MainMenu.h"
#include "shell/Dispatch.h"

namespace {

// Opens the help screen from the menu and turns its pages by direct calls, keys and clicks. FPage
// holds the current page counted from 1, while FPages is indexed from 0; ShownPage compares what
// is really visible with that number.
class HelpMenuTest : public ShellTest {
 protected:
  // The one page shown, 1..7; 0 when none or several are.
  int ShownPage() {
    int page = 0;
    for (int i = 0; i < 7; ++i) {
      if (!Shown(HelpMenu->FPages[i])) continue;
      // A second visible page gives 0, so a page left showing after a turn fails the checks.
      if (page) return 0;
      page = i + 1;
    }
    return page;
  }
};

TEST_F(HelpMenuTest, PagesWrapBothWaysAndOpeningStartsAtPageOne) {
  StartAtMenu();
  OpenHelp();
  EXPECT_EQ(ShownPage(), 1);
  struct Case {
    bool back;
    int page;
  } cases[] = {{true, 7}, {true, 6}, {false, 7}, {false, 1}, {false, 2}};
  // Starting on page 1 the turns give 7, 6, 7, 1, 2, which crosses the wrap once in each
  // direction.
  for (const Case& c : cases) {
    HelpMenu->TurnPage(c.back);
    EXPECT_EQ(HelpMenu->FPage, c.page);
    EXPECT_EQ(ShownPage(), c.page);
  }
  Press(keyEscape);
  EXPECT_EQ(GameState, gsMainMenu);
  EXPECT_EQ(ShownPage(), 0);
  EXPECT_FALSE(Shown(HelpMenu->FBackground));
  OpenHelp();
  EXPECT_EQ(ShownPage(), 1);
}

TEST_F(HelpMenuTest, LeftAndRightMoveTheItemsAndEnterRunsThem) {
  StartAtMenu();
  OpenHelp();
  HelpMenu->FSelected = 1;
  Press(keyLeft);
  EXPECT_EQ(HelpMenu->FSelected, 3);
  Press(keyRight);
  EXPECT_EQ(HelpMenu->FSelected, 1);
  Press(keyEnter);
  EXPECT_EQ(ShownPage(), 7);
  Press(keyRight);
  // Item 2 turns forward, so the two presses go from page 7 to 1 and then to 2; item 3, chosen
  // next, closes the screen.
  Press(keyEnter);
  Press(keyEnter);
  EXPECT_EQ(ShownPage(), 2);
  Press(keyRight);
  Press(keyEnter);
  EXPECT_EQ(GameState, gsMainMenu);
}

TEST_F(HelpMenuTest, PointerSelectsWithSoundAndClicksTurnPages) {
  StartAtMenu();
  OpenHelp();
  HelpMenu->FSelected = 1;
  Frame({MouseTo(1.5f, -7)});
  EXPECT_EQ(HelpMenu->FSelected, 2);
  EXPECT_EQ(MenuChangeSounds(), 1);
  // The pointer moves but stays on item 2, so no new sound may start.
  Frame({MouseTo(1.6f, -7)});
  EXPECT_EQ(MenuChangeSounds(), 0);
  ClickAt(-2, -7);
  EXPECT_EQ(ShownPage(), 7);
  EXPECT_TRUE(IsPrinted("Предыдущая"));
  ClickAt(4.5f, -7);
  EXPECT_EQ(GameState, gsMainMenu);
}

}  // namespace
