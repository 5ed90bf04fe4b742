// The button handlers of the four screens and the one function of the program. Each handler
// receives the form on which its button was pressed (empty for the main window); that form owns
// its message boxes.
#pragma once

#include <cstdint>

#include "runtime/forms.h"

namespace suchi::app {

// MAINFORM: selection screen.
std::int16_t GETLIST();
void BUTTON1_ON(rt::Ref form);  // ＳＴＡＲＴ
void BUTTON2_ON(rt::Ref form);  // END

// FORM6: linear-system screen.
void BUTTON3_ON(rt::Ref form);  // INPUT OK
void BUTTON4_ON(rt::Ref form);  // 計算結果の確認
void BUTTON5_ON(rt::Ref form);  // 戻る
void BUTTON6_ON(rt::Ref form);  // 終了

// FORM7: inverse screen.
void BUTTON7_ON(rt::Ref form);   // INPUT OK
void BUTTON8_ON(rt::Ref form);   // 計算結果の確認
void BUTTON9_ON(rt::Ref form);   // 戻る
void BUTTON10_ON(rt::Ref form);  // 終了

// FORM11: abort notice.
void BUTTON11_ON(rt::Ref form);  // 要素を入れ替えて再計算
void BUTTON12_ON(rt::Ref form);  // 計算方法の選択に戻る
void BUTTON13_ON(rt::Ref form);  // END

// Registers the thirteen handlers under their names, before the forms are played, and the
// paste hook that spreads a pasted matrix over the row fields.
void registerHandlers();

}  // namespace suchi::app
