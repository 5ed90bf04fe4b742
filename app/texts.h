// The fixed texts of the screen flow, in the program's Shift-JIS.
#pragma once

#include <cstddef>

#include "base/text.h"

namespace suchi::app::texts {

enum Id {
  // Message-box titles. Most carry one ASCII blank at each end.
  kTitleCalc,         // " 数値計算 "
  kTitleLinear,       // " 連立一次方程式 "
  kTitleLinearSolve,  // " 連立一次方程式の解法 "
  kTitleInverse,      // " 逆行列の計算 "
  kTitleResult,       // "計算結果"
  kTitleInputError,   // "入力ミス"
  // Questions and messages.
  kAskChoice,      // "計算の選択はＯＫか"
  kAskEnd,         // "終了しますか"
  kAskBack,        // "選択画面に戻ります"
  kAskRecalc,      // "再計算するか"
  kAskInput,       // "INPUTはOKか"
  kAskResult,      // "計算結果の確認"
  kMaxTenColumns,  // "最大は10列です"
  kOrderRange,     // "元数は1から10までの整数です"
  kOrderTooLarge,  // "元数の値が大きすぎます"
  // The inverse screen calls its order 次数.
  kDegreeRange,       // "次数は1から10までの整数です"
  kDegreeTooLarge,    // "次数の値が大きすぎます"
  kOrderNotANumber,   // "元数は数値ではありません"
  kDegreeNotANumber,  // "次数は数値ではありません"
  // Method names shown in EDIT25, by method code 7 to 10.
  kMethod7,
  kMethod8,
  kMethod9,
  kMethod10,
  // The ends of the entry refusals.
  kIsNotANumber,  // "は数値ではありません"
  kIsTooLarge,    // "の値が大きすぎます"
  kPastedRowsDiffer,
  kCount
};

const Text& get(Id id);

// The name of the method of that code in EDIT25, or nullptr for a code without one.
const Text* methodName(double methodCode);

// Why an entry is refused.
enum class Refusal {
  kNotANumber,  // "... は数値ではありません"
  kTooLarge,    // "... の値が大きすぎます"
};

// The refusal of the entry named by its indexes as digits: "係数 a(i,j) の値が大きすぎます",
// "定数 b(i) は数値ではありません", "要素 a(i,j) ..." and their kin.
Text coefficientRefused(Refusal why, int row, int column);
Text constantRefused(Refusal why, int row);
Text elementRefused(Refusal why, int row, int column);

// The refusals of a matrix pasted into the row fields: rows of different lengths; a block of
// `rows` x `columns` where the field pasted into leaves room for `room` rows (with, on the
// linear-system screen, the column of constants).
Text pastedRowsDiffer();
Text pastedBlockTooLarge(std::size_t rows, std::size_t columns, std::size_t room, bool constants);

}  // namespace suchi::app::texts
