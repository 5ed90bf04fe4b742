// The abort heading and the abort reasons, in Shift-JIS.
#include "numeric/methods.h"
#include "textconv/sjis.h"

namespace suchi::num {

const Text& abortHeading() {
  static const Text text = toShiftJis(" 計算を中止します理由は次の通りです ");
  return text;
}

const Text& zeroDiagonalReason() {
  static const Text text =
      toShiftJis("対角要素に0が有ります。対角要素に0が入らないように変更してください");
  return text;
}

const Text& overflowReason() {
  static const Text text = toShiftJis("計算中に桁あふれが発生しました");
  return text;
}

// Two blanks after the parenthesis, and a full-width zero.
const Text& singularReason() {
  static const Text text =
      toShiftJis("特異行列 (SINGULAR MATRIX)  特異行列に付き、値０の範囲を変更する必要があります");
  return text;
}

// The two limit texts differ only in their blanks.
const Text& seidelLimitReason() {
  static const Text text = toShiftJis("  収束回数が不足しています");
  return text;
}

const Text& jacobiLimitReason() {
  static const Text text = toShiftJis("   収束回数が不足しています ");
  return text;
}

Text abortText(const Text& reason) { return abortHeading() + reason; }

}  // namespace suchi::num
