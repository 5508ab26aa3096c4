// The menu tune starts with the menu and is started afresh when the player reports that it has
// come back to order 0 after playing further.
#include "ShellFixture.h"
#include "core/Globals.h"
#include "platform/Platform.h"
#include "shell/MainForm.h"

namespace {

using MusicTest = ShellTest;

constexpr int FrameLimit = 75 * 60 * 10;  // ten minutes of play

class MusicLoopTest : public MusicTest {
 protected:
  // Runs frames until the tune has left order 0; false when it never does.
  bool PlayUntilPastOrderZero() {
    for (int i = 0; i < FrameLimit; ++i) {
      if (LastSongOrder != 0) return true;
      Frame();
    }
    return false;
  }
};

TEST_F(MusicLoopTest, TheTuneRestartsWhenItsOrderWrapsToZero) {
  StartAtMenu();
  ASSERT_NE(Song, 0);
  EXPECT_EQ(MainForm->CurrentTune(), "sound\\1.xm");
  ASSERT_TRUE(PlayUntilPastOrderZero());
  int32_t first = Song;
  int frames = 0;
  while (Song == first && frames < FrameLimit) {
    Frame();
    ++frames;
  }
  ASSERT_NE(Song, first) << "the tune was not started again";
  EXPECT_NE(Song, 0);
  EXPECT_EQ(LastSongOrder, 0);
  EXPECT_EQ(MainForm->CurrentTune(), "sound\\1.xm");
}

TEST_F(MusicLoopTest, WithMusicOffNothingIsReloaded) {
  StartAtMenu();
  ASSERT_TRUE(PlayUntilPastOrderZero());
  int32_t first = Song;
  Settings.MusicOn = 0;
  for (int i = 0; i < FrameLimit && SongGetOrder(first) != 0; ++i) Frame();
  ASSERT_EQ(SongGetOrder(first), 0);
  Frames(5);
  EXPECT_EQ(Song, first);
}

TEST_F(MusicTest, PlayAndStopFollowTheMusicSetting) {
  StartAtMenu();
  int32_t menuTune = Song;
  ASSERT_NE(menuTune, 0);
  Settings.MusicOn = 0;
  MainForm->PlayMusic("2");
  EXPECT_EQ(Song, menuTune) << "with music off a playing tune is left alone";
  MainForm->StopMusic("some other name");
  EXPECT_EQ(Song, 0);
  Settings.MusicOn = 1;
  MainForm->PlayMusic("2");
  EXPECT_NE(Song, 0);
  EXPECT_EQ(MainForm->CurrentTune(), "sound\\2.xm");
  MainForm->PlayMusic("missing");
  EXPECT_EQ(Song, 0);
}

}  // namespace
