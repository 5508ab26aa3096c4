// The intro, the first menu frame, the menu scene's sun and a restart straight into the menu.
#include <cmath>
#include <fstream>

#include "ShellFixture.h"
#include "core/Globals.h"
#include "engine/EngineDebug.h"
#include "menus/MainMenu.h"
#include "shell/Dispatch.h"

namespace {

using FrameLoopTest = ShellTest;

// Frame 231 is the single Frame() after the loop: until then IntroCounter stays above 0 and the
// first item hidden, and on it the counter turns negative and the items and pointer appear
// together.
TEST_F(FrameLoopTest, IntroLasts231FramesAndIgnoresKeysAndClicks) {
  Start();
  EXPECT_FALSE(Shown(MainMenu->FItemSprites[0]));
  EXPECT_FALSE(Shown(CursorSprite));
  for (int frame = 1; frame <= 230; ++frame) {
    std::vector<ScriptedEvent> input;
    // Each of these would show if the intro let it through: Down would move the selection from 1
    // to 2, while Enter, the click inside item 1's area and Escape would leave the main menu
    // state. Every press is released one frame later, so nothing is still held when the menu
    // starts.
    if (frame == 10) input = {KeyDown(keyDown)};
    if (frame == 11) input = {KeyUp(keyDown)};
    if (frame == 50) input = {KeyDown(keyEnter)};
    if (frame == 51) input = {KeyUp(keyEnter)};
    if (frame == 100) input = {MouseTo(0, 3.5f), MouseDown()};
    if (frame == 101) input = {MouseUp()};
    if (frame == 150) input = {KeyDown(keyEscape)};
    if (frame == 151) input = {KeyUp(keyEscape)};
    Frame(input);
    ASSERT_GT(IntroCounter, 0) << "frame " << frame;
    ASSERT_FALSE(Shown(MainMenu->FItemSprites[0])) << "frame " << frame;
  }
  EXPECT_EQ(GameState, gsMainMenu);
  EXPECT_EQ(MainMenu->FSelected, 1);
  Frame();
  EXPECT_LT(IntroCounter, 0);
  for (int i = 0; i < TMainMenu::ItemCount; ++i) EXPECT_TRUE(Shown(MainMenu->FItemSprites[i])) << i;
  EXPECT_TRUE(Shown(CursorSprite));
  EXPECT_EQ(GameState, gsMainMenu);
}

TEST_F(FrameLoopTest, BackgroundZoomsOutForTheFirst120Frames) {
  Start();
  Frames(119);
  // The scale grows by 0.1 across and 0.075 down per frame, so 119 frames give 11.9 by 8.925.
  // Frame 120 doesn't carry on to 12 by 9 but jumps to the final 20 by 15, and only then do the
  // sun and the cloud show.
  EXPECT_FLOAT_EQ(BackgroundScale.x, 11.9f);
  EXPECT_FLOAT_EQ(BackgroundScale.y, 119 * 0.075f);
  EXPECT_FALSE(Shown(SunSprite));
  Frame();
  EXPECT_FLOAT_EQ(BackgroundScale.x, 20);
  EXPECT_FLOAT_EQ(BackgroundScale.y, 15);
  EXPECT_FLOAT_EQ(BackgroundLocation.x, 0);
  EXPECT_TRUE(Shown(SunSprite));
  EXPECT_TRUE(Shown(CloudSprite));
  Vector2 location;
  iSpriteLocation(BackgroundSprite, location);
  EXPECT_FLOAT_EQ(location.x, 0);
  EXPECT_FLOAT_EQ(location.y, 0);
}

TEST_F(FrameLoopTest, RestartIntoTheMenuShowsNoIntro) {
  {
    const uint8_t record[8] = {1, gsMainMenu, 1, 0, 0, 0, 0, 0};
    // The temporary stream is closed at the end of this statement, so the record is complete on
    // disk before Start() reads and deletes it.
    std::ofstream(FilePath("data/boss.dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(record), 8);
  }
  Start();
  EXPECT_EQ(RestartRecord.Restarted, 1);
  EXPECT_FALSE(std::filesystem::exists(FilePath("data/boss.dat")));
  EXPECT_LT(IntroCounter, 0);
  EXPECT_TRUE(Shown(SunSprite));
  EXPECT_TRUE(Shown(CloudSprite));
  EXPECT_TRUE(Shown(MainMenu->FItemSprites[0]));
  EXPECT_TRUE(Shown(CursorSprite));
  Frame();
  EXPECT_EQ(GameState, gsMainMenu);
  EXPECT_FLOAT_EQ(BackgroundScale.x, 20);
}

// The pulse phase wraps to 0 just after 8 pi, the angle just after 360.
TEST_F(FrameLoopTest, SunPulseAndAngleWrap) {
  StartAtMenu();
  struct Case {
    long double phase, angle, phaseAfter, angleAfter;
  } cases[] = {
      {0, 0, 0.1L, 0.05L},
      {25.0L, 359.9L, 25.1L, 359.95L},
      {25.05L, 359.96L, 0, 0},
  };
  // Each frame adds 0.1 to the phase and 0.05 to the angle. 25.0 becomes 25.1, still under 8 pi
  // (about 25.133), but 25.05 would become 25.15 and so goes to 0; likewise 359.96 would pass 360.
  for (const Case& c : cases) {
    SunPhase = c.phase;
    SunAngle = c.angle;
    Frame();
    EXPECT_NEAR(static_cast<double>(SunPhase), static_cast<double>(c.phaseAfter), 1e-12);
    EXPECT_NEAR(static_cast<double>(SunAngle), static_cast<double>(c.angleAfter), 1e-12);
    // The scale swings between 6.1 and 6.7. Dividing the phase by 4 makes 8 pi one whole sine
    // period, so the wrap to 0 causes no visible jump.
    float expected = static_cast<float>(std::sin(c.phaseAfter / 4) * 0.3L + 6.4L);
    EXPECT_FLOAT_EQ(SunScale.x, expected);
    EXPECT_FLOAT_EQ(SunScale.y, expected);
  }
}

// The level starts on the frame after the state is set and play goes on from there.
TEST_F(FrameLoopTest, LevelStartStateLastsOneFrame) {
  StartAtMenu();
  SetGameState(gsLevelStart);
  MenuScene = 0;
  Frame();
  EXPECT_EQ(GameState, gsPlaying);
}

// Level and score are printed while playing and paused, never in the menus.
TEST_F(FrameLoopTest, InGameNumbersShowDuringPlayAndPause) {
  StartAtMenu();
  EXPECT_TRUE(EnginePrintedTexts().empty());
  Press(keyEnter);
  ASSERT_EQ(GameState, gsPlaying);
  // Comparing the whole list also fixes the order, level 1 before score 0, and rules out any
  // further print.
  EXPECT_EQ(EnginePrintedTexts(), (std::vector<std::string>{"1", "0"}));
  Press(keyP);
  ASSERT_EQ(GameState, gsPaused);
  EXPECT_EQ(EnginePrintedTexts(), (std::vector<std::string>{"1", "0"}));
}

}  // namespace
