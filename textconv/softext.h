// A software 80-bit extended number: the x87 format (64-bit significand with an explicit integer
// bit, 15-bit exponent, sign) with x87 arithmetic at 64-bit precision, round to nearest with ties
// to even, no traps. It stands in for long double where that type has another format, so that
// every platform gives the values of the x87 unit bit for bit: results, overflow to infinity,
// gradual underflow to the format's own denormals, infinities, and NaNs as the x87 unit makes
// them (an SNaN operand is quieted; of two NaNs the one with the larger significand wins; an
// invalid operation gives the negative "indefinite" QNaN).
//
// Only the operations the program uses exist: + - * / (also as compound assignments), unary -,
// comparisons, exact construction from float, double and integers, explicit conversion to double
// and float (one rounding, as an x87 store) and to int64_t (truncation), and the helpers of
// textconv/extended.h. Encodings the x87 unit does not support (unnormals, pseudo-infinities,
// pseudo-NaNs) behave as it treats them: as invalid operands; pseudo-denormals (exponent field 0
// with the integer bit) take the value it gives them. Construction from long double is
// refused on purpose: long double arithmetic would not be this arithmetic off x86.
//
// Everything is inline integer arithmetic on 64- and 128-bit unsigned integers, no allocation;
// the common case (normal operands and results) takes a short path, everything else a cold one.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace suchi {

class SoftExt;

namespace softext_detail {

using u128 = unsigned __int128;

inline constexpr int kBias = 16383;
inline constexpr std::uint32_t kExpMax = 0x7fff;  // infinities and NaNs
inline constexpr std::uint16_t kSign = 0x8000;
inline constexpr std::uint64_t kIntBit = 1ULL << 63;    // the explicit integer bit
inline constexpr std::uint64_t kQuietBit = 1ULL << 62;  // set in a quiet NaN

#if defined(__GNUC__)
#define SUCHI_SOFTEXT_LIKELY(x) __builtin_expect(!!(x), 1)
#define SUCHI_SOFTEXT_COLD [[gnu::cold]]
// The short paths are forced inline: as calls they would cost more than their work, and the
// compiler's estimate of their size, which counts the cold paths beside them, keeps it from
// inlining them into larger loops.
#define SUCHI_SOFTEXT_HOT [[gnu::always_inline]]
#else
#define SUCHI_SOFTEXT_HOT
#define SUCHI_SOFTEXT_LIKELY(x) (x)
#define SUCHI_SOFTEXT_COLD
#endif

// (hi * 2^64 + lo) / d for hi < d; the remainder goes to `rem`.
constexpr std::uint64_t div128(std::uint64_t hi, std::uint64_t lo, std::uint64_t d,
                               std::uint64_t& rem) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (!std::is_constant_evaluated()) {
    std::uint64_t q = 0;
    std::uint64_t r = 0;
    // One divq: the library's 128-bit division would test and branch its way to the same.
    asm("divq %4" : "=a"(q), "=d"(r) : "a"(lo), "d"(hi), "rm"(d));
    rem = r;
    return q;
  }
#endif
  const u128 n = (static_cast<u128>(hi) << 64) | lo;
  const auto q = static_cast<std::uint64_t>(n / d);
  rem = static_cast<std::uint64_t>(n - static_cast<u128>(q) * d);
  return q;
}

// x / 2^s rounded to nearest, ties to even, for any s >= 0.
constexpr std::uint64_t roundShift(std::uint64_t x, unsigned s) {
  if (s == 0) return x;
  if (s > 64) return 0;
  if (s == 64) return x > kIntBit ? 1 : 0;
  const std::uint64_t q = x >> s;
  const std::uint64_t rem = x & ((1ULL << (s - 1) << 1) - 1);
  const std::uint64_t half = 1ULL << (s - 1);
  return q + ((rem > half || (rem == half && (q & 1))) ? 1 : 0);
}

}  // namespace softext_detail

class SoftExt {
 public:
  constexpr SoftExt() = default;
  constexpr SoftExt(double value)
      : SoftExt(widen(std::bit_cast<std::uint64_t>(value), 52, 11)) {}  // NOLINT: exact
  constexpr SoftExt(float value)
      : SoftExt(widen(std::bit_cast<std::uint32_t>(value), 23, 8)) {}  // NOLINT
  template <std::integral Int>
  constexpr SoftExt(Int value) {  // NOLINT: exact for every 64-bit integer
    if constexpr (std::is_signed_v<Int>) {
      const auto v = static_cast<std::int64_t>(value);
      *this = fromMagnitude(
          v < 0, v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v));
    } else {
      *this = fromMagnitude(false, static_cast<std::uint64_t>(value));
    }
  }
  SoftExt(long double) = delete;

  // The encoding, as the x87 unit keeps it in memory.
  static constexpr SoftExt fromBits(std::uint16_t signExponent, std::uint64_t significand) {
    SoftExt r;
    r.se_ = signExponent;
    r.sig_ = significand;
    return r;
  }
  constexpr std::uint16_t signExponent() const { return se_; }
  constexpr std::uint64_t significand() const { return sig_; }

  SUCHI_SOFTEXT_HOT explicit constexpr operator double() const;
  explicit constexpr operator float() const;
  // Truncation toward zero; outside the int64_t range (and for NaNs) the x87 "integer indefinite"
  // INT64_MIN.
  explicit constexpr operator std::int64_t() const;

  constexpr bool negative() const { return (se_ & softext_detail::kSign) != 0; }
  constexpr std::uint32_t exponentField() const { return se_ & softext_detail::kExpMax; }
  constexpr bool isNaN() const {
    return exponentField() == softext_detail::kExpMax && (sig_ << 1) != 0 &&
           (sig_ & softext_detail::kIntBit);
  }
  constexpr bool isInf() const {
    return exponentField() == softext_detail::kExpMax && sig_ == softext_detail::kIntBit;
  }
  constexpr bool isZero() const { return exponentField() == 0 && sig_ == 0; }
  // An encoding the x87 unit refuses: nonzero exponent without the integer bit.
  constexpr bool isUnsupported() const {
    return exponentField() != 0 && !(sig_ & softext_detail::kIntBit);
  }

  friend constexpr SoftExt operator-(SoftExt a) {
    return fromBits(a.se_ ^ softext_detail::kSign, a.sig_);
  }
  friend constexpr SoftExt operator+(SoftExt a, SoftExt b);
  friend constexpr SoftExt operator-(SoftExt a, SoftExt b);
  friend constexpr SoftExt operator*(SoftExt a, SoftExt b);
  friend constexpr SoftExt operator/(SoftExt a, SoftExt b);
  constexpr SoftExt& operator+=(SoftExt b) { return *this = *this + b; }
  constexpr SoftExt& operator-=(SoftExt b) { return *this = *this - b; }
  constexpr SoftExt& operator*=(SoftExt b) { return *this = *this * b; }
  constexpr SoftExt& operator/=(SoftExt b) { return *this = *this / b; }

  friend constexpr bool operator==(SoftExt a, SoftExt b) {
    // Equal values have equal significands; then equal encodings are equal values unless NaNs.
    if (a.sig_ != b.sig_) return false;
    if (SUCHI_SOFTEXT_LIKELY(a.se_ == b.se_ && a.ordinary())) return true;
    return compareSlow(a, b, '=');
  }
  friend constexpr bool operator<(SoftExt a, SoftExt b) {
    if (SUCHI_SOFTEXT_LIKELY(bothOrdinary(a, b))) return a.orderKey() < b.orderKey();
    return compareSlow(a, b, '<');
  }
  friend constexpr bool operator>(SoftExt a, SoftExt b) { return b < a; }
  friend constexpr bool operator<=(SoftExt a, SoftExt b) {
    if (SUCHI_SOFTEXT_LIKELY(bothOrdinary(a, b))) return a.orderKey() <= b.orderKey();
    return compareSlow(a, b, 'l');
  }
  friend constexpr bool operator>=(SoftExt a, SoftExt b) { return b <= a; }
  // != is the negation of ==, true for NaNs.

  // The operations on unpacked operands, for the helpers of textconv/extended.h and the paths
  // below: a finite nonzero value is sign, a biased exponent that may lie below 1, and a
  // significand with its top bit set; value = significand * 2^(exponent - bias - 63).
  struct Unpacked {
    bool negative;
    std::int32_t exponent;
    std::uint64_t significand;
  };
  constexpr Unpacked unpackFinite() const {  // for finite nonzero supported values
    if (exponentField() != 0) return {negative(), static_cast<std::int32_t>(exponentField()), sig_};
    const int shift = std::countl_zero(sig_);
    return {negative(), 1 - shift, sig_ << shift};
  }
  // Rounds sign * m * 2^(exponent - bias - 127), m having its top bit set, once to this format.
  static constexpr SoftExt roundPack(bool negative, std::int32_t exponent, softext_detail::u128 m);

  // The helpers of textconv/extended.h, with the results of their long double counterparts.
  // significand * 2^exponent with the sign, rounded once.
  static constexpr SoftExt compose(bool negative, std::int32_t exponent, std::uint64_t significand);
  constexpr SoftExt trunc() const;  // toward zero
  constexpr SoftExt abs() const { return fromBits(se_ & 0x7fff, sig_); }
  constexpr bool isFinite() const { return exponentField() != softext_detail::kExpMax; }

 private:
  SUCHI_SOFTEXT_HOT static constexpr SoftExt widen(std::uint64_t bits, int mantBits, int expBits);
  static constexpr SoftExt fromMagnitude(bool negative, std::uint64_t magnitude) {
    if (magnitude == 0) return fromBits(negative ? softext_detail::kSign : 0, 0);
    const int shift = std::countl_zero(magnitude);
    return fromBits(static_cast<std::uint16_t>((negative ? softext_detail::kSign : 0) |
                                               (softext_detail::kBias + 63 - shift)),
                    magnitude << shift);
  }
  // Both operands normal: exponent field in 1..0x7ffe and the integer bit set.
  static constexpr bool bothNormal(SoftExt a, SoftExt b) {
    return ((a.exponentField() - 1) < softext_detail::kExpMax - 1) &&
           ((b.exponentField() - 1) < softext_detail::kExpMax - 1) && ((a.sig_ & b.sig_) >> 63);
  }
  // Finite, and in the canonical encoding (integer bit set exactly when the exponent is not 0):
  // then the order of the values is the order of the sign-applied encodings.
  constexpr bool ordinary() const {
    const std::uint32_t ef = exponentField();
    const bool canonical = (sig_ >> 63) == (ef != 0 ? 1U : 0U);
    return (ef != softext_detail::kExpMax) & canonical;
  }
  static constexpr bool bothOrdinary(SoftExt a, SoftExt b) {
    const bool oa = a.ordinary(), ob = b.ordinary();
    return oa & ob;
  }
  constexpr __int128 orderKey() const {
    const auto key =
        static_cast<__int128>((static_cast<softext_detail::u128>(exponentField()) << 64) | sig_);
    return negative() ? -key : key;  // both zeros give 0
  }
  constexpr bool unordered(SoftExt b) const {
    // NaNs, and the unsupported encodings, whose exponent is nonzero without the integer bit.
    const auto bad = [](SoftExt x) {
      return (x.exponentField() == softext_detail::kExpMax && x.sig_ != softext_detail::kIntBit) ||
             (x.exponentField() != 0 && !(x.sig_ & softext_detail::kIntBit));
    };
    return bad(*this) || bad(b);
  }
  // a == b, a < b or a <= b (op '=', '<', 'l') when an operand is not ordinary.
  SUCHI_SOFTEXT_COLD static constexpr bool compareSlow(SoftExt a, SoftExt b, char op) {
    if (a.unordered(b)) return false;
    switch (op) {
      case '=':
        return (a.isZero() && b.isZero()) ||
               (a.canonical().se_ == b.canonical().se_ && a.sig_ == b.sig_);
      case '<': return a.less(b);
      default: return !b.less(a);
    }
  }
  // Ordered operands only.
  constexpr bool less(SoftExt b) const {
    const bool na = negative(), nb = b.negative();
    if (isZero() && b.isZero()) return false;
    if (na != nb) return na;
    // Denormals share the scale of exponent 1 (pseudo-denormals included).
    const std::uint32_t ea = exponentField() | (exponentField() == 0),
                        eb = b.exponentField() | (b.exponentField() == 0);
    const bool magLess = ea != eb ? ea < eb : sig_ < b.sig_;
    const bool magEqual = ea == eb && sig_ == b.sig_;
    return na ? (!magLess && !magEqual) : magLess;
  }

  SUCHI_SOFTEXT_HOT static constexpr SoftExt addCore(Unpacked a, Unpacked b);
  SUCHI_SOFTEXT_COLD static constexpr SoftExt addGeneral(Unpacked a, Unpacked b);
  SUCHI_SOFTEXT_HOT static constexpr SoftExt roundPack64(bool negative, std::int32_t exponent,
                                                         std::uint64_t hi, std::uint64_t lo);
  SUCHI_SOFTEXT_HOT static constexpr SoftExt mulCore(Unpacked a, Unpacked b);
  SUCHI_SOFTEXT_HOT static constexpr SoftExt divCore(Unpacked a, Unpacked b);
  SUCHI_SOFTEXT_COLD static constexpr SoftExt special(SoftExt a, SoftExt b, char op);
  SUCHI_SOFTEXT_COLD static constexpr SoftExt nanResult(SoftExt a, SoftExt b);
  static constexpr SoftExt indefinite() { return fromBits(0xffff, 0xc000000000000000ULL); }
  static constexpr SoftExt infinity(bool negative) {
    return fromBits(static_cast<std::uint16_t>((negative ? softext_detail::kSign : 0) |
                                               softext_detail::kExpMax),
                    softext_detail::kIntBit);
  }
  static constexpr SoftExt zero(bool negative) {
    return fromBits(negative ? softext_detail::kSign : 0, 0);
  }
  SUCHI_SOFTEXT_COLD static constexpr SoftExt roundPackSlow(bool negative, std::int32_t exponent,
                                                            softext_detail::u128 m);
  SUCHI_SOFTEXT_COLD static constexpr std::uint64_t narrow(SoftExt x, int mantBits, int expBits);
  // A pseudo-denormal (exponent field 0 with the integer bit) as the smallest normal exponent.
  constexpr SoftExt canonical() const {
    return exponentField() == 0 && (sig_ & softext_detail::kIntBit) ? fromBits(se_ | 1, sig_)
                                                                    : *this;
  }
  constexpr Unpacked unpackNormal() const {
    return {negative(), static_cast<std::int32_t>(exponentField()), sig_};
  }

  std::uint64_t sig_ = 0;
  std::uint16_t se_ = 0;
};

// ---- rounding --------------------------------------------------------------------------------

constexpr SoftExt SoftExt::roundPack(bool negative, std::int32_t exponent, softext_detail::u128 m) {
  return roundPack64(negative, exponent, static_cast<std::uint64_t>(m >> 64),
                     static_cast<std::uint64_t>(m));
}

// As roundPack, with m given as its two halves.
constexpr SoftExt SoftExt::roundPack64(bool negative, std::int32_t exponent, std::uint64_t hi,
                                       std::uint64_t lo) {
  using namespace softext_detail;
  if (SUCHI_SOFTEXT_LIKELY(exponent >= 1 && exponent < static_cast<std::int32_t>(kExpMax))) {
    const std::uint64_t up = (lo >> 63) & (((lo << 1) != 0) | (hi & 1));
    hi += up;
    if (!SUCHI_SOFTEXT_LIKELY(hi != 0)) {  // the carry ran out of the top: the next power of two
      hi = kIntBit;
      ++exponent;
      if (exponent == static_cast<std::int32_t>(kExpMax)) return infinity(negative);
    }
    return fromBits(static_cast<std::uint16_t>((negative ? kSign : 0) | exponent), hi);
  }
  return roundPackSlow(negative, exponent, (static_cast<u128>(hi) << 64) | lo);
}

constexpr SoftExt SoftExt::roundPackSlow(bool negative, std::int32_t exponent,
                                         softext_detail::u128 m) {
  using namespace softext_detail;
  if (exponent >= static_cast<std::int32_t>(kExpMax)) return infinity(negative);
  // Below the normal range: shift onto the denormal grid (exponent field 0, same scale as 1) and
  // round once there.
  const std::int64_t shift = 1 - static_cast<std::int64_t>(exponent);
  if (shift >= 128) {
    m = m != 0 ? 1 : 0;
  } else {
    const bool sticky = (m << (128 - shift)) != 0;
    m = (m >> shift) | (sticky ? 1 : 0);
  }
  std::uint64_t hi = static_cast<std::uint64_t>(m >> 64);
  const auto lo = static_cast<std::uint64_t>(m);
  hi += (lo >> 63) & (((lo << 1) != 0) | (hi & 1));
  // A carry into the integer bit makes it the smallest normal number.
  return fromBits(static_cast<std::uint16_t>((negative ? kSign : 0) | (hi >> 63)), hi);
}

// ---- the four operations ---------------------------------------------------------------------

// Normal operands whose exponents differ by less than 64, which is nearly every sum. Free of
// branches where the data decides (signs, order of magnitude, a carry), since random operands
// would mispredict those half the time.
constexpr SoftExt SoftExt::addCore(Unpacked a, Unpacked b) {
  using namespace softext_detail;
  const bool swap =
      a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand);
  const std::uint64_t swapMask = 0 - static_cast<std::uint64_t>(swap);
  const std::uint64_t big = a.significand ^ ((a.significand ^ b.significand) & swapMask);
  const std::uint64_t small = big ^ a.significand ^ b.significand;
  const std::int32_t eBig = swap ? b.exponent : a.exponent;
  const auto d = static_cast<std::uint32_t>(eBig - (swap ? a.exponent : b.exponent));
  if (!SUCHI_SOFTEXT_LIKELY(d < 64)) return addGeneral(a, b);
  const bool negative = swap ? b.negative : a.negative;
  // The smaller significand aligned to the larger one: bHi beside it, bLo the bits below.
  const std::uint64_t bHi = small >> d;
  const std::uint64_t bLo = (small << 1) << (63 - d);
  // Sum: on a carry out of 64 bits, shift right once and keep the lost bit as sticky.
  const std::uint64_t sum = big + bHi;
  const std::uint64_t carry = sum < big ? 1 : 0;
  const std::uint64_t addHi = (sum >> carry) | (carry << 63);
  const std::uint64_t addLo = (bLo >> carry) | (bLo & carry) | ((sum << 63) & (0 - carry));
  if (a.negative == b.negative)
    return roundPack64(negative, eBig + static_cast<std::int32_t>(carry), addHi, addLo);
  // Difference: exact in the two words; renormalise (by one place at most unless d <= 1).
  std::uint64_t lo = 0 - bLo;
  std::uint64_t hi = big - bHi - (bLo != 0 ? 1 : 0);
  std::int32_t e = eBig;
  if (SUCHI_SOFTEXT_LIKELY(d >= 2)) {  // at least 2^62: no bit scan needed
    const std::uint64_t one = 1 - (hi >> 63);
    return roundPack64(negative, e - static_cast<std::int32_t>(one),
                       (hi << one) | ((lo >> 63) & one), lo << one);
  }
  if (!SUCHI_SOFTEXT_LIKELY(hi != 0)) {
    if (lo == 0) return zero(false);  // exact cancellation
    hi = lo;
    lo = 0;
    e -= 64;
  }
  const int shift = std::countl_zero(hi);
  hi = (hi << shift) | ((lo >> 1) >> (63 - shift));
  lo <<= shift;
  return roundPack64(negative, e - shift, hi, lo);
}

// Any finite nonzero operands, exponents below 1 and far apart included.
constexpr SoftExt SoftExt::addGeneral(Unpacked a, Unpacked b) {
  using namespace softext_detail;
  const bool swap =
      a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand);
  const Unpacked big = swap ? b : a;
  const Unpacked small = swap ? a : b;
  const auto d = static_cast<std::uint32_t>(big.exponent - small.exponent);
  // The larger operand at bits 126..63 leaves room for the carry and 63 guard bits, so the
  // smaller one is exact in the window unless it lies more than 63 places lower.
  const u128 wa = static_cast<u128>(big.significand) << 63;
  const u128 full = static_cast<u128>(small.significand) << 63;
  u128 wb = 0;
  std::uint64_t sticky = 0;
  if (SUCHI_SOFTEXT_LIKELY(d < 64)) {
    wb = full >> d;
  } else if (d < 128) {
    wb = full >> d;
    sticky = (full << (128 - d)) != 0 ? 1 : 0;
  } else {
    sticky = 1;
  }
  const bool subtract = big.negative != small.negative;
  // For a difference the lost bits lie strictly between wa - wb - 1 and wa - wb: subtract one
  // and keep the sticky bit below.
  const u128 t = wb + (subtract ? sticky : 0);
  const u128 mask = subtract ? ~static_cast<u128>(0) : 0;
  u128 r = wa + ((t ^ mask) - mask);
  const auto rhi = static_cast<std::uint64_t>(r >> 64);
  if (SUCHI_SOFTEXT_LIKELY(rhi != 0)) {
    const int shift = std::countl_zero(rhi);
    r = (r << shift) | sticky;
    return roundPack(big.negative, big.exponent + 1 - shift, r);
  }
  if (r == 0) return zero(false);  // exact cancellation
  const int shift = 64 + std::countl_zero(static_cast<std::uint64_t>(r));
  return roundPack(big.negative, big.exponent + 1 - shift, r << shift);
}

constexpr SoftExt SoftExt::mulCore(Unpacked a, Unpacked b) {
  using namespace softext_detail;
  const u128 p = static_cast<u128>(a.significand) * b.significand;
  std::uint64_t hi = static_cast<std::uint64_t>(p >> 64), lo = static_cast<std::uint64_t>(p);
  const std::uint64_t shift = 1 - (hi >> 63);  // the product has 127 or 128 bits
  hi = (hi << shift) | ((lo >> 63) & shift);
  lo <<= shift;
  return roundPack64(a.negative != b.negative,
                     a.exponent + b.exponent - kBias + 1 - static_cast<std::int32_t>(shift), hi,
                     lo);
}

constexpr SoftExt SoftExt::divCore(Unpacked a, Unpacked b) {
  using namespace softext_detail;
  const std::uint64_t ma = a.significand, mb = b.significand;
  // ma * 2^64 / mb, or ma * 2^63 / mb when ma >= mb: a quotient of exactly 64 bits either way.
  const int ge = ma >= mb ? 1 : 0;
  const u128 n = static_cast<u128>(ma) << (64 - ge);
  std::uint64_t rem = 0;
  const std::uint64_t q =
      div128(static_cast<std::uint64_t>(n >> 64), static_cast<std::uint64_t>(n), mb, rem);
  // The rounding bit and the sticky bit from the remainder: 2 rem against mb.
  const u128 twice = static_cast<u128>(rem) << 1;
  const std::uint64_t roundBit = twice >= mb ? 1 : 0;
  const std::uint64_t sticky = twice != (roundBit ? static_cast<u128>(mb) : 0) ? 1 : 0;
  return roundPack64(a.negative != b.negative, a.exponent - b.exponent + kBias - 1 + ge, q,
                     (roundBit << 63) | sticky);
}

// The result when an operand is not a normal number: NaNs, infinities, zeros, denormals and the
// unsupported encodings. `op` is one of + * /; subtraction arrives as + with b negated, except
// that a NaN b is passed as it was (the x87 unit propagates NaNs unchanged).
constexpr SoftExt SoftExt::special(SoftExt a, SoftExt b, char op) {
  if (a.isUnsupported() || b.isUnsupported()) return indefinite();
  if (a.isNaN() || b.isNaN()) return nanResult(a, b);
  const bool sa = a.negative(), sb = b.negative();
  switch (op) {
    case '+':
      if (a.isInf() || b.isInf()) {
        if (a.isInf() && b.isInf() && sa != sb) return indefinite();
        return a.isInf() ? a : b;
      }
      if (a.isZero() && b.isZero()) return zero(sa && sb);
      if (a.isZero()) return b.canonical();  // exact
      if (b.isZero()) return a.canonical();
      return addGeneral(a.unpackFinite(), b.unpackFinite());
    case '*':
      if (a.isInf() || b.isInf()) {
        if (a.isZero() || b.isZero()) return indefinite();
        return infinity(sa != sb);
      }
      if (a.isZero() || b.isZero()) return zero(sa != sb);
      return mulCore(a.unpackFinite(), b.unpackFinite());
    default:  // '/'
      if (a.isInf()) return b.isInf() ? indefinite() : infinity(sa != sb);
      if (b.isInf()) return zero(sa != sb);
      if (b.isZero()) return a.isZero() ? indefinite() : infinity(sa != sb);
      if (a.isZero()) return zero(sa != sb);
      return divCore(a.unpackFinite(), b.unpackFinite());
  }
}

// At least one operand is a NaN: a QNaN operand wins over an SNaN, of two alike the larger
// significand (on a tie, the positive one); the result is quiet.
constexpr SoftExt SoftExt::nanResult(SoftExt a, SoftExt b) {
  using namespace softext_detail;
  SoftExt r = a;
  if (a.isNaN() && b.isNaN()) {
    const bool qa = (a.sig_ & kQuietBit) != 0, qb = (b.sig_ & kQuietBit) != 0;
    if (qa != qb)
      r = qa ? a : b;
    else if ((a.sig_ | kQuietBit) != (b.sig_ | kQuietBit))
      r = ((b.sig_ | kQuietBit) > (a.sig_ | kQuietBit)) ? b : a;
    else
      r = a.negative() ? b : a;
  } else if (b.isNaN()) {
    r = b;
  }
  r.sig_ |= kQuietBit;
  return r;
}

SUCHI_SOFTEXT_HOT constexpr SoftExt operator+(SoftExt a, SoftExt b) {
  if (SUCHI_SOFTEXT_LIKELY(SoftExt::bothNormal(a, b)))
    return SoftExt::addCore(a.unpackNormal(), b.unpackNormal());
  return SoftExt::special(a, b, '+');
}

SUCHI_SOFTEXT_HOT constexpr SoftExt operator-(SoftExt a, SoftExt b) {
  if (SUCHI_SOFTEXT_LIKELY(SoftExt::bothNormal(a, b))) {
    SoftExt::Unpacked ub = b.unpackNormal();
    ub.negative = !ub.negative;
    return SoftExt::addCore(a.unpackNormal(), ub);
  }
  return SoftExt::special(a, b.isNaN() ? b : -b, '+');
}

SUCHI_SOFTEXT_HOT constexpr SoftExt operator*(SoftExt a, SoftExt b) {
  if (SUCHI_SOFTEXT_LIKELY(SoftExt::bothNormal(a, b)))
    return SoftExt::mulCore(a.unpackNormal(), b.unpackNormal());
  return SoftExt::special(a, b, '*');
}

SUCHI_SOFTEXT_HOT constexpr SoftExt operator/(SoftExt a, SoftExt b) {
  if (SUCHI_SOFTEXT_LIKELY(SoftExt::bothNormal(a, b)))
    return SoftExt::divCore(a.unpackNormal(), b.unpackNormal());
  return SoftExt::special(a, b, '/');
}

// ---- conversions -----------------------------------------------------------------------------

// The value of an IEEE binary format's bits (`mantBits` stored fraction bits, `expBits` exponent
// bits), exact; a NaN is quieted, as loading it onto the x87 unit does.
constexpr SoftExt SoftExt::widen(std::uint64_t bits, int mantBits, int expBits) {
  using namespace softext_detail;
  const std::uint16_t sign = (bits >> (mantBits + expBits)) ? kSign : 0;
  const auto e = static_cast<std::uint32_t>((bits >> mantBits) & ((1U << expBits) - 1));
  const std::uint64_t frac = bits & ((1ULL << mantBits) - 1);
  const int bias = (1 << (expBits - 1)) - 1;
  const int up = 63 - mantBits;  // fraction to significand
  if (SUCHI_SOFTEXT_LIKELY(e - 1 < (1U << expBits) - 2))
    return fromBits(static_cast<std::uint16_t>(sign | (static_cast<int>(e) - bias + kBias)),
                    kIntBit | (frac << up));
  if (e == 0) {
    if (frac == 0) return fromBits(sign, 0);
    const int shift = std::countl_zero(frac);  // more than `up`
    return fromBits(static_cast<std::uint16_t>(sign | (kBias - bias + 1 + up - shift)),
                    frac << shift);
  }
  return fromBits(static_cast<std::uint16_t>(sign | kExpMax),
                  frac == 0 ? kIntBit : (kIntBit | kQuietBit | (frac << up)));
}

// The bits of the IEEE binary format with `mantBits` stored fraction bits and `expBits` exponent
// bits nearest to x, as an x87 store makes them.
constexpr std::uint64_t SoftExt::narrow(SoftExt x, int mantBits, int expBits) {
  using namespace softext_detail;
  const int bias = (1 << (expBits - 1)) - 1;
  const std::uint64_t signBit = x.negative() ? 1ULL << (mantBits + expBits) : 0;
  const std::uint64_t expAll = ((1ULL << expBits) - 1) << mantBits;
  const std::uint32_t ef = x.exponentField();
  if (x.isUnsupported()) return (1ULL << (mantBits + expBits)) | expAll | (1ULL << (mantBits - 1));
  if (ef == kExpMax) {
    if (x.sig_ == kIntBit) return signBit | expAll;  // infinity
    return signBit | expAll | (1ULL << (mantBits - 1)) | ((x.sig_ & ~kIntBit) >> (63 - mantBits));
  }
  if (x.sig_ == 0) return signBit;
  const Unpacked u = x.unpackFinite();
  const std::int32_t p = u.exponent - kBias;  // the leading bit is 2^p
  const int drop = 63 - mantBits;
  if (p > bias) return signBit | expAll;
  if (p >= 1 - bias) {
    // Rounding may carry into the exponent field, and from the largest finite value into the
    // encoding of infinity, both by plain addition.
    const std::uint64_t m = roundShift(u.significand, static_cast<unsigned>(drop));
    return signBit | ((static_cast<std::uint64_t>(p + bias - 1) << mantBits) + m);
  }
  // Subnormal or zero; a carry makes the smallest normal number, also by plain addition.
  const std::int64_t shift = static_cast<std::int64_t>(drop) + (1 - bias - p);
  return signBit | roundShift(u.significand, shift > 65 ? 65U : static_cast<unsigned>(shift));
}

constexpr SoftExt::operator double() const {
  using namespace softext_detail;
  const std::uint32_t ef = exponentField();
  // The common case: a normal double results (or the largest rounds up to infinity).
  if (SUCHI_SOFTEXT_LIKELY(ef - (kBias - 1022) < 2046 && (sig_ & kIntBit))) {
    const std::uint64_t m = (sig_ >> 11) + (((sig_ & 0x7ff) + 0x3ff + ((sig_ >> 11) & 1)) >> 11);
    const std::uint64_t bits = (static_cast<std::uint64_t>(ef - (kBias - 1022)) << 52) + m;
    return std::bit_cast<double>(bits | (negative() ? 1ULL << 63 : 0));
  }
  return std::bit_cast<double>(narrow(*this, 52, 11));
}

constexpr SoftExt::operator float() const {
  return std::bit_cast<float>(static_cast<std::uint32_t>(narrow(*this, 23, 8)));
}

constexpr SoftExt::operator std::int64_t() const {
  using namespace softext_detail;
  constexpr std::int64_t kIndefinite = INT64_MIN;
  if (isUnsupported() || exponentField() == kExpMax) return kIndefinite;
  if (exponentField() < kBias) return 0;  // |x| < 1, denormals and zeros included
  const std::uint32_t p = exponentField() - kBias;
  if (p > 63) return kIndefinite;
  const std::uint64_t mag = sig_ >> (63 - p);
  if (negative()) return mag > (1ULL << 63) ? kIndefinite : static_cast<std::int64_t>(0 - mag);
  return mag >= (1ULL << 63) ? kIndefinite : static_cast<std::int64_t>(mag);
}

constexpr SoftExt SoftExt::compose(bool negative, std::int32_t exponent,
                                   std::uint64_t significand) {
  using namespace softext_detail;
  if (significand == 0) return zero(negative);
  const int shift = std::countl_zero(significand);
  const std::int64_t e = static_cast<std::int64_t>(exponent) + 63 - shift + kBias;
  // Far outside the range the result is infinity or zero all the same.
  const auto clamped =
      static_cast<std::int32_t>(e > 0x10000 ? 0x10000 : (e < -0x10000 ? -0x10000 : e));
  return roundPack(negative, clamped, static_cast<u128>(significand << shift) << 64);
}

constexpr SoftExt SoftExt::trunc() const {
  using namespace softext_detail;
  const std::uint32_t ef = exponentField();
  if (ef == kExpMax || isUnsupported()) return *this + *this;  // quiets a NaN
  if (ef >= kBias + 63) return *this;                          // already whole
  if (ef < kBias) return zero(negative());                     // |value| < 1
  const std::uint32_t fractionBits = 63 - (ef - kBias);
  return fromBits(se_, sig_ & ~((1ULL << fractionBits) - 1));
}

#undef SUCHI_SOFTEXT_LIKELY
#undef SUCHI_SOFTEXT_COLD
#undef SUCHI_SOFTEXT_HOT

}  // namespace suchi
