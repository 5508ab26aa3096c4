/*
 * Keeps the passing look of a running level beside a saved game: sprite places, animation ages,
 * timers and layers. CaptureScene reads the global Game into a TSceneRecord, EncodeScene turns
 * that into little-endian bytes, and DecodeScene reads them back, checking them against the saved
 * game and its digest. Writer and reader walk the parts in the same order, so a change on one side
 * needs the same change on the other. CaptureScene leaves the digest and the menu's part alone,
 * and both have to be filled in before encoding.
 */
#include "game/SceneRecord.h"

#include <algorithm>
#include <string>

#include "core/FormServices.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "game/Game.h"
#include "game/SavedGame.h"
#include "game/SceneFields.h"
#include "level/Limits.h"
#include "platform/Platform.h"

namespace {

constexpr char kMagic[4] = {'T', 'W', 'S', 'C'};
// DecodeScene accepts exactly this value, so any change to the order, sizes or meaning of the
// bytes needs a new number.
constexpr uint16_t kVersion = 1;
// A frame at 75 frames a second, in ms.
constexpr uint32_t kFrameMs = 13;

// Appends to one growing buffer, low byte first whatever the machine's own byte order. Take moves
// the buffer out, so it comes last.
class TWriter {
 public:
  void Byte(uint8_t v) { FBytes.push_back(v); }
  void Flag(bool v) { Byte(v ? 1 : 0); }
  void U16(uint16_t v) {
    Byte(static_cast<uint8_t>(v));
    Byte(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
  }
  void U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
  }
  // Lengths take two bytes, so a list may hold at most 65535 entries; a larger length would lose
  // its high bits.
  void Count(size_t n) { U16(static_cast<uint16_t>(n)); }
  // One part of a fixed size, by its description.
  template <class TSaved, class TLive, size_t N>
  void Record(const TField<TSaved, TLive> (&fields)[N], size_t size, const TSaved& record) {
    // The space is added first, filled with zeros, and the fields are encoded in place. The
    // address is worked out after the resize because growing can move the buffer.
    FBytes.resize(FBytes.size() + size, 0);
    EncodeFields(fields, record, FBytes.data() + FBytes.size() - size);
  }
  std::vector<uint8_t> Take() { return std::move(FBytes); }

 private:
  std::vector<uint8_t> FBytes;
};

// Reads in order; past the end every read gives 0 and the reader is no longer Ok. The checks name
// the first fault only.
class TReader {
 public:
  // The bytes are held by reference, so the vector must outlive the reader.
  TReader(const std::vector<uint8_t>& bytes, std::string& fault) : FBytes(bytes), FCheck(fault) {}

  bool Ok() const { return FCheck.Ok(); }
  bool AtEnd() const { return FAt == FBytes.size(); }
  TChecker& Check() { return FCheck; }
  void Fail(const std::string& what) { FCheck.Require(false, what.c_str()); }

  uint8_t Byte() {
    // The position stays put at the end, so FAt never passes the size; Record's subtraction relies
    // on that.
    if (FAt >= FBytes.size()) {
      Fail("ends early");
      return 0;
    }
    return FBytes[FAt++];
  }
  bool Flag() {
    uint8_t v = Byte();
    if (v > 1) Fail("a flag is neither 0 nor 1");
    return v == 1;
  }
  uint16_t U16() {
    // The low byte is read in a statement of its own because C++ does not fix which operand of |
    // is evaluated first. The bytes 0x34, 0x12 give 0x1234.
    uint16_t lo = Byte();
    return static_cast<uint16_t>(lo | (Byte() << 8));
  }
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t{Byte()} << (8 * i);
    return v;
  }
  uint64_t U64() {
    // Each byte is widened before the shift; as a plain int it could not be shifted by 32 or more.
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t{Byte()} << (8 * i);
    return v;
  }
  // An out of range value is still returned, so callers must look at Ok before relying on it.
  uint8_t Small(uint8_t low, uint8_t high, const char* what) {
    uint8_t v = Byte();
    if (v < low || v > high) Fail(std::string(what) + " is out of range");
    return v;
  }
  // A list's length, which must be exactly `expected`.
  size_t Count(size_t expected, const char* what) {
    size_t n = U16();
    if (n != expected) Fail(std::string("the number of ") + what + " does not match the saved game");
    // After any fault, even an earlier one, the length is 0, so the caller's list stays empty and
    // its loop does not run.
    return Ok() ? n : 0;
  }
  // One part of a fixed size, read and checked by its description.
  template <class TSaved, class TLive, size_t N>
  void Record(const TField<TSaved, TLive> (&fields)[N], size_t size, TSaved& record) {
    // Comparing what is left avoids a sum that could overflow. When the part does not fit, the
    // position jumps to the end so that no later part is read from the middle of this one, and the
    // record keeps the values it had.
    if (FBytes.size() - FAt < size) {
      FAt = FBytes.size();
      Fail("ends early");
      return;
    }
    const uint8_t* at = FBytes.data() + FAt;
    FAt += size;
    // Decoding comes before checking, so after a fault the record may hold values outside their
    // limits.
    DecodeFields(fields, at, record);
    CheckFields(fields, TLoad{}, at, record, FCheck);
  }

 private:
  const std::vector<uint8_t>& FBytes;
  TChecker FCheck;
  size_t FAt = 0;
};

TSceneBonus CaptureBonus(const TBonus& bonus) {
  TSceneBonus out;
  Vector2 at;
  iSpriteLocation(bonus.FSprite, at);
  out.SpriteX = at.x;
  out.SpriteY = at.y;
  out.Shown = iSpriteShown(bonus.FSprite) != 0;
  CaptureFields(kSceneBonusFields, bonus, out);
  // The picture and its age live in the derived classes, so the table cannot copy them. Only a
  // diamond sets Buried and Rise; DecodeScene insists on -1 and 0 for every kind but 1.
  if (const auto* diamond = dynamic_cast<const TDiamond*>(&bonus)) {
    out.Frame = diamond->FFrame;
    out.TickAge = TickAge(diamond->FLastTick);
    out.Buried = diamond->FBuried;
    out.Rise = diamond->FRise;
  } else if (const auto* snow = dynamic_cast<const TSnow*>(&bonus)) {
    out.Frame = snow->FFrame;
    out.TickAge = TickAge(snow->FLastTick);
  } else if (const auto* drink = dynamic_cast<const TLifePlus*>(&bonus)) {
    out.Frame = drink->FFrame;
    out.TickAge = TickAge(drink->FLastTick);
  }
  return out;
}

// The most animation pictures of a bonus kind (file codes 1..6), 0 for those that do not animate.
uint8_t LastBonusFrame(int32_t code) {
  switch (code) {
    case 1:
      return 4;
    case 2:
      return 5;
    case 3:
      return 2;
    default:
      return 0;
  }
}

}  // namespace

// The fixed part is 3 backgrounds, 7 single sprites and 3 life icons. With 10 platforms, 2
// walkers, 3 clouds and a raven, but no bonuses, rings or balloons, the sum is 13 + 10 + 2 + 3 + 2
// = 30. It must agree with what LevelSprites collects, or DecodeScene refuses the record.
size_t LevelSpriteCount(const TSceneRecord& scene) {
  return 3 + 7 + 3 + scene.PlatformKinds.size() + scene.Bonuses.size() +
         TBonusEmitter::kSpriteCount * scene.Rings.size() + scene.Walkers.size() + scene.Clouds.size() +
         (scene.Raven ? 2 : 0) + scene.Balloons.size();
}

// The order is part of the file format: layer i of a record belongs to sprite i here. A new sprite
// must be added here and in LevelSpriteCount together. The raven is counted there as one pair of
// sprites, so the two agree while FRavens holds at most one.
std::vector<THandle> LevelSprites(const TGame& game) {
  std::vector<THandle> sprites(std::begin(game.FBackgrounds), std::end(game.FBackgrounds));
  for (THandle sprite : {game.FPanelSprite, game.FLevelCompleteSprite, game.FPauseSprite, game.FUfoSprite,
                         game.FSandclock.FSprite, game.FHero.FSprite, GameOverSprite})
    sprites.push_back(sprite);
  for (int k = 1; k <= 3; ++k) sprites.push_back(game.FLifeIcons[k]);
  for (const auto& platform : game.FPlatforms) sprites.push_back(platform->FSprite);
  for (const auto& bonus : game.FBonuses) sprites.push_back(bonus->FSprite);
  for (const auto& ring : game.FEmitters)
    for (int k = 1; k <= TBonusEmitter::kSpriteCount; ++k) sprites.push_back(ring->FSprites[k]);
  for (const auto& walker : game.FEnemies) sprites.push_back(walker->FSprite);
  for (const TCloud& cloud : game.FClouds) sprites.push_back(cloud.Sprite);
  for (const auto& raven : game.FRavens) {
    sprites.push_back(raven->FSprite);
    sprites.push_back(raven->FParcelSprite);
  }
  for (const auto& balloon : game.FBaloons) sprites.push_back(balloon->FSprite);
  return sprites;
}

// With lastTick 0xFFFFFFF0 and the clock at 0x10 the age is 32 ms. A tick still ahead of the
// clock, as RestoredTick can give, counts as age 0.
int32_t TickAge(uint32_t lastTick) {
  // The clock wraps: the difference read as signed is right across the wrap.
  return std::clamp(static_cast<int32_t>(GetTickCount() - lastTick), 0, kLongestTickAge);
}

// The inverse of TickAge, aimed one frame ahead: at clock 5000 an age of 200 gives 4813, so the
// age is 200 again at 5013. For ages under 13 the result lies in the future, which is why users
// must compare ticks as signed differences.
uint32_t RestoredTick(int32_t age) {
  return GetTickCount() + kFrameMs - static_cast<uint32_t>(age);
}

// Ties a scene record to the save it was made with. Mixing in each length keeps the borders
// between files: "ab" then "c" differs from "a" then "bc". The order of the files counts too, so
// changing it makes existing records fail to match.
uint64_t SavedGameDigest(const TSavedGameBytes& files) {
  // FNV-1a over each file's length and bytes, in the files' order.
  uint64_t h = 0xcbf29ce484222325ull;
  auto mix = [&h](uint8_t byte) {
    h ^= byte;
    h *= 0x100000001b3ull;
  };
  for (const std::vector<uint8_t>* file :
       {&files.Game, &files.Hero, &files.Platforms, &files.Bonuses, &files.Walkers}) {
    uint64_t size = file->size();
    for (int i = 0; i < 8; ++i) mix(static_cast<uint8_t>(size >> (8 * i)));
    for (uint8_t byte : *file) mix(byte);
  }
  return h;
}

TSceneRecord CaptureScene() {
  const TGame& game = *Game;
  TSceneRecord scene;
  scene.RandomState = RandomState();
  CaptureFields(kSceneHeadFields, game, scene);
  scene.HeroTickAge = TickAge(game.FHero.FLastTick);
  scene.HeroLandOffset = game.FHero.FLandOffset;
  scene.HeroDustTimer = game.FHero.FDustTimer;
  scene.SandclockPhase = game.FSandclock.FPhase;
  for (const auto& platform : game.FPlatforms) scene.PlatformKinds.push_back(platform->FKind);
  for (const auto& bonus : game.FBonuses) scene.Bonuses.push_back(CaptureBonus(*bonus));
  // The values are given by position, so they must follow the order of TSceneRing's members. The
  // first sprite's visibility stands for the whole ring.
  for (const auto& ring : game.FEmitters)
    scene.Rings.push_back({ring->FLife, ring->FAlpha, ring->FAngle, ring->FRadius, ring->FCenterX,
                           ring->FCenterY, iSpriteShown(ring->FSprites[1]) != 0});
  for (const auto& walker : game.FEnemies) {
    Vector2 scale;
    iSpriteScale(walker->FSprite, scale);
    TSceneWalker& out = scene.Walkers.emplace_back();
    CaptureFields(kSceneWalkerFields, *walker, out);
    out.TickAge = TickAge(walker->FLastTick);
    // Only the horizontal scale is kept; the record has a single number for both directions.
    out.Scale = scale.x;
  }
  for (const TCloud& cloud : game.FClouds) {
    TSceneCloud out;
    CaptureFields(kSceneCloudFields, cloud, out);
    Vector2 at;
    iSpriteLocation(cloud.Sprite, at);
    out.X = at.x;
    out.Y = at.y;
    out.Shown = iSpriteShown(cloud.Sprite) != 0;
    scene.Clouds.push_back(out);
  }
  // Only the first raven is recorded. Without one, Raven stays empty and is encoded as a single 0
  // byte.
  if (!game.FRavens.empty()) {
    const TRaven& raven = *game.FRavens.front();
    TSceneRaven out;
    out.Facing = raven.FFacing;
    out.TickAge = TickAge(raven.FLastTick);
    out.ParcelTickAge = TickAge(raven.FParcelTick);
    CaptureFields(kSceneRavenFields, raven, out);
    out.Frame = raven.FFrame;
    out.ParcelFrame = raven.FParcelFrame;
    out.Shown = iSpriteShown(raven.FSprite) != 0;
    out.ParcelShown = iSpriteShown(raven.FParcelSprite) != 0;
    scene.Raven = out;
  }
  for (const auto& balloon : game.FBaloons) {
    TSceneBalloon& out = scene.Balloons.emplace_back();
    CaptureFields(kSceneBalloonFields, *balloon, out);
    out.Shown = iSpriteShown(balloon->FSprite) != 0;
    out.Frame = balloon->FFrame;
    out.TickAge = TickAge(balloon->FLastTick);
  }
  // The priority is held to 0..15 because it shares a byte with the shown bit; 15 and shown make
  // 31, the highest value DecodeScene takes.
  for (THandle sprite : LevelSprites(game))
    scene.Layers.push_back(
        {iSpriteShown(sprite) != 0, static_cast<uint8_t>(std::clamp(iSpritePriority(sprite), 0, 15))});
  return scene;
}

// Nothing is checked here: a value outside its limits is written as it is and only refused on
// reading.
std::vector<uint8_t> EncodeScene(const TSceneRecord& scene) {
  TWriter w;
  for (char c : kMagic) w.Byte(static_cast<uint8_t>(c));
  w.U16(kVersion);
  w.U64(scene.Digest);
  w.U32(scene.RandomState);
  w.Record(kSceneHeadFields, kSceneHeadSize, scene);
  w.Count(scene.PlatformKinds.size());
  for (uint8_t kind : scene.PlatformKinds) w.Byte(kind);
  w.Count(scene.Bonuses.size());
  for (const TSceneBonus& b : scene.Bonuses) w.Record(kSceneBonusFields, kSceneBonusSize, b);
  w.Count(scene.Rings.size());
  for (const TSceneRing& r : scene.Rings) w.Record(kSceneRingFields, kSceneRingSize, r);
  w.Count(scene.Walkers.size());
  for (const TSceneWalker& walker : scene.Walkers) w.Record(kSceneWalkerFields, kSceneWalkerSize, walker);
  w.Count(scene.Clouds.size());
  for (const TSceneCloud& c : scene.Clouds) w.Record(kSceneCloudFields, kSceneCloudSize, c);
  w.Flag(scene.Raven.has_value());
  if (scene.Raven) w.Record(kSceneRavenFields, kSceneRavenSize, *scene.Raven);
  w.Count(scene.Balloons.size());
  for (const TSceneBalloon& b : scene.Balloons) w.Record(kSceneBalloonFields, kSceneBalloonSize, b);
  w.Count(scene.Layers.size());
  // The shown bit is the lowest and the priority sits above it: priority 5 and shown give 5 * 2 +
  // 1 = 11.
  for (const TSceneRecord::TLayer& layer : scene.Layers)
    w.Byte(static_cast<uint8_t>(layer.Priority << 1 | layer.Shown));
  const TSceneMenu& m = scene.Menu;
  w.Record(kSceneMenuFields, kSceneMenuSize, m);
  // These figures have no length in front, unlike the ravens below, so changing how many
  // TSceneMenu holds changes the format.
  for (const TSceneFigure& f : m.Figures) w.Record(kSceneFigureFields, kSceneFigureSize, f);
  w.Count(m.Ravens.size());
  for (const TSceneFigure& f : m.Ravens) w.Record(kSceneFigureFields, kSceneFigureSize, f);
  return w.Take();
}

// Reading goes on after a fault, but the first one is kept and later lists stay empty. On failure
// the scene is reset, so the caller never sees a half-read one, and the fault gets the file's name
// in front.
bool DecodeScene(const std::vector<uint8_t>& bytes, const TSavedGame& saved, uint64_t digest,
                 TSceneRecord& scene, std::string& fault) {
  scene = TSceneRecord{};
  TReader r(bytes, fault);
  for (char c : kMagic)
    if (r.Byte() != static_cast<uint8_t>(c)) r.Fail("is not a scene record");
  // After a wrong magic the version is not even read, which shifts all later reads; that does no
  // harm, as the result is already a failure.
  if (r.Ok() && r.U16() != kVersion) r.Fail("is of another version");
  scene.Digest = r.U64();
  if (r.Ok() && scene.Digest != digest) r.Fail("belongs to another save");
  scene.RandomState = r.U32();
  r.Record(kSceneHeadFields, kSceneHeadSize, scene);

  scene.PlatformKinds.resize(r.Count(saved.Platforms.size(), "platforms"));
  for (uint8_t& kind : scene.PlatformKinds) kind = r.Small(1, 4, "a platform's picture");

  scene.Bonuses.resize(r.Count(saved.Bonuses.size(), "bonuses"));
  for (size_t i = 0; i < scene.Bonuses.size() && r.Ok(); ++i) {
    TSceneBonus& b = scene.Bonuses[i];
    r.Record(kSceneBonusFields, kSceneBonusSize, b);
    // The index fits the saved list because Count has just required equal lengths. Kind 2 allows
    // pictures 1 to 5, while a kind that does not animate must hold exactly 0.
    const uint8_t last = LastBonusFrame(saved.Bonuses[i].Kind);
    r.Check().Range(b.Frame, last == 0 ? 0 : 1, last, "a bonus's picture");
    if (saved.Bonuses[i].Kind != 1 && (b.Buried != -1 || b.Rise != 0)) r.Fail("a special bonus is dipping");
  }
  // There is a ring for each bonus, and those beyond that belong to balloons: 12 bonuses and 15
  // rings leave 3, so exactly 3 balloons must follow. Too few rings are refused before the
  // subtraction, which would otherwise wrap.
  size_t ringCount = r.U16();
  if (r.Ok() && ringCount < saved.Bonuses.size()) r.Fail("the number of rings does not match the saved game");
  const size_t balloonRings = r.Ok() ? ringCount - saved.Bonuses.size() : 0;
  if (balloonRings > static_cast<size_t>(kHighestLevel)) r.Fail("holds too many rings");
  scene.Rings.resize(r.Ok() ? ringCount : 0);
  for (TSceneRing& ring : scene.Rings) r.Record(kSceneRingFields, kSceneRingSize, ring);

  scene.Walkers.resize(r.Count(saved.Walkers.size(), "walkers"));
  for (TSceneWalker& walker : scene.Walkers) r.Record(kSceneWalkerFields, kSceneWalkerSize, walker);

  const size_t clouds = r.U16();
  if (clouds > 3) r.Fail("holds too many clouds");
  scene.Clouds.resize(r.Ok() ? clouds : 0);
  for (TSceneCloud& c : scene.Clouds) r.Record(kSceneCloudFields, kSceneCloudSize, c);
  if (r.Flag()) {
    TSceneRaven raven;
    r.Record(kSceneRavenFields, kSceneRavenSize, raven);
    // Ok comes first because it rules out a negative cargo before the cast, and the bound comes
    // before the indexing. An idle raven's cargo only has to be within the field's own range.
    if (r.Ok() && !raven.Idle &&
        (static_cast<size_t>(raven.Cargo) >= saved.Bonuses.size() || saved.Bonuses[raven.Cargo].Kind == 1))
      r.Fail("the raven carries no special bonus");
    scene.Raven = raven;
  }

  const size_t balloons = r.U16();
  if (r.Ok() && balloons != balloonRings) r.Fail("the number of balloons does not match their rings");
  scene.Balloons.resize(r.Ok() ? balloons : 0);
  for (TSceneBalloon& b : scene.Balloons) r.Record(kSceneBalloonFields, kSceneBalloonSize, b);
  // The expected length comes from the lists read above, so the layers can only be read after all
  // of them.
  scene.Layers.resize(r.Ok() ? r.Count(LevelSpriteCount(scene), "sprites") : 0);
  for (TSceneRecord::TLayer& layer : scene.Layers) {
    uint8_t bits = r.Small(0, 31, "a sprite's layer");
    layer.Shown = (bits & 1) != 0;
    layer.Priority = static_cast<uint8_t>(bits >> 1);
  }
  TSceneMenu& m = scene.Menu;
  r.Record(kSceneMenuFields, kSceneMenuSize, m);
  for (TSceneFigure& f : m.Figures) r.Record(kSceneFigureFields, kSceneFigureSize, f);
  const size_t ravens = r.U16();
  if (ravens > 4) r.Fail("holds too many ravens");
  m.Ravens.resize(r.Ok() ? ravens : 0);
  for (TSceneFigure& f : m.Ravens) r.Record(kSceneFigureFields, kSceneFigureSize, f);
  // Bytes left over are a fault too, so a record is accepted only at its exact length.
  if (r.Ok() && !r.AtEnd()) r.Fail("is longer than its contents");
  if (r.Ok()) return true;
  scene = TSceneRecord{};
  fault = std::string(kSceneFile) + ": " + fault;
  return false;
}
