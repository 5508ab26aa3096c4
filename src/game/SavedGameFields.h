// The five saved-game records, field by field (game/RecordFields.h): the bytes of each file, the
// plain value each field keeps (game/SavedGame.h), the live member it is copied from and to where
// that is a plain copy, and the loader's check of it. Every byte of a record is named here once,
// padding included, and the description is checked at compile time to cover the record exactly.
// What a check needs beyond its field (the state, the record's other fields, the platforms) comes
// through a bounds function.
#pragma once

#include <limits>
#include <optional>

#include "core/GameState.h"
#include "game/Game.h"
#include "game/RecordFields.h"
#include "game/SavedGame.h"
#include "level/Limits.h"
#include "level/Units.h"

constexpr uint8_t kMaxNameLength = 10;

// A time over on level 1 leaves level 0 until the level start raises it again.
inline std::optional<TBounds> LevelBounds(const TLoad& load, const TSavedGame&, size_t) {
  return TBounds{load.State == gsLevelStart ? 0.0 : 1.0, kHighestLevel};
}

// The name entry and the score question need the row the new score takes.
inline std::optional<TBounds> RecordRowBounds(const TLoad& load, const TSavedGame&, size_t) {
  return TBounds{NeedsRecordRow(load.State) ? 1.0 : 0.0, 10};
}

// An end marker of a flight (its x the marker, its y 0) stands outside the platforms.
inline bool FlightEnd(const TSavedWalker& walker, size_t k) {
  const double x = walker.PathX[k];
  return (x == kLeapEndMarker || x == kHopEndMarker) && walker.PathY[k] == 0;
}
inline std::optional<TBounds> FlightXBounds(const TLoad&, const TSavedWalker& walker, size_t k) {
  if (FlightEnd(walker, k)) return std::nullopt;
  return TBounds{kPlatformsLeft, kPlatformsRight};
}
inline std::optional<TBounds> FlightYBounds(const TLoad&, const TSavedWalker& walker, size_t k) {
  if (FlightEnd(walker, k)) return std::nullopt;
  return TBounds{kWalkerLowest, kWalkerHighest};
}

// A walker that never jumped has no flight yet (index 0); one in flight is on a point of it.
inline std::optional<TBounds> FlightPointBounds(const TLoad&, const TSavedWalker& walker, size_t) {
  return TBounds{walker.InFlight ? 1.0 : 0.0, kSavedPathPoints};
}

inline std::optional<TBounds> HomeBounds(const TLoad& load, const TSavedWalker&, size_t) {
  return TBounds{0, static_cast<double>(load.Platforms) - 1};
}

// "data\game.dat". Level, score, lives, the high-score row, the name and the backgrounds are put
// through the game's own setters and places (game/SavedGame.cpp).
using TGameFields = TFields<TSavedGame, TGame>;
inline constexpr TGameFields::TEntry kGameFields[] = {
    TGameFields::Int<&TSavedGame::Level>(0, Range(LevelBounds, "the level")),
    // The game never holds a negative score (SetScore turns one away, which would leave the last
    // game's score in place).
    TGameFields::Int<&TSavedGame::Score>(4, Range(0, std::numeric_limits<int32_t>::max(), "the score")),
    TGameFields::Int<&TSavedGame::NewRecordRow>(8, Range(RecordRowBounds, "the high-score row")),
    TGameFields::Int<&TSavedGame::Lives>(12, Range(1, kMaxLives, "the number of lives")),
    TGameFields::Part<TStored::Byte, &TSavedGame::Name, &TShortString10::Length>(
        16, Range(0, kMaxNameLength, "the name's length")),
    TGameFields::Part<TStored::Byte, &TSavedGame::Name, &TShortString10::Chars>(17).Every(1),
    TGameFields::Padding(27, 1),
    // The level's background is moved to the centre, and the others never leave it.
    TGameFields::Part<TStored::Single, &TSavedGame::Backgrounds, &Vector2::x>(28, Exactly(0, "a background"))
        .Every(8),
    TGameFields::Part<TStored::Single, &TSavedGame::Backgrounds, &Vector2::y>(32, Exactly(0, "a background"))
        .Every(8),
    TGameFields::Int<&TSavedGame::UfoCounter, &TGame::FUfoCounter>(
        52, Range(0, kDescentFrames, "the descent counter")),
    TGameFields::Int<&TSavedGame::WalkCounter, &TGame::FWalkCounter>(
        56, Range(0, kWalkOutFrames, "the walk-out counter")),
    TGameFields::Flag<&TSavedGame::WalkStarted, &TGame::FWalkStarted>(60),
    TGameFields::Flag<&TSavedGame::Intro, &TGame::FIntro>(61),
    TGameFields::Flag<&TSavedGame::IntroRequest, &TGame::FIntroRequest>(62),
    TGameFields::Flag<&TSavedGame::HeroInactive, &TGame::FHeroInactive>(63),
    TGameFields::Flag<&TSavedGame::TimeOver, &TGame::FTimeOver>(64),
    TGameFields::Padding(65, 7),
    // Idle timers stand at -1; running ones fall to just below 0 before their phase ends.
    TGameFields::Real<&TSavedGame::TimeOverTimer, &TGame::FTimeOverTimer>(
        72, Reach(-1, kPhaseTime, "the time-over timer")),
    TGameFields::Flag<&TSavedGame::LevelDone, &TGame::FLevelDone>(82),
    TGameFields::Padding(83, 5),
    TGameFields::Real<&TSavedGame::LevelDoneTimer, &TGame::FLevelDoneTimer>(
        88, Reach(-1, kPhaseTime, "the level-complete timer")),
    TGameFields::Padding(98, 6),
    TGameFields::Real<&TSavedGame::TimeLeft, &TGame::FTimeLeft>(
        104, Reach(-kClockStep, kLongestLevelTime, "the time left")),
    TGameFields::Padding(114, 6),
    TGameFields::Real<&TSavedGame::TimeLimit, &TGame::FTimeLimit>(
        120, Reach(0, kLongestLevelTime + 0.1, "the time limit")),
    TGameFields::Padding(130, 6),
    TGameFields::Real<&TSavedGame::Freeze, &TGame::FFreeze>(136, Reach(-1, kFreezeTime, "the freeze")),
    TGameFields::Padding(146, 6),
};

// "data\hero.dat". The landing offset is written but the scene record's is the one applied.
using THeroFields = TFields<TSavedHero, THero>;
inline constexpr THeroFields::TEntry kHeroFields[] = {
    THeroFields::Real<&TSavedHero::X, &THero::FX>(
        0, Reach(-kScreenEdge - kHeroSubStep, kScreenEdge + kHeroSubStep, "the hero")),
    THeroFields::Real<&TSavedHero::Y, &THero::FY>(10, Reach(kHeroLowest, kHeroHighest, "the hero")),
    THeroFields::Padding(20, 4),
    THeroFields::Real<&TSavedHero::HalfHeight, &THero::FHalfHeight>(
        24, Exactly(kHeroHalfHeight, "the hero's height")),
    THeroFields::Real<&TSavedHero::HalfWidth, &THero::FHalfWidth>(
        34, Exactly(kHeroHalfWidth, "the hero's width")),
    THeroFields::Byte<&TSavedHero::Facing, &THero::FFacing>(44, Range(0, 1, "the hero's facing")),
    THeroFields::Padding(45, 3),
    THeroFields::Int<&TSavedHero::Frame, &THero::FFrame>(48, Range(1, kHeroPictures, "the hero's picture")),
    THeroFields::Int<&TSavedHero::JumpCounter, &THero::FJumpCounter>(
        52, Range(kLowestJumpCounter, kRiseCounter, "the hero's jump counter")),
    THeroFields::Flag<&TSavedHero::Walking, &THero::FWalking>(56),
    THeroFields::Flag<&TSavedHero::Falling, &THero::FFalling>(57),
    THeroFields::Flag<&TSavedHero::Rising, &THero::FRising>(58),
    THeroFields::Flag<&TSavedHero::Dying, &THero::FDying>(59),
    THeroFields::Padding(60, 1),
    THeroFields::Flag<&TSavedHero::JumpStart, &THero::FJumpStart>(61),
    THeroFields::Flag<&TSavedHero::Landing, &THero::FLanding>(62),
    THeroFields::Flag<&TSavedHero::Cheering, &THero::FCheering>(63),
    THeroFields::Constant(TStored::Real, 64, 0),
    THeroFields::Padding(74, 6),
    THeroFields::Real<&TSavedHero::LandOffset>(80),
    THeroFields::Padding(90, 6),
};

// "data\platforms.dat", one record per platform.
using TPlatformFields = TFields<TSavedPlatform, TPlatform>;
inline constexpr TPlatformFields::TEntry kPlatformFields[] = {
    TPlatformFields::Real<&TSavedPlatform::X, &TPlatform::FX>(0),
    TPlatformFields::Real<&TSavedPlatform::Y, &TPlatform::FY>(10),
    TPlatformFields::Padding(20, 4),
    TPlatformFields::Real<&TSavedPlatform::HalfHeight, &TPlatform::FHalfHeight>(
        24, Exactly(kPlatformHalfHeight, "a platform's height")),
    TPlatformFields::Real<&TSavedPlatform::HalfWidth, &TPlatform::FHalfWidth>(
        34, Exactly(kPlatformHalfWidth, "a platform's width")),
    TPlatformFields::Padding(44, 4),
    TPlatformFields::Constant(TStored::Byte, 48, 0),
    TPlatformFields::Constant(TStored::Byte, 49, 1),
    TPlatformFields::Padding(50, 2),
    TPlatformFields::Constant(TStored::Int, 52, 20),
    TPlatformFields::Constant(TStored::Int, 56, 0),
    TPlatformFields::Padding(60, 4),
};

// "data\bonuses.dat", one record per bonus. The kind picks the class the bonus is made of.
using TBonusFields = TFields<TSavedBonus, TBonus>;
inline constexpr TBonusFields::TEntry kBonusFields[] = {
    TBonusFields::Int<&TSavedBonus::Kind>(0, Range(1, 6, "a bonus kind")),
    TBonusFields::Padding(4, 4),
    TBonusFields::Real<&TSavedBonus::X, &TBonus::FX>(8),
    TBonusFields::Real<&TSavedBonus::Y, &TBonus::FY>(18),
    TBonusFields::Padding(28, 4),
    TBonusFields::Real<&TSavedBonus::HalfHeight, &TBonus::FHalfHeight>(
        32, Exactly(kBonusHalfSize, "a bonus's height")),
    TBonusFields::Real<&TSavedBonus::HalfWidth, &TBonus::FHalfWidth>(
        42, Exactly(kBonusHalfSize, "a bonus's width")),
    TBonusFields::Flag<&TSavedBonus::Taken, &TBonus::FTaken>(52),
    TBonusFields::Padding(53, 3),
};

// "data\enemies.dat", one record per walker. The kind picks the class the walker is made of; the
// flight is the walker's path points 1..100.
using TWalkerFields = TFields<TSavedWalker, TEnemy>;
inline constexpr TWalkerFields::TEntry kWalkerFields[] = {
    TWalkerFields::Byte<&TSavedWalker::Kind>(0, Range(1, 4, "a walker kind")),
    TWalkerFields::Padding(1, 7),
    // On the platforms, or on a leap between them.
    TWalkerFields::Real<&TSavedWalker::X, &TEnemy::FX>(8, Reach(kPlatformsLeft, kPlatformsRight, "a walker")),
    TWalkerFields::Real<&TSavedWalker::Y, &TEnemy::FY>(18, Reach(kWalkerLowest, kWalkerHighest, "a walker")),
    TWalkerFields::Flag<&TSavedWalker::Gone, &TEnemy::FGone>(28),
    TWalkerFields::Flag<&TSavedWalker::Fading, &TEnemy::FFading>(29),
    TWalkerFields::Flag<&TSavedWalker::InFlight, &TEnemy::FInFlight>(30),
    TWalkerFields::Flag<&TSavedWalker::JumpStart, &TEnemy::FJumpStart>(31),
    TWalkerFields::Flag<&TSavedWalker::Landing, &TEnemy::FLanding>(32),
    TWalkerFields::Flag<&TSavedWalker::FadeOut, &TEnemy::FFadeOut>(33),
    TWalkerFields::Flag<&TSavedWalker::Attacking, &TEnemy::FAttacking>(34),
    TWalkerFields::Constant(TStored::Byte, 35, 0),
    TWalkerFields::Int<&TSavedWalker::Frame, &TEnemy::FFrame>(
        36, Range(1, TEnemy::kMaxFrames, "a walker's picture")),
    TWalkerFields::Byte<&TSavedWalker::Facing, &TEnemy::FFacing>(40, Range(0, 1, "a walker's facing")),
    TWalkerFields::Padding(41, 7),
    TWalkerFields::Real<&TSavedWalker::PathX>(48, Reach(FlightXBounds, "a walker's flight")).Every(24),
    TWalkerFields::Real<&TSavedWalker::PathY>(58, Reach(FlightYBounds, "a walker's flight")).Every(24),
    TWalkerFields::Padding(68, 4, kSavedPathPoints, 24),
    TWalkerFields::Int<&TSavedWalker::PathIndex, &TEnemy::FPathIndex>(
        2448, Range(FlightPointBounds, "a walker's flight point")),
    TWalkerFields::Int<&TSavedWalker::Home, &TEnemy::FHome>(2452, Range(HomeBounds, "a walker's platform")),
};

static_assert(FindLayoutFault(kGameFields, kGameRecordSize).Fault == TLayoutFault::None);
static_assert(FindLayoutFault(kHeroFields, kHeroRecordSize).Fault == TLayoutFault::None);
static_assert(FindLayoutFault(kPlatformFields, kPlatformRecordSize).Fault == TLayoutFault::None);
static_assert(FindLayoutFault(kBonusFields, kBonusRecordSize).Fault == TLayoutFault::None);
static_assert(FindLayoutFault(kWalkerFields, kWalkerRecordSize).Fault == TLayoutFault::None);
