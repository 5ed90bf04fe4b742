/*
 * Supplies the screen flow's messages in code page 932: fixed texts come from a table indexed by
 * Id, while refusals carrying indexes or sizes are assembled on each call.
 */
#include "app/texts.h"

#include <array>
#include <string>
#include <string_view>

#include "textconv/fixed_texts.h"
#include "textconv/sjis.h"
#include "textconv/textops.h"

namespace suchi::app::texts {
namespace {

// Written in UTF-8 here for the reader; converted once to code page 932.
constexpr std::array<std::string_view, kCount> kUtf8 = {
    " 数値計算 ",
    " 連立一次方程式 ",
    " 連立一次方程式の解法 ",
    " 逆行列の計算 ",
    "計算結果",
    "入力ミス",
    "計算の選択はＯＫか",
    "終了しますか",
    "選択画面に戻ります",
    "再計算するか",
    "INPUTはOKか",
    "計算結果の確認",
    "最大は10列です",
    "元数は1から10までの整数です",
    "元数の値が大きすぎます",
    "次数は1から10までの整数です",
    "次数の値が大きすぎます",
    "元数は数値ではありません",
    "次数は数値ではありません",
    "ガウス・ジョルダンの消去法",
    "完全ピボット法",
    "ガウス・ザイデルの反復法",
    "ヤコビの反復法",
    "は数値ではありません",
    "の値が大きすぎます",
    "貼り付けた表は行によって列の数が違います。行列として貼り付けられません",
};

// Only the prefix is converted, because get() already returns converted bytes; row 2, column 3 of
// the coefficients gives "係数 a(2,3) " before the ending.
Text refused(Refusal why, std::string_view what, const std::string& indexes) {
  return CONCAT(toShiftJis(std::string(what) + "(" + indexes + ") "),
                get(why == Refusal::kTooLarge ? kIsTooLarge : kIsNotANumber));
}

std::string pair(int row, int column) {
  return std::to_string(row) + "," + std::to_string(column);
}

}  // namespace

const Text& get(Id id) {
  // Built on the first call. The id is the index, so kUtf8 must keep the order of Id.
  static const FixedTexts<kCount> texts(kUtf8);
  return texts[id];
}

// Code 11, the inverse, gives nullptr, and enterLinear() then leaves EDIT25 as it is.
const Text* methodName(double methodCode) {
  if (methodCode == 7) return &get(kMethod7);
  if (methodCode == 8) return &get(kMethod8);
  if (methodCode == 9) return &get(kMethod9);
  if (methodCode == 10) return &get(kMethod10);
  return nullptr;
}

Text coefficientRefused(Refusal why, int row, int column) {
  return refused(why, "係数 a", pair(row, column));
}

Text constantRefused(Refusal why, int row) {
  return refused(why, "定数 b", std::to_string(row));
}

Text elementRefused(Refusal why, int row, int column) {
  return refused(why, "要素 a", pair(row, column));
}

Text pastedRowsDiffer() {
  return get(kPastedRowsDiffer);
}

Text pastedBlockTooLarge(std::size_t rows, std::size_t columns, std::size_t room, bool constants) {
  // The column limit is fixed in the wording: 10, plus one of constants when the flag is set; only
  // the row limit varies.
  return toShiftJis("貼り付けた " + std::to_string(rows) + " 行 " + std::to_string(columns) +
                    " 列の表はこの画面に入りません（この欄からは " + std::to_string(room) +
                    " 行、" + (constants ? "係数 10 列と定数 1 列" : "10 列") + "まで）");
}

}  // namespace suchi::app::texts
