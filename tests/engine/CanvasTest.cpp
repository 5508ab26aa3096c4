// Drawing on the CPU: pictures scaled once and kept per size and flip, nothing drawn under an opaque
// picture in front, and particles as small blits.
#include <algorithm>
#include <functional>
#include <vector>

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

// Lit particles that cover the screen many times over (drawn band by band) add up to the same
// pixels as the same particles split into systems too small for that, where they fade and where
// they reach full light.
TEST_F(CanvasTest, ManyOverlappingLightsAddUpAsFewDo) {
  SDL_Surface* glow = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(glow, nullptr);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const int d = (x - 16) * (x - 16) + (y - 16) * (y - 16);
      SDL_Rect p{x, y, 1, 1};
      SDL_FillRect(glow, &p, SDL_MapRGBA(glow->format, 255, 255, 255, uint8_t(std::max(0, 255 - d))));
    }
  }
  ASSERT_EQ(IMG_SavePNG(glow, (dir_ / "data/glow.png").string().c_str()), 0);
  SDL_FreeSurface(glow);
  WritePng("data/back.png", Rgba{40, 20, 60, 255});
  ShownSprite(iTextureCreate("data\\back.png"), {0, 0}, {20, 15}, 2);
  // 800 particles about 80 pixels across over the middle of the screen: 10 times its area.
  std::vector<Particle> particles;
  uint32_t seed = 12345;
  auto next = [&](float from, float to) {
    seed = seed * 1664525u + 1013904223u;
    return from + (to - from) * float(seed >> 8) / float(1u << 24);
  };
  for (int i = 0; i < 800; ++i) {
    const float age = next(0, 3);
    particles.push_back({next(-4, 4), next(-3, 3), next(-0.5f, 0.5f), 0, 0, 0, age, 3.5f, 6, 6});
  }
  auto system = [&](size_t from, size_t to) {
    const THandle handle = iParticleCreate("data\\glow.png", 1000);
    iParticleRenderModeSet(handle, 1);
    iParticleColorSet(handle, {0.2f, 0.5f, 0}, {0, 0.1f, 0.5f});
    iParticleShow(handle);
    TheScene().systems[handle].particles.assign(particles.begin() + ptrdiff_t(from),
                                                particles.begin() + ptrdiff_t(to));
    return handle;
  };
  const THandle all = system(0, particles.size());
  const std::vector<Rgba> together = Shot();
  iParticleDestroy(all);
  for (size_t from = 0; from < particles.size(); from += 10) system(from, from + 10);
  const std::vector<Rgba> apart = Shot();
  ASSERT_EQ(together.size(), apart.size());
  int differ = 0, full = 0;
  for (size_t i = 0; i < together.size(); ++i) {
    const Rgba &a = together[i], &b = apart[i];
    differ += a.r != b.r || a.g != b.g || a.b != b.b;
    full += a.g == 255;
  }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(full, 1000);                                   // light reaches full somewhere
  EXPECT_NE(At(together, 0, 0), (Rgba{40, 20, 60, 255}));  // and lights the middle
}

// Pictures of shown sprites are decoded ahead of their first draw; not those of hidden sprites until
// they are shown, nor a texture that no sprite shows, nor a picture larger than 512 x 512.
TEST_F(CanvasTest, PicturesOfShownSpritesAreDecodedAhead) {
  WritePng("data/hidden.png", kRed);
  WritePng("data/shown.png", kGreen);
  WritePng("data/loose.png", kBlue);
  WritePng("data/large.png", kWhite, 600, 500);
  THandle large = iTextureCreate("data\\large.png");
  iSpriteTextureSet(iSpriteCreate("data\\sprite.x", 1), large);
  THandle hidden = iTextureCreate("data\\hidden.png");
  THandle hiddenSprite = iSpriteCreate("data\\sprite.x", 1);
  iSpriteTextureSet(hiddenSprite, hidden);
  THandle loose = iTextureCreate("data\\loose.png");
  THandle shown = iTextureCreate("data\\shown.png");
  ShownSprite(shown, {0, 0}, {1, 1});
  auto decoded = [](THandle texture) { return TexturePicture(texture)->surface != nullptr; };
  ASSERT_FALSE(decoded(hidden) || decoded(loose) || decoded(shown) || decoded(large));
  ASSERT_TRUE(DecodeOnePicture());
  EXPECT_TRUE(decoded(shown));
  EXPECT_FALSE(DecodeOnePicture());
  EXPECT_FALSE(decoded(hidden) || decoded(loose) || decoded(large));
  iSpriteShow(hiddenSprite);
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

// Drawing only what changed: each step changes the scene one way (or not at all) and the picture
// drawn from the last one's by its changes matches the frame drawn whole; the changed rectangles
// are none, a part of the screen, or the whole screen, as the step expects.
TEST_F(CanvasTest, DrawingOnlyTheChangesMatchesDrawingWhole) {
  WritePng("data/back.png", Rgba{0, 0, 200, 255});
  WritePng("data/red.png", kRed);
  WritePng("data/green.png", kGreen);
  WritePng("data/glow.png", kWhite);
  std::vector<uint8_t> font(kFontAtlasOffset + 4, 0);  // one glyph, 'X', a solid 2 x 2 block
  std::memcpy(font.data(), kFontMagic, 8);
  font[8] = 2, font[10] = 2, font[12] = 20, font[14] = 16;
  uint8_t* glyph = &font[kFontHeaderSize + 'X' * kFontGlyphRecordSize];
  glyph[4] = 2, glyph[6] = 2, glyph[10] = 16, glyph[12] = 2;
  std::fill(font.end() - 4, font.end(), uint8_t(255));
  WriteFile("data/x.wid", font);
  const THandle fontHandle = iFontCreate("data\\x.wid", 1);
  const THandle back = ShownSprite(iTextureCreate("data\\back.png"), {0, 0}, {20, 15}, 2);
  const THandle red = iTextureCreate("data\\red.png"), green = iTextureCreate("data\\green.png");
  const THandle a = ShownSprite(red, {-8, 6}, {2, 2}, 1);
  const THandle b = ShownSprite(red, {8, -6}, {2, 2}, 0);    // shares a's texture
  const THandle c = ShownSprite(green, {-6, 8}, {1, 1}, 0);  // over a corner of a turned
  const THandle system = iParticleCreate("data\\glow.png", 50);
  iParticleRenderModeSet(system, 1);
  iParticleLifeTimeSet(system, 1000);
  iParticleShow(system);
  const THandle emitter = iParticleEmitterCreate(system);
  iParticleEmitterScaleSet(emitter, {2, 2}, {2, 2});

  SDL_Surface* changes = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_RGB888);
  ASSERT_TRUE(changes && whole);
  enum Expect { kNothing, kPart, kWhole };
  struct Step {
    const char* name;
    std::function<void(SceneRenderer&)> change;
    Expect expect;
  };
  const Step steps[] = {
      {"first picture", [](SceneRenderer&) {}, kWhole},
      {"nothing changed", [](SceneRenderer&) {}, kNothing},
      {"moved",
       [&](SceneRenderer&) {
         iSpriteLocationSet(a, {-7.5f, 6});
       },
       kPart},
      {"texture swapped", [&](SceneRenderer&) { iSpriteTextureSet(b, green); }, kPart},
      {"faded", [&](SceneRenderer&) { iSpriteColorSet(a, 1, 1, 1, 0.5f); }, kPart},
      {"tinted", [&](SceneRenderer&) { iSpriteColorSet(b, 1, 0.5f, 1, 1); }, kPart},
      {"turned", [&](SceneRenderer&) { iSpriteOrientationSet(a, 30); }, kPart},
      // Its turned copy, made for a quarter degree and whole pixels, stays as it was.
      {"turned and grown too little to show",
       [&](SceneRenderer&) {
         iSpriteOrientationSet(a, 30.1f);
         iSpriteScaleSet(a, {2.01f, 2.01f});
       },
       kNothing},
      {"moved over part of a turned",
       [&](SceneRenderer&) {
         iSpriteLocationSet(c, {-5.5f, 8});
       },
       kPart},
      {"scaled and flipped",
       [&](SceneRenderer&) {
         iSpriteScaleSet(b, {-3, 2});
       },
       kPart},
      {"layer changed", [&](SceneRenderer&) { iSpritePrioritySet(a, 0); }, kPart},
      {"printed",
       [&](SceneRenderer&) {
         iPrint("X", {0, 10}, {8, 8}, 0, fontHandle);
       },
       kPart},
      {"print replaced in colour",
       [&](SceneRenderer&) {
         iPrintColorSet(1, 0, 0, 1);
         iPrint("X", {0, 10}, {8, 8}, 0, fontHandle);
       },
       kPart},
      {"prints hidden", [&](SceneRenderer&) { iPrintsHide(); }, kPart},
      {"particles emitted", [&](SceneRenderer&) { iParticleEmitterEmit(emitter, 20, 1); }, kPart},
      {"particles moved", [&](SceneRenderer&) { ParticlesStep(0.05f); }, kPart},
      {"hidden", [&](SceneRenderer&) { iSpriteHide(b); }, kPart},
      {"camera moved", [&](SceneRenderer&) { TheScene().camera.x += 0.5f; }, kWhole},
      {"picture lost", [&](SceneRenderer& r) { r.Invalidate(); }, kWhole},
      {"one sprite drawn alone", [&](SceneRenderer& r) { r.DrawOnly(a); }, kWhole},
      {"background removed", [&](SceneRenderer&) { iSpriteHide(back); }, kWhole},
      {"still", [](SceneRenderer&) {}, kNothing},
  };
  {
    SceneRenderer byChanges(changes), byWhole(whole);
    for (const Step& step : steps) {
      step.change(byChanges);
      const std::vector<SDL_Rect>& rects = byChanges.DrawChanges();
      byWhole.Draw();
      const bool all = rects.size() == 1 && rects[0].w == 800 && rects[0].h == 600;
      EXPECT_EQ(rects.empty() ? kNothing : all ? kWhole : kPart, step.expect) << step.name;
      for (int y = 0; y < 600; ++y) {
        const auto* p =
            reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(changes->pixels) + y * changes->pitch);
        const auto* q =
            reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(whole->pixels) + y * whole->pitch);
        int differ = 0;
        for (int x = 0; x < 800; ++x) differ += ((p[x] ^ q[x]) & 0xFFFFFF) != 0;
        ASSERT_EQ(differ, 0) << step.name << ", row " << y;
      }
    }
  }
  SDL_FreeSurface(changes);
  SDL_FreeSurface(whole);
}

// Drawn on the CPU, a picture that no shown sprite has used for a second lets go of its pixels and
// is decoded again, the same, when shown again; one that a shown sprite uses keeps them, drawn or
// not.
TEST_F(CanvasTest, PicturesUnusedForASecondLetGoOfTheirPixels) {
  KeepPicturesReleasable(true);
  WritePng("data/red.png", kRed);
  WritePng("data/green.png", kGreen);
  const THandle red = iTextureCreate("data\\red.png"), green = iTextureCreate("data\\green.png");
  const THandle hidden = ShownSprite(red, {-8, 6}, {2, 2});
  ShownSprite(green, {8, -6}, {2, 2});
  auto decoded = [](THandle texture) { return TexturePicture(texture)->surface != nullptr; };
  EXPECT_EQ(At(Shot(), -8, 6), kRed);
  iSpriteHide(hidden);
  Frames(70);
  ReleaseUnusedPictures();
  EXPECT_TRUE(decoded(red));  // not yet a second
  Frames(10);
  ReleaseUnusedPictures();
  EXPECT_FALSE(decoded(red));
  EXPECT_TRUE(decoded(green));
  iSpriteShow(hidden);
  auto px = Shot();
  EXPECT_EQ(At(px, -8, 6), kRed);
  EXPECT_EQ(At(px, 8, -6), kGreen);
  EXPECT_TRUE(decoded(red));
  KeepPicturesReleasable(false);
}

// Drawing on the CPU, a picture decoded beyond the budget of decoded pixels first makes the pictures
// nothing uses now let go of theirs and their copies (a new screen's pictures replace the last
// one's at once); the picture of a shown sprite keeps its pixels though an opaque one in front
// hides it, and a picture let go is the same when shown again.
TEST_F(CanvasTest, PicturesDecodedBeyondTheBudgetMakeTheIdleOnesLetGo) {
  KeepPicturesReleasable(true);
  constexpr int kW = 16, kH = 8;
  const size_t before = SetDecodedPictureBudget(2 * kW * kH * 4);  // two of the pictures below
  WriteHalves(dir_ / "data/kept.png", kRed, Rgba{0, 0, 255, 96}, kW, kH);
  WriteHalves(dir_ / "data/idle.png", Rgba{0, 255, 0, 160}, kWhite, kW, kH);
  WritePng("data/cover.png", kBlue, kW, kH);
  const THandle kept = iTextureCreate("data\\kept.png"), idle = iTextureCreate("data\\idle.png");
  ShownSprite(kept, {-8, 6}, {2, 2});
  const THandle idleSprite = ShownSprite(idle, {8, -6}, {-3, 2});  // flipped: a copy of its own
  auto decoded = [](THandle texture) { return TexturePicture(texture)->surface != nullptr; };
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(canvas, nullptr);
  auto pixels = [canvas] {
    const auto* p = static_cast<const uint32_t*>(canvas->pixels);
    return std::vector<uint32_t>(p, p + size_t(canvas->h) * size_t(canvas->pitch / 4));
  };
  {
    SceneRenderer scene(canvas);
    const uint64_t released = PicturesReleasedForRoom();
    Frames(1);
    scene.DrawChanges();
    const auto first = pixels();
    const size_t copies = scene.ScaledBytes();
    EXPECT_GT(copies, 0u);
    EXPECT_TRUE(decoded(kept));
    EXPECT_TRUE(decoded(idle));  // both fit the budget
    iSpriteHide(idleSprite);     // as long unused as the kept one, and made after it
    const THandle cover = iTextureCreate("data\\cover.png");
    const THandle coverSprite = ShownSprite(cover, {-8, 6}, {3, 3}, -1);
    Frames(1);
    scene.DrawChanges();
    EXPECT_TRUE(decoded(kept));   // shown, though hidden behind the cover in front
    EXPECT_FALSE(decoded(idle));  // made room for the cover
    EXPECT_EQ(PicturesReleasedForRoom(), released + 1);
    EXPECT_LT(scene.ScaledBytes(), copies);  // the copies not drawn went too
    iSpriteHide(coverSprite);
    iSpriteShow(idleSprite);
    Frames(1);
    scene.DrawChanges();
    EXPECT_TRUE(decoded(idle));
    EXPECT_TRUE(pixels() == first);
    // Let go and back soon (as an animation's frames), it is not let go again for room until it
    // has been back for as long as it would be kept unused (two seconds, after once).
    iSpriteHide(idleSprite);
    WritePng("data/soon.png", kGreen, kW, kH);
    WritePng("data/later.png", kWhite, kW, kH);
    ShownSprite(iTextureCreate("data\\soon.png"), {0, 0}, {1, 1});
    Frames(1);
    scene.DrawChanges();
    EXPECT_TRUE(decoded(idle));
    EXPECT_FALSE(decoded(cover));  // unused, never let go before
    EXPECT_EQ(PicturesReleasedForRoom(), released + 2);
    Frames(150);
    ShownSprite(iTextureCreate("data\\later.png"), {4, 0}, {1, 1});
    Frames(1);
    scene.DrawChanges();
    EXPECT_FALSE(decoded(idle));
    EXPECT_EQ(PicturesReleasedForRoom(), released + 3);
  }
  SDL_FreeSurface(canvas);
  SetDecodedPictureBudget(before);
  KeepPicturesReleasable(false);
}
