#include "textconv/round.h"

#include <cmath>
#include <limits>

#include "base/errors.h"
#include "textconv/extended.h"

namespace suchi {
namespace {

// Adding one half in extended precision is exact for every double, so truncating the sum
// rounds halves away from zero without double rounding.
Ext roundAway(double value) {
  if (value == 0) return 0;
  if (std::isnan(value)) throw RuntimeError(err::kOverflow);
  const Ext widened = value;
  return extTrunc(value > 0 ? widened + Ext(0.5) : widened - Ext(0.5));
}

template <typename Int>
Int checkedRange(Ext whole) {
  if (!(whole >= static_cast<Ext>(INT32_MIN) && whole <= static_cast<Ext>(INT32_MAX)))
    throw RuntimeError(err::kOverflow);
  const auto wide = static_cast<std::int64_t>(whole);
  if (wide < std::numeric_limits<Int>::min() || wide > std::numeric_limits<Int>::max())
    throw RuntimeError(err::kOverflow);
  return static_cast<Int>(wide);
}

}  // namespace

std::int32_t ROUNDAWAY32(double value) {
  return checkedRange<std::int32_t>(roundAway(value));
}

std::int16_t ROUNDAWAY16(double value) {
  return checkedRange<std::int16_t>(roundAway(value));
}

std::int16_t ROUNDEVEN16(double value) {
  if (std::isnan(value)) throw RuntimeError(err::kOverflow);
  // The default rounding mode is to nearest with ties to even.
  return checkedRange<std::int16_t>(std::nearbyint(value));
}

int computedBranch(double selector, int count) {
  const int s = ROUNDAWAY16(selector);
  return (s >= 1 && s <= count) ? s : 0;
}

}  // namespace suchi
