#include "game/SavedGame.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "core/FormServices.h"
#include "core/Random.h"
#include "core/SafeFile.h"
#include "engine/Paths.h"
#include "game/Extended.h"
#include "game/Game.h"
#include "level/Limits.h"
#include "level/Resources.h"
#include "level/Units.h"
#include "platform/Platform.h"

namespace {

const char* const GameFile = "data\\game.dat";
const char* const HeroFile = "data\\hero.dat";
const char* const PlatformsFile = "data\\platforms.dat";
const char* const BonusesFile = "data\\bonuses.dat";
const char* const EnemiesFile = "data\\enemies.dat";
// Far more than a scene record of the largest level takes.
constexpr size_t kMostSceneBytes = 64 * 1024;

constexpr uint8_t kMaxNameLength = 10;
// Reals the game computes along the same lines as the checks may differ in their last bits.
constexpr double kTolerance = 1e-9;
// The specials in the order the level builds them, by their file codes: snow, life drink, banana,
// pear, clock.
constexpr int32_t kSpecialCodes[kSpecialBonusCount] = {2, 3, 5, 6, 4};

// Writes one fixed-size record into a buffer of zeros, so that padding and unnamed bytes are 0.
class TRecordWriter {
 public:
  explicit TRecordWriter(uint8_t* record) : FRecord(record) {}
  void Byte(size_t at, uint8_t value) { FRecord[at] = value; }
  void Flag(size_t at, bool value) { FRecord[at] = value ? 1 : 0; }
  void Int(size_t at, int32_t value) {
    uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) FRecord[at + i] = static_cast<uint8_t>(bits >> (8 * i));
  }
  void Single(size_t at, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Int(at, static_cast<int32_t>(bits));
  }
  void Real(size_t at, double value) {
    uint8_t bytes[kExtendedSize];
    DoubleToExtended(value, bytes);
    std::memcpy(FRecord + at, bytes, kExtendedSize);
  }

 private:
  uint8_t* FRecord;
};

class TRecordReader {
 public:
  explicit TRecordReader(const uint8_t* record) : FRecord(record) {}
  uint8_t Byte(size_t at) const { return FRecord[at]; }
  bool Flag(size_t at) const { return FRecord[at] != 0; }
  int32_t Int(size_t at) const {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= uint32_t{FRecord[at + i]} << (8 * i);
    return static_cast<int32_t>(bits);
  }
  float Single(size_t at) const {
    uint32_t bits = static_cast<uint32_t>(Int(at));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  double Real(size_t at) const {
    uint8_t bytes[kExtendedSize];
    std::memcpy(bytes, FRecord + at, kExtendedSize);
    return ExtendedToDouble(bytes);
  }

 private:
  const uint8_t* FRecord;
};

// File codes of the kinds: the order of the kinds' enums plus one.
int32_t BonusCode(TBonusKind kind) {
  return static_cast<int32_t>(kind) + 1;
}

uint8_t WalkerCode(TEnemyKind kind) {
  return static_cast<uint8_t>(static_cast<uint8_t>(kind) + 1);
}

std::unique_ptr<TBonus> NewBonus(int32_t code) {
  switch (code) {
    case 1:
      return std::make_unique<TDiamond>();
    case 2:
      return std::make_unique<TSnow>();
    case 3:
      return std::make_unique<TLifePlus>();
    case 4:
      return std::make_unique<TClock>();
    case 5:
      return std::make_unique<TBanana>();
    default:
      return std::make_unique<TPear>();
  }
}

THandle RingPicture(const TGame& game, int32_t code) {
  const THandle pictures[] = {game.FDiamondPicture, game.FSnowPicture,   game.FLifePlusPicture,
                              game.FClockPicture,   game.FBananaPicture, game.FPearPicture};
  return pictures[code - 1];
}

std::unique_ptr<TEnemy> NewWalker(uint8_t code) {
  switch (code) {
    case 1:
      return std::make_unique<TCangoroo>();
    case 2:
      return std::make_unique<TMouse>();
    case 3:
      return std::make_unique<TBlue>();
    default:
      return std::make_unique<TToothy>();
  }
}

// ---- Reading and checking --------------------------------------------------------------------

// The whole file, at most `capacity` bytes. Missing, unreadable or longer files read as empty with
// `ok` false; a file is never read past the buffer it goes into.
std::vector<uint8_t> ReadWhole(const char* name, size_t capacity, bool& ok, std::string& fault) {
  std::vector<uint8_t> bytes(capacity + 1);
  size_t got = 0;
  ok = false;
  try {
    switch (ReadFileBytes(ResolveUserPath(name), bytes.data(), bytes.size(), got)) {
      case TReadResult::Missing:
        fault = std::string(name) + " is missing";
        return {};
      case TReadResult::Ok:
      case TReadResult::Short:
        break;
    }
  } catch (const EInOutError& error) {
    fault = error.what();
    return {};
  }
  if (got > capacity) {
    fault = std::string(name) + " is too long";
    return {};
  }
  bytes.resize(got);
  ok = true;
  return bytes;
}

// Records of a list file: a whole number of records, at most `most`.
bool SplitRecords(const char* name, const std::vector<uint8_t>& bytes, size_t recordSize, size_t most,
                  size_t& count, std::string& fault) {
  if (bytes.size() % recordSize != 0) {
    fault = std::string(name) + " does not hold whole records";
    return false;
  }
  count = bytes.size() / recordSize;
  if (count > most) {
    fault = std::string(name) + " holds too many records";
    return false;
  }
  return true;
}

// The fault's text is made only when a check fails: a walker alone has hundreds of numbers to check.
class TChecker {
 public:
  explicit TChecker(std::string& fault) : FFault(fault) {}
  bool Ok() const { return FOk; }
  void Require(bool condition, const char* what, const char* fault = "") {
    if (condition || !FOk) return;
    FOk = false;
    FFault = std::string(what) + fault;
  }
  // A place or a timer the game can reach: low..high, finite.
  void Between(double value, double low, double high, const char* what) {
    Require(std::isfinite(value) && value >= low - kTolerance && value <= high + kTolerance, what,
            " is out of the game's reach");
  }
  // A size or place the game sets to one value.
  void Exactly(double value, double expected, const char* what) {
    Require(std::isfinite(value) && std::fabs(value - expected) <= kTolerance, what,
            " is not the game's own");
  }
  void Range(int64_t value, int64_t low, int64_t high, const char* what) {
    Require(value >= low && value <= high, what, " is out of range");
  }

 private:
  std::string& FFault;
  bool FOk = true;
};

void ReadGameRecord(const uint8_t* bytes, uint8_t state, TSavedGame& saved, TChecker& check) {
  TRecordReader r(bytes);
  saved.Level = r.Int(0);
  saved.Score = r.Int(4);
  saved.NewRecordRow = r.Int(8);
  saved.Lives = r.Int(12);
  saved.Name.Length = r.Byte(16);
  for (int i = 0; i < 10; ++i) saved.Name.Chars[i] = r.Byte(17 + i);
  for (int n = 0; n < 3; ++n) saved.Backgrounds[n] = Vector2(r.Single(28 + 8 * n), r.Single(32 + 8 * n));
  saved.UfoCounter = r.Int(52);
  saved.WalkCounter = r.Int(56);
  saved.WalkStarted = r.Flag(60);
  saved.Intro = r.Flag(61);
  saved.IntroRequest = r.Flag(62);
  saved.HeroInactive = r.Flag(63);
  saved.TimeOver = r.Flag(64);
  saved.TimeOverTimer = r.Real(72);
  saved.LevelDone = r.Flag(82);
  saved.LevelDoneTimer = r.Real(88);
  saved.TimeLeft = r.Real(104);
  saved.TimeLimit = r.Real(120);
  saved.Freeze = r.Real(136);

  // A time over on level 1 leaves level 0 until the level start raises it again.
  check.Range(saved.Level, state == gsLevelStart ? 0 : 1, kHighestLevel, "the level");
  check.Range(saved.Lives, 1, kMaxLives, "the number of lives");
  // The game never holds a negative score (SetScore turns one away, which would leave the last
  // game's score in place).
  check.Range(saved.Score, 0, std::numeric_limits<int32_t>::max(), "the score");
  check.Range(saved.NewRecordRow, NeedsRecordRow(state) ? 1 : 0, 10, "the high-score row");
  check.Range(saved.Name.Length, 0, kMaxNameLength, "the name's length");
  // The level's background is moved to the centre, and the others never leave it.
  for (const Vector2& place : saved.Backgrounds) {
    check.Exactly(place.x, 0, "a background");
    check.Exactly(place.y, 0, "a background");
  }
  check.Range(saved.UfoCounter, 0, kDescentFrames, "the descent counter");
  check.Range(saved.WalkCounter, 0, kWalkOutFrames, "the walk-out counter");
  // Idle timers stand at -1; running ones fall to just below 0 before their phase ends.
  check.Between(saved.TimeOverTimer, -1, kPhaseTime, "the time-over timer");
  check.Between(saved.LevelDoneTimer, -1, kPhaseTime, "the level-complete timer");
  check.Between(saved.TimeLeft, -kClockStep, kLongestLevelTime, "the time left");
  check.Between(saved.TimeLimit, 0, kLongestLevelTime + 0.1, "the time limit");
  check.Between(saved.Freeze, -1, kFreezeTime, "the freeze");
}

void ReadHeroRecord(const uint8_t* bytes, TSavedHero& hero, TChecker& check) {
  TRecordReader r(bytes);
  hero.X = r.Real(0);
  hero.Y = r.Real(10);
  hero.HalfHeight = r.Real(24);
  hero.HalfWidth = r.Real(34);
  hero.Facing = r.Byte(44);
  hero.Frame = r.Int(48);
  hero.JumpCounter = r.Int(52);
  hero.Walking = r.Flag(56);
  hero.Falling = r.Flag(57);
  hero.Rising = r.Flag(58);
  hero.Dying = r.Flag(59);
  hero.JumpStart = r.Flag(61);
  hero.Landing = r.Flag(62);
  hero.Cheering = r.Flag(63);
  hero.LandOffset = r.Real(80);

  check.Between(hero.X, -kScreenEdge - kHeroSubStep, kScreenEdge + kHeroSubStep, "the hero");
  check.Between(hero.Y, kHeroLowest, kHeroHighest, "the hero");
  check.Exactly(hero.HalfHeight, kHeroHalfHeight, "the hero's height");
  check.Exactly(hero.HalfWidth, kHeroHalfWidth, "the hero's width");
  check.Range(hero.Facing, 0, 1, "the hero's facing");
  check.Range(hero.Frame, 1, kHeroPictures, "the hero's picture");
  check.Range(hero.JumpCounter, kLowestJumpCounter, kRiseCounter, "the hero's jump counter");
}

void ReadPlatformRecord(const uint8_t* bytes, TSavedPlatform& platform, TChecker& check) {
  TRecordReader r(bytes);
  platform.X = r.Real(0);
  platform.Y = r.Real(10);
  platform.HalfHeight = r.Real(24);
  platform.HalfWidth = r.Real(34);
  check.Exactly(platform.HalfHeight, kPlatformHalfHeight, "a platform's height");
  check.Exactly(platform.HalfWidth, kPlatformHalfWidth, "a platform's width");
}

// The level generator's layout: none (a cleared level), or the fixed platforms in their places and
// the two zig-zag columns, each platform 5 to 5.33 above the one below.
void CheckLayout(const std::vector<TSavedPlatform>& platforms, TChecker& check) {
  if (platforms.empty()) return;
  check.Require(platforms.size() == kLevelPlatformCount, "the platforms", " are not a level's");
  if (!check.Ok()) return;
  for (int i = 0; i < kFixedPlatformCount; ++i) {
    check.Exactly(platforms[i].X, kFixedPlatforms[i].X, "a fixed platform");
    check.Exactly(platforms[i].Y, kFixedPlatforms[i].Y, "a fixed platform");
  }
  size_t i = kFixedPlatformCount;
  for (int column = 0; column < kColumnCount; ++column) {
    double below = kColumnStartY[column];
    for (int k = 0; k < kColumnPlatforms[column]; ++k, ++i) {
      const TSavedPlatform& platform = platforms[i];
      check.Exactly(platform.X, kColumnX[column] + (k % 2 == 0 ? -kColumnZigZag : kColumnZigZag),
                    "a platform of a column");
      check.Between(platform.Y - below, kPlatformRise, kPlatformRise + kPlatformRiseExtra,
                    "a platform's rise over the one below");
      check.Between(platform.Y, kLowestPlatformY, kColumnTop, "a platform of a column");
      below = platform.Y;
    }
  }
}

double TopOf(const TSavedPlatform& platform) {
  return platform.Y + platform.HalfHeight;
}

// Diamonds lie on a generated platform, near its centre; a special is out of play at (0, 0) until
// the raven delivers it on a platform, where its parcel touched it.
bool DiamondPlaceReachable(const TSavedBonus& bonus, const std::vector<TSavedPlatform>& platforms) {
  for (size_t p = kFixedPlatformCount; p < platforms.size(); ++p) {
    const TSavedPlatform& platform = platforms[p];
    if (std::fabs(bonus.Y - (TopOf(platform) + kBonusHalfSize + kStandGap)) <= kTolerance &&
        std::fabs(bonus.X - platform.X) <= kFarthestSpot * platform.HalfWidth + kTolerance)
      return true;
  }
  return false;
}

bool SpecialPlaceReachable(const TSavedBonus& bonus, const std::vector<TSavedPlatform>& platforms) {
  if (bonus.X == 0 && bonus.Y == 0) return true;
  for (const TSavedPlatform& platform : platforms) {
    if (std::fabs(bonus.Y - (TopOf(platform) + kBonusHalfSize + kStandGap)) <= kTolerance &&
        std::fabs(bonus.X - platform.X) <= platform.HalfWidth + kParcelHalfSize + kTolerance)
      return true;
  }
  return false;
}

// The diamonds first, then the five specials in the order the level builds them; nothing on a
// cleared level.
void CheckBonuses(const std::vector<TSavedBonus>& bonuses, const std::vector<TSavedPlatform>& platforms,
                  TChecker& check) {
  if (platforms.empty()) {
    check.Require(bonuses.empty(), "bonuses", " lie on a level without platforms");
    return;
  }
  check.Require(bonuses.size() >= kSpecialBonusCount, "the bonuses", " are not a level's");
  if (!check.Ok()) return;
  const size_t diamonds = bonuses.size() - kSpecialBonusCount;
  for (size_t i = 0; i < bonuses.size(); ++i) {
    const TSavedBonus& bonus = bonuses[i];
    const bool diamond = i < diamonds;
    check.Require(bonus.Kind == (diamond ? 1 : kSpecialCodes[i - diamonds]), "a bonus",
                  " is not in the level's order");
    check.Exactly(bonus.HalfHeight, kBonusHalfSize, "a bonus's height");
    check.Exactly(bonus.HalfWidth, kBonusHalfSize, "a bonus's width");
    check.Require(diamond ? DiamondPlaceReachable(bonus, platforms) : SpecialPlaceReachable(bonus, platforms),
                  "a bonus", " lies where the game puts none");
  }
}

void ReadBonusRecord(const uint8_t* bytes, TSavedBonus& bonus, TChecker& check) {
  TRecordReader r(bytes);
  bonus.Kind = r.Int(0);
  bonus.X = r.Real(8);
  bonus.Y = r.Real(18);
  bonus.HalfHeight = r.Real(32);
  bonus.HalfWidth = r.Real(42);
  bonus.Taken = r.Flag(52);
  check.Range(bonus.Kind, 1, 6, "a bonus kind");
}

void ReadWalkerRecord(const uint8_t* bytes, size_t platforms, TSavedWalker& walker, TChecker& check) {
  TRecordReader r(bytes);
  walker.Kind = r.Byte(0);
  walker.X = r.Real(8);
  walker.Y = r.Real(18);
  walker.Gone = r.Flag(28);
  walker.Fading = r.Flag(29);
  walker.InFlight = r.Flag(30);
  walker.JumpStart = r.Flag(31);
  walker.Landing = r.Flag(32);
  walker.FadeOut = r.Flag(33);
  walker.Attacking = r.Flag(34);
  walker.Frame = r.Int(36);
  walker.Facing = r.Byte(40);
  for (int k = 0; k < kSavedPathPoints; ++k) {
    walker.PathX[k] = r.Real(48 + 24 * k);
    walker.PathY[k] = r.Real(58 + 24 * k);
  }
  walker.PathIndex = r.Int(2448);
  walker.Home = r.Int(2452);

  check.Range(walker.Kind, 1, 4, "a walker kind");
  // On the platforms, or on a leap between them.
  check.Between(walker.X, kPlatformsLeft, kPlatformsRight, "a walker");
  check.Between(walker.Y, kWalkerLowest, kWalkerHighest, "a walker");
  check.Range(walker.Frame, 1, TEnemy::kMaxFrames, "a walker's picture");
  check.Range(walker.Facing, 0, 1, "a walker's facing");
  for (int k = 0; k < kSavedPathPoints && check.Ok(); ++k) {
    const double x = walker.PathX[k], y = walker.PathY[k];
    if ((x == kLeapEndMarker || x == kHopEndMarker) && y == 0) continue;
    check.Between(x, kPlatformsLeft, kPlatformsRight, "a walker's flight");
    check.Between(y, kWalkerLowest, kWalkerHighest, "a walker's flight");
  }
  // A walker that never jumped has no flight yet (index 0); one in flight is on a point of it.
  check.Range(walker.PathIndex, walker.InFlight ? 1 : 0, kSavedPathPoints, "a walker's flight point");
  check.Range(walker.Home, 0, static_cast<int64_t>(platforms) - 1, "a walker's platform");
}

// ---- Applying ----------------------------------------------------------------------------------

void ApplyGameRecord(TGame& game, const TSavedGame& saved) {
  game.SetLevel(saved.Level);
  game.SetScore(saved.Score);
  NewRecordRow = saved.NewRecordRow;
  Form()->EnteredName() = saved.Name;
  game.SetLives(saved.Lives);
  for (int n = 0; n < 3; ++n) iSpriteLocationSet(game.FBackgrounds[n], saved.Backgrounds[n]);
  game.FUfoCounter = saved.UfoCounter;
  game.FWalkCounter = saved.WalkCounter;
  game.FWalkStarted = saved.WalkStarted;
  game.FIntro = saved.Intro;
  game.FIntroRequest = saved.IntroRequest;
  game.FHeroInactive = saved.HeroInactive;
  game.FTimeOver = saved.TimeOver;
  game.FTimeOverTimer = saved.TimeOverTimer;
  game.FLevelDone = saved.LevelDone;
  game.FLevelDoneTimer = saved.LevelDoneTimer;
  game.FTimeLeft = saved.TimeLeft;
  game.FTimeLimit = saved.TimeLimit;
  game.FFreeze = saved.Freeze;
  // The ship is where its descent counter puts it (parked once the counter is 0), in front of the
  // platforms until the arrival ends.
  iSpriteLocationSet(game.FUfoSprite, Vector2(-11, static_cast<float>(saved.UfoCounter * 0.125 - 6)));
  iSpritePrioritySet(game.FUfoSprite, saved.Intro ? 0 : 2);
  // The hourglass shows the time left, and its pulse where it stood.
  game.FSandclock.Restore(saved.Scene ? saved.Scene->SandclockPhase : 0);
}

// The clouds come first, as in a new level, so that everything else is drawn in front of them.
void ApplyClouds(TGame& game, const TSceneRecord& scene) {
  for (const TSceneCloud& saved : scene.Clouds) {
    TCloud& cloud = game.FClouds.emplace_back();
    cloud.Direction = saved.Direction;
    cloud.Speed = saved.Speed;
    cloud.Picture = saved.Picture;
    cloud.Sprite = NewGameSprite();
    iSpriteScaleSet(cloud.Sprite, Vector2(15, 5));
    iSpriteTextureSet(cloud.Sprite, game.FCloudTextures[cloud.Picture]);
    iSpriteLocationSet(cloud.Sprite, Vector2(saved.X, saved.Y));
    iSpritePrioritySet(cloud.Sprite, 2);
    if (saved.Shown) iSpriteShow(cloud.Sprite);
  }
}

// Without a scene record a platform gets a new random picture.
void ApplyPlatforms(TGame& game, const std::vector<TSavedPlatform>& platforms, const TSceneRecord* scene) {
  for (size_t i = 0; i < platforms.size(); ++i) {
    const TSavedPlatform& saved = platforms[i];
    auto platform = std::make_unique<TPlatform>();
    platform->Init(scene ? scene->PlatformKinds[i] : static_cast<uint8_t>(1 + Random(4)));
    platform->FX = saved.X;
    platform->FY = saved.Y;
    platform->FHalfHeight = saved.HalfHeight;
    platform->FHalfWidth = saved.HalfWidth;
    platform->Place();
    game.FPlatforms.push_back(std::move(platform));
  }
}

// Without a scene record a diamond comes back at rest: one saved as taken was collected (or buried)
// and stays collected and hidden, one in play stays where it lies, never through the dip of a new
// diamond, so that no diamond can be earned twice and none vanishes for a while.
void RestDiamond(TBonus& bonus) {
  auto* diamond = dynamic_cast<TDiamond*>(&bonus);
  if (diamond == nullptr) return;
  diamond->FBuried = -1;
  diamond->FRise = 0;
  if (diamond->FTaken) iSpriteHide(diamond->FSprite);
}

// The animation picture and clock, the dip, the sparkle and the picture's place as they were.
void ApplyBonusScene(TBonus& bonus, const TSceneBonus& saved) {
  bonus.FSparkle = saved.Sparkle;
  bonus.FCarried = saved.Carried;
  auto animate = [&](auto& kind) {
    if (saved.Frame == 0) return;
    SwitchPicture(kind.FSprite, kind.FFrames[kind.FFrame], kind.FFrames[saved.Frame]);
    kind.FFrame = saved.Frame;
    kind.FLastTick = static_cast<int32_t>(RestoredTick(saved.TickAge));
  };
  if (auto* diamond = dynamic_cast<TDiamond*>(&bonus)) {
    animate(*diamond);
    diamond->FBuried = saved.Buried;
    diamond->FRise = saved.Rise;
  } else if (auto* snow = dynamic_cast<TSnow*>(&bonus)) {
    animate(*snow);
  } else if (auto* drink = dynamic_cast<TLifePlus*>(&bonus)) {
    animate(*drink);
  }
  iSpriteLocationSet(bonus.FSprite, Vector2(saved.SpriteX, saved.SpriteY));
  if (saved.Shown)
    iSpriteShow(bonus.FSprite);
  else
    iSpriteHide(bonus.FSprite);
}

// A ring as it was: a pick-up's ring may be spinning out.
std::unique_ptr<TBonusEmitter> NewRing(THandle picture, const TSceneRing* saved) {
  auto ring = std::make_unique<TBonusEmitter>();
  ring->Init(picture);
  if (saved == nullptr) {
    ring->Start(100, 100);
    ring->Hide();
  } else {
    ring->Restore(saved->Life, saved->Alpha, saved->Angle, saved->Radius, saved->CenterX, saved->CenterY,
                  saved->Shown);
  }
  return ring;
}

// Each bonus is made before its ring, as in a new level.
void ApplyBonuses(TGame& game, const std::vector<TSavedBonus>& bonuses, const TSceneRecord* scene) {
  for (size_t i = 0; i < bonuses.size(); ++i) {
    const TSavedBonus& saved = bonuses[i];
    std::unique_ptr<TBonus> bonus = NewBonus(saved.Kind);
    bonus->Init();
    bonus->FX = saved.X;
    bonus->FY = saved.Y;
    bonus->FHalfHeight = saved.HalfHeight;
    bonus->FHalfWidth = saved.HalfWidth;
    bonus->FTaken = saved.Taken;
    if (scene) {
      ApplyBonusScene(*bonus, scene->Bonuses[i]);
    } else {
      RestDiamond(*bonus);
      // Where the first update would put it, so that a paused level shows it in its place.
      bonus->PlaceSprite(bonus->Kind() == TBonusKind::Snow ? 0 : 0.5);
    }
    game.FBonuses.push_back(std::move(bonus));
    game.FEmitters.push_back(NewRing(RingPicture(game, saved.Kind), scene ? &scene->Rings[i] : nullptr));
  }
}

void ApplyRaven(TGame& game, const TSceneRaven& saved, const TSceneRecord& scene) {
  game.FRavens.push_back(std::make_unique<TRaven>());
  TRaven& raven = *game.FRavens.back();
  raven.Init(game);
  SwitchPicture(raven.FSprite, raven.FFlyFrames[raven.FFacing][raven.FFrame],
                raven.FFlyFrames[saved.Facing][saved.Frame]);
  SwitchPicture(raven.FParcelSprite, raven.FParcelFrames[raven.FParcelFrame],
                raven.FParcelFrames[saved.ParcelFrame]);
  raven.FFacing = saved.Facing;
  raven.FFrame = saved.Frame;
  raven.FParcelFrame = saved.ParcelFrame;
  raven.FLastTick = static_cast<int32_t>(RestoredTick(saved.TickAge));
  raven.FParcelTick = static_cast<int32_t>(RestoredTick(saved.ParcelTickAge));
  raven.FX = saved.X;
  raven.FY = saved.Y;
  raven.FParcelX = saved.ParcelX;
  raven.FParcelY = saved.ParcelY;
  raven.FEndX = saved.EndX;
  raven.FDropX = saved.DropX;
  raven.FLanded = saved.Landed;
  raven.FDropping = saved.Dropping;
  raven.FIdle = saved.Idle;
  raven.FPauseTimer = saved.PauseTimer;
  // The pass the new raven drew may have put a bonus in its parcel: the saved flags say which is.
  for (size_t i = 0; i < game.FBonuses.size(); ++i) game.FBonuses[i]->FCarried = scene.Bonuses[i].Carried;
  raven.FCargo = saved.Cargo;
  raven.Place();
  if (saved.Shown)
    iSpriteShow(raven.FSprite);
  else
    iSpriteHide(raven.FSprite);
  if (saved.ParcelShown)
    iSpriteShow(raven.FParcelSprite);
  else
    iSpriteHide(raven.FParcelSprite);
}

void ApplyBalloons(TGame& game, const TSceneRecord& scene) {
  const size_t firstRing = game.FBonuses.size();
  for (size_t i = 0; i < scene.Balloons.size(); ++i) {
    const TSceneBalloon& saved = scene.Balloons[i];
    auto balloon = std::make_unique<TBaloon>();
    balloon->Init();
    SwitchPicture(balloon->FSprite, balloon->FFrames[balloon->FFrame],
                  balloon->FFrames[std::min<int>(saved.Frame, 6)]);
    balloon->FFrame = saved.Frame;
    balloon->FLastTick = static_cast<int32_t>(RestoredTick(saved.TickAge));
    balloon->FX = saved.X;
    balloon->FY = saved.Y;
    balloon->FTaken = saved.Taken;
    balloon->PlaceSprite(1);
    if (saved.Shown) iSpriteShow(balloon->FSprite);
    game.FBaloons.push_back(std::move(balloon));
    game.FEmitters.push_back(NewRing(game.FBaloonPicture, &scene.Rings[firstRing + i]));
  }
}

void ApplyHero(THero& hero, const TSavedHero& saved, const TSceneRecord* scene) {
  THandle shown = hero.ShownPicture();
  hero.FX = saved.X;
  hero.FY = saved.Y;
  hero.FHalfHeight = saved.HalfHeight;
  hero.FHalfWidth = saved.HalfWidth;
  hero.FFrame = saved.Frame;
  hero.FJumpCounter = saved.JumpCounter;
  hero.FFacing = saved.Facing;
  hero.FWalking = saved.Walking;
  hero.FFalling = saved.Falling;
  hero.FRising = saved.Rising;
  hero.FJumpStart = saved.JumpStart;
  hero.FLanding = saved.Landing;
  hero.FCheering = saved.Cheering;
  hero.FDying = saved.Dying;
  // The hero shows the picture of the pose he was saved in.
  SwitchPicture(hero.FSprite, shown, hero.ShownPicture());
  hero.Place();
  if (scene == nullptr) return;
  hero.FLastTick = static_cast<int32_t>(RestoredTick(scene->HeroTickAge));
  hero.FLandOffset = scene->HeroLandOffset;
  hero.FDustTimer = scene->HeroDustTimer;
}

void ApplyWalkers(TGame& game, const std::vector<TSavedWalker>& walkers, const TSceneRecord* scene) {
  for (size_t i = 0; i < walkers.size(); ++i) {
    const TSavedWalker& saved = walkers[i];
    std::unique_ptr<TEnemy> walker = NewWalker(saved.Kind);
    walker->Init(game);
    walker->FX = saved.X;
    walker->FY = saved.Y;
    walker->FGone = saved.Gone;
    walker->FFading = saved.Fading;
    walker->FInFlight = saved.InFlight;
    walker->FJumpStart = saved.JumpStart;
    walker->FLanding = saved.Landing;
    walker->FFadeOut = saved.FadeOut;
    walker->FAttacking = saved.Attacking;
    walker->FFrame = saved.Frame;
    walker->FFacing = saved.Facing;
    walker->FPathIndex = saved.PathIndex;
    for (int k = 0; k < kSavedPathPoints; ++k)
      walker->FPath[k + 1] = TPathPoint{saved.PathX[k], saved.PathY[k]};
    walker->FHome = saved.Home;
    // The picture and size of the state, facing and frame it was saved in.
    walker->ShowPose();
    if (scene) {
      const TSceneWalker& more = scene->Walkers[i];
      walker->FLastTick = static_cast<int32_t>(RestoredTick(more.TickAge));
      walker->FReturnTimer = more.ReturnTimer;
      walker->FPuffTimer = more.PuffTimer;
      iSpriteScaleSet(walker->FSprite, Vector2(more.Scale, more.Scale));
    }
    walker->Place();
    game.FEnemies.push_back(std::move(walker));
  }
}

TSavedGame PendingGame;
std::optional<uint32_t> PendingRandomState;
std::vector<TSceneRecord::TLayer> PendingLayers;
std::optional<TSceneMenu> PendingMenu;

}  // namespace

TSavedGame CaptureGame() {
  const TGame& game = *Game;
  TSavedGame saved;
  saved.Level = game.GetLevel();
  saved.Score = game.GetScore();
  saved.NewRecordRow = NewRecordRow;
  saved.Lives = game.GetLives();
  saved.Name = Form()->EnteredName();
  for (int n = 0; n < 3; ++n) iSpriteLocation(game.FBackgrounds[n], saved.Backgrounds[n]);
  saved.UfoCounter = game.FUfoCounter;
  saved.WalkCounter = game.FWalkCounter;
  saved.WalkStarted = game.FWalkStarted;
  saved.Intro = game.FIntro;
  saved.IntroRequest = game.FIntroRequest;
  saved.HeroInactive = game.FHeroInactive;
  saved.TimeOver = game.FTimeOver;
  saved.LevelDone = game.FLevelDone;
  saved.TimeOverTimer = game.FTimeOverTimer;
  saved.LevelDoneTimer = game.FLevelDoneTimer;
  saved.TimeLeft = game.FTimeLeft;
  saved.TimeLimit = game.FTimeLimit;
  saved.Freeze = game.FFreeze;

  const THero& hero = game.FHero;
  saved.Hero =
      TSavedHero{hero.FX,     hero.FY,           hero.FHalfHeight, hero.FHalfWidth, hero.FFacing,
                 hero.FFrame, hero.FJumpCounter, hero.FWalking,    hero.FFalling,   hero.FRising,
                 hero.FDying, hero.FJumpStart,   hero.FLanding,    hero.FCheering,  hero.FLandOffset};
  for (const auto& platform : game.FPlatforms)
    saved.Platforms.push_back({platform->FX, platform->FY, platform->FHalfHeight, platform->FHalfWidth});
  for (const auto& bonus : game.FBonuses)
    saved.Bonuses.push_back({BonusCode(bonus->Kind()), bonus->FX, bonus->FY, bonus->FHalfHeight,
                             bonus->FHalfWidth, bonus->FTaken});
  for (const auto& walker : game.FEnemies) {
    TSavedWalker& out = saved.Walkers.emplace_back();
    out.Kind = WalkerCode(walker->Kind());
    out.X = walker->FX;
    out.Y = walker->FY;
    out.Gone = walker->FGone;
    out.Fading = walker->FFading;
    out.InFlight = walker->FInFlight;
    out.JumpStart = walker->FJumpStart;
    out.Landing = walker->FLanding;
    out.FadeOut = walker->FFadeOut;
    out.Attacking = walker->FAttacking;
    out.Frame = walker->FFrame;
    out.Facing = walker->FFacing;
    for (int k = 0; k < kSavedPathPoints; ++k) {
      out.PathX[k] = walker->FPath[k + 1].X;
      out.PathY[k] = walker->FPath[k + 1].Y;
    }
    out.PathIndex = walker->FPathIndex;
    out.Home = walker->FHome;
  }
  return saved;
}

std::vector<uint8_t> EncodeGameRecord(const TSavedGame& saved) {
  std::vector<uint8_t> bytes(kGameRecordSize, 0);
  TRecordWriter w(bytes.data());
  w.Int(0, saved.Level);
  w.Int(4, saved.Score);
  w.Int(8, saved.NewRecordRow);
  w.Int(12, saved.Lives);
  w.Byte(16, saved.Name.Length);
  for (int i = 0; i < 10; ++i) w.Byte(17 + i, saved.Name.Chars[i]);
  for (int n = 0; n < 3; ++n) {
    w.Single(28 + 8 * n, saved.Backgrounds[n].x);
    w.Single(32 + 8 * n, saved.Backgrounds[n].y);
  }
  w.Int(52, saved.UfoCounter);
  w.Int(56, saved.WalkCounter);
  w.Flag(60, saved.WalkStarted);
  w.Flag(61, saved.Intro);
  w.Flag(62, saved.IntroRequest);
  w.Flag(63, saved.HeroInactive);
  w.Flag(64, saved.TimeOver);
  w.Real(72, saved.TimeOverTimer);
  w.Flag(82, saved.LevelDone);
  w.Real(88, saved.LevelDoneTimer);
  w.Real(104, saved.TimeLeft);
  w.Real(120, saved.TimeLimit);
  w.Real(136, saved.Freeze);
  return bytes;
}

std::vector<uint8_t> EncodeHeroRecord(const TSavedHero& hero) {
  std::vector<uint8_t> bytes(kHeroRecordSize, 0);
  TRecordWriter w(bytes.data());
  w.Real(0, hero.X);
  w.Real(10, hero.Y);
  w.Real(24, hero.HalfHeight);
  w.Real(34, hero.HalfWidth);
  w.Byte(44, hero.Facing);
  w.Int(48, hero.Frame);
  w.Int(52, hero.JumpCounter);
  w.Flag(56, hero.Walking);
  w.Flag(57, hero.Falling);
  w.Flag(58, hero.Rising);
  w.Flag(59, hero.Dying);
  w.Flag(61, hero.JumpStart);
  w.Flag(62, hero.Landing);
  w.Flag(63, hero.Cheering);
  w.Real(64, 0);
  w.Real(80, hero.LandOffset);
  return bytes;
}

std::vector<uint8_t> EncodePlatforms(const std::vector<TSavedPlatform>& platforms) {
  std::vector<uint8_t> bytes(platforms.size() * kPlatformRecordSize, 0);
  for (size_t i = 0; i < platforms.size(); ++i) {
    TRecordWriter w(bytes.data() + i * kPlatformRecordSize);
    w.Real(0, platforms[i].X);
    w.Real(10, platforms[i].Y);
    w.Real(24, platforms[i].HalfHeight);
    w.Real(34, platforms[i].HalfWidth);
    w.Byte(48, 0);
    w.Byte(49, 1);
    w.Int(52, 20);
    w.Int(56, 0);
  }
  return bytes;
}

std::vector<uint8_t> EncodeBonuses(const std::vector<TSavedBonus>& bonuses) {
  std::vector<uint8_t> bytes(bonuses.size() * kBonusRecordSize, 0);
  for (size_t i = 0; i < bonuses.size(); ++i) {
    TRecordWriter w(bytes.data() + i * kBonusRecordSize);
    w.Int(0, bonuses[i].Kind);
    w.Real(8, bonuses[i].X);
    w.Real(18, bonuses[i].Y);
    w.Real(32, bonuses[i].HalfHeight);
    w.Real(42, bonuses[i].HalfWidth);
    w.Flag(52, bonuses[i].Taken);
  }
  return bytes;
}

std::vector<uint8_t> EncodeWalkers(const std::vector<TSavedWalker>& walkers) {
  std::vector<uint8_t> bytes(walkers.size() * kWalkerRecordSize, 0);
  for (size_t i = 0; i < walkers.size(); ++i) {
    const TSavedWalker& walker = walkers[i];
    TRecordWriter w(bytes.data() + i * kWalkerRecordSize);
    w.Byte(0, walker.Kind);
    w.Real(8, walker.X);
    w.Real(18, walker.Y);
    w.Flag(28, walker.Gone);
    w.Flag(29, walker.Fading);
    w.Flag(30, walker.InFlight);
    w.Flag(31, walker.JumpStart);
    w.Flag(32, walker.Landing);
    w.Flag(33, walker.FadeOut);
    w.Flag(34, walker.Attacking);
    w.Byte(35, 0);
    w.Int(36, walker.Frame);
    w.Byte(40, walker.Facing);
    for (int k = 0; k < kSavedPathPoints; ++k) {
      w.Real(48 + 24 * k, walker.PathX[k]);
      w.Real(58 + 24 * k, walker.PathY[k]);
    }
    w.Int(2448, walker.PathIndex);
    w.Int(2452, walker.Home);
  }
  return bytes;
}

TSavedGameBytes EncodeSavedGame(const TSavedGame& saved) {
  return TSavedGameBytes{EncodeGameRecord(saved), EncodeHeroRecord(saved.Hero),
                         EncodePlatforms(saved.Platforms), EncodeBonuses(saved.Bonuses),
                         EncodeWalkers(saved.Walkers)};
}

void SaveGame(const TSceneMenu& menu) {
  TSavedGameBytes files = EncodeSavedGame(CaptureGame());
  TSceneRecord scene = CaptureScene();
  scene.Menu = menu;
  scene.Digest = SavedGameDigest(files);
  auto write = [](const char* name, const std::vector<uint8_t>& bytes) {
    WriteFileAtomic(ResolveUserPath(name), bytes.data(), bytes.size());
  };
  write(GameFile, files.Game);
  write(HeroFile, files.Hero);
  write(PlatformsFile, files.Platforms);
  write(BonusesFile, files.Bonuses);
  write(EnemiesFile, files.Walkers);
  // Last: a run stopped before this leaves a scene record of an older save, which its digest refuses.
  write(kSceneFile, EncodeScene(scene));
}

bool DecodeSavedGame(uint8_t state, const TSavedGameBytes& files, TSavedGame& saved, std::string& fault) {
  saved = TSavedGame{};
  if (files.Game.size() != kGameRecordSize) {
    fault = std::string(GameFile) + " is not one record";
    return false;
  }
  if (files.Hero.size() != kHeroRecordSize) {
    fault = std::string(HeroFile) + " is not one record";
    return false;
  }
  size_t platformCount = 0, bonusCount = 0, walkerCount = 0;
  if (!SplitRecords(PlatformsFile, files.Platforms, kPlatformRecordSize, kMaxSavedPlatforms, platformCount,
                    fault) ||
      !SplitRecords(BonusesFile, files.Bonuses, kBonusRecordSize, kMaxSavedBonuses, bonusCount, fault) ||
      !SplitRecords(EnemiesFile, files.Walkers, kWalkerRecordSize, kMaxSavedWalkers, walkerCount, fault))
    return false;

  TChecker check(fault);
  // Every way into the level start clears the level first.
  check.Require(state != gsLevelStart || platformCount + bonusCount + walkerCount == 0,
                "a level about to start holds objects");
  ReadGameRecord(files.Game.data(), state, saved, check);
  ReadHeroRecord(files.Hero.data(), saved.Hero, check);
  saved.Platforms.resize(platformCount);
  for (size_t i = 0; i < platformCount; ++i)
    ReadPlatformRecord(files.Platforms.data() + i * kPlatformRecordSize, saved.Platforms[i], check);
  CheckLayout(saved.Platforms, check);
  saved.Bonuses.resize(bonusCount);
  for (size_t i = 0; i < bonusCount; ++i)
    ReadBonusRecord(files.Bonuses.data() + i * kBonusRecordSize, saved.Bonuses[i], check);
  if (check.Ok()) CheckBonuses(saved.Bonuses, saved.Platforms, check);
  saved.Walkers.resize(walkerCount);
  for (size_t i = 0; i < walkerCount; ++i)
    ReadWalkerRecord(files.Walkers.data() + i * kWalkerRecordSize, platformCount, saved.Walkers[i], check);
  if (!check.Ok()) saved = TSavedGame{};
  return check.Ok();
}

bool ReadSavedGame(uint8_t state, TSavedGame& saved, std::string& fault) {
  saved = TSavedGame{};
  TSavedGameBytes files;
  bool ok = false;
  files.Game = ReadWhole(GameFile, kGameRecordSize, ok, fault);
  if (!ok) return false;
  files.Hero = ReadWhole(HeroFile, kHeroRecordSize, ok, fault);
  if (!ok) return false;
  files.Platforms = ReadWhole(PlatformsFile, kMaxSavedPlatforms * kPlatformRecordSize, ok, fault);
  if (!ok) return false;
  files.Bonuses = ReadWhole(BonusesFile, kMaxSavedBonuses * kBonusRecordSize, ok, fault);
  if (!ok) return false;
  files.Walkers = ReadWhole(EnemiesFile, kMaxSavedWalkers * kWalkerRecordSize, ok, fault);
  if (!ok) return false;
  if (!DecodeSavedGame(state, files, saved, fault)) return false;
  std::string sceneFault;
  std::vector<uint8_t> bytes = ReadWhole(kSceneFile, kMostSceneBytes, ok, sceneFault);
  TSceneRecord scene;
  if (ok && DecodeScene(bytes, saved, SavedGameDigest(files), scene, sceneFault))
    saved.Scene = std::move(scene);
  else if (!sceneFault.empty() && ok)
    std::fprintf(stderr, "tumblewick: %s; the game resumes without it\n", sceneFault.c_str());
  return true;
}

void KeepDamagedSavedGame() {
  for (const char* name : {GameFile, HeroFile, PlatformsFile, BonusesFile, EnemiesFile}) {
    std::string path = ResolveUserPath(name);
    if (!FileExists(path)) continue;
    try {
      KeepDamagedFile(path);
    } catch (const EInOutError&) {
    }
  }
}

// The objects are made in the order a new level makes them, so that they overlap alike.
void ApplySavedGame(const TSavedGame& saved) {
  TGame& game = *Game;
  const TSceneRecord* scene = saved.Scene ? &*saved.Scene : nullptr;
  ApplyGameRecord(game, saved);
  if (scene) ApplyClouds(game, *scene);
  ApplyPlatforms(game, saved.Platforms, scene);
  ApplyBonuses(game, saved.Bonuses, scene);
  ApplyHero(game.FHero, saved.Hero, scene);
  ApplyWalkers(game, saved.Walkers, scene);
  if (scene == nullptr) return;
  if (scene->Raven) ApplyRaven(game, *scene->Raven, *scene);
  ApplyBalloons(game, *scene);
  game.FClockPause = scene->ClockPause;
  game.FBlink = scene->Blink;
  if (game.FBlink > 0) iSpriteColorSet(game.FHero.FSprite, 1, 1, 1, 0.7f);
}

void SetPendingSavedGame(TSavedGame saved) {
  PendingGame = std::move(saved);
}

void LoadGame() {
  ApplySavedGame(PendingGame);
  PendingRandomState.reset();
  PendingLayers.clear();
  PendingMenu.reset();
  if (PendingGame.Scene) {
    PendingRandomState = PendingGame.Scene->RandomState;
    PendingLayers = PendingGame.Scene->Layers;
    PendingMenu = PendingGame.Scene->Menu;
  }
  PendingGame = TSavedGame{};
}

void FinishResume() {
  if (PendingRandomState) Randomize(*PendingRandomState);
  PendingRandomState.reset();
  const std::vector<THandle> sprites = LevelSprites(*Game);
  if (sprites.size() == PendingLayers.size()) {
    for (size_t i = 0; i < sprites.size(); ++i) {
      if (PendingLayers[i].Shown)
        iSpriteShow(sprites[i]);
      else
        iSpriteHide(sprites[i]);
      iSpritePrioritySet(sprites[i], PendingLayers[i].Priority);
    }
  }
  PendingLayers.clear();
  PendingMenu.reset();
}

const TSceneMenu* ResumedMenuScene() {
  return PendingMenu ? &*PendingMenu : nullptr;
}
