// Every file the game opens is in the generated game folder under the name the game asks for, and
// every single picture decodes (with an alpha channel, unless it is an opaque full-screen backdrop)
// at the proportions of the sprite that shows it.
#include <gtest/gtest.h>

#include <filesystem>

#include "SetCommon.h"

namespace {

using namespace assetset;

const char* const kOtherFiles[] = {
    "data/sprite.x",
    "data/particle_clot.dds",
    "data/_font/Comic Sans MS.wid",
    "sound/1.xm",
    "sound/2.xm",
    "sound/mainmenuchg.WAV",
    "sound/level_complete.wav",
    "sound/game_over.wav",
    "sound/UFO.wav",
    "sound/out_time.wav",
    "sound/money.wav",
    "sound/allstop.wav",
    "sound/drinking.wav",
    "sound/baloon.wav",
    "sound/step.wav",
    "sound/hero_jump.wav",
    "sound/die.wav",
    "sound/shoot.wav",
    "sound/eating.wav",
    "sound/enemy_die.wav",
    "sound/diam_down.wav",
    "wdata/config.ini",
};

TEST(AssetSetFiles, EveryFileTheGameOpensExistsAndIsNotEmpty) {
  for (const char* name : kOtherFiles) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(std::filesystem::is_regular_file(GamePath(name)));
    EXPECT_GT(ReadAll(GamePath(name)).size(), 0u);
  }
}

struct PictureCase {
  const char* file;
  double aspect;          // width / height of the sprite that shows it
  int width;              // exact width for pictures shown at their screen size, else 0
  bool backdrop = false;  // a full-screen backdrop may be opaque (stored without an alpha channel)
};

// Full-screen pictures are drawn at their size on the 800 x 600 screen; the game-over picture covers
// 600 x 600 (scale 15, 15); help pages show at scale (10, 7).
const PictureCase kPictures[] = {
    {"data/loading.png", 4.0 / 3, 800, true},
    {"data/gameover.png", 1, 600},
    {"data/LevelComplete.png", 4.0 / 3, 800},
    {"data/Pause.png", 4.0 / 3, 800},
    {"data/over1.png", 10.0 / 7, 0},
    {"data/over2.png", 10.0 / 7, 0},
    {"data/over3.png", 10.0 / 7, 0},
    {"data/over4.png", 10.0 / 7, 0},
    {"data/over5.png", 10.0 / 7, 0},
    {"data/over6.png", 10.0 / 7, 0},
    {"data/over7.png", 10.0 / 7, 0},
    {"data/Sun.png", 1, 0},
    {"data/Menu_Cloud.png", 2, 0},
    {"data/cloud1.png", 3, 0},
    {"data/cloud2.png", 3, 0},
    {"data/cursor.png", 1, 0},
    {"data/Panel.png", 8, 0},
    {"data/UFO.png", 1, 0},
    {"data/clock.png", 1, 0},
    {"data/Banana.png", 1, 0},
    {"data/Pear.png", 1, 0},
    {"wdata/thanks.png", 4.0 / 3, 800, true},
};

TEST(AssetSetFiles, EveryPictureDecodesWithAlphaAtItsSpriteProportions) {
  for (const PictureCase& c : kPictures) {
    SCOPED_TRACE(c.file);
    const Bytes png = ReadAll(GamePath(c.file));
    ASSERT_FALSE(png.empty());
    const Picture p = Decode(png.data(), png.size());
    ASSERT_TRUE(p.decoded) << IMG_GetError();
    EXPECT_TRUE(p.alpha || c.backdrop);
    EXPECT_NEAR(double(p.width) / p.height, c.aspect, 0.02 * c.aspect);
    if (c.width > 0) {
      EXPECT_EQ(p.width, c.width);
    }
  }
}

}  // namespace
