// The program's fixed texts as code-page-932 bytes, written out in hexadecimal from an
// independent encoder, so that a wrong character (full-width for half-width, a lost blank)
// shows as a byte mismatch rather than passing through the program's own converter twice.
#pragma once

#include <string>
#include <string_view>

namespace suchi::apptest {

inline std::string fromHex(std::string_view hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return bytes;
}

namespace sj {
// A table, each text beside what it reads as.
// clang-format off
// Titles.
inline const std::string kCalc = fromHex("209094926c8c768e5a20");                      // " 数値計算 "
inline const std::string kLinear = fromHex("20984197a788ea8e9f95fb92f68eae20");        // " 連立一次方程式 "
inline const std::string kLinearSolve = fromHex("20984197a788ea8e9f95fb92f68eae82cc89f0964020");  // " 連立一次方程式の解法 "
inline const std::string kInverse = fromHex("208b748d7397f182cc8c768e5a20");           // " 逆行列の計算 "
inline const std::string kResult = fromHex("8c768e5a8c8b89ca");                        // "計算結果"
inline const std::string kInputError = fromHex("93fc97cd837e8358");                    // "入力ミス"
// Questions and messages.
inline const std::string kAskChoice = fromHex("8c768e5a82cc914991f082cd826e826a82a9");  // "計算の選択はＯＫか"
inline const std::string kAskEnd = fromHex("8f4997b982b582dc82b782a9");                 // "終了しますか"
inline const std::string kAskBack = fromHex("914991f089e696ca82c996df82e882dc82b7");    // "選択画面に戻ります"
inline const std::string kAskRecalc = fromHex("8dc48c768e5a82b782e982a9");              // "再計算するか"
inline const std::string kAskInput = fromHex("494e50555482cd4f4b82a9");                 // "INPUTはOKか"
inline const std::string kAskResult = fromHex("8c768e5a8c8b89ca82cc8a6d9446");          // "計算結果の確認"
inline const std::string kMaxTen = fromHex("8dc591e582cd313097f182c582b7");             // "最大は10列です"
inline const std::string kOrderRange =
    fromHex("8cb3909482cd3182a982e7313082dc82c582cc90ae909482c582b7");  // "元数は1から10までの整数です"
inline const std::string kOrderTooLarge =
    fromHex("8cb3909482cc926c82aa91e582ab82b782ac82dc82b7");  // "元数の値が大きすぎます"
inline const std::string kDegreeRange =
    fromHex("8e9f909482cd3182a982e7313082dc82c582cc90ae909482c582b7");  // "次数は1から10までの整数です"
inline const std::string kDegreeTooLarge =
    fromHex("8e9f909482cc926c82aa91e582ab82b782ac82dc82b7");  // "次数の値が大きすぎます"
inline const std::string kCoefficient23TooLarge =
    fromHex("8c579094206128322c33292082cc926c82aa91e582ab82b782ac82dc82b7");  // "係数 a(2,3) の値が大きすぎます"
inline const std::string kConstant3TooLarge =
    fromHex("92e8909420622833292082cc926c82aa91e582ab82b782ac82dc82b7");  // "定数 b(3) の値が大きすぎます"
inline const std::string kElement12TooLarge =
    fromHex("97769166206128312c32292082cc926c82aa91e582ab82b782ac82dc82b7");  // "要素 a(1,2) の値が大きすぎます"
// Method names in EDIT25.
inline const std::string kMethod7 = fromHex("834b83458358814583578387838b835f839382cc8fc18b8e9640");  // "ガウス・ジョルダンの消去法"
inline const std::string kMethod8 = fromHex("8aae91538373837b836283679640");            // "完全ピボット法"
inline const std::string kMethod9 = fromHex("834b834583588145835583438366838b82cc94bd959c9640");  // "ガウス・ザイデルの反復法"
inline const std::string kMethod10 = fromHex("83848352837282cc94bd959c9640");           // "ヤコビの反復法"
// Abort texts.
inline const std::string kAbortHeading =
    fromHex("208c768e5a82f092868e7e82b582dc82b7979d975282cd8e9f82cc92ca82e882c582b720");  // " 計算を中止します理由は次の通りです "
inline const std::string kZeroDiagonal = fromHex(
    "91ce8a709776916682c93082aa974c82e882dc82b7814291ce8a709776916682c93082aa93fc82e782c882a282e6"
    "82a482c995cf8d5882b582c482ad82be82b382a2");  // "対角要素に0が有ります。対角要素に0が入らないように変更してください"
inline const std::string kOverflow =
    fromHex("8c768e5a928682c98c8582a082d382ea82aa94ad90b682b582dc82b582bd");  // "計算中に桁あふれが発生しました"
inline const std::string kSingular = fromHex(
    "93c188d98d7397f1202853494e47554c4152204d415452495829202093c188d98d7397f182c9957482ab8141926c"
    "824f82cc94cd88cd82f095cf8d5882b782e9954b977682aa82a082e882dc82b7");  // "特異行列 (SINGULAR MATRIX)  特異行列に付き、値０の範囲を変更する必要があります"
inline const std::string kSeidelReason =
    fromHex("20208efb91a989f1909482aa957391ab82b582c482a282dc82b7");  // "  収束回数が不足しています"
inline const std::string kJacobiReason =
    fromHex("2020208efb91a989f1909482aa957391ab82b582c482a282dc82b720");  // "   収束回数が不足しています "
// clang-format on
}  // namespace sj

}  // namespace suchi::apptest
