// Names of resources, forms, controls, handlers and mnemonics, compared without regard to case.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace suchi {

// One rule, the same in every locale: ASCII letters match either case; a Shift-JIS double-byte
// character matches only itself, although its trail byte may fall among the ASCII letters.
bool equalNoCase(std::string_view a, std::string_view b);

// A hash under that rule: names that equalNoCase finds equal hash alike, so that a table of
// names can be searched by it.
std::size_t hashNoCase(std::string_view name);

// An index of a list of names under that rule, open addressing over hashNoCase: each slot holds
// the position + 1 of a name in the owner's list, 0 when empty. The owner says how to read the
// name at a position, and keeps the index at most half full, so that a probe soon meets an
// empty slot.
class NameIndex {
 public:
  bool empty() const { return slots_.empty(); }
  bool hasRoomFor(std::size_t names) const { return slots_.size() >= 2 * names + 2; }
  // Empty, with room for `names` names and as many again.
  void reset(std::size_t names) {
    slots_.assign(std::max<std::size_t>(std::bit_ceil(4 * names), 16), 0);
  }
  // The position + 1 of a name equal to `name`, 0 for none; `nameAt(position)` reads the name
  // at a position. The index must not be empty.
  template <typename NameAt>
  std::uint32_t find(std::string_view name, NameAt nameAt) const {
    return slots_[slotOf(name, nameAt)];
  }
  // The slot of `name`: the one holding an equal name, else the empty one where it would go.
  template <typename NameAt>
  std::uint32_t& slot(std::string_view name, NameAt nameAt) {
    return slots_[slotOf(name, nameAt)];
  }

 private:
  template <typename NameAt>
  std::size_t slotOf(std::string_view name, NameAt nameAt) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t s = hashNoCase(name) & mask;
    for (; slots_[s] != 0; s = (s + 1) & mask) {
      const std::string_view n = nameAt(slots_[s] - 1);
      if (n.size() == name.size() && equalNoCase(n, name)) break;
    }
    return s;
  }

  std::vector<std::uint32_t> slots_;
};

}  // namespace suchi
