#include "game/SavedGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "core/FormServices.h"
#include "core/Random.h"
#include "core/SafeFile.h"
#include "engine/Paths.h"
#include "game/Game.h"
#include "game/SavedGameFields.h"
#include "game/SceneFields.h"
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

// Reals the game computes along the same lines as the checks may differ in their last bits.
constexpr double kTolerance = TChecker::kTolerance;
// The specials in the order the level builds them, by their file codes: snow, life drink, banana,
// pear, clock.
constexpr int32_t kSpecialCodes[kSpecialBonusCount] = {2, 3, 5, 6, 4};

// File codes of the kinds: the order of the kinds' enums plus one.
int32_t BonusCode(TBonusKind kind) {
  return static_cast<int32_t>(kind) + 1;
}

uint8_t WalkerCode(TEnemyKind kind) {
  return static_cast<uint8_t>(static_cast<uint8_t>(kind) + 1);
}

// The cases follow the codes that BonusCode writes. ReadBonusRecord has let through 1..6 alone, so
// the default stands for code 6.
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

// The array is in the order of the file codes, so code 4 picks index 3, the clock. A code outside
// 1..6 would index past the array, which is why the range check has to come first.
THandle RingPicture(const TGame& game, int32_t code) {
  const THandle pictures[] = {game.FDiamondPicture, game.FSnowPicture,   game.FLifePlusPicture,
                              game.FClockPicture,   game.FBananaPicture, game.FPearPicture};
  return pictures[code - 1];
}

// ReadWalkerRecord admits kinds 1..4, so the default stands for 4. A new kind needs a case here, a
// matching place in the enum and a wider range check.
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
  // The spare byte tells a file that just fits from one that is too long: with a capacity of 100,
  // reading 101 bytes means too long, while 100 is accepted.
  std::vector<uint8_t> bytes(capacity + 1);
  size_t got = 0;
  ok = false;
  try {
    switch (ReadFileBytes(ResolveUserPath(name), bytes.data(), bytes.size(), got)) {
      case TReadResult::Missing:
        fault = std::string(name) + " is missing";
        return {};
      case TReadResult::Ok:
      // A short read is no fault here, since the buffer is larger than the longest file allowed.
      // The length is judged by the test on the byte count below and later by the record sizes.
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
  // Cuts off the unused rest of the buffer, so that size() is the file's own length.
  // DecodeSavedGame and SplitRecords rely on that to count records.
  bytes.resize(got);
  ok = true;
  return bytes;
}

// Records of a list file: a whole number of records, at most `most`.
bool SplitRecords(const char* name, const std::vector<uint8_t>& bytes, size_t recordSize, size_t most,
                  size_t& count, std::string& fault) {
  // An empty file passes with a count of 0, which is how a cleared level is stored. A length that
  // leaves a remainder means a record was cut off, and its offsets could not all be read.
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

// The records of a list file, each read and checked in turn.
template <class TSaved, class TLive, size_t N>
void DecodeRecords(const TField<TSaved, TLive> (&fields)[N], size_t recordSize,
                   const std::vector<uint8_t>& bytes, const TLoad& load, std::vector<TSaved>& records,
                   TChecker& check) {
  records.resize(bytes.size() / recordSize);
  for (size_t i = 0; i < records.size(); ++i) {
    DecodeFields(fields, bytes.data() + i * recordSize, records[i]);
    CheckFields(fields, load, bytes.data() + i * recordSize, records[i], check);
  }
}

template <class TSaved, class TLive, size_t N>
std::vector<uint8_t> EncodeRecords(const TField<TSaved, TLive> (&fields)[N], size_t recordSize,
                                   const std::vector<TSaved>& records) {
  std::vector<uint8_t> bytes(records.size() * recordSize, 0);
  for (size_t i = 0; i < records.size(); ++i) EncodeFields(fields, records[i], bytes.data() + i * recordSize);
  return bytes;
}

// The level generator's layout: none (a cleared level), or the fixed platforms in their places and
// the two zig-zag columns, each platform 5 to 5.33 above the one below.
void CheckLayout(const std::vector<TSavedPlatform>& platforms, TChecker& check) {
  if (platforms.empty()) return;
  check.Require(platforms.size() == kLevelPlatformCount, "the platforms", " are not a level's");
  // The loops below index the list by the level's fixed counts, so a list of another length has to
  // stop here or they would read past its end.
  if (!check.Ok()) return;
  for (int i = 0; i < kFixedPlatformCount; ++i) {
    check.Exactly(platforms[i].X, kFixedPlatforms[i].X, "a fixed platform");
    check.Exactly(platforms[i].Y, kFixedPlatforms[i].Y, "a fixed platform");
  }
  // The index runs on through both columns without a reset. The file order is therefore part of
  // the format: the fixed platforms first, then each column from the bottom up.
  size_t i = kFixedPlatformCount;
  for (int column = 0; column < kColumnCount; ++column) {
    // The first platform of a column has none below it, so its rise is measured from the column's
    // start height.
    double below = kColumnStartY[column];
    for (int k = 0; k < kColumnPlatforms[column]; ++k, ++i) {
      const TSavedPlatform& platform = platforms[i];
      // Platforms alternate around the column's centre line: k = 0, 2, 4 stand kColumnZigZag to
      // the left, k = 1, 3, 5 the same distance to the right.
      check.Exactly(platform.X, kColumnX[column] + (k % 2 == 0 ? -kColumnZigZag : kColumnZigZag),
                    "a platform of a column");
      check.Between(platform.Y - below, kPlatformRise, kPlatformRise + kPlatformRiseExtra,
                    "a platform's rise over the one below");
      check.Between(platform.Y, kLowestPlatformY, kColumnTop, "a platform of a column");
      // The next rise is measured from the saved height, not from an ideal one, because the random
      // extra of each rise carries up the column.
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
  // The fixed platforms come first in the list and carry no diamonds, so the search starts after
  // them.
  for (size_t p = kFixedPlatformCount; p < platforms.size(); ++p) {
    const TSavedPlatform& platform = platforms[p];
    // The height must be that of a bonus standing on this platform: its top, plus half a bonus,
    // plus the standing gap. Sideways the centre may lie no farther out than kFarthestSpot of the
    // half width.
    if (std::fabs(bonus.Y - (TopOf(platform) + kBonusHalfSize + kStandGap)) <= kTolerance &&
        std::fabs(bonus.X - platform.X) <= kFarthestSpot * platform.HalfWidth + kTolerance)
      return true;
  }
  return false;
}

bool SpecialPlaceReachable(const TSavedBonus& bonus, const std::vector<TSavedPlatform>& platforms) {
  // Compared without tolerance, since a special out of play stands at exact zeros, and zero
  // survives the conversion to the file's format and back unchanged.
  if (bonus.X == 0 && bonus.Y == 0) return true;
  for (const TSavedPlatform& platform : platforms) {
    // The same standing height as for a diamond, but on any platform, the fixed ones included. The
    // reach sideways is greater by half a parcel, because a parcel may touch the platform with
    // just its edge.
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
    check.Require(diamond ? DiamondPlaceReachable(bonus, platforms) : SpecialPlaceReachable(bonus, platforms),
                  "a bonus", " lies where the game puts none");
  }
}

// ---- Applying ----------------------------------------------------------------------------------

void ApplyGameRecord(TGame& game, const TSavedGame& saved) {
  game.SetLevel(saved.Level);
  game.SetScore(saved.Score);
  NewRecordRow = saved.NewRecordRow;
  Form()->EnteredName() = saved.Name;
  game.SetLives(saved.Lives);
  for (int n = 0; n < 3; ++n) iSpriteLocationSet(game.FBackgrounds[n], saved.Backgrounds[n]);
  ApplyFields(kGameFields, saved, game);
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
    ApplyFields(kSceneCloudFields, saved, cloud);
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
    ApplyFields(kPlatformFields, saved, *platform);
    platform->Place();
    game.FPlatforms.push_back(std::move(platform));
  }
}

// Without a scene record a diamond comes back at rest: one saved as taken was collected (or buried)
// and stays collected and hidden, one in play stays where it lies, never through the dip of a new
// diamond, so that no diamond can be earned twice and none vanishes for a while.
void RestDiamond(TBonus& bonus) {
  // The cast gives null for the other kinds, so the caller can pass any bonus without looking at
  // its kind.
  auto* diamond = dynamic_cast<TDiamond*>(&bonus);
  if (diamond == nullptr) return;
  diamond->FBuried = -1;
  diamond->FRise = 0;
  if (diamond->FTaken) iSpriteHide(diamond->FSprite);
}

// The animation picture and clock, the dip, the sparkle and the picture's place as they were.
void ApplyBonusScene(TBonus& bonus, const TSceneBonus& saved) {
  ApplyFields(kSceneBonusFields, saved, bonus);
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
    // Without a record the ring is started and hidden at once, so no pick-up effect plays when the
    // game comes back.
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
    ApplyFields(kBonusFields, saved, *bonus);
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
  ApplyFields(kSceneRavenFields, saved, raven);
  // The pass the new raven drew may have put a bonus in its parcel: the saved flags say which is.
  for (size_t i = 0; i < game.FBonuses.size(); ++i) game.FBonuses[i]->FCarried = scene.Bonuses[i].Carried;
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
    ApplyFields(kSceneBalloonFields, saved, *balloon);
    balloon->PlaceSprite(1);
    if (saved.Shown) iSpriteShow(balloon->FSprite);
    game.FBaloons.push_back(std::move(balloon));
    game.FEmitters.push_back(NewRing(game.FBaloonPicture, &scene.Rings[firstRing + i]));
  }
}

void ApplyHero(THero& hero, const TSavedHero& saved, const TSceneRecord* scene) {
  THandle shown = hero.ShownPicture();
  ApplyFields(kHeroFields, saved, hero);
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
    ApplyFields(kWalkerFields, saved, *walker);
    for (int k = 0; k < kSavedPathPoints; ++k)
      walker->FPath[k + 1] = TPathPoint{saved.PathX[k], saved.PathY[k]};
    // The picture and size of the state, facing and frame it was saved in.
    walker->ShowPose();
    if (scene) {
      const TSceneWalker& more = scene->Walkers[i];
      walker->FLastTick = static_cast<int32_t>(RestoredTick(more.TickAge));
      ApplyFields(kSceneWalkerFields, more, *walker);
      iSpriteScaleSet(walker->FSprite, Vector2(more.Scale, more.Scale));
    }
    walker->Place();
    game.FEnemies.push_back(std::move(walker));
  }
}

// State handed between the steps of a resume. PendingGame is filled by SetPendingSavedGame and
// emptied by LoadGame; the three below are filled by LoadGame and emptied by FinishResume.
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
  CaptureFields(kGameFields, game, saved);
  CaptureFields(kHeroFields, game.FHero, saved.Hero);
  // Written, but the scene record's is the one applied.
  saved.Hero.LandOffset = game.FHero.FLandOffset;
  for (const auto& platform : game.FPlatforms)
    CaptureFields(kPlatformFields, *platform, saved.Platforms.emplace_back());
  for (const auto& bonus : game.FBonuses) {
    TSavedBonus& out = saved.Bonuses.emplace_back();
    out.Kind = BonusCode(bonus->Kind());
    CaptureFields(kBonusFields, *bonus, out);
  }
  for (const auto& walker : game.FEnemies) {
    TSavedWalker& out = saved.Walkers.emplace_back();
    out.Kind = WalkerCode(walker->Kind());
    CaptureFields(kWalkerFields, *walker, out);
    for (int k = 0; k < kSavedPathPoints; ++k) {
      out.PathX[k] = walker->FPath[k + 1].X;
      out.PathY[k] = walker->FPath[k + 1].Y;
    }
  }
  return saved;
}

std::vector<uint8_t> EncodeGameRecord(const TSavedGame& saved) {
  std::vector<uint8_t> bytes(kGameRecordSize, 0);
  EncodeFields(kGameFields, saved, bytes.data());
  return bytes;
}

std::vector<uint8_t> EncodeHeroRecord(const TSavedHero& hero) {
  std::vector<uint8_t> bytes(kHeroRecordSize, 0);
  EncodeFields(kHeroFields, hero, bytes.data());
  return bytes;
}

std::vector<uint8_t> EncodePlatforms(const std::vector<TSavedPlatform>& platforms) {
  return EncodeRecords(kPlatformFields, kPlatformRecordSize, platforms);
}

std::vector<uint8_t> EncodeBonuses(const std::vector<TSavedBonus>& bonuses) {
  return EncodeRecords(kBonusFields, kBonusRecordSize, bonuses);
}

std::vector<uint8_t> EncodeWalkers(const std::vector<TSavedWalker>& walkers) {
  return EncodeRecords(kWalkerFields, kWalkerRecordSize, walkers);
}

// Works on the copy alone and touches no file, so the same bytes can be digested and written by
// SaveGame.
TSavedGameBytes EncodeSavedGame(const TSavedGame& saved) {
  return TSavedGameBytes{EncodeGameRecord(saved), EncodeHeroRecord(saved.Hero),
                         EncodePlatforms(saved.Platforms), EncodeBonuses(saved.Bonuses),
                         EncodeWalkers(saved.Walkers)};
}

void SaveGame(const TSceneMenu& menu) {
  // The bytes are made once and used for both the digest and the files. Encoding again after the
  // game had moved on would give a scene record that does not match.
  TSavedGameBytes files = EncodeSavedGame(CaptureGame());
  TSceneRecord scene = CaptureScene();
  scene.Menu = menu;
  // Ties the scene to exactly these five files. ReadSavedGame computes the digest again from the
  // bytes it read and drops the scene if the two differ.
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
  const TLoad load{state, platformCount};
  DecodeFields(kGameFields, files.Game.data(), saved);
  CheckFields(kGameFields, load, files.Game.data(), saved, check);
  DecodeFields(kHeroFields, files.Hero.data(), saved.Hero);
  CheckFields(kHeroFields, load, files.Hero.data(), saved.Hero, check);
  DecodeRecords(kPlatformFields, kPlatformRecordSize, files.Platforms, load, saved.Platforms, check);
  CheckLayout(saved.Platforms, check);
  DecodeRecords(kBonusFields, kBonusRecordSize, files.Bonuses, load, saved.Bonuses, check);
  if (check.Ok()) CheckBonuses(saved.Bonuses, saved.Platforms, check);
  DecodeRecords(kWalkerFields, kWalkerRecordSize, files.Walkers, load, saved.Walkers, check);
  if (!check.Ok()) saved = TSavedGame{};
  return check.Ok();
}

// The five data files are required and a fault in one ends the reading. The scene record is
// optional: without it the game still resumes, with the simpler defaults of the Apply functions.
bool ReadSavedGame(uint8_t state, TSavedGame& saved, std::string& fault) {
  saved = TSavedGame{};
  TSavedGameBytes files;
  bool ok = false;
  // The limit is one record, so a longer file is refused here and a shorter one by the size check
  // in DecodeSavedGame.
  files.Game = ReadWhole(GameFile, kGameRecordSize, ok, fault);
  if (!ok) return false;
  files.Hero = ReadWhole(HeroFile, kHeroRecordSize, ok, fault);
  if (!ok) return false;
  // The greatest number of records also bounds the buffer, so the length of the file does not
  // decide how much memory is taken.
  files.Platforms = ReadWhole(PlatformsFile, kMaxSavedPlatforms * kPlatformRecordSize, ok, fault);
  if (!ok) return false;
  files.Bonuses = ReadWhole(BonusesFile, kMaxSavedBonuses * kBonusRecordSize, ok, fault);
  if (!ok) return false;
  files.Walkers = ReadWhole(EnemiesFile, kMaxSavedWalkers * kWalkerRecordSize, ok, fault);
  if (!ok) return false;
  if (!DecodeSavedGame(state, files, saved, fault)) return false;
  // Kept apart from fault, because a problem with the scene must not make the saved game look
  // unreadable.
  std::string sceneFault;
  std::vector<uint8_t> bytes = ReadWhole(kSceneFile, kMostSceneBytes, ok, sceneFault);
  TSceneRecord scene;
  // The scene is decoded last, as it is matched against the checked game and the digest. If the
  // file could not be read at all, for instance because it is missing, no message is printed.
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
    // Caught for each file separately, so that one that cannot be kept does not stop the rest.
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
  ApplyFields(kSceneHeadFields, *scene, game);
  if (game.FBlink > 0) iSpriteColorSet(game.FHero.FSprite, 1, 1, 1, 0.7f);
}

// Nothing is applied yet; a game already waiting is replaced.
void SetPendingSavedGame(TSavedGame saved) {
  PendingGame = std::move(saved);
}

void LoadGame() {
  ApplySavedGame(PendingGame);
  // Cleared first, so that a game without a scene record does not inherit the values of an earlier
  // resume.
  PendingRandomState.reset();
  PendingLayers.clear();
  PendingMenu.reset();
  if (PendingGame.Scene) {
    // Set aside instead of applied, because rebuilding the objects can itself draw random numbers.
    // The copies are made before PendingGame is emptied below.
    PendingRandomState = PendingGame.Scene->RandomState;
    PendingLayers = PendingGame.Scene->Layers;
    PendingMenu = PendingGame.Scene->Menu;
  }
  PendingGame = TSavedGame{};
}

void FinishResume() {
  // Restored after the objects exist, so that the numbers drawn while making them do not shift the
  // sequence the saved game would have gone on with.
  if (PendingRandomState) Randomize(*PendingRandomState);
  PendingRandomState.reset();
  const std::vector<THandle> sprites = LevelSprites(*Game);
  // Sprites and layers are paired by index, so they are used only when the counts agree.
  // Otherwise, as without a scene record, the sprites keep the visibility and priority they have.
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
  // Ends the life of what ResumedMenuScene points to, so the menu has to be taken over before this
  // call.
  PendingMenu.reset();
}

// Points into PendingMenu, which stays the owner. The result is null before LoadGame, after
// FinishResume, and for a game resumed without a scene record.
const TSceneMenu* ResumedMenuScene() {
  return PendingMenu ? &*PendingMenu : nullptr;
}
