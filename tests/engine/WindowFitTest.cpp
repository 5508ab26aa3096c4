// The picture in a window of any size: the pointer lands on the same game point at every size, the
// bars around a picture of another shape take no clicks, and the window opens as large as fits.
#include <gtest/gtest.h>

#include <vector>

#include "engine/WindowFit.h"

namespace {

// A window point for a point of the picture (0..1 from its left and top).
void PictureToWindow(const PictureBox& box, float px, float py, float& wx, float& wy) {
  wx = box.x + px * box.w;
  wy = box.y + py * box.h;
}

TEST(WindowFit, PointerMapsToTheSameGamePointAtEverySize) {
  struct Size {
    int w, h;
    PictureBox expected;
  } sizes[] = {
      {800, 600, {0, 0, 800, 600}},
      {2400, 1800, {0, 0, 2400, 1800}},
      {1920, 1080, {240, 0, 1440, 1080}},  // bars left and right
      {1000, 1000, {0, 125, 1000, 750}},   // bars above and below
  };
  // The picture's corners and two menu item positions, 0..1 over the picture.
  const float points[][2] = {{0, 0}, {0.999f, 0.999f}, {0.5f, 0.5f}, {0.31f, 0.42f}, {0.72f, 0.81f}};
  for (const Size& s : sizes) {
    const PictureBox box = FitPicture(s.w, s.h);
    EXPECT_FLOAT_EQ(box.x, s.expected.x) << s.w << "x" << s.h;
    EXPECT_FLOAT_EQ(box.y, s.expected.y) << s.w << "x" << s.h;
    EXPECT_FLOAT_EQ(box.w, s.expected.w) << s.w << "x" << s.h;
    EXPECT_FLOAT_EQ(box.h, s.expected.h) << s.w << "x" << s.h;
    for (const auto& p : points) {
      float wx, wy, x, y;
      PictureToWindow(box, p[0], p[1], wx, wy);
      ASSERT_TRUE(AreaToPicture(box, wx, wy, x, y)) << s.w << "x" << s.h;
      EXPECT_NEAR(x, p[0], 1e-5) << s.w << "x" << s.h;
      EXPECT_NEAR(y, p[1], 1e-5) << s.w << "x" << s.h;
    }
  }
}

TEST(WindowFit, BarsAndOutsideAreNotOnThePicture) {
  const PictureBox wide = FitPicture(1920, 1080);
  const PictureBox tall = FitPicture(1000, 1000);
  float x, y;
  EXPECT_FALSE(AreaToPicture(wide, 100, 540, x, y)) << "left bar";
  EXPECT_FALSE(AreaToPicture(wide, 1800, 540, x, y)) << "right bar";
  EXPECT_FALSE(AreaToPicture(tall, 500, 60, x, y)) << "top bar";
  EXPECT_FALSE(AreaToPicture(tall, 500, 940, x, y)) << "bottom bar";
  EXPECT_FALSE(AreaToPicture(FitPicture(800, 600), 800, 300, x, y)) << "right edge is outside";
  EXPECT_TRUE(AreaToPicture(wide, 240, 0, x, y));
  EXPECT_FLOAT_EQ(x, 0);
  EXPECT_FLOAT_EQ(y, 0);
}

TEST(WindowFit, WindowFactorIsTheLargestWholeFitIn85PerCent) {
  struct Case {
    int w, h, factor;
  } cases[] = {
      {3840, 2160, 3},  // 4K without a panel: 2400 x 1800
      {3840, 2112, 2},  // 4K under a 48-pixel panel: 1800 rows no longer fit, 1600 x 1200
      {2560, 1440, 2}, {1920, 1080, 1}, {1024, 768, 1}, {800, 600, 1},  // never below the picture's own size
      {640, 480, 1},   {7680, 4320, 6},
  };
  for (const Case& c : cases) EXPECT_EQ(WindowFactor(c.w, c.h), c.factor) << c.w << "x" << c.h;
}

}  // namespace

// A remembered place is taken only when the whole window lies on one screen's usable area: two
// screens side by side, and one of them above the other's origin.
TEST(WindowFit, ARememberedPlaceFitsOnlyWhollyOnOneScreen) {
  const std::vector<WindowPlace> screens = {{0, 0, 1920, 1050}, {1920, -200, 1280, 1024}};
  struct Case {
    WindowPlace place;
    bool fits;
  } cases[] = {
      {{100, 50, 800, 600}, true},         {{0, 0, 1920, 1050}, true},  // the whole usable area
      {{2000, -150, 1200, 900}, true},                                  // on the second screen
      {{1500, 100, 800, 600}, false},                                   // across both screens
      {{-10, 50, 800, 600}, false},                                     // off the left edge
      {{100, 500, 800, 600}, false},                                    // below the first screen
      {{100, 50, 199, 600}, false},         // narrower than a quarter of the picture
      {{100, 50, 800, 149}, false},         // lower than a quarter
      {{2147483000, 0, 2000, 600}, false},  // past the end of the int range
      {{-2147483647, 0, 800, 600}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceFits(c.place, screens), c.fits)
        << c.place.x << "," << c.place.y << " " << c.place.w << "x" << c.place.h;
  }
  EXPECT_FALSE(PlaceFits({100, 50, 800, 600}, {})) << "no screen at all";
}
