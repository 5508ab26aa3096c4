// Drawing on the CPU: pictures scaled once and kept per size and flip, nothing drawn under an opaque
// picture in front, and particles as small blits.
#include "EngineTestSupport.h"
#include "engine/Draw.h"
#include "engine/Scene.h"

using CanvasTest = EngineTest;

namespace {

// A w x h picture whose left half is one colour and right half another.
void WriteHalves(const std::filesystem::path& file, Rgba left, Rgba right, int w = 16, int h = 8) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Rect half{0, 0, w / 2, h};
  SDL_FillRect(s, &half, SDL_MapRGBA(s->format, left.r, left.g, left.b, left.a));
  half.x = w / 2;
  SDL_FillRect(s, &half, SDL_MapRGBA(s->format, right.r, right.g, right.b, right.a));
  ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
  SDL_FreeSurface(s);
}

}  // namespace

// The same picture shown at one size, then flipped, then at another size and back: each frame shows
// the picture as it is drawn now, never a copy kept from an earlier size or flip.
TEST_F(CanvasTest, ScaledCopiesFollowSizeAndFlip) {
  WriteHalves(dir_ / "data/halves.png", kRed, kBlue);
  THandle s = ShownSprite(iTextureCreate("data\\halves.png"), {0, 0}, {5, 2.5f});  // 8 x 4 units
  struct Case {
    Vector2 scale;
    float leftX, rightX;  // world x inside the left and right halves as drawn
    Rgba left, right;
    float outsideX;  // just outside the sprite on the right
  };
  const Case cases[] = {
      {{5, 2.5f}, -3, 3, kRed, kBlue, 4.2f},
      {{-5, 2.5f}, -3, 3, kBlue, kRed, 4.2f},          // flipped left to right
      {{2.5f, 2.5f}, -1.5f, 1.5f, kRed, kBlue, 2.2f},  // half as wide
      {{5, 2.5f}, -3, 3, kRed, kBlue, 4.2f},
  };
  for (const Case& c : cases) {
    iSpriteScaleSet(s, c.scale);
    for (int frame = 0; frame < 3; ++frame) {  // the first frame at a size, and those that reuse it
      auto px = Shot();
      EXPECT_EQ(At(px, c.leftX, 0), c.left) << "scale " << c.scale.x << " frame " << frame;
      EXPECT_EQ(At(px, c.rightX, 0), c.right) << "scale " << c.scale.x << " frame " << frame;
      EXPECT_EQ(At(px, c.outsideX, 0), kBlack) << "scale " << c.scale.x << " frame " << frame;
    }
  }
}

// An opaque full-screen picture in front hides what is behind it; one with any transparency, or
// faded, or turned, lets it show.
TEST_F(CanvasTest, OnlyFullyOpaquePicturesInFrontHideWhatIsBehind) {
  WritePng("data/red.png", kRed);
  WritePng("data/green.png", kGreen);
  WritePng("data/seethrough.png", Rgba{0, 255, 0, 128});
  ShownSprite(iTextureCreate("data\\red.png"), {-8, 6}, {2, 2}, 2);
  THandle cover = ShownSprite(iTextureCreate("data\\green.png"), {0, 0}, {20, 15}, 1);
  EXPECT_EQ(At(Shot(), -8, 6), kGreen);
  iSpriteColorSet(cover, 1, 1, 1, 0.5f);  // faded: the red shows through
  Rgba mixed = At(Shot(), -8, 6);
  EXPECT_NEAR(mixed.r, 128, 2);
  EXPECT_NEAR(mixed.g, 128, 2);
  iSpriteColorSet(cover, 1, 1, 1, 1);
  iSpriteTextureSet(cover, iTextureCreate("data\\seethrough.png"));
  mixed = At(Shot(), -8, 6);
  EXPECT_NEAR(mixed.r, 127, 2);
  EXPECT_NEAR(mixed.g, 128, 2);
  iSpriteTextureSet(cover, iTextureCreate("data\\green.png"));
  iSpriteScaleSet(cover, {2, 2});  // now only as large as the red one, in front of it
  iSpriteLocationSet(cover, {-8, 6});
  auto px = Shot();
  EXPECT_EQ(At(px, -8, 6), kGreen);
  EXPECT_EQ(At(px, 8, -6), kBlack);  // no longer covering the screen: the rest is cleared
}

// Blended particles fade by alpha over what lies behind; lit ones add their colour.
TEST_F(CanvasTest, ParticlesBlendOrAddOverTheBackground) {
  WritePng("data/back.png", Rgba{0, 0, 200, 255});
  WritePng("data/particle.png", kWhite);
  ShownSprite(iTextureCreate("data\\back.png"), {0, 0}, {20, 15}, 2);
  struct Case {
    int32_t mode;
    Rgba expected;
  };
  for (const Case& c : {Case{1, {255, 0, 200, 255}}, Case{3, {255, 0, 0, 255}}}) {
    THandle system = iParticleCreate("data\\particle.png", 10);
    iParticleRenderModeSet(system, c.mode);
    iParticleColorSet(system, {1, 0, 0}, {1, 0, 0});
    iParticleLifeTimeSet(system, 1000);
    iParticleShow(system);
    THandle emitter = iParticleEmitterCreate(system);
    iParticleEmitterScaleSet(emitter, {4, 4}, {4, 4});
    iParticleEmitterEmit(emitter, 10, 0);
    auto px = Shot();
    EXPECT_EQ(At(px, 0, 0), c.expected) << "mode " << c.mode;
    EXPECT_EQ(At(px, 10, 10), (Rgba{0, 0, 200, 255})) << "mode " << c.mode;
    iParticleDestroy(system);
  }
}

// Pictures are decoded ahead of their first draw in a set order: those of shown sprites, then of
// hidden sprites; neither a texture that no sprite shows nor a picture larger than 512 x 512.
TEST_F(CanvasTest, PicturesAreDecodedAheadShownFirst) {
  WritePng("data/hidden.png", kRed);
  WritePng("data/shown.png", kGreen);
  WritePng("data/loose.png", kBlue);
  WritePng("data/large.png", kWhite, 600, 500);
  THandle large = iTextureCreate("data\\large.png");
  iSpriteTextureSet(iSpriteCreate("data\\sprite.x", 1), large);
  THandle hidden = iTextureCreate("data\\hidden.png");
  iSpriteTextureSet(iSpriteCreate("data\\sprite.x", 1), hidden);
  THandle loose = iTextureCreate("data\\loose.png");
  THandle shown = iTextureCreate("data\\shown.png");
  ShownSprite(shown, {0, 0}, {1, 1});
  auto decoded = [](THandle texture) { return TexturePicture(texture)->surface != nullptr; };
  ASSERT_FALSE(decoded(hidden) || decoded(loose) || decoded(shown) || decoded(large));
  ASSERT_TRUE(DecodeOnePicture());
  EXPECT_TRUE(decoded(shown));
  EXPECT_FALSE(decoded(hidden));
  ASSERT_TRUE(DecodeOnePicture());
  EXPECT_TRUE(decoded(hidden));
  EXPECT_FALSE(DecodeOnePicture());
  EXPECT_FALSE(decoded(loose) || decoded(large));
}

// iSpriteRender's picture drawn at once: only that sprite over black, whatever else the scene
// shows behind or in front of it; a handle naming no sprite gives black.
TEST_F(CanvasTest, DrawingOneSpriteLeavesTheRestOfTheSceneOut) {
  WritePng("data/red.png", kRed);
  WritePng("data/green.png", kGreen);
  WritePng("data/blue.png", kBlue);
  ShownSprite(iTextureCreate("data\\red.png"), {-8, 6}, {2, 2}, 2);  // behind
  THandle loading = ShownSprite(iTextureCreate("data\\green.png"), {0, 0}, {4, 4}, 1);
  ShownSprite(iTextureCreate("data\\blue.png"), {0, 0}, {1, 1}, 0);  // in front
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(canvas, nullptr);
  auto at = [canvas](float x, float y) {
    const int px = int((x + 16) * 25), py = int((12 - y) * 25);
    const Uint32 pixel = static_cast<const Uint32*>(canvas->pixels)[py * (canvas->pitch / 4) + px];
    Rgba c{};
    SDL_GetRGBA(pixel, canvas->format, &c.r, &c.g, &c.b, &c.a);
    c.a = 255;
    return c;
  };
  {
    SceneRenderer scene(canvas);
    scene.Draw();
    EXPECT_EQ(at(0, 0), kBlue);  // the whole scene, as a frame draws it
    EXPECT_EQ(at(-8, 6), kRed);
    scene.DrawOnly(loading);
    EXPECT_EQ(at(0, 0), kGreen);
    EXPECT_EQ(at(3, 3), kGreen);
    EXPECT_EQ(at(-8, 6), kBlack);
    EXPECT_EQ(at(6, -6), kBlack);
    scene.DrawOnly(loading + 1000);
    EXPECT_EQ(at(0, 0), kBlack);
  }
  SDL_FreeSurface(canvas);
}
