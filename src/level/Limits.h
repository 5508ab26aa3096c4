// What a game in play can hold: the level's layout, the sizes of its objects, the reach of their
// moves, the counters and timers. The level generator, the hero, the walkers, the raven and the
// level flow take their values from here, and the saved-game loader accepts exactly what they can
// produce, so that the two cannot drift apart.
#pragma once

#include <algorithm>
#include <cstdint>

// ---- Levels and counters ------------------------------------------------------------------------

// The last level: after it the game goes on at this level, each time with a new layout.
inline constexpr int32_t kHighestLevel = 99;
inline constexpr int32_t kMaxLives = 3;
// The level's full time: 40 + 30 / level, longest on level 1.
inline constexpr double kLongestLevelTime = 40 + 30.0;
// The time-over and level-complete phases last this long; their timers stand at -1 when idle.
inline constexpr double kPhaseTime = 2;
// The snow bonus freezes the walkers this long; the freeze stands at -1 when idle.
inline constexpr double kFreezeTime = 5;
// The clock bonus stops the level's clock this long.
inline constexpr double kClockPauseTime = 5;
// After a lost life the hero blinks this long, and no bite hurts him meanwhile.
inline constexpr double kBlinkTime = 2.0;
// The level time and the freeze fall by one unit per 75 frames.
inline constexpr double kClockStep = 0.01333;
// The ship's descent and the hero's walk out of it, in frames.
inline constexpr int32_t kDescentFrames = 160;
inline constexpr int32_t kWalkOutFrames = 40;
inline constexpr double kWalkOutStep = 0.06;

// ---- Layout -------------------------------------------------------------------------------------

inline constexpr double kPlatformHalfHeight = 0.5;
inline constexpr double kPlatformHalfWidth = 2.75;

struct TLayoutSpot {
  double X, Y;
};
// The four fixed platforms on the left; the hero walks out onto the first.
inline constexpr TLayoutSpot kFixedPlatforms[4] = {{-10, -10.3}, {-16, -6.3}, {-11, -2}, {-15, 2.3}};
inline constexpr int kFixedPlatformCount = 4;

// Two columns of generated platforms, zig-zagging this far either side of the column's centre,
// each platform 5 to 5 + 99/300 units above the one below, from the column's start height up to
// a centre of at most kColumnTop. The first column holds 4 platforms and the second 5.
inline constexpr int kColumnCount = 2;
inline constexpr double kColumnX[kColumnCount] = {0, 12};
inline constexpr double kColumnStartY[kColumnCount] = {-14, -18};
inline constexpr int kColumnPlatforms[kColumnCount] = {4, 5};
inline constexpr double kColumnZigZag = 1.5;
inline constexpr double kPlatformRise = 5;
inline constexpr int kPlatformRiseDraws = 100;  // the extra rise is random 100 / 300
inline constexpr double kPlatformRiseExtra = (kPlatformRiseDraws - 1) / 300.0;
inline constexpr double kColumnTop = 9;
inline constexpr int kGeneratedPlatformCount = kColumnPlatforms[0] + kColumnPlatforms[1];
inline constexpr int kLevelPlatformCount = kFixedPlatformCount + kGeneratedPlatformCount;

// The highest and lowest platform centres the generator can place.
inline constexpr double kHighestPlatformY =
    std::max(kColumnStartY[0] + kColumnPlatforms[0] * (kPlatformRise + kPlatformRiseExtra),
             kColumnStartY[1] + kColumnPlatforms[1] * (kPlatformRise + kPlatformRiseExtra));
inline constexpr double kLowestPlatformY =
    std::min({kColumnStartY[0] + kPlatformRise, kColumnStartY[1] + kPlatformRise, kFixedPlatforms[0].Y});
// The outer ends of the leftmost and rightmost platforms.
inline constexpr double kPlatformsLeft = kFixedPlatforms[1].X - kPlatformHalfWidth;
inline constexpr double kPlatformsRight = kColumnX[1] + kColumnZigZag + kPlatformHalfWidth;

// ---- Diamonds and bonuses -----------------------------------------------------------------------

// Up to three diamonds per generated platform, up to 0.29 of its half width from its centre, then
// the five specials.
inline constexpr int kDiamondTriesPerPlatform = 3;
inline constexpr int kSpotDraws = 30;  // the offset is random 30 / 100 of the half width
inline constexpr double kFarthestSpot = (kSpotDraws - 1) / 100.0;
inline constexpr int kMaxDiamonds = kDiamondTriesPerPlatform * kGeneratedPlatformCount;
inline constexpr int kSpecialBonusCount = 5;
inline constexpr int kMaxBonuses = kMaxDiamonds + kSpecialBonusCount;
inline constexpr double kBonusHalfSize = 0.4;
inline constexpr double kBaloonHalfSize = 1.4;
// The raven's parcel: a bonus is delivered where the parcel touches a platform.
inline constexpr double kParcelHalfSize = 0.2;
// Objects stand this far above the platform top under them.
inline constexpr double kStandGap = 0.1;

// ---- The hero -----------------------------------------------------------------------------------

inline constexpr double kHeroHalfHeight = 1.6;
inline constexpr double kHeroHalfWidth = 0.8;
inline constexpr int32_t kHeroPictures = 8;
// He walks in steps of kHeroSubStep and stops once at or past the screen's edge.
inline constexpr double kScreenEdge = 16;
inline constexpr double kHeroSubStep = 0.03;
// A jump rises while its counter runs up to kRiseCounter; falls run it down (three at a time with
// Down held). Below kFallLimit the hero has fallen off the bottom of the screen.
inline constexpr int32_t kRiseCounter = 42;
inline constexpr double kFallLimit = -14;
inline constexpr double kFastestFallStep = 0.2;  // twice this per frame with Down held
// The rise of a whole jump (the sum of its steps, FallStep(0..41)).
inline constexpr double kJumpHeight = 5.45;
// The highest the hero's centre can be: a whole jump from the top of the highest platform.
inline constexpr double kHeroHighest =
    kHighestPlatformY + kPlatformHalfHeight + kHeroHalfHeight + kStandGap + kJumpHeight;
// The lowest: one fast step below the fall limit, before he is brought back.
inline constexpr double kHeroLowest = kFallLimit - 2 * kFastestFallStep;
// The lowest jump counter: a fall with Down held from the highest place to below the screen runs
// it down to about -205.
inline constexpr int32_t kLowestJumpCounter = -250;

// ---- The walkers --------------------------------------------------------------------------------

// At most one walker per generated platform.
inline constexpr int kMaxWalkers = kGeneratedPlatformCount;
inline constexpr double kWalkerHalfHeight = 0.6;
inline constexpr double kWalkerHalfWidth = 0.8;
// A leap climbs to 3 above its target (a little more after the last step of 0.2); the hop over a
// buried diamond rises 0.4.
inline constexpr double kWalkerHighest = kHighestPlatformY + 3 + 0.2;
inline constexpr double kWalkerLowest =
    kLowestPlatformY + kPlatformHalfHeight + kWalkerHalfHeight + kStandGap;
// A flight's end markers, in place of a point: x 100 after a leap, 101 after a hop.
inline constexpr double kLeapEndMarker = 100;
inline constexpr double kHopEndMarker = 101;
