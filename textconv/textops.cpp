/*
 * Both operations reject bad arguments before building the Text they return.
 */
#include "textconv/textops.h"

#include "base/errors.h"

namespace suchi {

Text SUBTEXT(std::string_view text, std::int32_t start, std::int32_t length) {
  if (start < 1 || length < 0) throw RuntimeError(err::kBadArgument);
  const auto from = static_cast<std::size_t>(start - 1);
  // Must precede substr, which throws std::out_of_range when from exceeds the size.
  if (from >= text.size()) return Text();
  // substr cuts the count to what remains: 7 bytes, start 6, length 9 gives 2.
  return Text(text.substr(from, static_cast<std::size_t>(length)));
}

Text CONCAT(std::string_view left, std::string_view right) {
  if (left.size() + right.size() > static_cast<std::size_t>(kMaxTextLength))
    throw RuntimeError(err::kTextTooLong);
  Text result;
  result.reserve(left.size() + right.size());
  result.append(left);
  result.append(right);
  return result;
}

}  // namespace suchi
