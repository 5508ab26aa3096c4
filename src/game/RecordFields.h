// Fixed-size records described field by field. A field says where its value lies, how it is stored,
// which member of the plain record holds it, which member of the live object it is captured from and
// applied to (when that is a plain copy), and what the loader requires of it. One walk of a
// description writes a record, another reads it, another checks it; a description is itself checked
// to cover its record byte for byte, every byte once (FindLayoutFault).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "game/Extended.h"

// How a value is stored: a byte; a flag (written 0 or 1; any byte but 0 reads as set, and the check
// kBit takes only 0 or 1); a 32-bit integer or real, little-endian; a 10-byte extended real
// (game/Extended.h); a 64-bit real, little-endian. Padding is written as zeros and never read.
enum class TStored : uint8_t { Padding, Byte, Flag, Int, Single, Real, Double };

constexpr size_t StoredSize(TStored stored) {
  switch (stored) {
    case TStored::Byte:
    case TStored::Flag:
      return 1;
    case TStored::Int:
    case TStored::Single:
      return 4;
    case TStored::Real:
      return kExtendedSize;
    case TStored::Double:
      return 8;
    case TStored::Padding:
      break;
  }
  return 0;
}

// The stored form a member of type T takes; Padding for a type no field can hold.
template <class T>
constexpr TStored NaturalStored() {
  if constexpr (std::is_same_v<T, bool>) return TStored::Flag;
  if constexpr (std::is_same_v<T, uint8_t>) return TStored::Byte;
  if constexpr (std::is_same_v<T, int32_t>) return TStored::Int;
  if constexpr (std::is_same_v<T, float>) return TStored::Single;
  if constexpr (std::is_same_v<T, double>) return TStored::Real;
  return TStored::Padding;
}

// A member of the type whose natural form is `natural` can be stored as `stored`: as that form, or a
// double as a 64-bit real too.
constexpr bool StoredFits(TStored stored, TStored natural) {
  return stored == natural || (natural == TStored::Real && stored == TStored::Double);
}

// What the loader knows besides the record: the state the game was saved in and how many platforms
// the saved level has.
struct TLoad {
  uint8_t State = 0;
  size_t Platforms = 0;
};

// The fault's text is made only when a check fails: a walker alone has hundreds of numbers to check.
class TChecker {
 public:
  // Reals the game computes along the same lines as the checks may differ in their last bits.
  static constexpr double kTolerance = 1e-9;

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
  // A real low..high, finite, without tolerance.
  void Within(double value, double low, double high, const char* what) {
    Require(std::isfinite(value) && value >= low && value <= high, what, " is out of range");
  }

 private:
  std::string& FFault;
  bool FOk = true;
};

// ---- Checks ------------------------------------------------------------------------------------

// Range: a whole number low..high. Reach: a finite real low..high (TChecker::Between). Within: the
// same without tolerance. Exactly: a finite real equal to Low. Bit: a stored flag that is 0 or 1.
enum class TTest : uint8_t { None, Range, Reach, Within, Exactly, Bit };

struct TBounds {
  double Low = 0, High = 0;
};

// A check with fixed bounds.
struct TLimit {
  TTest Test = TTest::None;
  TBounds Bounds;
  const char* What = "";
};

constexpr TLimit Range(double low, double high, const char* what) {
  return {TTest::Range, {low, high}, what};
}
constexpr TLimit Reach(double low, double high, const char* what) {
  return {TTest::Reach, {low, high}, what};
}
constexpr TLimit Within(double low, double high, const char* what) {
  return {TTest::Within, {low, high}, what};
}
constexpr TLimit Exactly(double value, const char* what) {
  return {TTest::Exactly, {value, value}, what};
}
inline constexpr TLimit kBit = {TTest::Bit, {0, 1}, "a flag"};

// A check whose bounds the load sets (the state, the record's other fields, the platforms); no
// bounds for a value the check leaves alone.
template <class TSaved>
using TBoundsOf = std::optional<TBounds> (*)(const TLoad& load, const TSaved& saved, size_t i);

template <class TSaved>
struct TCheck {
  TLimit Limit;
  TBoundsOf<TSaved> Bounds = nullptr;
  // Implicit, so that a description's entry names a fixed check alone.
  constexpr TCheck(TLimit limit = {}) : Limit(limit) {}
  constexpr TCheck(TLimit limit, TBoundsOf<TSaved> bounds) : Limit(limit), Bounds(bounds) {}
};

template <class TSaved>
constexpr TCheck<TSaved> Range(TBoundsOf<TSaved> bounds, const char* what) {
  return {{TTest::Range, {}, what}, bounds};
}
template <class TSaved>
constexpr TCheck<TSaved> Reach(TBoundsOf<TSaved> bounds, const char* what) {
  return {{TTest::Reach, {}, what}, bounds};
}

// ---- Members -----------------------------------------------------------------------------------

template <class TClass, class TMember>
TClass ClassOfMember(TMember TClass::*);
template <auto Member>
using TClassOf = decltype(ClassOfMember(Member));
template <class TObject, auto Member>
using TMemberOf = std::remove_cvref_t<decltype(std::declval<TObject&>().*Member)>;

// The value a path of members reaches in `object`; the i-th one where the path passes an array.
template <auto Member, auto... Rest, class TObject>
constexpr auto& ReachValue(TObject& object, size_t i) {
  auto& part = object.*Member;
  if constexpr (std::is_array_v<std::remove_reference_t<decltype(part)>>) {
    if constexpr (sizeof...(Rest) == 0)
      return part[i];
    else
      return ReachValue<Rest...>(part[i], i);
  } else if constexpr (sizeof...(Rest) == 0) {
    return part;
  } else {
    return ReachValue<Rest...>(part, i);
  }
}

// How many values a path of members reaches: the length of the array it passes, or 1.
template <class TObject, auto Member, auto... Rest>
constexpr size_t PathCount() {
  using TPart = TMemberOf<TObject, Member>;
  if constexpr (std::is_array_v<TPart>)
    return std::extent_v<TPart>;
  else if constexpr (sizeof...(Rest) == 0)
    return 1;
  else
    return PathCount<TPart, Rest...>();
}

// ---- Fields ------------------------------------------------------------------------------------

// Count values, Stride bytes apart from At on. Get and Set reach the plain record's member through a
// double, which holds every stored type exactly; without them the field is padding or a constant.
// Capture and Apply copy a plain member from and to the live object; without them the code that
// saves and resumes the record does it.
template <class TSaved, class TLive>
struct TField {
  size_t At = 0;
  TStored Stored = TStored::Padding;
  size_t Size = 0;
  size_t Count = 1;
  size_t Stride = 0;
  double Constant = 0;
  TStored Natural = TStored::Padding;  // the stored form of the member's type
  double (*Get)(const TSaved&, size_t) = nullptr;
  void (*Set)(TSaved&, size_t, double) = nullptr;
  void (*Capture)(const TLive&, TSaved&) = nullptr;
  void (*Apply)(const TSaved&, TLive&) = nullptr;
  TCheck<TSaved> Check;

  // The same field repeated over the member's array, `stride` bytes apart.
  constexpr TField Every(size_t stride) const {
    TField field = *this;
    field.Stride = stride;
    return field;
  }
};

// The field of the record member that `First, Rest...` reach. Capture and Apply are set when `Live`
// names a member of the live object (it must have the record member's type).
template <class TLive, auto Live, auto First, auto... Rest>
constexpr auto MemberField(TStored stored, size_t at, TCheck<TClassOf<First>> check) {
  using TSaved = TClassOf<First>;
  using TValue = std::remove_cvref_t<decltype(ReachValue<First, Rest...>(std::declval<TSaved&>(), 0))>;
  TField<TSaved, TLive> field;
  field.At = at;
  field.Stored = stored;
  field.Size = StoredSize(stored);
  field.Count = PathCount<TSaved, First, Rest...>();
  field.Natural = NaturalStored<TValue>();
  field.Get = [](const TSaved& saved, size_t i) {
    return static_cast<double>(ReachValue<First, Rest...>(saved, i));
  };
  field.Set = [](TSaved& saved, size_t i, double value) {
    ReachValue<First, Rest...>(saved, i) = static_cast<TValue>(value);
  };
  if constexpr (Live != nullptr) {
    static_assert(std::is_same_v<TMemberOf<TLive, Live>, TValue>, "a live member of another type");
    static_assert(PathCount<TSaved, First, Rest...>() == 1, "a live member for a row of values");
    field.Capture = [](const TLive& live, TSaved& saved) {
      ReachValue<First, Rest...>(saved, 0) = live.*Live;
    };
    field.Apply = [](const TSaved& saved, TLive& live) { live.*Live = ReachValue<First, Rest...>(saved, 0); };
  }
  field.Check = check;
  return field;
}

// The makers of a description's fields, by stored type: Real<&TSaved::X, &TLive::FX>(at, check) for a
// member copied from and to the live object's, Real<&TSaved::X>(at, check) for one the code captures
// and applies, Part<stored, &TSaved::A, &A::B>(at, check) for a value inside a member.
template <class TSaved, class TLive>
struct TFields {
  using TEntry = TField<TSaved, TLive>;

  template <auto Saved, auto Live = nullptr>
  static constexpr TEntry Byte(size_t at, TCheck<TSaved> check = {}) {
    return MemberField<TLive, Live, Saved>(TStored::Byte, at, check);
  }
  template <auto Saved, auto Live = nullptr>
  static constexpr TEntry Flag(size_t at, TCheck<TSaved> check = {}) {
    return MemberField<TLive, Live, Saved>(TStored::Flag, at, check);
  }
  template <auto Saved, auto Live = nullptr>
  static constexpr TEntry Int(size_t at, TCheck<TSaved> check = {}) {
    return MemberField<TLive, Live, Saved>(TStored::Int, at, check);
  }
  template <auto Saved, auto Live = nullptr>
  static constexpr TEntry Single(size_t at, TCheck<TSaved> check = {}) {
    return MemberField<TLive, Live, Saved>(TStored::Single, at, check);
  }
  template <auto Saved, auto Live = nullptr>
  static constexpr TEntry Real(size_t at, TCheck<TSaved> check = {}) {
    return MemberField<TLive, Live, Saved>(TStored::Real, at, check);
  }
  template <auto Saved, auto Live = nullptr>
  static constexpr TEntry Double(size_t at, TCheck<TSaved> check = {}) {
    return MemberField<TLive, Live, Saved>(TStored::Double, at, check);
  }
  template <TStored Stored, auto... Path>
  static constexpr TEntry Part(size_t at, TCheck<TSaved> check = {}) {
    return MemberField<TLive, nullptr, Path...>(Stored, at, check);
  }

  // Bytes the record leaves unnamed (written as zeros, never read), `count` runs `stride` apart.
  static constexpr TEntry Padding(size_t at, size_t size, size_t count = 1, size_t stride = 0) {
    TEntry field;
    field.At = at;
    field.Size = size;
    field.Count = count;
    field.Stride = stride;
    return field;
  }

  // A value the record always holds: written, never read.
  static constexpr TEntry Constant(TStored stored, size_t at, double value) {
    TEntry field;
    field.At = at;
    field.Stored = field.Natural = stored;
    field.Size = StoredSize(stored);
    field.Constant = value;
    return field;
  }
};

// ---- The description's own check --------------------------------------------------------------

enum class TLayoutFault : uint8_t { None, Overlap, Gap, PastEnd, WrongType, NoStride };

struct TLayoutCheck {
  TLayoutFault Fault = TLayoutFault::None;
  size_t At = 0;  // the first byte at fault, or the faulty field's offset
};

// Every byte of the record covered by exactly one value or padding, each value stored as its
// member's type is, repeated values at least their size apart.
template <class TSaved, class TLive, size_t N>
constexpr TLayoutCheck FindLayoutFault(const TField<TSaved, TLive> (&fields)[N], size_t recordSize) {
  constexpr size_t kLongest = 4096;
  uint8_t covered[kLongest] = {};
  if (recordSize > kLongest) return {TLayoutFault::PastEnd, kLongest};
  for (const auto& field : fields) {
    if (field.Get != nullptr && !StoredFits(field.Stored, field.Natural))
      return {TLayoutFault::WrongType, field.At};
    if (field.Count > 1 && field.Stride < field.Size) return {TLayoutFault::NoStride, field.At};
    for (size_t i = 0; i < field.Count; ++i)
      for (size_t b = 0; b < field.Size; ++b) {
        const size_t at = field.At + i * field.Stride + b;
        if (at >= recordSize) return {TLayoutFault::PastEnd, at};
        if (covered[at]++ != 0) return {TLayoutFault::Overlap, at};
      }
  }
  for (size_t at = 0; at < recordSize; ++at)
    if (covered[at] == 0) return {TLayoutFault::Gap, at};
  return {};
}

// ---- Walks -------------------------------------------------------------------------------------

// The value stored at `at` of a record; a flag's byte as it is.
double ReadStored(const uint8_t* at, TStored stored);
// Stores `value` at `at`; padding writes nothing.
void WriteStored(uint8_t* at, TStored stored, double value);

// Writes one record into `record` (zeros beforehand, so that padding stays 0).
template <class TSaved, class TLive, size_t N>
void EncodeFields(const TField<TSaved, TLive> (&fields)[N], const TSaved& saved, uint8_t* record) {
  for (const auto& field : fields)
    for (size_t i = 0; i < field.Count; ++i)
      WriteStored(record + field.At + i * field.Stride, field.Stored,
                  field.Get != nullptr ? field.Get(saved, i) : field.Constant);
}

template <class TSaved, class TLive, size_t N>
void DecodeFields(const TField<TSaved, TLive> (&fields)[N], const uint8_t* record, TSaved& saved) {
  for (const auto& field : fields)
    if (field.Set != nullptr)
      for (size_t i = 0; i < field.Count; ++i)
        field.Set(saved, i, ReadStored(record + field.At + i * field.Stride, field.Stored));
}

// The checks on the values as stored in `record` (a flag's byte as it is), `saved` the record read.
template <class TSaved, class TLive, size_t N>
void CheckFields(const TField<TSaved, TLive> (&fields)[N], const TLoad& load, const uint8_t* record,
                 const TSaved& saved, TChecker& check) {
  for (const auto& field : fields) {
    const TLimit& limit = field.Check.Limit;
    if (limit.Test == TTest::None) continue;
    for (size_t i = 0; i < field.Count && check.Ok(); ++i) {
      const std::optional<TBounds> bounds =
          field.Check.Bounds != nullptr ? field.Check.Bounds(load, saved, i) : limit.Bounds;
      if (!bounds) continue;
      const double value = ReadStored(record + field.At + i * field.Stride, field.Stored);
      switch (limit.Test) {
        case TTest::Range:
          check.Range(static_cast<int64_t>(value), static_cast<int64_t>(bounds->Low),
                      static_cast<int64_t>(bounds->High), limit.What);
          break;
        case TTest::Reach:
          check.Between(value, bounds->Low, bounds->High, limit.What);
          break;
        case TTest::Within:
          check.Within(value, bounds->Low, bounds->High, limit.What);
          break;
        case TTest::Exactly:
          check.Exactly(value, bounds->Low, limit.What);
          break;
        case TTest::Bit:
          check.Require(value == 0 || value == 1, limit.What, " is neither 0 nor 1");
          break;
        case TTest::None:
          break;
      }
    }
  }
}

template <class TSaved, class TLive, size_t N>
void CaptureFields(const TField<TSaved, TLive> (&fields)[N], const TLive& live, TSaved& saved) {
  for (const auto& field : fields)
    if (field.Capture != nullptr) field.Capture(live, saved);
}

template <class TSaved, class TLive, size_t N>
void ApplyFields(const TField<TSaved, TLive> (&fields)[N], const TSaved& saved, TLive& live) {
  for (const auto& field : fields)
    if (field.Apply != nullptr) field.Apply(saved, live);
}
