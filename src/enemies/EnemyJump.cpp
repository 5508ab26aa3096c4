// The walker's leap: a target platform toward the hero and a tent-shaped flight onto its near end.
#include <algorithm>
#include <cmath>

#include "enemies/Enemy.h"
#include "level/Limits.h"

namespace {

// A target must lie wholly ahead, its near end more than this from the walker's centre.
constexpr double kGap = 0.5;
// The flight climbs and falls this much per point.
constexpr double kRise = 0.2;
// The walker lands this far inside the near end of the target.
constexpr double kLandInside = 0.3;

// The platform ahead, on the hero's side across and up-down, inside the search box; -1 for none.
int FindTarget(const TEnemy& walker, const TLevel& level, double heroX, double heroY) {
  const TBox search{walker.FY + 6, walker.FX - 8, walker.FY - 7, walker.FX + 8};
  return level.PlatformMet(search, 0, [&](const TPlatformBody& target) {
    bool ahead = walker.FFacing == 0 ? walker.FX > target.FX + target.FHalfWidth + kGap
                                     : walker.FX < target.FX - target.FHalfWidth - kGap;
    bool acrossAsHero = (walker.FX < heroX) == (walker.FX < target.FX);
    bool upDownAsHero = (walker.FY < heroY) == (walker.FY < target.FY);
    return ahead && acrossAsHero && upDownAsHero;
  });
}

// The number of points of a flight from height y up to the apex and down to the landing height.
int FlightPoints(double y, double apex, double landY) {
  int points = 0;
  for (; y < apex; ++points) y += kRise;
  for (; y > landY; ++points) y = std::max(y - kRise, landY);
  return points;
}

}  // namespace

bool TEnemy::PlanJump(TLevel& level) {
  const THeroBody& hero = level.Hero();
  double heroX = hero.X(), heroY = hero.Y();
  bool heroAhead = FFacing == 1 ? heroX > FX : heroX < FX;
  if (!heroAhead) return false;
  int targetIndex = FindTarget(*this, level, heroX, heroY);
  if (targetIndex < 0) return false;
  const TPlatformBody& home = level.Platform(FHome);
  const TPlatformBody& target = level.Platform(targetIndex);
  double apex = target.FY <= home.FY ? home.FY + 1.5 : target.FY + 3;
  bool forward = target.FX >= FX;
  double landX =
      forward ? target.FX - target.FHalfWidth + kLandInside : target.FX + target.FHalfWidth - kLandInside;
  double landY = target.Top() + FHalfHeight + kStandGap;
  // The path and its end marker must fit; a flight that would not is not flown.
  int points = FlightPoints(FY, apex, landY);
  if (points == 0 || points >= kPathCapacity) return false;
  // x reaches the landing point after as many points as the height difference holds rises, or
  // after 15 points when the heights differ by 2 or less; a flight with fewer points than that
  // moves x faster, so that it never ends short of the landing point, beside the target.
  double distance = std::abs(FX - landX);
  double height = std::abs(FY - landY);
  double step = height > 2 ? distance / (height / kRise) : distance / 15;
  step = std::max(step, distance / points);
  double x = FX, y = FY;
  auto moveX = [&] {
    if (step > std::abs(x - landX))
      x = landX;
    else
      x += landX >= FX ? step : -step;
  };
  int j = 1;
  while (y < apex) {
    y += kRise;
    moveX();
    FPath[j++] = TPathPoint{x, y};
  }
  while (y > landY) {
    y -= kRise;
    moveX();
    if (y < landY) y = landY;
    FPath[j++] = TPathPoint{x, y};
  }
  // The last point stands on the landing point, whatever rounding left of the last x step.
  FPath[j - 1].X = landX;
  FPath[j] = TPathPoint{kLeapEndMarker, 0};
  FPathIndex = 1;
  FHome = targetIndex;
  return true;
}
