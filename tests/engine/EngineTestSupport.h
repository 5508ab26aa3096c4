// Helpers for the engine tests: a scratch game folder with generated pictures, sounds and fonts,
// a headless host, and pixel reads from screenshots.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/EngineDebug.h"
#include "engine/FontFile.h"
#include "engine/Host.h"
#include "engine/Paths.h"

// Four one-byte channels in the byte order of SDL_PIXELFORMAT_RGBA32, so Shot() can copy rows of
// pixels straight into a vector of these. Adding or reordering a member would break that copy.
struct Rgba {
  uint8_t r, g, b, a;
  // Compares alpha as well, so an expected colour matches a screenshot pixel only when that pixel
  // is opaque too.
  bool operator==(const Rgba&) const = default;
};

// Lets gtest print a colour when a comparison fails; the int casts keep the channels from being
// streamed as characters.
inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
  return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    dir_ = std::filesystem::temp_directory_path() /
           ("tw_engine_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "data");
    SetGameFolder(dir_.string());
    // Only a header line, yet enough for iSpriteCreate to accept the model; without the file it
    // would return 0 and ShownSprite could show nothing.
    WriteFile("data/sprite.x", std::string("xof 0303txt 0032\n"));
    host_ = std::make_unique<HeadlessHost>();
    host_->Open({});
    iCameraCreate(0, 0, 1, 1);
  }
  void TearDown() override {
    host_->Close();
    host_.reset();
    SetGameFolder(".");
    std::filesystem::remove_all(dir_);
  }

  // Takes a container with data() and size(), such as a string or a byte vector. The size is used
  // as a byte count, so the elements must be one byte wide.
  template <typename Bytes>
  void WriteFile(const std::string& name, const Bytes& bytes) {
    std::filesystem::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

  // A w x h picture of one colour, saved as PNG under the game folder.
  void WritePng(const std::string& name, Rgba c, int w = 8, int h = 8) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    std::filesystem::create_directories((dir_ / name).parent_path());
    ASSERT_EQ(IMG_SavePNG(s, (dir_ / name).string().c_str()), 0);
    SDL_FreeSurface(s);
  }

  THandle ShownSprite(THandle texture, Vector2 at, Vector2 scale, int32_t priority = 0) {
    THandle s = iSpriteCreate("data\\sprite.x", 1);
    iSpriteTextureSet(s, texture);
    iSpriteLocationSet(s, at);
    iSpriteScaleSet(s, scale);
    iSpritePrioritySet(s, priority);
    iSpriteShow(s);
    return s;
  }

  void Frames(int n, const std::vector<ScriptedEvent>& input = {}) {
    // The input goes to the first frame only, so one key press is not repeated on each of the n
    // frames.
    for (int i = 0; i < n; ++i) host_->Frame(i == 0 ? input : std::vector<ScriptedEvent>{}, {});
  }

  // Takes a screenshot and returns its pixels (800 x 600 RGBA).
  std::vector<Rgba> Shot() {
    std::string png = (dir_ / "shot.png").string();
    EXPECT_TRUE(host_->Screenshot(png));
    SDL_Surface* loaded = IMG_Load(png.c_str());
    EXPECT_NE(loaded, nullptr);
    if (!loaded) return {};
    // The loaded file may have another pixel layout; converting it makes the bytes match Rgba.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(s->w, 800);
    EXPECT_EQ(s->h, 600);
    std::vector<Rgba> pixels(size_t(s->w) * s->h);
    // Rows are copied one at a time because SDL may pad them, making the pitch larger than width
    // times four.
    for (int y = 0; y < s->h; ++y)
      std::memcpy(&pixels[size_t(y) * s->w], static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                  size_t(s->w) * 4);
    SDL_FreeSurface(s);
    return pixels;
  }

  // The pixel where world point (x, y) lands.
  static Rgba At(const std::vector<Rgba>& pixels, float x, float y) {
    // The view is 32 by 24 world units at 25 pixels each, with the origin in the middle and y
    // pointing up: (4, 2) gives column 500 and row 250. Keep x below 16 and y above -12, since x =
    // 16 would already index the next row.
    int px = int((x + 16) * 25), py = int((12 - y) * 25);
    return pixels[size_t(py) * 800 + size_t(px)];
  }

  std::filesystem::path dir_;
  std::unique_ptr<HeadlessHost> host_;
};

// A 16-bit mono WAV of the given length.
inline std::vector<uint8_t> MakeWav(int ms, int rate = 8000) {
  // Samples per millisecond times length times two bytes: 100 ms at 8000 Hz is 8 * 100 * 2 = 1600
  // bytes. The division drops fractions, so the length is exact only for rates that are whole
  // thousands.
  uint32_t data = uint32_t(rate / 1000 * ms * 2);
  // The samples stay zero, which is silence; only the 44 header bytes are filled in below.
  std::vector<uint8_t> w(44 + data, 0);
  size_t at = 0;
  // WAV numbers are little-endian, so the lowest byte goes first. These writers share the position
  // `at`, so the order of the calls is the layout of the header.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) w[at++] = uint8_t(v >> (8 * i));
  };
  auto u16 = [&](uint32_t v) {
    for (int i = 0; i < 2; ++i) w[at++] = uint8_t(v >> (8 * i));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) w[at++] = uint8_t(t[i]);
  };
  tag("RIFF");
  // This size leaves out the first eight bytes, the tag and the size itself: 44 - 8 = 36, plus the
  // samples.
  u32(36 + data);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(uint32_t(rate));
  // Bytes per second, at two bytes for each mono sample; the next field is the size of one sample
  // frame, also two.
  u32(uint32_t(rate * 2));
  u16(2);
  u16(16);
  tag("data");
  u32(data);
  return w;
}
