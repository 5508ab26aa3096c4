// The saved-game records' and the scene record's descriptions walked field by field: every value
// lands in its own bytes and nowhere else and reads back, every live member a field names is its
// own, a description that does not cover its record byte for byte once is refused, and the scene
// record's reader holds its parts to their checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "game/RecordFields.h"
#include "game/SavedGameFields.h"
#include "game/SceneFields.h"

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
    case TStored::Double:
      return -1234.5625 - static_cast<double>(n);
    case TStored::Padding:
      break;
  }
  return 0;
}

// A probe value for the i-th value of a field that differs from what a new plain record holds.
template <class TSaved, class TLive>
double ProbeFor(const TField<TSaved, TLive>& field, size_t i, size_t n) {
  const double probe = Probe(field.Stored, n);
  if (probe != field.Get(TSaved{}, i)) return probe;
  return field.Stored == TStored::Flag ? 0 : probe + 1;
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
      const double value = ProbeFor(field, i, i);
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
  {
    SCOPED_TRACE("scene.dat");
    ExpectEveryValueInItsOwnBytes(kSceneHeadFields, kSceneHeadSize);
    ExpectEveryValueInItsOwnBytes(kSceneBonusFields, kSceneBonusSize);
    ExpectEveryValueInItsOwnBytes(kSceneRingFields, kSceneRingSize);
    ExpectEveryValueInItsOwnBytes(kSceneWalkerFields, kSceneWalkerSize);
    ExpectEveryValueInItsOwnBytes(kSceneCloudFields, kSceneCloudSize);
    ExpectEveryValueInItsOwnBytes(kSceneRavenFields, kSceneRavenSize);
    ExpectEveryValueInItsOwnBytes(kSceneBalloonFields, kSceneBalloonSize);
    ExpectEveryValueInItsOwnBytes(kSceneMenuFields, kSceneMenuSize);
    ExpectEveryValueInItsOwnBytes(kSceneFigureFields, kSceneFigureSize);
  }
}

// ---- The scene record's reader ------------------------------------------------------------------

void PutDouble(TBytes& bytes, size_t at, double value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

void PutInt(TBytes& bytes, size_t at, int32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// A level of one platform, one diamond, one walker, a cloud and the raven, and damaged copies of its
// scene record: each part's checks hold (flags 0 or 1, reals within their bounds without tolerance),
// and a record ending inside a part or going on past its end is refused.
TEST(SavedGameFieldsTest, TheSceneRecordIsTakenWholeAndItsPartsChecked) {
  TSavedGame saved;
  saved.Platforms.resize(1);
  saved.Bonuses.resize(1);
  saved.Bonuses[0].Kind = 1;
  saved.Walkers.resize(1);
  TSceneRecord scene;
  scene.Digest = 0x1234;
  scene.PlatformKinds = {2};
  scene.Bonuses.resize(1);
  scene.Bonuses[0].Frame = 1;
  scene.Rings.resize(1);
  scene.Walkers = {TSceneWalker{5, 0.5, -1, 1.5f}};
  scene.Clouds = {TSceneCloud{1, 1.0, 2, 3, 4, true}};
  scene.Raven = TSceneRaven{};
  scene.Layers.resize(LevelSpriteCount(scene));
  const TBytes good = EncodeScene(scene);

  // Where the parts lie: after the header, the head and each list's length.
  const size_t bonusAt = 18 + kSceneHeadSize + 2 + 1 + 2;
  const size_t walkerAt = bonusAt + kSceneBonusSize + 2 + kSceneRingSize + 2;
  const size_t cloudAt = walkerAt + kSceneWalkerSize + 2;
  const size_t ravenAt = cloudAt + kSceneCloudSize + 1;
  const struct {
    const char* what;
    void (*damage)(TBytes&, size_t bonus, size_t walker, size_t cloud, size_t raven);
    const char* fault;  // "" for a record taken
  } cases[] = {
      {"as written", [](TBytes&, size_t, size_t, size_t, size_t) {}, ""},
      {"a bonus carried by flag 2", [](TBytes& b, size_t at, size_t, size_t, size_t) { b[at + 13] = 2; },
       "data\\scene.dat: a flag is neither 0 nor 1"},
      {"a cloud's speed just past 1",
       [](TBytes& b, size_t, size_t, size_t at, size_t) { PutDouble(b, at + 1, std::nextafter(1.0, 2.0)); },
       "data\\scene.dat: a cloud's speed is out of range"},
      {"a walker's tick age 1001", [](TBytes& b, size_t, size_t at, size_t, size_t) { PutInt(b, at, 1001); },
       "data\\scene.dat: a tick age is out of range"},
      {"the raven's place NaN",
       [](TBytes& b, size_t, size_t, size_t, size_t at) { PutDouble(b, at + 9, std::nan("")); },
       "data\\scene.dat: the raven's place is out of range"},
      {"ending inside the raven", [](TBytes& b, size_t, size_t, size_t, size_t at) { b.resize(at + 10); },
       "data\\scene.dat: ends early"},
      {"a byte more", [](TBytes& b, size_t, size_t, size_t, size_t) { b.push_back(0); },
       "data\\scene.dat: is longer than its contents"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TBytes bytes = good;
    c.damage(bytes, bonusAt, walkerAt, cloudAt, ravenAt);
    TSceneRecord read;
    std::string fault;
    const bool taken = DecodeScene(bytes, saved, scene.Digest, read, fault);
    EXPECT_EQ(taken, *c.fault == 0);
    EXPECT_EQ(fault, c.fault);
    if (taken) {
      EXPECT_EQ(EncodeScene(read), bytes);
      EXPECT_EQ(read.Walkers[0].PuffTimer, -1);
      EXPECT_EQ(read.Clouds[0].Picture, 2);
    } else {
      EXPECT_TRUE(read.PlatformKinds.empty() && read.Layers.empty()) << "nothing of it is kept";
    }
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
    fields[n].Set(one, 0, ProbeFor(fields[n], 0, n));
    ApplyFields(fields, one, live);
    TSaved back{};
    CaptureFields(fields, live, back);
    for (size_t m = 0; m < N; ++m) {
      if (fields[m].Get == nullptr) continue;
      EXPECT_EQ(fields[m].Get(back, 0), fields[m].Get(m == n ? one : TSaved{}, 0)) << "at " << fields[m].At;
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
  ExpectEachLiveMemberItsOwn(kSceneHeadFields, *Game);
  ExpectEachLiveMemberItsOwn(kSceneBonusFields, static_cast<TBonus&>(diamond));
  ExpectEachLiveMemberItsOwn(kSceneWalkerFields, static_cast<TEnemy&>(mouse));
  TCloud cloud;
  ExpectEachLiveMemberItsOwn(kSceneCloudFields, cloud);
  TRaven raven;
  ExpectEachLiveMemberItsOwn(kSceneRavenFields, raven);
  TBaloon balloon;
  ExpectEachLiveMemberItsOwn(kSceneBalloonFields, balloon);
}

}  // namespace
