// Files that players copy around and edit: only regular files are read, none blocks the game,
// each kind has a size limit, and a picture's declared size is checked before it is decoded.
#include <sys/stat.h>

#include "EngineTestSupport.h"
#include "engine/FileRead.h"
#include "engine/PictureHeader.h"
#include "engine/Scene.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

void PutBe32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}
void PutLe(Bytes& b, size_t at, uint32_t v, int count) {
  for (int i = 0; i < count; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
Bytes Text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}
Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Bytes Cut(Bytes a, size_t size) {
  a.resize(size);
  return a;
}

// Headers of each format we decode, declaring w x h; the pixel data is missing.
Bytes PngHeader(uint32_t w, uint32_t h) {
  Bytes b = Concat(Text("\x89PNG\r\n\x1a\n"), Bytes{0, 0, 0, 13});
  b = Concat(b, Text("IHDR"));
  b.resize(33);
  PutBe32(b, 16, w);
  PutBe32(b, 20, h);
  b[24] = 8;
  b[25] = 6;
  return b;
}
Bytes JpegHeader(uint32_t w, uint32_t h) {
  // SOI, an APP0 segment of 16 bytes, then the baseline frame header.
  Bytes b{0xFF, 0xD8, 0xFF, 0xE0, 0, 16};
  b.resize(b.size() + 14);
  Bytes sof{0xFF, 0xC0, 0, 17, 8, 0, 0, 0, 0, 3};
  sof[5] = uint8_t(h >> 8), sof[6] = uint8_t(h), sof[7] = uint8_t(w >> 8), sof[8] = uint8_t(w);
  return Concat(b, sof);
}
Bytes BmpHeader(uint32_t w, uint32_t h) {
  Bytes b(54);
  b[0] = 'B', b[1] = 'M';
  PutLe(b, 14, 40, 4);
  PutLe(b, 18, w, 4);
  PutLe(b, 22, h, 4);
  return b;
}
Bytes GifHeader(uint32_t screenW, uint32_t screenH, uint32_t imageW, uint32_t imageH) {
  Bytes b = Text("GIF89a");
  b.resize(13);
  PutLe(b, 6, screenW, 2);
  PutLe(b, 8, screenH, 2);
  b = Concat(b, Bytes{0x21, 0xF9, 4, 0, 0, 0, 0, 0});  // a graphic control extension first
  Bytes image(10);
  image[0] = 0x2C;
  PutLe(image, 5, imageW, 2);
  PutLe(image, 7, imageH, 2);
  return Concat(b, image);
}
Bytes QoiHeader(uint32_t w, uint32_t h) {
  Bytes b = Text("qoif");
  b.resize(14);
  PutBe32(b, 4, w);
  PutBe32(b, 8, h);
  return b;
}
Bytes WebpHeader(const char* chunk, uint32_t w, uint32_t h) {
  Bytes b = Concat(Concat(Text("RIFF"), Bytes(4, 0)), Concat(Text("WEBP"), Text(chunk)));
  b.resize(30);
  if (std::string(chunk) == "VP8 ") {
    b[23] = 0x9D, b[24] = 0x01, b[25] = 0x2A;
    PutLe(b, 26, w, 2);
    PutLe(b, 28, h, 2);
  } else if (std::string(chunk) == "VP8L") {
    b[20] = 0x2F;
    PutLe(b, 21, (w - 1) | (h - 1) << 14, 4);
  } else {
    PutLe(b, 24, w - 1, 3);
    PutLe(b, 27, h - 1, 3);
  }
  return b;
}
Bytes TgaHeader(uint32_t w, uint32_t h) {
  Bytes b(18);
  b[2] = 2;
  PutLe(b, 12, w, 2);
  PutLe(b, 14, h, 2);
  b[16] = 32;
  return b;
}
Bytes DdsHeader(uint32_t w, uint32_t h) {
  Bytes b = Text("DDS ");
  b.resize(128);
  PutLe(b, 4, 124, 4);
  PutLe(b, 12, h, 4);
  PutLe(b, 16, w, 4);
  return b;
}

using FilesTest = EngineTest;

}  // namespace

TEST(PictureHeader, DeclaredSizesOfEveryFormat) {
  struct Case {
    const char* what;
    Bytes bytes;
    TPictureFormat format;
    uint32_t w, h;
  } cases[] = {
      {"PNG", PngHeader(40000, 40000), TPictureFormat::Png, 40000, 40000},
      {"JPEG after an APP0 segment", JpegHeader(640, 4097), TPictureFormat::Jpeg, 640, 4097},
      {"BMP, rows from the top", BmpHeader(16, uint32_t(-32)), TPictureFormat::Bmp, 16, 32},
      {"GIF image larger than its screen", GifHeader(10, 10, 5000, 20), TPictureFormat::Gif, 5000, 20},
      {"QOI", QoiHeader(4096, 4096), TPictureFormat::Qoi, 4096, 4096},
      {"WebP lossy", WebpHeader("VP8 ", 300, 200), TPictureFormat::Webp, 300, 200},
      {"WebP lossless", WebpHeader("VP8L", 16383, 2), TPictureFormat::Webp, 16383, 2},
      {"WebP extended", WebpHeader("VP8X", 100000, 3), TPictureFormat::Webp, 100000, 3},
      {"TGA", TgaHeader(65535, 1), TPictureFormat::Tga, 65535, 1},
      {"DDS", DdsHeader(4097, 4), TPictureFormat::Dds, 4097, 4},
  };
  for (const Case& c : cases) {
    TPictureHeader header;
    ASSERT_TRUE(ReadPictureHeader(c.bytes.data(), c.bytes.size(), header)) << c.what;
    EXPECT_EQ(header.format, c.format) << c.what;
    EXPECT_EQ(header.width, c.w) << c.what;
    EXPECT_EQ(header.height, c.h) << c.what;
  }
}

TEST(PictureHeader, UnknownOrCutShortHeadersAndTheSizeLimit) {
  const Bytes unreadable[] = {
      {},
      Cut(PngHeader(1, 1), 20),
      Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 200},                  // a segment running past the end
      Bytes{0xFF, 0xD8, 0xFF, 0xDA, 0, 4, 0, 0, 0, 0, 0, 0},  // scan data before any frame
      Cut(GifHeader(1, 1, 1, 1), 20),
      Text("<svg width='1' height='1'/>"),  // formats whose size we do not read are not decoded
      Bytes{'I', 'I', '*', 0, 8, 0, 0, 0},
      Bytes{0, 0, 77, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 0},  // not a TGA image type
  };
  for (const Bytes& bytes : unreadable) {
    TPictureHeader header;
    EXPECT_FALSE(ReadPictureHeader(bytes.data(), bytes.size(), header)) << bytes.size();
    EXPECT_FALSE(PictureSizeAcceptable(header));
  }
  const std::pair<Bytes, bool> sizes[] = {
      {PngHeader(4096, 4096), true}, {PngHeader(4097, 1), false}, {PngHeader(1, 4097), false},
      {PngHeader(0, 10), false},     {TgaHeader(4096, 1), true},  {BmpHeader(uint32_t(-5), 5), false},
  };
  for (const auto& [bytes, acceptable] : sizes) {
    TPictureHeader header;
    ASSERT_TRUE(ReadPictureHeader(bytes.data(), bytes.size(), header));
    EXPECT_EQ(PictureSizeAcceptable(header), acceptable) << header.width << " x " << header.height;
  }
}

TEST_F(FilesTest, PicturesOverTheSizeLimitAreRefusedBeforeDecoding) {
  // Headers of giant pictures: refused at once, whatever the decoder would have asked for.
  for (const Bytes& giant :
       {PngHeader(40000, 40000), JpegHeader(40000, 40000), BmpHeader(40000, 40000),
        GifHeader(65535, 65535, 65535, 65535), QoiHeader(40000, 40000), WebpHeader("VP8X", 40000, 40000),
        TgaHeader(40000, 40000), DdsHeader(4097, 4097)}) {
    EXPECT_EQ(iTextureCreateFromMemory(giant.data(), int32_t(giant.size()), 1), 0);
  }
  // A real picture exactly at the limit is read; one pixel wider is not.
  WritePng("data/wide.png", kRed, 4096, 1);
  WritePng("data/wider.png", kRed, 4097, 1);
  EXPECT_NE(iTextureCreate("data\\wide.png"), 0);
  EXPECT_EQ(iTextureCreate("data\\wider.png"), 0);
}

TEST(FileRead, OnlyRegularFilesWithinTheirLimit) {
  const fs::path dir = fs::temp_directory_path() / ("tw_fileread_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "folder");
  std::ofstream(dir / "ten", std::ios::binary) << "0123456789";
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  struct Case {
    const char* name;
    uint64_t limit;
    TFileRead expected;
    size_t bytes;
  } cases[] = {
      {"ten", 10, TFileRead::Ok, 10},
      {"ten", 9, TFileRead::TooLarge, 0},
      {"folder", 1 << 20, TFileRead::NotAFile, 0},
      {"fifo", 1 << 20, TFileRead::NotAFile, 0},
      {"none", 1 << 20, TFileRead::Missing, 0},
      {"ten/below", 1 << 20, TFileRead::Missing, 0},
  };
  for (const Case& c : cases) {
    Bytes bytes;
    EXPECT_EQ(ReadRegularFile((dir / c.name).string(), c.limit, bytes), c.expected) << c.name;
    EXPECT_EQ(bytes.size(), c.bytes) << c.name;
  }
  fs::remove_all(dir);
}

// A folder or a FIFO in place of each kind of file the engine reads gives no picture, font or
// sound, and neither throws nor blocks.
TEST_F(FilesTest, AFolderOrAFifoInPlaceOfAFileReadsNothing) {
  const char* const names[] = {"data/_font/Comic Sans MS.wid", "data/particle_clot.dds", "data/cursor.png",
                               "sound/mainmenuchg.WAV"};
  for (bool fifo : {false, true}) {
    for (const char* name : names) {
      fs::remove_all(dir_ / name);
      fs::create_directories((dir_ / name).parent_path());
      if (fifo) {
        ASSERT_EQ(::mkfifo((dir_ / name).c_str(), 0600), 0);
      } else {
        fs::create_directories(dir_ / name);
      }
    }
    EXPECT_EQ(iFontCreate("data\\_font\\Comic Sans MS.wid", 1), 0);
    EXPECT_EQ(iTextureCreate("data\\cursor.png"), 0);
    EXPECT_EQ(iSoundCreate("sound\\mainmenuchg.WAV", 0), 0);
    const THandle system = iParticleCreate("data\\particle_clot.dds", 10);
    ASSERT_NE(system, 0);
    EXPECT_EQ(TheScene().systems.at(system).picture, nullptr);
  }
}

TEST_F(FilesTest, SoundsOverSixteenMegabytesAreRefused) {
  WriteFile("sound/at_limit.wav", MakeWav(100));
  WriteFile("sound/over_limit.wav", MakeWav(100));
  fs::resize_file(dir_ / "sound/at_limit.wav", kMaxSoundFileBytes);
  fs::resize_file(dir_ / "sound/over_limit.wav", kMaxSoundFileBytes + 1);
  EXPECT_NE(iSoundCreate("sound\\at_limit.wav", 0), 0);
  EXPECT_EQ(iSoundCreate("sound\\over_limit.wav", 0), 0);
}

TEST_F(FilesTest, FontsAndPicturesOverTheirLimitAreRefused) {
  WritePng("data/big.png", kRed);
  fs::resize_file(dir_ / "data/big.png", kMaxPictureFileBytes + 1);
  EXPECT_EQ(iTextureCreate("data\\big.png"), 0);
  WriteFile("data/big.wid", std::string(kFontMagic, 8));
  fs::resize_file(dir_ / "data/big.wid", kMaxFontFileBytes + 1);
  const int64_t before = EngineFilesRead();
  EXPECT_EQ(iFontCreate("data\\big.wid", 1), 0);
  EXPECT_EQ(EngineFilesRead(), before);
}

// Every particle system of a game names the same texture file: it is read once, and again only
// when the file changes.
TEST_F(FilesTest, AParticleTextureIsReadOncePerFile) {
  WritePng("data/particle.png", kWhite);
  const int64_t before = EngineFilesRead();
  std::vector<THandle> systems;
  for (int i = 0; i < 300; ++i) systems.push_back(iParticleCreate("data\\particle.png", 10));
  EXPECT_EQ(EngineFilesRead(), before + 1);
  const Picture* first = TheScene().systems.at(systems.front()).picture.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(TheScene().systems.at(systems.back()).picture.get(), first);
  for (THandle s : systems) iParticleDestroy(s);
  const THandle again = iParticleCreate("data\\particle.png", 10);
  EXPECT_EQ(EngineFilesRead(), before + 1) << "kept for the run, though no system shows it";

  WritePng("data/particle.png", kRed, 4, 4);
  const THandle changed = iParticleCreate("data\\particle.png", 10);
  EXPECT_EQ(EngineFilesRead(), before + 2);
  EXPECT_NE(TheScene().systems.at(changed).picture.get(), TheScene().systems.at(again).picture.get());

  // A damaged texture file is tried once too.
  WriteFile("data/broken.dds", Text("DDS broken"));
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(TheScene().systems.at(iParticleCreate("data\\broken.dds", 1)).picture, nullptr);
  EXPECT_EQ(EngineFilesRead(), before + 3);
}

// GIFs are not decoded: SDL_image's decoder passes over an image it cannot read and goes on to the
// next, whose size no header check saw, and frees a pointer it never allocated on some damaged data
// (all found by fuzzing). The header reader still refuses a first image without pixels.
TEST_F(FilesTest, GifsAreRefusedWhateverTheyHold) {
  // One red pixel: screen and image 1 x 1, a two-colour table, LZW data, trailer.
  // clang-format off
  const Bytes pixel = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0,
                       0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B};
  // clang-format on
  const size_t trailer = pixel.size() - 1;
  Bytes giant(10);
  giant[0] = 0x2C;
  PutLe(giant, 5, 55354, 2);
  PutLe(giant, 7, 51712, 2);
  giant = Concat(giant, Bytes{2, 2, 0x44, 0x01, 0, 0x3B});
  Bytes zeroWide = Cut(pixel, trailer);
  PutLe(zeroWide, 24, 0, 2);  // the first image's width
  zeroWide = Concat(zeroWide, giant);
  // The decoder refuses a code size over 12 and reads on through the image's data, where a byte 0x2C
  // would start an image of any size. (Found by fuzzing too: 65081 x 57041.)
  Bytes codeSize13 = pixel;
  codeSize13[29] = 13;
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"one pixel", pixel},
      {"one pixel, then a giant image", Concat(Cut(pixel, trailer), giant)},
      {"a first image without pixels, then a giant one", zeroWide},
      {"cut inside the first image's data", Cut(pixel, 32)},
      {"an LZW code size over 12", codeSize13},
  };
  for (const auto& c : cases) {
    const THandle texture = iTextureCreateFromMemory(c.bytes.data(), int32_t(c.bytes.size()), 0);
    EXPECT_EQ(texture, 0) << c.what;
  }
  TPictureHeader header;
  EXPECT_FALSE(ReadPictureHeader(zeroWide.data(), zeroWide.size(), header));
}
