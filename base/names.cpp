#include "base/names.h"

#include <cstddef>

#include "base/text.h"

namespace suchi {
namespace {

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::size_t hashNoCase(std::string_view name) {
  // FNV-1a over the bytes as equalNoCase sees them: a double-byte character as it stands,
  // every other byte lowered.
  std::size_t h = 14695981039346656037u;
  const auto mix = [&h](char c) { h = (h ^ static_cast<unsigned char>(c)) * 1099511628211u; };
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (isLeadByte(static_cast<unsigned char>(name[i])) && i + 1 < name.size()) {
      mix(name[i]);
      mix(name[++i]);
    } else {
      mix(lower(name[i]));
    }
  }
  return h;
}

bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (isLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (lower(a[i]) != lower(b[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace suchi
