// Resource packs: entries read exactly as indexed, and damaged packs read nothing outside the file
// and allocate nothing larger than it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/Packs.h"
#include "engine/EngineDebug.h"
#include "engine/FileRead.h"
#include "engine/Host.h"
#include "engine/Paths.h"
#include "packs/LargestAllocation.h"
#include "platform/TempFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;

void PutU32(Bytes& bytes, size_t at, uint32_t value) {
  if (bytes.size() < at + 4) bytes.resize(at + 4);
  for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
}

// A pack with the given entries' data laid out after an index of `entries` slots.
Bytes MakePack(const std::vector<Bytes>& entries) {
  Bytes pack(entries.size() * 8);
  for (size_t i = 0; i < entries.size(); ++i) {
    PutU32(pack, i * 8, uint32_t(pack.size()));
    PutU32(pack, i * 8 + 4, uint32_t(entries[i].size()));
    pack.insert(pack.end(), entries[i].begin(), entries[i].end());
  }
  return pack;
}

// An uncompressed 24-bit BMP of one colour.
Bytes MakeBmp(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  const int rowBytes = (width * 3 + 3) / 4 * 4;
  Bytes bmp(54 + rowBytes * height);
  bmp[0] = 'B';
  bmp[1] = 'M';
  PutU32(bmp, 2, uint32_t(bmp.size()));
  PutU32(bmp, 10, 54);
  PutU32(bmp, 14, 40);
  PutU32(bmp, 18, uint32_t(width));
  PutU32(bmp, 22, uint32_t(height));
  bmp[26] = 1;   // planes
  bmp[28] = 24;  // bits per pixel
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* pixel = &bmp[54 + y * rowBytes + x * 3];
      pixel[0] = b, pixel[1] = g, pixel[2] = r;
    }
  }
  return bmp;
}

class PacksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetGameFolder(FFolder.Path().string());
    FHost.Open({});
  }
  void TearDown() override { FHost.Close(); }

  // Loads an entry into a block filled beforehand with a marker, watching the allocations.
  TPackBlock LoadWatched(const std::string& file, int32_t entry) {
    TPackBlock block;
    block.Data = FMarker;
    block.Size = -7;
    const AllocationWatch watch;
    LoadPackEntry(block, entry, file);
    return block;
  }

  TempFolder FFolder;
  HeadlessHost FHost;
  uint8_t FMarker[1] = {0};
};

TEST_F(PacksTest, EntriesAreReadAsIndexed) {
  const Bytes first = {1, 2, 3}, second = {9, 8, 7, 6, 5};
  FFolder.Write("data/Test.dat", MakePack({first, second}));
  TPackBlock block = LoadWatched("Data\\test.DAT", 1);
  ASSERT_NE(block.Data, FMarker);
  ASSERT_EQ(block.Size, 5);
  EXPECT_EQ(Bytes(block.Data, block.Data + block.Size), second);
  FreePackBlock(block);
  EXPECT_EQ(block.Data, nullptr);
  EXPECT_EQ(block.Size, 0);
}

TEST_F(PacksTest, EntryZeroReadsItsSlotFromTheFirstEightBytes) {
  // Entry 0's slot says: offset 0, size 8, so its data is the slot itself.
  Bytes pack;
  PutU32(pack, 0, 0);
  PutU32(pack, 4, 8);
  pack.push_back(0xEE);
  FFolder.Write("data/Self.dat", pack);
  TPackBlock block = LoadWatched("data\\Self.dat", 0);
  ASSERT_EQ(block.Size, 8);
  EXPECT_EQ(Bytes(block.Data, block.Data + 8), Bytes(pack.begin(), pack.begin() + 8));
  FreePackBlock(block);
}

TEST_F(PacksTest, EmptyEntryGivesAnEmptyBlock) {
  FFolder.Write("data/Empty.dat", MakePack({{}, {4, 5}}));
  TPackBlock block = LoadWatched("data\\Empty.dat", 0);
  EXPECT_EQ(block.Data, nullptr);
  EXPECT_EQ(block.Size, 0);
}

struct DamagedPack {
  const char* name;
  Bytes pack;
  int32_t entry;
};

// A valid two-entry pack (index 16 bytes, data 16..24) with one slot overwritten.
Bytes WithSlot(uint32_t entry, uint32_t offset, uint32_t size) {
  Bytes pack = MakePack({{1, 2, 3, 4}, {5, 6, 7, 8}});
  PutU32(pack, entry * 8, offset);
  PutU32(pack, entry * 8 + 4, size);
  return pack;
}

TEST_F(PacksTest, DamagedPacksLeaveTheBlockUnchanged) {
  Bytes truncatedIndex = MakePack({{1, 2, 3, 4}, {5, 6, 7, 8}});
  truncatedIndex.resize(12);
  const DamagedPack cases[] = {
      {"truncated index", truncatedIndex, 1},
      {"slot past the index", MakePack({{1, 2, 3, 4}, {5, 6, 7, 8}}), 3},
      {"slot far past the end", MakePack({{1, 2, 3, 4}}), 2000000000},
      {"negative entry", MakePack({{1, 2, 3, 4}}), -1},
      {"offset past the end", WithSlot(1, 400, 4), 1},
      {"size past the end", WithSlot(1, 20, 5), 1},
      {"huge size", WithSlot(0, 16, 0xFFFFFFFF), 0},
      {"size just below 2 GiB", WithSlot(0, 16, 0x7FFFFFF0), 0},
      {"offset and size wrap around 32 bits", WithSlot(0, 0xFFFFFFF0, 0x20), 0},
      {"empty file", {}, 0},
  };
  for (const DamagedPack& damaged : cases) {
    FFolder.Write("data/Damaged.dat", damaged.pack);
    const TPackBlock block = LoadWatched("data\\Damaged.dat", damaged.entry);
    EXPECT_EQ(block.Data, FMarker) << damaged.name;
    EXPECT_EQ(block.Size, -7) << damaged.name;
    // Nothing near the declared size is ever asked for; path names are the largest allocations.
    EXPECT_LT(LargestAllocation(), 4096u) << damaged.name;
  }
}

// A folder or a FIFO named like a pack reads nothing and never blocks; an entry larger than any
// picture file is refused without being read, however long the pack.
TEST_F(PacksTest, PacksThatAreNoRegularFileOrHoldAGiantEntryReadNothing) {
  std::filesystem::create_directories(FFolder.Path() / "data" / "Folder.dat");
  ASSERT_EQ(::mkfifo((FFolder.Path() / "data" / "Fifo.dat").c_str(), 0600), 0);
  Bytes giant(16);
  PutU32(giant, 0, 16);
  PutU32(giant, 4, uint32_t(kMaxPictureFileBytes + 1));
  std::filesystem::resize_file(FFolder.Write("data/Giant.dat", giant), 16 + kMaxPictureFileBytes + 1);
  for (const char* name : {"data\\Folder.dat", "data\\Fifo.dat", "data\\Giant.dat"}) {
    const TPackBlock block = LoadWatched(name, 0);
    EXPECT_EQ(block.Data, FMarker) << name;
    EXPECT_LT(LargestAllocation(), 4096u) << name;
    EXPECT_EQ(LoadPackTexture(name, 0, 1000001), 0) << name;
  }
}

// An entry whose picture claims 40000 x 40000 pixels is refused before it is decoded.
TEST_F(PacksTest, APictureClaimingGiantSizeMakesNoTexture) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  png.resize(33);
  for (size_t at : {16u, 20u}) {
    png[at] = 0, png[at + 1] = 0, png[at + 2] = 0x9C, png[at + 3] = 0x40;  // 40000, big-endian
  }
  png[24] = 8, png[25] = 6;
  FFolder.Write("data/Giant.dat", MakePack({png, MakeBmp(2, 2, 0, 0, 255)}));
  const AllocationWatch watch;
  EXPECT_EQ(LoadPackTexture("data\\Giant.dat", 0, 1000001), 0);
  EXPECT_LT(LargestAllocation(), 1u << 20);
  EXPECT_NE(LoadPackTexture("data\\Giant.dat", 1, 1000001), 0);
}

TEST_F(PacksTest, DataEndingExactlyAtTheEndOfTheFileIsRead) {
  FFolder.Write("data/Edge.dat", WithSlot(1, 20, 4));
  TPackBlock block = LoadWatched("data\\Edge.dat", 1);
  ASSERT_EQ(block.Size, 4);
  EXPECT_EQ(Bytes(block.Data, block.Data + 4), (Bytes{5, 6, 7, 8}));
  EXPECT_LE(LargestAllocation(), 4096u);
  FreePackBlock(block);
}

TEST_F(PacksTest, MissingPackLeavesTheBlockUnchanged) {
  const TPackBlock block = LoadWatched("data\\Nowhere.dat", 0);
  EXPECT_EQ(block.Data, FMarker);
  EXPECT_EQ(block.Size, -7);
}

TEST_F(PacksTest, TexturesFromPacks) {
  FFolder.Write("data/Pictures.dat", MakePack({MakeBmp(4, 4, 255, 0, 0), MakeBmp(2, 2, 0, 0, 255)}));
  EXPECT_NE(LoadPackTexture("data\\pictures.dat", 0, 1000001), 0);
  EXPECT_NE(LoadPackTexture("data\\Pictures.dat", 1, 1000001), 0);

  FFolder.Write("data/Broken.dat", WithSlot(0, 16, 0xFFFFFFFF));
  const std::pair<const char*, uint16_t> failures[] = {{"data\\Missing.dat", 0},
                                                       {"data\\Pictures.dat", 2},
                                                       {"data\\Pictures.dat", 65535},
                                                       {"data\\Broken.dat", 0}};
  for (const auto& [file, entry] : failures)
    EXPECT_EQ(LoadPackTexture(file, entry, 1000001), 0) << file << entry;
}

// The colour of a pixel of a PNG written by the engine.
SDL_Color PixelAt(const std::string& png, int x, int y) {
  SDL_Surface* loaded = IMG_Load(png.c_str());
  SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  SDL_Color colour{0, 0, 0, 0};
  if (rgba) {
    const uint8_t* pixel = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    colour = {pixel[0], pixel[1], pixel[2], pixel[3]};
  }
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(loaded);
  return colour;
}

TEST_F(PacksTest, PictureSpriteShowsItsPictureAtItsScale) {
  FFolder.Write("data/sprite.x", std::string("xof 0303txt 0032\n"));
  FFolder.Write("data/red.bmp", MakeBmp(8, 8, 255, 0, 0));
  const int shownBefore = EngineShownSpriteCount();
  const THandle sprite = CreatePictureSprite("data\\sprite.x", "data\\red.bmp", 2, 1);
  ASSERT_NE(sprite, 0);
  EXPECT_EQ(EngineShownSpriteCount(), shownBefore) << "new sprites are hidden";
  iSpriteLocationSet(sprite, Vector2(0, 0));
  iSpriteShow(sprite);
  EXPECT_EQ(EngineShownSpriteCount(), shownBefore + 1);

  // Scale (2, 1) covers 3.2 x 1.6 world units: 80 x 40 pixels around the centre of the screen.
  const std::string png = (FFolder.Path() / "shot.png").string();
  ASSERT_TRUE(FHost.Screenshot(png));
  const std::tuple<int, int, bool> probes[] = {
      {400, 300, true},  {365, 300, true},  {435, 300, true},  {400, 285, true},
      {450, 300, false}, {400, 330, false}, {350, 300, false},
  };
  for (const auto& [x, y, red] : probes) {
    const SDL_Color colour = PixelAt(png, x, y);
    EXPECT_EQ(colour.r == 255 && colour.g == 0 && colour.b == 0, red) << x << "," << y;
  }
}

}  // namespace
