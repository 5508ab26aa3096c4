// The game-over picture after the hero's last death stands in front of the whole level.
#include "ShellFixture.h"
#include "core/Globals.h"
#include "game/Game.h"
#include "shell/Dispatch.h"

namespace {

using GameOverPictureTest = ShellTest;

TEST_F(GameOverPictureTest, TheLastDeathSendsTheLevelBehindThePicture) {
  StartAtMenu();
  Press(keyEnter);
  Frames(205);
  ASSERT_EQ(GameState, gsPlaying);
  Game->SetLives(1);
  Game->FBlink = -1;
  Game->FHero.Hit(*Game, 10);
  // The death takes some frames to play out; the limit of 200 keeps a hero who never goes inactive
  // from hanging the test, and the assertion below then fails.
  for (int i = 0; i < 200 && !Game->FHeroInactive; ++i) Frame();
  ASSERT_TRUE(Game->FHeroInactive);
  ASSERT_TRUE(Shown(GameOverSprite));
  // A higher priority number lies further back, so every platform, balloon and the hero must have
  // a greater one than the picture.
  const int32_t picture = SpritePriority(GameOverSprite);
  for (const auto& platform : Game->FPlatforms) EXPECT_GT(SpritePriority(platform->FSprite), picture);
  for (const auto& baloon : Game->FBaloons) EXPECT_GT(SpritePriority(baloon->FSprite), picture);
  EXPECT_GT(SpritePriority(Game->FHero.FSprite), picture);
}

}  // namespace
