// One whole headless frame: sprites, particles and text together, written as PNG.
#include "EngineTestSupport.h"

using ScreenshotTest = EngineTest;

TEST_F(ScreenshotTest, SpritesParticlesAndTextInOneFrame) {
  WritePng("data/back.png", kBlue, 32, 24);
  WritePng("data/red.png", kRed);
  WritePng("data/particle.png", kWhite);
  ShownSprite(iTextureCreate("data\\back.png"), {0, 0}, {20, 15}, 2);  // the whole screen
  THandle red = iTextureCreate("data\\red.png");
  ShownSprite(red, {-8, 6}, {2, 2}, 0);
  ShownSprite(red, {8.5f, -6}, {0.3f, 0.3f}, 1);  // a dialog of priority 1 covers particles
  THandle glow = iParticleCreate("data\\particle.png", 100);
  iParticleRenderModeSet(glow, 1);  // additive: green light over blue
  iParticleColorSet(glow, {0, 1, 0}, {0, 1, 0});
  iParticleLifeTimeSet(glow, 5);
  iParticleShow(glow);
  THandle emitter = iParticleEmitterCreate(glow);
  iParticleEmitterScaleSet(emitter, {4, 4}, {4, 4});
  iParticleEmitterLocationSet(emitter, {8 * 5.5f / 16, -6 * 5.5f / 16, 0});
  iParticleEmitterEmit(emitter, 10, 0);
  // A font with one glyph: 'X' a solid 2 x 2 px block whose top is the line's top (line 20 px).
  std::vector<uint8_t> font(kFontAtlasOffset + 4, 0);
  std::memcpy(font.data(), kFontMagic, 8);
  font[8] = 2, font[10] = 2, font[12] = 20, font[14] = 16;
  uint8_t* glyph = &font[kFontHeaderSize + 'X' * kFontGlyphRecordSize];
  glyph[4] = 2, glyph[6] = 2, glyph[10] = 16, glyph[12] = 2;
  std::fill(font.end() - 4, font.end(), uint8_t(255));
  WriteFile("data/x.wid", font);
  iPrintColorSet(1, 1, 1, 1);
  iPrint("X", {0, 10}, {8, 8}, 0, iFontCreate("data\\x.wid", 1));  // 1 x 1 unit at x 0..1, y 10..9
  Frames(1);
  auto px = Shot();
  EXPECT_EQ(At(px, -12, -8), kBlue);
  EXPECT_EQ(At(px, -8, 6), kRed);
  Rgba lit = At(px, 8, -6);
  EXPECT_EQ(lit.r, 0);
  EXPECT_GT(lit.g, 200);
  EXPECT_EQ(lit.b, 255);
  EXPECT_EQ(At(px, 8.5f, -6), kRed);
  EXPECT_EQ(At(px, 0.5f, 9.5f), kWhite);
  EXPECT_EQ(At(px, 1.5f, 9.5f), kBlue);
  EXPECT_TRUE(EngineScreenshot((dir_ / "again.png").string()));
  EXPECT_TRUE(std::filesystem::file_size(dir_ / "again.png") > 0);
}
