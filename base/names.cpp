#include "base/names.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/text.h"

namespace suchi {
namespace {

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080u;

template <typename T>
std::uint64_t load(const char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Up to eight bytes of `s` from `at`, the missing ones zero. Two loads that may overlap,
// rather than a copy of variable length: their common bytes are the same, so or-ing is exact.
std::uint64_t word(std::string_view s, std::size_t at) {
  const char* p = s.data() + at;
  const std::size_t n = s.size() - at;
  if (n >= 8) return load<std::uint64_t>(p);
  if (n >= 4) return load<std::uint32_t>(p) | load<std::uint32_t>(p + n - 4) << 8 * (n - 4);
  if (n >= 2) return load<std::uint16_t>(p) | load<std::uint16_t>(p + n - 2) << 8 * (n - 2);
  return n == 1 ? static_cast<unsigned char>(*p) : 0;
}

// Eight ASCII bytes (no high bit set) with 'A'..'Z' lowered, all at once: a byte's high bit
// after adding 0x3F says it is at least 'A', after adding 0x25 that it is above 'Z'. No sum
// carries into the next byte, since every byte is below 0x80.
std::uint64_t lowerAscii(std::uint64_t w) {
  const std::uint64_t upper = (w + 0x3F3F3F3F3F3F3F3Fu) & ~(w + 0x2525252525252525u) & kHighBits;
  return w | upper >> 2;
}

// The byte-wise rule from `at`, where a character starts.
bool equalFrom(std::string_view a, std::string_view b, std::size_t at) {
  for (std::size_t i = at; i < a.size(); ++i) {
    if (isLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (lower(a[i]) != lower(b[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::size_t hashNoCase(std::string_view name) {
  // Names are looked up at every use of a control, and nearly all are ASCII: those are hashed
  // eight lowered bytes at a time. A name with any other byte is hashed byte by byte as
  // equalNoCase sees it (a double-byte character as it stands, every other byte lowered);
  // names that rule finds equal have their high bytes in the same places, so both take the
  // same road.
  std::uint64_t h = 14695981039346656037u;
  std::uint64_t any = 0;
  for (std::size_t i = 0; i < name.size(); i += 8) {
    const std::uint64_t w = word(name, i);
    any |= w;
    h = (h ^ lowerAscii(w)) * 1099511628211u;
  }
  if ((any & kHighBits) == 0) {
    // The multiplications carry only upwards; the table takes the low bits.
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9u;
    return static_cast<std::size_t>(h ^ h >> 32);
  }
  h = 14695981039346656037u;
  const auto mix = [&h](char c) { h = (h ^ static_cast<unsigned char>(c)) * 1099511628211u; };
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (isLeadByte(static_cast<unsigned char>(name[i])) && i + 1 < name.size()) {
      mix(name[i]);
      mix(name[++i]);
    } else {
      mix(lower(name[i]));
    }
  }
  return static_cast<std::size_t>(h);
}

bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Eight bytes at a time while both are ASCII; from the first word that is not, byte by byte
  // (a character starts there, as no lead byte came before it).
  for (std::size_t i = 0; i < a.size(); i += 8) {
    const std::uint64_t x = word(a, i), y = word(b, i);
    if (((x | y) & kHighBits) != 0) return equalFrom(a, b, i);
    if (lowerAscii(x) != lowerAscii(y)) return false;
  }
  return true;
}

}  // namespace suchi
