// The saved-game records' descriptions walked field by field: every value lands in its own bytes
// and nowhere else and reads back, every live member a field names is its own, and a description
// that does not cover its record byte for byte once is refused.
#include <gtest/gtest.h>

#include <vector>

#include "LevelFixture.h"
#include "game/RecordFields.h"
#include "game/SavedGameFields.h"

namespace {

using TBytes = std::vector<uint8_t>;

// A value of the stored type that no plain record holds by default, different for each n.
double Probe(TStored stored, size_t n) {
  switch (stored) {
    case TStored::Flag:
      return 1;
    case TStored::Byte:
      return static_cast<double>(0x41 + n % 0x80);
    case TStored::Int:
      return -100000.0 - 7.0 * static_cast<double>(n);
    case TStored::Single:
      return 3.25 + 0.5 * static_cast<double>(n % 64);
    case TStored::Real:
      return -1234.5625 - static_cast<double>(n);
    case TStored::Padding:
      break;
  }
  return 0;
}

template <class TSaved, class TLive, size_t N>
TBytes Encode(const TField<TSaved, TLive> (&fields)[N], size_t size, const TSaved& saved) {
  TBytes bytes(size, 0);
  EncodeFields(fields, saved, bytes.data());
  return bytes;
}

// Each value of each field set alone: only its own bytes change, and reading them gives it back
// with every other value as it was.
template <class TSaved, class TLive, size_t N>
void ExpectEveryValueInItsOwnBytes(const TField<TSaved, TLive> (&fields)[N], size_t size) {
  const TBytes blank = Encode(fields, size, TSaved{});
  for (const auto& field : fields) {
    if (field.Set == nullptr) continue;
    for (size_t i = 0; i < field.Count; ++i) {
      const size_t from = field.At + i * field.Stride, to = from + field.Size;
      SCOPED_TRACE(testing::Message() << "the field at " << field.At << ", value " << i);
      const double value = Probe(field.Stored, i);
      TSaved saved{};
      field.Set(saved, i, value);
      const TBytes bytes = Encode(fields, size, saved);
      bool changed = false;
      for (size_t b = 0; b < size; ++b) {
        if (bytes[b] == blank[b]) continue;
        EXPECT_TRUE(b >= from && b < to) << "byte " << b << " changed";
        changed = true;
      }
      EXPECT_TRUE(changed);
      TSaved read{};
      DecodeFields(fields, bytes.data(), read);
      EXPECT_EQ(field.Get(read, i), value);
      EXPECT_EQ(Encode(fields, size, read), bytes);
    }
  }
}

TEST(SavedGameFieldsTest, EveryValueLandsInItsOwnBytesAndReadsBack) {
  {
    SCOPED_TRACE("game.dat");
    ExpectEveryValueInItsOwnBytes(kGameFields, kGameRecordSize);
  }
  {
    SCOPED_TRACE("hero.dat");
    ExpectEveryValueInItsOwnBytes(kHeroFields, kHeroRecordSize);
  }
  {
    SCOPED_TRACE("platforms.dat");
    ExpectEveryValueInItsOwnBytes(kPlatformFields, kPlatformRecordSize);
  }
  {
    SCOPED_TRACE("bonuses.dat");
    ExpectEveryValueInItsOwnBytes(kBonusFields, kBonusRecordSize);
  }
  {
    SCOPED_TRACE("enemies.dat");
    ExpectEveryValueInItsOwnBytes(kWalkerFields, kWalkerRecordSize);
  }
}

// ---- The description's own check --------------------------------------------------------------

struct TProbe {
  int32_t A = 0;
  double B = 0;
  bool C = false;
  uint8_t D[3] = {};
};
using TProbeFields = TFields<TProbe, TProbe>;
constexpr size_t kProbeSize = 20;

constexpr TProbeFields::TEntry kWhole[] = {
    TProbeFields::Int<&TProbe::A>(0),
    TProbeFields::Real<&TProbe::B>(4),
    TProbeFields::Flag<&TProbe::C>(14),
    TProbeFields::Padding(15, 1),
    TProbeFields::Part<TStored::Byte, &TProbe::D>(16).Every(1),
    TProbeFields::Constant(TStored::Byte, 19, 7),
};
constexpr TProbeFields::TEntry kOverlap[] = {
    TProbeFields::Int<&TProbe::A>(0),
    TProbeFields::Real<&TProbe::B>(3),
    TProbeFields::Flag<&TProbe::C>(14),
    TProbeFields::Padding(13, 3),
    TProbeFields::Part<TStored::Byte, &TProbe::D>(16).Every(1),
};
constexpr TProbeFields::TEntry kGap[] = {
    TProbeFields::Int<&TProbe::A>(0),
    TProbeFields::Real<&TProbe::B>(4),
    TProbeFields::Flag<&TProbe::C>(14),
    TProbeFields::Part<TStored::Byte, &TProbe::D>(16).Every(1),
    TProbeFields::Constant(TStored::Byte, 19, 7),
};
constexpr TProbeFields::TEntry kPastEnd[] = {
    TProbeFields::Int<&TProbe::A>(0),
    TProbeFields::Real<&TProbe::B>(4),
    TProbeFields::Flag<&TProbe::C>(14),
    TProbeFields::Padding(15, 1),
    TProbeFields::Part<TStored::Byte, &TProbe::D>(16).Every(2),
};
constexpr TProbeFields::TEntry kWrongType[] = {
    TProbeFields::Int<&TProbe::A>(0), TProbeFields::Int<&TProbe::B>(4),
    TProbeFields::Padding(8, 6),      TProbeFields::Flag<&TProbe::C>(14),
    TProbeFields::Padding(15, 1),     TProbeFields::Part<TStored::Byte, &TProbe::D>(16).Every(1),
    TProbeFields::Padding(19, 1),
};
constexpr TProbeFields::TEntry kNoStride[] = {
    TProbeFields::Int<&TProbe::A>(0),
    TProbeFields::Real<&TProbe::B>(4),
    TProbeFields::Flag<&TProbe::C>(14),
    TProbeFields::Padding(15, 1),
    TProbeFields::Part<TStored::Byte, &TProbe::D>(16),
    TProbeFields::Padding(17, 3),
};

TEST(SavedGameFieldsTest, ADescriptionThatDoesNotCoverItsRecordOnceIsRefused) {
  const struct {
    const char* what;
    TLayoutCheck found;
    TLayoutFault fault;
    size_t at;
  } cases[] = {
      {"whole", FindLayoutFault(kWhole, kProbeSize), TLayoutFault::None, 0},
      {"a real over the integer's last byte", FindLayoutFault(kOverlap, kProbeSize), TLayoutFault::Overlap,
       3},
      {"the padding byte left out", FindLayoutFault(kGap, kProbeSize), TLayoutFault::Gap, 15},
      {"a row running past the end", FindLayoutFault(kPastEnd, kProbeSize), TLayoutFault::PastEnd, 20},
      {"a real member stored as an integer", FindLayoutFault(kWrongType, kProbeSize), TLayoutFault::WrongType,
       4},
      {"a row without its stride", FindLayoutFault(kNoStride, kProbeSize), TLayoutFault::NoStride, 16},
      {"a record longer than its fields", FindLayoutFault(kWhole, kProbeSize + 1), TLayoutFault::Gap, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.found.Fault, c.fault);
    EXPECT_EQ(c.found.At, c.at);
  }
  // The constant is written, the padding is zeros, and reading takes neither.
  TProbe probe{};
  probe.A = -2;
  TBytes bytes(kProbeSize, 0xEE);
  EncodeFields(kWhole, probe, bytes.data());
  EXPECT_EQ(bytes[19], 7);
  EXPECT_EQ(bytes[15], 0xEE) << "padding is left as the zeroed buffer has it";
  EXPECT_EQ((TBytes{bytes.begin(), bytes.begin() + 4}), (TBytes{0xFE, 0xFF, 0xFF, 0xFF}));
}

// ---- The live members ---------------------------------------------------------------------------

// Each linked value set alone, put into a live object and taken back: it alone comes back, so no two
// fields share a live member. Linked fields are copied both ways; the others are left to the code.
template <class TSaved, class TLive, size_t N>
void ExpectEachLiveMemberItsOwn(const TField<TSaved, TLive> (&fields)[N], TLive& live) {
  for (const auto& field : fields) EXPECT_EQ(field.Capture != nullptr, field.Apply != nullptr) << field.At;
  for (size_t n = 0; n < N; ++n) {
    if (fields[n].Apply == nullptr) continue;
    SCOPED_TRACE(testing::Message() << "the field at " << fields[n].At);
    ApplyFields(fields, TSaved{}, live);
    TSaved one{};
    fields[n].Set(one, 0, Probe(fields[n].Stored, n));
    ApplyFields(fields, one, live);
    TSaved back{};
    CaptureFields(fields, live, back);
    for (size_t m = 0; m < N; ++m) {
      if (fields[m].Get == nullptr) continue;
      EXPECT_EQ(fields[m].Get(back, 0), m == n ? Probe(fields[m].Stored, m) : 0) << "at " << fields[m].At;
    }
  }
}

class SavedGameLiveFieldsTest : public LevelTest {};

TEST_F(SavedGameLiveFieldsTest, EachFieldCopiesItsOwnLiveMember) {
  ExpectEachLiveMemberItsOwn(kGameFields, *Game);
  ExpectEachLiveMemberItsOwn(kHeroFields, Game->FHero);
  TPlatform platform;
  ExpectEachLiveMemberItsOwn(kPlatformFields, platform);
  TDiamond diamond;
  ExpectEachLiveMemberItsOwn(kBonusFields, static_cast<TBonus&>(diamond));
  TMouse mouse;
  ExpectEachLiveMemberItsOwn(kWalkerFields, static_cast<TEnemy&>(mouse));
}

}  // namespace
