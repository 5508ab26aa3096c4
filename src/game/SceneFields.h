// The fixed-size parts of "data\scene.dat" field by field (game/RecordFields.h): the values after
// the record's header, each object's entry of the lists and the menu's part, with the plain value
// each field keeps (game/SceneRecord.h), the live member it is copied from and to where that is a
// plain copy, and the reader's check. Reals are 64-bit, flags must be 0 or 1, and the checks have no
// tolerance. What links the parts (the lists' lengths, kinds and cargo against the saved game, the
// sprites' layers) stays in game/SceneRecord.cpp.
#pragma once

#include "game/Game.h"
#include "game/RecordFields.h"
#include "game/SceneRecord.h"
#include "level/Limits.h"

// Every animation steps at most every 250 ms: a longer age behaves like this one.
constexpr int32_t kLongestTickAge = 1000;
// Places and timers the game keeps well inside these bounds; anything outside is a damaged file.
constexpr double kFarthest = 64;
constexpr double kLongestTimer = 64;

constexpr TLimit kTickAge = Range(0, kLongestTickAge, "a tick age");

constexpr TLimit ScenePlace(const char* what) {
  return Within(-kFarthest, kFarthest, what);
}
constexpr TLimit SceneTimer(const char* what) {
  return Within(-kLongestTimer, kLongestTimer, what);
}

// After the magic, the version, the digest and the random generator's state.
using TSceneHeadFields = TFields<TSceneRecord, TGame>;
inline constexpr TSceneHeadFields::TEntry kSceneHeadFields[] = {
    TSceneHeadFields::Double<&TSceneRecord::ClockPause, &TGame::FClockPause>(0,
                                                                             SceneTimer("the clock pause")),
    TSceneHeadFields::Double<&TSceneRecord::Blink, &TGame::FBlink>(8, SceneTimer("the blink timer")),
    TSceneHeadFields::Int<&TSceneRecord::HeroTickAge>(16, kTickAge),
    TSceneHeadFields::Double<&TSceneRecord::HeroLandOffset>(
        20, Within(0, kFarthest, "the hero's landing offset")),
    TSceneHeadFields::Double<&TSceneRecord::HeroDustTimer>(28, SceneTimer("the dust timer")),
    TSceneHeadFields::Double<&TSceneRecord::SandclockPhase>(36, Within(0, 7, "the sand clock's phase")),
};
constexpr size_t kSceneHeadSize = 44;

// A bonus's picture is checked against its kind in the saved game.
using TSceneBonusFields = TFields<TSceneBonus, TBonus>;
inline constexpr TSceneBonusFields::TEntry kSceneBonusFields[] = {
    TSceneBonusFields::Byte<&TSceneBonus::Frame>(0),
    TSceneBonusFields::Int<&TSceneBonus::TickAge>(1, kTickAge),
    TSceneBonusFields::Double<&TSceneBonus::Sparkle, &TBonus::FSparkle>(5, SceneTimer("a sparkle timer")),
    TSceneBonusFields::Flag<&TSceneBonus::Carried, &TBonus::FCarried>(13, kBit),
    TSceneBonusFields::Double<&TSceneBonus::Buried>(14, SceneTimer("a burial timer")),
    TSceneBonusFields::Int<&TSceneBonus::Rise>(22, Range(-20, 9, "a diamond's dip")),
    TSceneBonusFields::Single<&TSceneBonus::SpriteX>(26, ScenePlace("a bonus's picture place")),
    TSceneBonusFields::Single<&TSceneBonus::SpriteY>(30, ScenePlace("a bonus's picture place")),
    TSceneBonusFields::Flag<&TSceneBonus::Shown>(34, kBit),
};
constexpr size_t kSceneBonusSize = 35;

using TSceneRingFields = TFields<TSceneRing, TBonusEmitter>;
inline constexpr TSceneRingFields::TEntry kSceneRingFields[] = {
    TSceneRingFields::Double<&TSceneRing::Life>(0, SceneTimer("a ring's life")),
    TSceneRingFields::Double<&TSceneRing::Alpha>(8, SceneTimer("a ring's fade")),
    TSceneRingFields::Double<&TSceneRing::Angle>(16, Within(0, 1e6, "a ring's angle")),
    TSceneRingFields::Double<&TSceneRing::Radius>(24, Within(0, 1e4, "a ring's radius")),
    TSceneRingFields::Double<&TSceneRing::CenterX>(32, Within(-200, 200, "a ring's centre")),
    TSceneRingFields::Double<&TSceneRing::CenterY>(40, Within(-200, 200, "a ring's centre")),
    TSceneRingFields::Flag<&TSceneRing::Shown>(48, kBit),
};
constexpr size_t kSceneRingSize = 49;

using TSceneWalkerFields = TFields<TSceneWalker, TEnemy>;
inline constexpr TSceneWalkerFields::TEntry kSceneWalkerFields[] = {
    TSceneWalkerFields::Int<&TSceneWalker::TickAge>(0, kTickAge),
    TSceneWalkerFields::Double<&TSceneWalker::ReturnTimer, &TEnemy::FReturnTimer>(
        4, SceneTimer("a return timer")),
    TSceneWalkerFields::Double<&TSceneWalker::PuffTimer, &TEnemy::FPuffTimer>(12, SceneTimer("a puff timer")),
    TSceneWalkerFields::Single<&TSceneWalker::Scale>(20, Within(0.5, 8, "a walker's scale")),
};
constexpr size_t kSceneWalkerSize = 24;

using TSceneCloudFields = TFields<TSceneCloud, TCloud>;
inline constexpr TSceneCloudFields::TEntry kSceneCloudFields[] = {
    TSceneCloudFields::Byte<&TSceneCloud::Direction, &TCloud::Direction>(0,
                                                                         Range(0, 1, "a cloud's direction")),
    TSceneCloudFields::Double<&TSceneCloud::Speed, &TCloud::Speed>(1, Within(0, 1, "a cloud's speed")),
    TSceneCloudFields::Byte<&TSceneCloud::Picture, &TCloud::Picture>(9, Range(1, 2, "a cloud's picture")),
    TSceneCloudFields::Single<&TSceneCloud::X>(10, ScenePlace("a cloud's place")),
    TSceneCloudFields::Single<&TSceneCloud::Y>(14, ScenePlace("a cloud's place")),
    TSceneCloudFields::Flag<&TSceneCloud::Shown>(18, kBit),
};
constexpr size_t kSceneCloudSize = 19;

// The raven's pictures switch from those it was made with, so its facing and frames are applied by
// the code; the cargo is checked against the saved bonuses.
using TSceneRavenFields = TFields<TSceneRaven, TRaven>;
inline constexpr TSceneRavenFields::TEntry kSceneRavenFields[] = {
    TSceneRavenFields::Byte<&TSceneRaven::Facing>(0, Range(0, 1, "the raven's facing")),
    TSceneRavenFields::Int<&TSceneRaven::TickAge>(1, kTickAge),
    TSceneRavenFields::Int<&TSceneRaven::ParcelTickAge>(5, kTickAge),
    TSceneRavenFields::Double<&TSceneRaven::X, &TRaven::FX>(9, ScenePlace("the raven's place")),
    TSceneRavenFields::Double<&TSceneRaven::Y, &TRaven::FY>(17, ScenePlace("the raven's place")),
    TSceneRavenFields::Double<&TSceneRaven::ParcelX, &TRaven::FParcelX>(25, ScenePlace("the parcel's place")),
    TSceneRavenFields::Double<&TSceneRaven::ParcelY, &TRaven::FParcelY>(33, ScenePlace("the parcel's place")),
    TSceneRavenFields::Double<&TSceneRaven::EndX, &TRaven::FEndX>(41, ScenePlace("the raven's way")),
    TSceneRavenFields::Double<&TSceneRaven::DropX, &TRaven::FDropX>(49, ScenePlace("the raven's way")),
    TSceneRavenFields::Int<&TSceneRaven::Frame>(57, Range(1, 6, "the raven's picture")),
    TSceneRavenFields::Int<&TSceneRaven::ParcelFrame>(61, Range(1, 7, "the parcel's picture")),
    TSceneRavenFields::Flag<&TSceneRaven::Landed, &TRaven::FLanded>(65, kBit),
    TSceneRavenFields::Flag<&TSceneRaven::Dropping, &TRaven::FDropping>(66, kBit),
    TSceneRavenFields::Flag<&TSceneRaven::Idle, &TRaven::FIdle>(67, kBit),
    TSceneRavenFields::Flag<&TSceneRaven::Shown>(68, kBit),
    TSceneRavenFields::Flag<&TSceneRaven::ParcelShown>(69, kBit),
    TSceneRavenFields::Int<&TSceneRaven::Cargo, &TRaven::FCargo>(
        70, Range(0, static_cast<double>(kMaxBonuses) - 1, "the raven's cargo")),
    TSceneRavenFields::Double<&TSceneRaven::PauseTimer, &TRaven::FPauseTimer>(
        74, SceneTimer("the raven's pause")),
};
constexpr size_t kSceneRavenSize = 82;

// The balloon's picture switches from the one it was made with, so its frame is applied by the code.
using TSceneBalloonFields = TFields<TSceneBalloon, TBaloon>;
inline constexpr TSceneBalloonFields::TEntry kSceneBalloonFields[] = {
    TSceneBalloonFields::Double<&TSceneBalloon::X, &TBaloon::FX>(0, ScenePlace("a balloon's place")),
    TSceneBalloonFields::Double<&TSceneBalloon::Y, &TBaloon::FY>(8, ScenePlace("a balloon's place")),
    TSceneBalloonFields::Flag<&TSceneBalloon::Taken, &TBaloon::FTaken>(16, kBit),
    TSceneBalloonFields::Flag<&TSceneBalloon::Shown>(17, kBit),
    TSceneBalloonFields::Byte<&TSceneBalloon::Frame>(18, Range(1, 7, "a balloon's picture")),
    TSceneBalloonFields::Int<&TSceneBalloon::TickAge>(19, kTickAge),
};
constexpr size_t kSceneBalloonSize = 23;

// The menu's part before its figures; the shell applies it.
using TSceneMenuFields = TFields<TSceneMenu, TSceneMenu>;
inline constexpr TSceneMenuFields::TEntry kSceneMenuFields[] = {
    TSceneMenuFields::Byte<&TSceneMenu::DialogSelected>(0, Range(1, 2, "the selected answer")),
    TSceneMenuFields::Flag<&TSceneMenu::Background>(1, kBit),
    TSceneMenuFields::Flag<&TSceneMenu::Decor>(2, kBit),
    TSceneMenuFields::Flag<&TSceneMenu::Sun>(3, kBit),
    TSceneMenuFields::Flag<&TSceneMenu::Cloud>(4, kBit),
    TSceneMenuFields::Double<&TSceneMenu::SunPhase>(5, Within(0, 26, "the sun's phase")),
    TSceneMenuFields::Double<&TSceneMenu::SunAngle>(13, Within(0, 361, "the sun's turn")),
    TSceneMenuFields::Int<&TSceneMenu::Companion1>(21, Range(-1, 3, "a companion")),
    TSceneMenuFields::Int<&TSceneMenu::Companion2>(25, Range(-1, 3, "a companion")),
};
constexpr size_t kSceneMenuSize = 29;

// Figures wait far outside the screen between their runs.
using TSceneFigureFields = TFields<TSceneFigure, TSceneFigure>;
inline constexpr TSceneFigureFields::TEntry kSceneFigureFields[] = {
    TSceneFigureFields::Double<&TSceneFigure::X>(0, Within(-200, 200, "a figure's place")),
    TSceneFigureFields::Double<&TSceneFigure::Y>(8, Within(-200, 200, "a figure's place")),
    TSceneFigureFields::Double<&TSceneFigure::TargetX>(16, Within(-200, 200, "a figure's way")),
    TSceneFigureFields::Byte<&TSceneFigure::Direction>(24, Range(0, 1, "a figure's direction")),
    TSceneFigureFields::Int<&TSceneFigure::Frame>(25, Range(1, 16, "a figure's picture")),
    TSceneFigureFields::Int<&TSceneFigure::TickAge>(29, kTickAge),
    TSceneFigureFields::Flag<&TSceneFigure::Shown>(33, kBit),
};
constexpr size_t kSceneFigureSize = 34;

static_assert(FindLayoutFault(kSceneHeadFields, kSceneHeadSize).Fault == TLayoutFault::None);
static_assert(FindLayoutFault(kSceneBonusFields, kSceneBonusSize).Fault == TLayoutFault::None);
static_assert(FindLayoutFault(kSceneRingFields, kSceneRingSize).Fault == TLayoutFault::None);
static_assert(FindLayoutFault(kSceneWalkerFields, kSceneWalkerSize).Fault == TLayoutFault::None);
static_assert(FindLayoutFault(kSceneCloudFields, kSceneCloudSize).Fault == TLayoutFault::None);
static_assert(FindLayoutFault(kSceneRavenFields, kSceneRavenSize).Fault == TLayoutFault::None);
static_assert(FindLayoutFault(kSceneBalloonFields, kSceneBalloonSize).Fault == TLayoutFault::None);
static_assert(FindLayoutFault(kSceneMenuFields, kSceneMenuSize).Fault == TLayoutFault::None);
static_assert(FindLayoutFault(kSceneFigureFields, kSceneFigureSize).Fault == TLayoutFault::None);
