// Sprites and textures as the game relies on them, seen through headless screenshots.
#include <set>

#include "EngineTestSupport.h"
#include "engine/Scene.h"

using SceneTest = EngineTest;

TEST_F(SceneTest, NewSpritesAreHiddenAndMissingModelsGiveNoSprite) {
  WritePng("data/red.png", kRed);
  THandle s = iSpriteCreate("data\\sprite.x", 1);
  ASSERT_NE(s, 0);
  iSpriteTextureSet(s, iTextureCreate("data\\red.png"));
  // One unit of scale is 1.6 world units, so 20 by 15 covers the whole 32 by 24 view. A hidden
  // sprite drawn by mistake could not be missed.
  iSpriteScaleSet(s, {20, 15});
  EXPECT_EQ(EngineShownSpriteCount(), 0);
  EXPECT_EQ(At(Shot(), 0, 0), kBlack);
  iSpriteShow(s);
  EXPECT_EQ(EngineShownSpriteCount(), 1);
  EXPECT_EQ(At(Shot(), 0, 0), kRed);
  EXPECT_EQ(iSpriteCreate("data\\nomodel.x", 1), 0);
}

// A lower priority number is drawn later and so ends up on top: with 0 and 1 the first sprite
// shows, with 1 and 0 the second. Equal numbers leave the sprite created last on top.
TEST_F(SceneTest, DrawOrderFollowsPriorityThenCreation) {
  WritePng("data/red.png", kRed);
  WritePng("data/green.png", kGreen);
  THandle red = iTextureCreate("data\\red.png"), green = iTextureCreate("data\\green.png");
  struct Case {
    int32_t firstPriority, secondPriority;
    Rgba expected;  // the first sprite is red, the second green, both at the same place
  } cases[] = {{0, 0, kGreen}, {0, 1, kRed}, {1, 0, kGreen}, {2, 1, kGreen}, {1, 2, kRed}, {2, 2, kGreen}};
  for (const Case& c : cases) {
    THandle first = ShownSprite(red, {0, 0}, {2, 2}, c.firstPriority);
    THandle second = ShownSprite(green, {0, 0}, {2, 2}, c.secondPriority);
    EXPECT_EQ(At(Shot(), 0, 0), c.expected) << c.firstPriority << " " << c.secondPriority;
    // Both sprites go before the next case, or they would take part in the drawing order at the
    // same point.
    iSpriteDestroy(first);
    iSpriteDestroy(second);
  }
}

TEST_F(SceneTest, ScaleLocationColourAndAngle) {
  WritePng("data/white.png", kWhite);
  // 5 * 1.6 = 8 and 2.5 * 1.6 = 4, centred on (4, 2), so the sprite spans x from 0 to 8 and y from
  // 0 to 4. The points below lie 0.2 units inside or outside those edges.
  THandle s = ShownSprite(iTextureCreate("data\\white.png"), {4, 2}, {5, 2.5f});  // 8 x 4 units
  iSpriteColorSet(s, 0, 0, 1, 1);
  auto px = Shot();
  EXPECT_EQ(At(px, 0.2f, 0.2f), kBlue);  // inside near the lower left corner (4 - 4, 2 - 2)
  EXPECT_EQ(At(px, 7.8f, 3.8f), kBlue);  // inside near the upper right corner
  EXPECT_EQ(At(px, -0.2f, 2), kBlack);   // just outside on the left
  EXPECT_EQ(At(px, 4, 4.2f), kBlack);    // just above
  // The turn is about the centre, so the sprite now spans x from 2 to 6 and y from -2 to 6. (4,
  // 5.8) was outside before and (0.5, 2) was inside.
  iSpriteOrientationSet(s, 90);          // now 4 wide and 8 tall
  px = Shot();
  EXPECT_EQ(At(px, 4, 5.8f), kBlue);
  EXPECT_EQ(At(px, 0.5f, 2), kBlack);
  // White at half opacity over the black background gives about 255 / 2; the tolerance allows for
  // rounding in the blend.
  iSpriteColorSet(s, 1, 1, 1, 0.5f);
  Rgba half = At(Shot(), 4, 2);
  EXPECT_NEAR(half.r, 128, 2);
  Vector2 where;
  iSpriteLocation(s, where);
  EXPECT_EQ(where.x, 4);
  EXPECT_EQ(where.y, 2);
}

// The first swap names the texture already shown and must not block the one that follows. The
// second half repeats it the other way round, so the result cannot depend on which texture was
// created first.
TEST_F(SceneTest, SwappingAThenBShowsB) {
  WritePng("data/red.png", kRed);
  WritePng("data/green.png", kGreen);
  THandle a = iTextureCreate("data\\red.png"), b = iTextureCreate("data\\green.png");
  THandle s = ShownSprite(a, {0, 0}, {2, 2});
  EXPECT_EQ(At(Shot(), 0, 0), kRed);
  iSpriteTextureSwap(s, a);
  iSpriteTextureSwap(s, b);
  EXPECT_EQ(At(Shot(), 0, 0), kGreen);
  iSpriteTextureSwap(s, b);
  iSpriteTextureSwap(s, a);
  EXPECT_EQ(At(Shot(), 0, 0), kRed);
}

TEST_F(SceneTest, DestroyedTextureStaysUntilTheSpriteLetsItGo) {
  WritePng("data/red.png", kRed);
  WritePng("data/green.png", kGreen);
  THandle red = iTextureCreate("data\\red.png");
  THandle s = ShownSprite(red, {0, 0}, {2, 2});
  // The handle is given up while a sprite still shows the texture, so the scene keeps its entry
  // until that sprite takes another one.
  iTextureDestroy(red);
  EXPECT_EQ(At(Shot(), 0, 0), kRed);
  EXPECT_EQ(TheScene().textures.count(red), 1u);
  // This sprite is newer and in the same place, so it would cover the first one if it had received
  // the red texture. Green at the centre later proves that it did not.
  THandle late = iSpriteCreate("data\\sprite.x", 1);
  iSpriteTextureSet(late, red);  // a destroyed texture cannot be given to anything new
  iSpriteScaleSet(late, {1, 1});
  iSpriteShow(late);
  // The last user lets go here, and the entry must disappear at once, not at the next frame.
  iSpriteTextureSet(s, iTextureCreate("data\\green.png"));
  EXPECT_EQ(TheScene().textures.count(red), 0u);
  auto px = Shot();
  EXPECT_EQ(At(px, 0, 0), kGreen);
  iSpriteDestroy(s);
  // The late sprite is still shown, but without a texture it draws nothing.
  EXPECT_EQ(At(Shot(), 0, 0), kBlack);
}

TEST_F(SceneTest, IdenticalBytesShareOneDecodedPicture) {
  WritePng("data/a.png", kRed);
  WritePng("data/b.png", kRed);
  WritePng("data/c.png", kGreen);
  std::ifstream in(dir_ / "data/a.png", std::ios::binary);
  // The extra parentheses keep the compiler from reading this line as a function declaration.
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  THandle a = iTextureCreate("data\\a.png"), b = iTextureCreate("data\\b.png"),
          c = iTextureCreate("data\\c.png");
  // The same bytes given from memory must find the picture already decoded from the file, so
  // sharing goes by content and not by name or source.
  THandle m = iTextureCreateFromMemory(bytes.data(), int32_t(bytes.size()), 1000005);
  ASSERT_TRUE(a && b && c && m);
  // Compares the decoded pictures behind the textures, not the handles.
  EXPECT_EQ(TexturePicture(a), TexturePicture(b));
  EXPECT_EQ(TexturePicture(a), TexturePicture(m));
  EXPECT_NE(TexturePicture(a), TexturePicture(c));
}

// Pictures are shared by the hash of their bytes, so different bytes must hash apart: every byte of
// inputs around the eight-byte step counts (each one-bit change, and zero bytes added at the end).
TEST(HashBytesTest, EveryByteAndTheLengthCount) {
  // Collects the distinct hashes while `hashed` counts the inputs. A set drops duplicates, so any
  // collision leaves it smaller than the count.
  std::set<uint64_t> seen;
  size_t hashed = 0;
  for (size_t size = 0; size <= 40; ++size) {
    std::vector<uint8_t> bytes(size, 0);
    // Hashes equal bytes held in a second buffer, so a result that depended on the address would
    // fail here.
    EXPECT_EQ(HashBytes(bytes.data(), size), HashBytes(std::vector<uint8_t>(size, 0).data(), size));
    // All bytes are zero here, so inputs of different sizes can be told apart by length alone.
    seen.insert(HashBytes(bytes.data(), size));
    ++hashed;
    for (size_t at = 0; at < size; ++at) {
      // The lowest and the highest bit of each byte, which catches a hash that loses either end of
      // a byte when it combines them.
      for (int bit : {0, 7}) {
        bytes[at] = uint8_t(1 << bit);
        seen.insert(HashBytes(bytes.data(), size));
        ++hashed;
        // Back to zero, so each input differs from the all-zero one in a single bit.
        bytes[at] = 0;
      }
    }
  }
  // 41 sizes plus two changes for each of the 820 byte positions make 1681 inputs, all with
  // different hashes.
  EXPECT_EQ(seen.size(), hashed);
}

TEST_F(SceneTest, PicturesOfEveryFormatAndBadInputs) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  ASSERT_EQ(SDL_SaveBMP(s, (dir_ / "data/blue.bmp").string().c_str()), 0);
  ASSERT_EQ(IMG_SaveJPG(s, (dir_ / "data/blue.jpg").string().c_str(), 95), 0);
  SDL_FreeSurface(s);
  // An uncompressed 1x1 TGA holding one blue pixel (BGR).
  WriteFile("data/blue.tga",
            std::vector<uint8_t>{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 255, 0, 0});
  // Red and blue are checked against limits rather than exact values, because JPEG is lossy and
  // may shift a colour slightly.
  for (const char* name : {"data\\blue.bmp", "data\\blue.jpg", "data\\blue.tga"}) {
    THandle t = iTextureCreate(name);
    ASSERT_NE(t, 0) << name;
    THandle sprite = ShownSprite(t, {0, 0}, {2, 2});
    Rgba c = At(Shot(), 0, 0);
    EXPECT_LT(c.r, 8) << name;
    EXPECT_GT(c.b, 247) << name;
    // Otherwise the blue of this sprite could hide a failure to draw the next format.
    iSpriteDestroy(sprite);
  }
  // Starts with a valid PNG signature, so the file is recognised as PNG and must fail in decoding.
  WriteFile("data/broken.png", std::string("\x89PNG\r\n\x1a\n not really"));
  EXPECT_EQ(iTextureCreate("data\\broken.png"), 0);
  EXPECT_EQ(iTextureCreate("data\\missing.png"), 0);
  EXPECT_EQ(iTextureCreateFromMemory(nullptr, 0, 1), 0);
  iTextureMipLevelsSet(0);
}

TEST_F(SceneTest, CameraMovesSpritesButNotScreenFixedOnes) {
  WritePng("data/red.png", kRed);
  WritePng("data/green.png", kGreen);
  // At scale 1 the sprite is 1.6 units wide and reaches only 0.8 from its centre, so (4, 0) and
  // (4, 4) cannot both lie on it.
  ShownSprite(iTextureCreate("data\\red.png"), {4, 4}, {1, 1});
  THandle fixed = iSpriteCreate("data\\sprite.x", 0);  // camera 0: the pointer and full-screen pictures
  iSpriteTextureSet(fixed, iTextureCreate("data\\green.png"));
  iSpriteLocationSet(fixed, {-4, 4});
  iSpriteShow(fixed);
  // Camera units are 5.5 / 16 of a world unit: 1.375 * 16 / 5.5 = 4. The red sprite at y = 4
  // therefore appears at y = 0, while the green one stays where it was placed.
  iCameraLocationSet(1, {0, 1.375f, -10});  // the view rises 4 world units
  auto px = Shot();
  EXPECT_EQ(At(px, 4, 0), kRed);
  EXPECT_EQ(At(px, 4, 4), kBlack);
  EXPECT_EQ(At(px, -4, 4), kGreen);
}
