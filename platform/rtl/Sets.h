// TSet<E>: a set of enumeration values stored as a bit mask (bit n stands
// for the value with ordinal n), the way the component stream and the
// ordinal property accessors see it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

// Keeps a set of enumeration values in one 64-bit mask. Construction, Include, Exclude and the
// operators all turn a value into its bit through Bit. The operators + - and * are union,
// difference and intersection of the masks. The operators << and >> change the set in place and
// return it, so calls can be chained. Equality compares the two masks.
template <class E>
class TSet {
 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> values) {
    for (E v : values) FBits |= Bit(v);
  }
  static constexpr TSet FromBits(std::uint64_t bits) {
    TSet s;
    s.FBits = bits;
    return s;
  }
  constexpr std::uint64_t Bits() const { return FBits; }
  constexpr bool Contains(E v) const { return (FBits & Bit(v)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TSet& Include(E v) {
    FBits |= Bit(v);
    return *this;
  }
  constexpr TSet& Exclude(E v) {
    FBits &= ~Bit(v);
    return *this;
  }
  constexpr TSet operator+(TSet o) const { return FromBits(FBits | o.FBits); }
  // Difference clears, in this mask, every bit that is set in o.
  constexpr TSet operator-(TSet o) const { return FromBits(FBits & ~o.FBits); }
  constexpr TSet operator*(TSet o) const { return FromBits(FBits & o.FBits); }
  constexpr TSet operator+(E v) const { return FromBits(FBits | Bit(v)); }
  constexpr TSet operator-(E v) const { return FromBits(FBits & ~Bit(v)); }
  constexpr TSet& operator+=(TSet o) {
    FBits |= o.FBits;
    return *this;
  }
  constexpr TSet& operator-=(TSet o) {
    FBits &= ~o.FBits;
    return *this;
  }
  constexpr TSet& operator<<(E v) { return Include(v); }
  constexpr TSet& operator>>(E v) { return Exclude(v); }
  friend constexpr bool operator==(TSet, TSet) = default;

 private:
  // The value's ordinal becomes the shift count, so ordinal 3 gives 0x8.
  static constexpr std::uint64_t Bit(E v) { return std::uint64_t(1) << static_cast<unsigned>(v); }
  std::uint64_t FBits = 0;
};

// Lets templates tell an instantiation of TSet apart from other types.
template <class T>
struct IsTSet : std::false_type {};
template <class E>
struct IsTSet<TSet<E>> : std::true_type {};
