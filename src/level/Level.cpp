/*
 * Searches walkers, bonuses and balloons by index through the virtual accessors, so the same code
 * serves any implementation. Where several match, the lowest index wins.
 */
#include "level/Level.h"

TWalkerBody* TLevel::WalkerStruck(const TBox& box) {
  for (int w = 0; w < WalkerCount(); ++w) {
    TWalkerBody& walker = Walker(w);
    // A walker box from 1 to 2 is struck up to height 3.5.
    if (walker.Strikable() && Meets(walker, box, kStrikeReach)) return &walker;
  }
  return nullptr;
}

int TLevel::BonusMet(const TBox& box, std::optional<TBonusKind> kind, double reach) {
  for (int b = 0; b < BonusCount(); ++b) {
    const TBonusBody& bonus = Bonus(b);
    if (kind && bonus.Kind() != *kind) continue;
    if (!bonus.FTaken && Meets(bonus, box, reach)) return b;
  }
  return -1;
}

int TLevel::BaloonMet(const TBox& box) {
  for (int b = 0; b < BaloonCount(); ++b)
    if (!Baloon(b).FTaken && Meets(Baloon(b), box, 0)) return b;
  return -1;
}

bool TLevel::SpecialInPlay() {
  for (int b = 0; b < BonusCount(); ++b)
    if (Bonus(b).Kind() != TBonusKind::Diamond && !Bonus(b).FTaken) return true;
  return false;
}

int TLevel::FirstBonusOf(TBonusKind kind) {
  for (int b = 0; b < BonusCount(); ++b)
    if (Bonus(b).Kind() == kind) return b;
  return -1;
}
