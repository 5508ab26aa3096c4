// The main menu as the player sees it: a few places of the picture must show what they should.
#include <SDL.h>
#include <SDL_image.h>

#include "ShellFixture.h"

namespace {

// Channels run from 0 to 255 but are held as int, so the failure message prints them as numbers; a
// uint8_t would be streamed as a character.
struct TColour {
  int r, g, b;
};

class MenuScreenshotTest : public ShellTest {
 protected:
  // Owned by the fixture. It stays null when Shoot stops before the conversion, hence the test in
  // TearDown.
  SDL_Surface* Picture = nullptr;

  void TearDown() override {
    if (Picture) SDL_FreeSurface(Picture);
    ShellTest::TearDown();
  }

  void Shoot() {
    std::string file = FilePath("menu.png");
    ASSERT_TRUE(Host->Screenshot(file));
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr);
    // RGBA32 fixes the byte order in memory as R, G, B, A on any machine, which At relies on.
    Picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(Picture, nullptr);
    ASSERT_EQ(Picture->w, 800);
    ASSERT_EQ(Picture->h, 600);
  }

  TColour At(int x, int y) const {
    // Rows lie pitch bytes apart, which may be more than 4 * 800, so y is multiplied by the pitch
    // and only x by the pixel size.
    const uint8_t* p = static_cast<const uint8_t*>(Picture->pixels) + y * Picture->pitch + 4 * x;
    return {p[0], p[1], p[2]};
  }
};

// Frame 500: the intro's particles have died away, item 1 is fully lit.
TEST_F(MenuScreenshotTest, MenuSceneShowsSkySunCloudGrassAndItems) {
  StartAtMenu();
  Frames(269);
  Shoot();
  struct Case {
    int x, y;
    const char* what;
    TColour low, high;
  } cases[] = {
      {700, 200, "blue sky", {60, 140, 200}, {170, 230, 255}},
      {137, 75, "yellow sun", {220, 180, 0}, {255, 255, 150}},
      {300, 90, "white cloud", {200, 200, 200}, {255, 255, 255}},
      {700, 450, "green hill", {90, 170, 60}, {180, 240, 170}},
      {400, 215, "lit first item", {220, 170, 40}, {255, 255, 170}},
      {400, 545, "orange exit item", {220, 130, 20}, {255, 220, 120}},
  };
  for (const Case& c : cases) {
    // Both ends count as inside: a sky pixel of 170, 230, 255 still passes, while one of 171, 230,
    // 255 fails.
    TColour got = At(c.x, c.y);
    EXPECT_TRUE(got.r >= c.low.r && got.r <= c.high.r && got.g >= c.low.g && got.g <= c.high.g &&
                got.b >= c.low.b && got.b <= c.high.b)
        << c.what << " at " << c.x << "," << c.y << ": " << got.r << " " << got.g << " " << got.b;
  }
}

}  // namespace
