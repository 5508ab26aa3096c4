#include "game/SceneRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/FormServices.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "game/Game.h"
#include "game/SavedGame.h"
#include "level/Limits.h"
#include "platform/Platform.h"

namespace {

constexpr char kMagic[4] = {'T', 'W', 'S', 'C'};
constexpr uint16_t kVersion = 1;
// Every animation steps at most every 250 ms: a longer age behaves like this one.
constexpr int32_t kLongestTickAge = 1000;
// A frame at 75 frames a second, in ms.
constexpr uint32_t kFrameMs = 13;
// Places and timers the game keeps well inside these bounds; anything outside is a damaged file.
constexpr double kFarthest = 64;
constexpr double kLongestTimer = 64;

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
  void Int(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void Single(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
  }
  void Real(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    U64(bits);
  }
  void Count(size_t n) { U16(static_cast<uint16_t>(n)); }
  std::vector<uint8_t> Take() { return std::move(FBytes); }

 private:
  std::vector<uint8_t> FBytes;
};

// Reads in order; past the end every read gives 0 and the reader is no longer Ok. The checks name
// the first fault only.
class TReader {
 public:
  TReader(const std::vector<uint8_t>& bytes, std::string& fault) : FBytes(bytes), FFault(fault) {}

  bool Ok() const { return FOk; }
  bool AtEnd() const { return FAt == FBytes.size(); }
  void Fail(const std::string& what) {
    if (!FOk) return;
    FOk = false;
    FFault = std::string(kSceneFile) + ": " + what;
  }

  uint8_t Byte() {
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
    uint16_t lo = Byte();
    return static_cast<uint16_t>(lo | (Byte() << 8));
  }
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t{Byte()} << (8 * i);
    return v;
  }
  uint64_t U64() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t{Byte()} << (8 * i);
    return v;
  }
  int32_t Int(int32_t low, int32_t high, const char* what) {
    int32_t v = static_cast<int32_t>(U32());
    if (v < low || v > high) Fail(std::string(what) + " is out of range");
    return v;
  }
  uint8_t Small(uint8_t low, uint8_t high, const char* what) {
    uint8_t v = Byte();
    if (v < low || v > high) Fail(std::string(what) + " is out of range");
    return v;
  }
  double Real(double low, double high, const char* what) {
    uint64_t bits = U64();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v) || v < low || v > high) Fail(std::string(what) + " is out of range");
    return v;
  }
  float Single(float low, float high, const char* what) {
    uint32_t bits = U32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v) || v < low || v > high) Fail(std::string(what) + " is out of range");
    return v;
  }
  // A list's length, which must be exactly `expected`.
  size_t Count(size_t expected, const char* what) {
    size_t n = U16();
    if (n != expected) Fail(std::string("the number of ") + what + " does not match the saved game");
    return FOk ? n : 0;
  }

 private:
  const std::vector<uint8_t>& FBytes;
  std::string& FFault;
  size_t FAt = 0;
  bool FOk = true;
};

int32_t Age(TReader& r) {
  return r.Int(0, kLongestTickAge, "a tick age");
}

double Place(TReader& r, const char* what) {
  return r.Real(-kFarthest, kFarthest, what);
}

double Timer(TReader& r, const char* what) {
  return r.Real(-kLongestTimer, kLongestTimer, what);
}

TSceneBonus CaptureBonus(const TBonus& bonus) {
  TSceneBonus out;
  Vector2 at;
  iSpriteLocation(bonus.FSprite, at);
  out.SpriteX = at.x;
  out.SpriteY = at.y;
  out.Shown = iSpriteShown(bonus.FSprite) != 0;
  out.Sparkle = bonus.FSparkle;
  out.Carried = bonus.FCarried;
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

// LevelSprites' count for the objects a record holds.
size_t LevelSpriteCount(const TSceneRecord& scene) {
  return 3 + 7 + 3 + scene.PlatformKinds.size() + scene.Bonuses.size() +
         TBonusEmitter::kSpriteCount * scene.Rings.size() + scene.Walkers.size() + scene.Clouds.size() +
         (scene.Raven ? 2 : 0) + scene.Balloons.size();
}

}  // namespace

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

int32_t TickAge(uint32_t lastTick) {
  // The clock wraps: the difference read as signed is right across the wrap.
  return std::clamp(static_cast<int32_t>(GetTickCount() - lastTick), 0, kLongestTickAge);
}

uint32_t RestoredTick(int32_t age) {
  return GetTickCount() + kFrameMs - static_cast<uint32_t>(age);
}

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
  scene.ClockPause = game.FClockPause;
  scene.Blink = game.FBlink;
  scene.HeroTickAge = TickAge(game.FHero.FLastTick);
  scene.HeroLandOffset = game.FHero.FLandOffset;
  scene.HeroDustTimer = game.FHero.FDustTimer;
  scene.SandclockPhase = game.FSandclock.FPhase;
  for (const auto& platform : game.FPlatforms) scene.PlatformKinds.push_back(platform->FKind);
  for (const auto& bonus : game.FBonuses) scene.Bonuses.push_back(CaptureBonus(*bonus));
  for (const auto& ring : game.FEmitters)
    scene.Rings.push_back({ring->FLife, ring->FAlpha, ring->FAngle, ring->FRadius, ring->FCenterX,
                           ring->FCenterY, iSpriteShown(ring->FSprites[1]) != 0});
  for (const auto& walker : game.FEnemies) {
    Vector2 scale;
    iSpriteScale(walker->FSprite, scale);
    scene.Walkers.push_back({TickAge(walker->FLastTick), walker->FReturnTimer, walker->FPuffTimer, scale.x});
  }
  for (const TCloud& cloud : game.FClouds) {
    TSceneCloud out{cloud.Direction, cloud.Speed, cloud.Picture, 0, 0};
    Vector2 at;
    iSpriteLocation(cloud.Sprite, at);
    out.X = at.x;
    out.Y = at.y;
    out.Shown = iSpriteShown(cloud.Sprite) != 0;
    scene.Clouds.push_back(out);
  }
  if (!game.FRavens.empty()) {
    const TRaven& raven = *game.FRavens.front();
    TSceneRaven out;
    out.Facing = raven.FFacing;
    out.TickAge = TickAge(raven.FLastTick);
    out.ParcelTickAge = TickAge(raven.FParcelTick);
    out.X = raven.FX;
    out.Y = raven.FY;
    out.ParcelX = raven.FParcelX;
    out.ParcelY = raven.FParcelY;
    out.EndX = raven.FEndX;
    out.DropX = raven.FDropX;
    out.Frame = raven.FFrame;
    out.ParcelFrame = raven.FParcelFrame;
    out.Landed = raven.FLanded;
    out.Dropping = raven.FDropping;
    out.Idle = raven.FIdle;
    out.Shown = iSpriteShown(raven.FSprite) != 0;
    out.ParcelShown = iSpriteShown(raven.FParcelSprite) != 0;
    out.Cargo = raven.FCargo;
    out.PauseTimer = raven.FPauseTimer;
    scene.Raven = out;
  }
  for (const auto& balloon : game.FBaloons)
    scene.Balloons.push_back({balloon->FX, balloon->FY, balloon->FTaken, iSpriteShown(balloon->FSprite) != 0,
                              balloon->FFrame, TickAge(balloon->FLastTick)});
  for (THandle sprite : LevelSprites(game))
    scene.Layers.push_back(
        {iSpriteShown(sprite) != 0, static_cast<uint8_t>(std::clamp(iSpritePriority(sprite), 0, 15))});
  return scene;
}

std::vector<uint8_t> EncodeScene(const TSceneRecord& scene) {
  TWriter w;
  for (char c : kMagic) w.Byte(static_cast<uint8_t>(c));
  w.U16(kVersion);
  w.U64(scene.Digest);
  w.U32(scene.RandomState);
  w.Real(scene.ClockPause);
  w.Real(scene.Blink);
  w.Int(scene.HeroTickAge);
  w.Real(scene.HeroLandOffset);
  w.Real(scene.HeroDustTimer);
  w.Real(scene.SandclockPhase);
  w.Count(scene.PlatformKinds.size());
  for (uint8_t kind : scene.PlatformKinds) w.Byte(kind);
  w.Count(scene.Bonuses.size());
  for (const TSceneBonus& b : scene.Bonuses) {
    w.Byte(b.Frame);
    w.Int(b.TickAge);
    w.Real(b.Sparkle);
    w.Flag(b.Carried);
    w.Real(b.Buried);
    w.Int(b.Rise);
    w.Single(b.SpriteX);
    w.Single(b.SpriteY);
    w.Flag(b.Shown);
  }
  w.Count(scene.Rings.size());
  for (const TSceneRing& r : scene.Rings) {
    for (double v : {r.Life, r.Alpha, r.Angle, r.Radius, r.CenterX, r.CenterY}) w.Real(v);
    w.Flag(r.Shown);
  }
  w.Count(scene.Walkers.size());
  for (const TSceneWalker& walker : scene.Walkers) {
    w.Int(walker.TickAge);
    w.Real(walker.ReturnTimer);
    w.Real(walker.PuffTimer);
    w.Single(walker.Scale);
  }
  w.Count(scene.Clouds.size());
  for (const TSceneCloud& c : scene.Clouds) {
    w.Byte(c.Direction);
    w.Real(c.Speed);
    w.Byte(c.Picture);
    w.Single(c.X);
    w.Single(c.Y);
    w.Flag(c.Shown);
  }
  w.Flag(scene.Raven.has_value());
  if (scene.Raven) {
    const TSceneRaven& r = *scene.Raven;
    w.Byte(r.Facing);
    w.Int(r.TickAge);
    w.Int(r.ParcelTickAge);
    for (double v : {r.X, r.Y, r.ParcelX, r.ParcelY, r.EndX, r.DropX}) w.Real(v);
    w.Int(r.Frame);
    w.Int(r.ParcelFrame);
    w.Flag(r.Landed);
    w.Flag(r.Dropping);
    w.Flag(r.Idle);
    w.Flag(r.Shown);
    w.Flag(r.ParcelShown);
    w.Int(r.Cargo);
    w.Real(r.PauseTimer);
  }
  w.Count(scene.Balloons.size());
  for (const TSceneBalloon& b : scene.Balloons) {
    w.Real(b.X);
    w.Real(b.Y);
    w.Flag(b.Taken);
    w.Flag(b.Shown);
    w.Byte(b.Frame);
    w.Int(b.TickAge);
  }
  w.Count(scene.Layers.size());
  for (const TSceneRecord::TLayer& layer : scene.Layers)
    w.Byte(static_cast<uint8_t>(layer.Priority << 1 | layer.Shown));
  const TSceneMenu& m = scene.Menu;
  w.Byte(m.DialogSelected);
  for (bool shown : {m.Background, m.Decor, m.Sun, m.Cloud}) w.Flag(shown);
  w.Real(m.SunPhase);
  w.Real(m.SunAngle);
  w.Int(m.Companion1);
  w.Int(m.Companion2);
  auto figure = [&w](const TSceneFigure& f) {
    w.Real(f.X);
    w.Real(f.Y);
    w.Real(f.TargetX);
    w.Byte(f.Direction);
    w.Int(f.Frame);
    w.Int(f.TickAge);
    w.Flag(f.Shown);
  };
  for (const TSceneFigure& f : m.Figures) figure(f);
  w.Count(m.Ravens.size());
  for (const TSceneFigure& f : m.Ravens) figure(f);
  return w.Take();
}

bool DecodeScene(const std::vector<uint8_t>& bytes, const TSavedGame& saved, uint64_t digest,
                 TSceneRecord& scene, std::string& fault) {
  scene = TSceneRecord{};
  TReader r(bytes, fault);
  for (char c : kMagic)
    if (r.Byte() != static_cast<uint8_t>(c)) r.Fail("is not a scene record");
  if (r.Ok() && r.U16() != kVersion) r.Fail("is of another version");
  scene.Digest = r.U64();
  if (r.Ok() && scene.Digest != digest) r.Fail("belongs to another save");
  scene.RandomState = r.U32();
  scene.ClockPause = Timer(r, "the clock pause");
  scene.Blink = Timer(r, "the blink timer");
  scene.HeroTickAge = Age(r);
  scene.HeroLandOffset = r.Real(0, kFarthest, "the hero's landing offset");
  scene.HeroDustTimer = Timer(r, "the dust timer");
  scene.SandclockPhase = r.Real(0, 7, "the sand clock's phase");

  scene.PlatformKinds.resize(r.Count(saved.Platforms.size(), "platforms"));
  for (uint8_t& kind : scene.PlatformKinds) kind = r.Small(1, 4, "a platform's picture");

  scene.Bonuses.resize(r.Count(saved.Bonuses.size(), "bonuses"));
  for (size_t i = 0; i < scene.Bonuses.size() && r.Ok(); ++i) {
    TSceneBonus& b = scene.Bonuses[i];
    const uint8_t last = LastBonusFrame(saved.Bonuses[i].Kind);
    b.Frame = r.Small(last == 0 ? 0 : 1, last, "a bonus's picture");
    b.TickAge = Age(r);
    b.Sparkle = Timer(r, "a sparkle timer");
    b.Carried = r.Flag();
    b.Buried = Timer(r, "a burial timer");
    b.Rise = r.Int(-20, 9, "a diamond's dip");
    b.SpriteX = r.Single(-kFarthest, kFarthest, "a bonus's picture place");
    b.SpriteY = r.Single(-kFarthest, kFarthest, "a bonus's picture place");
    b.Shown = r.Flag();
    if (saved.Bonuses[i].Kind != 1 && (b.Buried != -1 || b.Rise != 0)) r.Fail("a special bonus is dipping");
  }
  size_t ringCount = r.U16();
  if (r.Ok() && ringCount < saved.Bonuses.size()) r.Fail("the number of rings does not match the saved game");
  const size_t balloonRings = r.Ok() ? ringCount - saved.Bonuses.size() : 0;
  if (balloonRings > static_cast<size_t>(kHighestLevel)) r.Fail("holds too many rings");
  scene.Rings.resize(r.Ok() ? ringCount : 0);
  for (TSceneRing& ring : scene.Rings) {
    ring.Life = Timer(r, "a ring's life");
    ring.Alpha = Timer(r, "a ring's fade");
    ring.Angle = r.Real(0, 1e6, "a ring's angle");
    ring.Radius = r.Real(0, 1e4, "a ring's radius");
    ring.CenterX = r.Real(-200, 200, "a ring's centre");
    ring.CenterY = r.Real(-200, 200, "a ring's centre");
    ring.Shown = r.Flag();
  }

  scene.Walkers.resize(r.Count(saved.Walkers.size(), "walkers"));
  for (TSceneWalker& walker : scene.Walkers) {
    walker.TickAge = Age(r);
    walker.ReturnTimer = Timer(r, "a return timer");
    walker.PuffTimer = Timer(r, "a puff timer");
    walker.Scale = r.Single(0.5f, 8, "a walker's scale");
  }

  const size_t clouds = r.U16();
  if (clouds > 3) r.Fail("holds too many clouds");
  scene.Clouds.resize(r.Ok() ? clouds : 0);
  for (TSceneCloud& c : scene.Clouds) {
    c.Direction = r.Small(0, 1, "a cloud's direction");
    c.Speed = r.Real(0, 1, "a cloud's speed");
    c.Picture = r.Small(1, 2, "a cloud's picture");
    c.X = r.Single(-kFarthest, kFarthest, "a cloud's place");
    c.Y = r.Single(-kFarthest, kFarthest, "a cloud's place");
    c.Shown = r.Flag();
  }
  if (r.Flag()) {
    TSceneRaven raven;
    raven.Facing = r.Small(0, 1, "the raven's facing");
    raven.TickAge = Age(r);
    raven.ParcelTickAge = Age(r);
    raven.X = Place(r, "the raven's place");
    raven.Y = Place(r, "the raven's place");
    raven.ParcelX = Place(r, "the parcel's place");
    raven.ParcelY = Place(r, "the parcel's place");
    raven.EndX = Place(r, "the raven's way");
    raven.DropX = Place(r, "the raven's way");
    raven.Frame = r.Int(1, 6, "the raven's picture");
    raven.ParcelFrame = r.Int(1, 7, "the parcel's picture");
    raven.Landed = r.Flag();
    raven.Dropping = r.Flag();
    raven.Idle = r.Flag();
    raven.Shown = r.Flag();
    raven.ParcelShown = r.Flag();
    raven.Cargo = r.Int(0, static_cast<int32_t>(kMaxBonuses) - 1, "the raven's cargo");
    raven.PauseTimer = Timer(r, "the raven's pause");
    if (r.Ok() && !raven.Idle &&
        (static_cast<size_t>(raven.Cargo) >= saved.Bonuses.size() || saved.Bonuses[raven.Cargo].Kind == 1))
      r.Fail("the raven carries no special bonus");
    scene.Raven = raven;
  }

  const size_t balloons = r.U16();
  if (r.Ok() && balloons != balloonRings) r.Fail("the number of balloons does not match their rings");
  scene.Balloons.resize(r.Ok() ? balloons : 0);
  for (TSceneBalloon& b : scene.Balloons) {
    b.X = Place(r, "a balloon's place");
    b.Y = Place(r, "a balloon's place");
    b.Taken = r.Flag();
    b.Shown = r.Flag();
    b.Frame = r.Small(1, 7, "a balloon's picture");
    b.TickAge = Age(r);
  }
  scene.Layers.resize(r.Ok() ? r.Count(LevelSpriteCount(scene), "sprites") : 0);
  for (TSceneRecord::TLayer& layer : scene.Layers) {
    uint8_t bits = r.Small(0, 31, "a sprite's layer");
    layer.Shown = (bits & 1) != 0;
    layer.Priority = static_cast<uint8_t>(bits >> 1);
  }
  TSceneMenu& m = scene.Menu;
  m.DialogSelected = r.Small(1, 2, "the selected answer");
  for (bool* shown : {&m.Background, &m.Decor, &m.Sun, &m.Cloud}) *shown = r.Flag();
  m.SunPhase = r.Real(0, 26, "the sun's phase");
  m.SunAngle = r.Real(0, 361, "the sun's turn");
  m.Companion1 = r.Int(-1, 3, "a companion");
  m.Companion2 = r.Int(-1, 3, "a companion");
  auto figure = [&r](TSceneFigure& f) {
    // Figures wait far outside the screen between their runs.
    f.X = r.Real(-200, 200, "a figure's place");
    f.Y = r.Real(-200, 200, "a figure's place");
    f.TargetX = r.Real(-200, 200, "a figure's way");
    f.Direction = r.Small(0, 1, "a figure's direction");
    f.Frame = r.Int(1, 16, "a figure's picture");
    f.TickAge = Age(r);
    f.Shown = r.Flag();
  };
  for (TSceneFigure& f : m.Figures) figure(f);
  const size_t ravens = r.U16();
  if (ravens > 4) r.Fail("holds too many ravens");
  m.Ravens.resize(r.Ok() ? ravens : 0);
  for (TSceneFigure& f : m.Ravens) figure(f);
  if (r.Ok() && !r.AtEnd()) r.Fail("is longer than its contents");
  if (!r.Ok()) scene = TSceneRecord{};
  return r.Ok();
}
