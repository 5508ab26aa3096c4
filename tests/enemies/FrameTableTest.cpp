// Each walker kind's frame table holds exactly the blocks of its pack that the kind's numbers use
// (walk, jump, bite and fade, both facings), counted from 1, and every picture of a walker made
// from it is there.
#include <iterator>

#include "enemies/Enemy.h"
#include "game/LevelFixture.h"

namespace {

using FrameTableTest = LevelTest;

template <typename Kind, size_t N>
void ExpectWholeTable(const TPackBlock (&table)[N], const char* pack) {
  const TEnemyKindTable& kind = EnemyKindTable(Kind().Kind());
  SCOPED_TRACE(kind.Name);
  ASSERT_EQ(std::size(table), static_cast<size_t>(WalkerBlockCount(Kind().Kind()) + 1));
  EXPECT_EQ(table[0].Data, nullptr);
  for (size_t b = 1; b < N; ++b) EXPECT_NE(table[b].Data, nullptr) << "block " << b;
  // The pack holds no entry past the table's last block.
  TPackBlock past;
  LoadPackEntry(past, static_cast<int32_t>(N - 1), pack);
  EXPECT_EQ(past.Data, nullptr);
  FreePackBlock(past);

  Kind walker;
  walker.Init(*Game);
  const int counts[] = {kind.Walk, TEnemy::kJumpFrames, kind.Bite, kind.Fade};
  using Set = THandle[2][TEnemy::kMaxFrames + 1];
  const Set* sets[] = {&walker.FWalkFrames, &walker.FJumpFrames, &walker.FAttackFrames, &walker.FFadeFrames};
  for (int s = 0; s < 4; ++s)
    for (int facing = 0; facing < 2; ++facing)
      for (int f = 1; f <= counts[s]; ++f)
        EXPECT_NE((*sets[s])[facing][f], 0) << s << " " << facing << " " << f;
}

TEST_F(FrameTableTest, EveryWalkerKindsTableHoldsItsWholePackAndNothingMore) {
  ExpectWholeTable<TCangoroo>(Game->FCangorooFrames, "data\\Cangoroo.dat");
  ExpectWholeTable<TMouse>(Game->FMouseFrames, "data\\Mouse.dat");
  ExpectWholeTable<TBlue>(Game->FBlueFrames, "data\\Blue.dat");
  ExpectWholeTable<TToothy>(Game->FToothyFrames, "data\\Toothy.dat");
}

}  // namespace
