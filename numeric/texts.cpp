// The abort heading and the abort reasons, in Shift-JIS.
#include <array>
#include <string_view>

#include "numeric/methods.h"
#include "textconv/fixed_texts.h"
#include "textconv/textops.h"

namespace suchi::num {
namespace {

enum Id { kHeading, kZeroDiagonal, kOverflow, kSingular, kSeidelLimit, kJacobiLimit, kCount };

const Text& get(Id id) {
  static const FixedTexts<kCount> texts(std::array<std::string_view, kCount>{
      " 計算を中止します理由は次の通りです ",
      "対角要素に0が有ります。対角要素に0が入らないように変更してください",
      "計算中に桁あふれが発生しました",
      // Two blanks after the parenthesis, and a full-width zero.
      "特異行列 (SINGULAR MATRIX)  特異行列に付き、値０の範囲を変更する必要があります",
      // The two limit texts differ only in their blanks.
      "  収束回数が不足しています",
      "   収束回数が不足しています ",
  });
  return texts[id];
}

}  // namespace

const Text& abortHeading() {
  return get(kHeading);
}
const Text& zeroDiagonalReason() {
  return get(kZeroDiagonal);
}
const Text& overflowReason() {
  return get(kOverflow);
}
const Text& singularReason() {
  return get(kSingular);
}
const Text& seidelLimitReason() {
  return get(kSeidelLimit);
}
const Text& jacobiLimitReason() {
  return get(kJacobiLimit);
}

Text abortText(const Text& reason) {
  return CONCAT(abortHeading(), reason);
}

}  // namespace suchi::num
