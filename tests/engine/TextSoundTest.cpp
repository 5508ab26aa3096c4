// Prints in our font format and sounds on the fixed clock.
#include "EngineTestSupport.h"
#include "engine/Scene.h"

namespace {

// A font whose glyph 'A' (and MIK 0x80) is a solid 10 x 20 block and ' ' is an empty advance.
// Line height 20 px, ascent 16.
std::vector<uint8_t> TinyFont() {
  const int w = 16, h = 20;
  std::vector<uint8_t> f(kFontAtlasOffset + w * h, 0);
  std::memcpy(f.data(), kFontMagic, 8);
  auto put16 = [&](size_t at, int v) {
    f[at] = uint8_t(v);
    f[at + 1] = uint8_t(v >> 8);
  };
  put16(8, w);
  put16(10, h);
  put16(12, 20);
  put16(14, 16);
  auto glyph = [&](int code, int gw, int gh, int bearingY, int advance) {
    size_t r = kFontHeaderSize + size_t(code) * kFontGlyphRecordSize;
    put16(r + 4, gw);
    put16(r + 6, gh);
    put16(r + 10, bearingY);
    put16(r + 12, advance);
  };
  glyph('A', 10, 20, 16, 12);
  glyph(0x80, 10, 20, 16, 12);
  glyph(' ', 0, 0, 0, 12);
  for (int i = 0; i < 10 * 20; ++i) f[kFontAtlasOffset + size_t(i / 10 * w + i % 10)] = 255;
  return f;
}

}  // namespace

using TextTest = EngineTest;
using SoundTest = EngineTest;

TEST_F(TextTest, PrintsStayUntilHiddenAtTheirPlace) {
  WriteFile("data/_font/Tiny.wid", TinyFont());
  THandle font = iFontCreate("data\\_font\\tiny.WID", 1);
  ASSERT_NE(font, 0);
  iPrintColorSet(1, 1, 0, 1);
  // At scale 1 a line is 1.25 units: a glyph pixel is 1/16 unit. "A A" from (-2, 3): the first
  // block covers x -2..-1.375 and y 3..1.75; the second starts 24 px + 2 spacings later.
  iPrint("A A", {-2, 3}, {1, 1}, 0.1f, font);
  iPrint("\x80", {5, -5}, {2, 2}, 0.1f, font);
  Frames(3);
  EXPECT_EQ(EnginePrintedTexts(), (std::vector<std::string>{"A A", "\x80"}));
  auto px = Shot();
  Rgba yellow{255, 255, 0, 255};
  EXPECT_EQ(At(px, -1.7f, 2.5f), yellow);
  EXPECT_EQ(At(px, -1.2f, 2.5f), kBlack);                    // past the first block's 10 px
  EXPECT_EQ(At(px, -2 + 1.5f + 0.2f + 0.3f, 2.5f), yellow);  // the second 'A'
  EXPECT_EQ(At(px, -1.7f, 3.2f), kBlack);                    // above the line's top
  EXPECT_EQ(At(px, 5.5f, -6.5f), yellow);                    // scale 2: 1.25 x 2.5 units
  iPrint("A", {-2, 3}, {1, 1}, 0.1f, font);                  // the same place: replaces the earlier print
  EXPECT_EQ(EnginePrintedTexts(), (std::vector<std::string>{"A", "\x80"}));
  iPrintsHide();
  EXPECT_TRUE(EnginePrintedTexts().empty());
  EXPECT_EQ(At(Shot(), -1.7f, 2.5f), kBlack);
}

// Advances of 12 px are 0.75 units at scale 1; spacing 0.1 comes between the characters only, so a
// text printed at x - width ends where the pen of one printed at x starts.
TEST_F(TextTest, WidthIsTheAdvancesAndTheSpacingBetween) {
  WriteFile("data/_font/Tiny.wid", TinyFont());
  THandle font = iFontCreate("data\\_font\\tiny.WID", 1);
  ASSERT_NE(font, 0);
  struct Case {
    const char* text;
    float scale, spacing, width;
  } cases[] = {{"A", 1, 0.1f, 0.75f},
               {"A A", 1, 0.1f, 2.45f},
               {"A A", 2, 0.1f, 4.9f},
               {"\x80"
                "A",
                1, 0, 1.5f},
               {"", 1, 0.1f, 0},
               {"\x01", 1, 0.1f, 0}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(iPrintWidth(c.text, c.scale, c.spacing, font), c.width) << c.text;
  EXPECT_EQ(iPrintWidth("A", 1, 0.1f, 0), 0);
  EXPECT_EQ(iPrintWidth(nullptr, 1, 0.1f, font), 0);

  // Right-aligned at x = 2: the block's right edge is the advance's 2 px short of it.
  iPrintColorSet(1, 1, 0, 1);
  iPrint("A", {2 - iPrintWidth("A", 1, 0.1f, font), 3}, {1, 1}, 0.1f, font);
  auto px = Shot();
  EXPECT_EQ(At(px, 2 - 0.125f - 0.05f, 2.5f), (Rgba{255, 255, 0, 255}));
  EXPECT_EQ(At(px, 2 - 0.125f + 0.05f, 2.5f), kBlack);
}

TEST_F(TextTest, DamagedFontsGiveNoFont) {
  auto font = TinyFont();
  WriteFile("data/short.wid", std::vector<uint8_t>(font.begin(), font.end() - 1));
  font[kFontHeaderSize + 'A' * kFontGlyphRecordSize + 4] = 200;  // glyph wider than the atlas
  WriteFile("data/wide.wid", font);
  EXPECT_EQ(iFontCreate("data\\short.wid", 1), 0);
  EXPECT_EQ(iFontCreate("data\\wide.wid", 1), 0);
  EXPECT_EQ(iFontCreate("data\\none.wid", 1), 0);
  iPrint("A", {0, 0}, {1, 1}, 0.1f, 0);
  EXPECT_TRUE(EnginePrintedTexts().empty());
}

TEST_F(SoundTest, PlayStartsUnlessPlayingAndPlayNowRestarts) {
  WriteFile("sound/beep.wav", MakeWav(100));  // 100 ms: 7.5 frames of 13.33 ms
  THandle beep = iSoundCreate("sound\\Beep.WAV", 0);
  ASSERT_NE(beep, 0);
  EXPECT_EQ(iSoundPlaying(beep), 0);
  Frames(1);  // tick 13
  iSoundPlay(beep, 0);
  EXPECT_EQ(EngineSoundsStarted(), std::vector<std::string>{"sound\\Beep.WAV"});
  EXPECT_NE(iSoundPlaying(beep), 0);
  Frames(7);  // tick 106: 93 ms in
  EXPECT_NE(iSoundPlaying(beep), 0);
  iSoundPlay(beep, 0);  // still playing: nothing starts
  EXPECT_TRUE(EngineSoundsStarted().empty());
  iSoundPlayNow(beep, 0);  // restarts at tick 106
  EXPECT_EQ(EngineSoundsStarted().size(), 1u);
  Frames(7);  // tick 200: 94 ms after the restart
  EXPECT_NE(iSoundPlaying(beep), 0);
  Frames(1);  // tick 213
  EXPECT_EQ(iSoundPlaying(beep), 0);
  iSoundDestroy(beep);
  EXPECT_EQ(iSoundPlaying(beep), 0);
  iSoundPlay(beep, 0);
  EXPECT_TRUE(EngineSoundsStarted().empty());
}

// Every walker makes its own sounds: making them again and again must not grow what the engine keeps,
// and each sound still reports its own name.
TEST_F(SoundTest, SoundsMadeAgainShareTheirName) {
  WriteFile("sound/beep.wav", MakeWav(100));
  WriteFile("sound/buzz.wav", MakeWav(100));
  const size_t before = EngineSoundNameCount();
  for (int i = 0; i < 1000; ++i) iSoundDestroy(iSoundCreate("sound\\beep.wav", 0));
  THandle beep = iSoundCreate("sound\\beep.wav", 0);
  THandle buzz = iSoundCreate("sound\\buzz.wav", 0);
  ASSERT_NE(beep, 0);
  ASSERT_NE(buzz, 0);
  EXPECT_EQ(EngineSoundNameCount(), before + 2);
  Frames(1);
  iSoundPlay(buzz, 0);
  iSoundPlay(beep, 0);
  EXPECT_EQ(EngineSoundsStarted(), (std::vector<std::string>{"sound\\buzz.wav", "sound\\beep.wav"}));
}

// Every walker makes its own sounds from the same few files: an unchanged file is read once, and
// read again when it changes; a damaged one is tried once until it changes.
TEST_F(SoundTest, ASoundFileIsReadOnceWhileUnchanged) {
  WriteFile("sound/beep.wav", MakeWav(100));
  const int64_t before = EngineFilesRead();
  std::vector<THandle> beeps;
  for (int i = 0; i < 300; ++i) beeps.push_back(iSoundCreate("sound\\beep.wav", 0));
  EXPECT_EQ(EngineFilesRead(), before + 1);
  for (THandle b : beeps) {
    ASSERT_NE(b, 0);
    EXPECT_EQ(TheScene().sounds.at(b).lengthMs, 100u);
  }

  WriteFile("sound/beep.wav", MakeWav(250));
  const THandle longer = iSoundCreate("sound\\beep.wav", 0);
  ASSERT_NE(longer, 0);
  EXPECT_EQ(EngineFilesRead(), before + 2);
  EXPECT_EQ(TheScene().sounds.at(longer).lengthMs, 250u);
  Frames(1);
  iSoundPlay(longer, 0);
  Frames(15);  // 200 ms: the old length would have ended it
  EXPECT_NE(iSoundPlaying(longer), 0);

  WriteFile("sound/bad.wav", std::string("RIFF junk"));
  for (int i = 0; i < 50; ++i) EXPECT_EQ(iSoundCreate("sound\\bad.wav", 0), 0);
  EXPECT_EQ(EngineFilesRead(), before + 3);
  WriteFile("sound/bad.wav", MakeWav(100));
  EXPECT_NE(iSoundCreate("sound\\bad.wav", 0), 0) << "a mended file is read again";
}

TEST_F(SoundTest, MissingOrDamagedSoundsGiveNoSound) {
  WriteFile("sound/bad.wav", std::string("RIFF junk"));
  EXPECT_EQ(iSoundCreate("sound\\bad.wav", 0), 0);
  EXPECT_EQ(iSoundCreate("sound\\none.wav", 0), 0);
  iSoundPlay(0, 0);
  EXPECT_EQ(iSoundPlaying(0), 0);
}
