// The four screens as plain data, for the peer program that builds the same widgets directly.
// Generated once from the screen layouts; positions in pixels, colours 0x00BBGGRR.
#pragma once

#include <cstdint>

namespace peer {

// The values run from 0 (kLabel) to 5 (kList) and are independent of the enum of the same name in
// peer.cpp, where a label is 8 and a list 9. A number from one must not be cast to the other;
// translate by name. Inserting an enumerator in the middle renumbers those after it, which the
// table below survives because its rows use the names.
enum Kind { kLabel, kButton, kOption, kFrame, kEdit, kList };

// One widget of one screen. This is a plain aggregate and the rows below fill it by position, so
// the order of the fields is part of the table's format: swapping two fields of the same type,
// such as x and y, still compiles and silently changes the meaning of every row. The pointers
// refer to string literals, which live as long as the program, so a Control can be copied freely
// and nothing has to be released.
struct Control {
  // The screen the widget belongs to, spelled as in kForms of peer.cpp. Compare it with strcmp and
  // not by pointer, since equal literals need not share an address.
  const char* form;
  // Unique only within one form: TEXT58 occurs in both FORM6 and FORM7, so a lookup needs the form
  // and the name together.
  const char* name;
  // Decides how the low bits of style are to be read, so the two have to be changed together.
  Kind kind;
  // Window style bits. Going by the tests in makeControl of peer.cpp, 0x00800000 draws a box
  // around a label, the low four bits align its text, and 0x4 makes an edit field multi-line. So
  // 0x50800002 is a boxed, right-aligned label, and 0x50000001 a centred one without a box. The
  // low bits mean nothing without the kind: GROUP1 has 0x50000007, where 0x4 is set too, but it is
  // a frame and not an edit field.
  std::uint32_t style;
  // Neighbouring widgets are laid edge to edge, so changing one width means moving the rest of its
  // row. On FORM6, EDIT27 starts at 63 and is 63 wide, which ends at 126, exactly where EDIT28
  // starts. The strip of row numbers beside them, TEXT18, ends at 42 + 21 = 63. On FORM7 each
  // result list, LIST2 to LIST11, repeats the x and width of the input column above it, EDIT40 to
  // EDIT49.
  int x, y, width, height;
  // Font size in points, unlike the pixel geometry, so how much text fits a widget depends on the
  // screen's resolution. It must be above zero for QFont::setPointSize.
  int points;
  // Two adjacent flags of the same type, italic first: "true, false" is an italic heading such as
  // TEXT1, "false, true" an underlined entry such as RADIO7.
  bool italic, underline;
  // Text colour with blue in the high byte, the reverse of the usual RRGGBB notation: 0xFF0000 is
  // blue, as on the headings, and 0x0000FF is red, as on EDIT26.
  std::uint32_t colour;
  // Empty, not null, for edit fields and lists. Lengths count bytes: the four characters of TEXT1
  // take twelve. Runs of spaces are part of the layout and must not be collapsed: in TEXT103 they
  // place 10, 20 and so on above the columns, and in the narrow strips such as TEXT18 they are
  // where a word-wrapped label can break between the row numbers.
  const char* text;  // UTF-8
};

// Rows of one form stand together, but within a form they follow neither position nor name: on
// FORM7, BUTTON9 comes before BUTTON8. Keep that order when editing, because Qt derives both the
// tab order and the stacking of overlapping siblings from the order in which widgets are created,
// and a loop over this table creates them row by row. The array's length is deduced, so a row can
// be added without changing a count.
inline constexpr Control kControls[] = {
    {"MAINFORM", "TEXT1", kLabel, 0x50000000, 56, 7, 112, 28, 23, true, false, 0xFF0000, "数値計算"},
    {"MAINFORM", "BUTTON1", kButton, 0x50810000, 196, 392, 77, 28, 12, false, false, 0x000000, "ＳＴＡＲＴ"},
    {"MAINFORM", "BUTTON2", kButton, 0x50810000, 350, 392, 77, 28, 12, false, false, 0x000000, "END"},
    {"MAINFORM", "RADIO7", kOption, 0x50010009, 70, 84, 280, 21, 12, false, true, 0x000000, "連立一次方程式　ガウスジョルダンの消去法"},
    {"MAINFORM", "RADIO8", kOption, 0x50010009, 70, 140, 392, 21, 12, false, true, 0x000000, "連立一次方程式　完全ピボット法のガウスジョルダンの消去法"},
    {"MAINFORM", "RADIO9", kOption, 0x50010009, 70, 196, 294, 21, 12, false, true, 0x000000, "連立一次方程式　ガウス・ザイデルの反復法"},
    {"MAINFORM", "RADIO10", kOption, 0x50010009, 70, 259, 224, 21, 12, false, true, 0x000000, "連立一次方程式　ヤコビの反復法"},
    {"MAINFORM", "RADIO11", kOption, 0x50010009, 70, 315, 112, 21, 12, false, true, 0x000000, "逆行列の計算"},
    {"MAINFORM", "GROUP1", kFrame, 0x50000007, 21, 42, 609, 343, 12, false, false, 0x000000, "LIST"},
    {"FORM6", "TEXT48", kLabel, 0x50000000, 56, 7, 189, 28, 23, true, false, 0xFF0000, "連立一次方程式"},
    {"FORM6", "TEXT49", kLabel, 0x50000000, 77, 42, 210, 56, 12, false, false, 0x000000, "a11X1 + a12X2  ・　・　・　a1nXn = b1 a21X1 + a22X2  ・　・　・　a2nXn = b2 ・　・　・　・　・　・　・　・　・　・　・　・　・ an1X1 + an2X2  ・　・　・　annXn = bn"},
    {"FORM6", "TEXT50", kLabel, 0x50000000, 308, 49, 224, 14, 12, false, false, 0x000000, "連立一次方程式の元数(n≦10)：　n＝"},
    {"FORM6", "EDIT26", kEdit, 0x50810180, 532, 49, 49, 21, 12, false, false, 0x0000FF, ""},
    {"FORM6", "EDIT27", kEdit, 0x50810184, 63, 126, 63, 140, 12, false, true, 0x000000, ""},
    {"FORM6", "TEXT51", kLabel, 0x50000000, 14, 126, 21, 91, 12, false, false, 0x000000, "係数の入力ann"},
    {"FORM6", "EDIT37", kEdit, 0x50810184, 420, 126, 70, 140, 12, false, true, 0x000000, ""},
    {"FORM6", "TEXT52", kLabel, 0x50000000, 406, 98, 77, 28, 12, false, false, 0x000000, "定数の入力：bn"},
    {"FORM6", "TEXT53", kLabel, 0x50000000, 532, 84, 91, 42, 12, false, false, 0xFF0000, "計算結果連立一次方程式の解：Xi"},
    {"FORM6", "EDIT38", kEdit, 0x50B10184, 399, 287, 224, 63, 12, false, false, 0x0000FF, ""},
    {"FORM6", "TEXT54", kLabel, 0x50000000, 399, 273, 119, 14, 12, false, false, 0x0000FF, "解に対するコメント"},
    {"FORM6", "BUTTON3", kButton, 0x50810000, 399, 357, 84, 28, 12, false, false, 0x000000, "INPUT OK"},
    {"FORM6", "BUTTON6", kButton, 0x50810000, 399, 399, 84, 28, 12, false, false, 0x000000, "終了"},
    {"FORM6", "TEXT18", kLabel, 0x50800002, 42, 126, 21, 140, 12, false, true, 0x000000, "1  2  3  4  5  6  7  8  9  10 11 12  13 14 15 16 17 18 19 20   "},
    {"FORM6", "TEXT78", kLabel, 0x50800002, 399, 126, 21, 140, 12, false, true, 0x000000, "1  2  3  4  5  6  7  8  9  10 11 12 13 14 15 16 17 18 19 20"},
    {"FORM6", "TEXT79", kLabel, 0x50800002, 511, 126, 21, 140, 12, false, true, 0xFF0000, " 1  2  3  4  5  6  7  8  9  10 11 12 13 14 15 16 17 18 19 20"},
    {"FORM6", "EDIT28", kEdit, 0x50810184, 126, 126, 63, 140, 12, false, true, 0x000000, ""},
    {"FORM6", "EDIT29", kEdit, 0x50810184, 189, 126, 63, 140, 12, false, true, 0x000000, ""},
    {"FORM6", "EDIT30", kEdit, 0x50810184, 252, 126, 63, 140, 12, false, true, 0x000000, ""},
    {"FORM6", "EDIT31", kEdit, 0x50810184, 315, 126, 63, 140, 12, false, true, 0x000000, ""},
    {"FORM6", "TEXT58", kLabel, 0x50800000, 42, 287, 21, 140, 12, false, true, 0x000000, "  1    2    3    4    5    6    7    8    9   10  "},
    {"FORM6", "EDIT32", kEdit, 0x50810184, 63, 287, 63, 140, 12, false, true, 0x000000, ""},
    {"FORM6", "EDIT33", kEdit, 0x50810184, 126, 287, 63, 140, 12, false, true, 0x000000, ""},
    {"FORM6", "EDIT34", kEdit, 0x50810184, 189, 287, 63, 140, 12, false, true, 0x000000, ""},
    {"FORM6", "EDIT35", kEdit, 0x50810184, 252, 287, 63, 140, 12, false, true, 0x000000, ""},
    {"FORM6", "EDIT36", kEdit, 0x50810184, 315, 287, 63, 140, 12, false, true, 0x000000, ""},
    {"FORM6", "TEXT103", kLabel, 0x50000000, 63, 112, 315, 14, 12, false, false, 0x000000, "      10            20            30             40            50"},
    {"FORM6", "TEXT104", kLabel, 0x50000000, 63, 273, 315, 14, 12, false, false, 0x000000, "       60            70           80            90           100"},
    {"FORM6", "EDIT25", kEdit, 0x50810180, 252, 14, 189, 21, 12, false, false, 0x000000, ""},
    {"FORM6", "LIST1", kList, 0x50A10101, 532, 126, 98, 140, 12, false, true, 0xFF0000, ""},
    {"FORM6", "BUTTON4", kButton, 0x50810000, 504, 357, 112, 28, 12, false, false, 0x000000, "計算結果の確認"},
    {"FORM6", "BUTTON5", kButton, 0x50810000, 518, 399, 84, 28, 12, false, false, 0x000000, "戻る"},
    {"FORM7", "TEXT55", kLabel, 0x50000000, 21, 0, 168, 28, 23, true, false, 0xFF0000, "逆行列の計算"},
    {"FORM7", "TEXT56", kLabel, 0x50000000, 14, 56, 21, 14, 12, false, false, 0x000000, "A="},
    {"FORM7", "TEXT57", kLabel, 0x50000000, 42, 35, 126, 56, 12, false, false, 0x000000, "| a11  a12　・　・　a1n | | a21  a22　・　・　a2n | |   ・　・ 　・　・　・　・ 　 | | an1  an2　・　・　ann |"},
    {"FORM7", "TEXT58", kLabel, 0x50000000, 182, 56, 28, 14, 12, false, false, 0x000000, "，X="},
    {"FORM7", "TEXT59", kLabel, 0x50000000, 224, 35, 133, 56, 12, false, false, 0x000000, "| X11  X12　・　・　X1n | | X21  X22　・　・　X2n | |　・　・ 　・ 　・　・　・  ・ | | Xn1  Xn2　・　・　Xnn |"},
    {"FORM7", "TEXT60", kLabel, 0x50000000, 224, 7, 105, 21, 19, false, false, 0x000000, "AX=I  →  A"},
    {"FORM7", "TEXT61", kLabel, 0x50000000, 343, 0, 21, 14, 12, false, false, 0x000000, "-1"},
    {"FORM7", "TEXT62", kLabel, 0x50000000, 378, 77, 161, 14, 12, false, false, 0x000000, "行列Aの次数（ｎ≦30）：ｎ＝"},
    {"FORM7", "EDIT39", kEdit, 0x50810180, 539, 77, 42, 21, 12, false, false, 0x0000FF, ""},
    {"FORM7", "EDIT40", kEdit, 0x50810184, 56, 119, 56, 140, 12, false, true, 0x000000, ""},
    {"FORM7", "TEXT63", kLabel, 0x50000001, 14, 147, 21, 98, 12, false, false, 0x000000, "行列Aの要素aij"},
    {"FORM7", "TEXT64", kLabel, 0x50000000, 14, 259, 14, 168, 12, false, false, 0xFF0000, "計算結果逆行列Aの要素Xij"},
    {"FORM7", "BUTTON7", kButton, 0x50810000, 378, 7, 91, 28, 12, false, false, 0x000000, "INPUT OK"},
    {"FORM7", "BUTTON10", kButton, 0x50810000, 378, 42, 91, 28, 12, false, false, 0x000000, "終了"},
    {"FORM7", "TEXT82", kLabel, 0x50800002, 35, 119, 21, 140, 12, false, true, 0x000000, " 1  2  3  4  5  6  7  8  9  10 11 12 13 14 15 16 17 18 19 20"},
    {"FORM7", "TEXT83", kLabel, 0x50800002, 35, 280, 21, 140, 12, false, true, 0xFF0000, " 1  2  3  4  5  6  7  8  9  10 11 12 13 14 15 16 17 18 19 20"},
    {"FORM7", "EDIT41", kEdit, 0x50810184, 112, 119, 56, 140, 12, false, true, 0x000000, ""},
    {"FORM7", "EDIT42", kEdit, 0x50810184, 168, 119, 56, 140, 12, false, true, 0x000000, ""},
    {"FORM7", "EDIT43", kEdit, 0x50810184, 224, 119, 56, 140, 12, false, true, 0x000000, ""},
    {"FORM7", "EDIT44", kEdit, 0x50810184, 280, 119, 56, 140, 12, false, true, 0x000000, ""},
    {"FORM7", "EDIT45", kEdit, 0x50810184, 336, 119, 56, 140, 12, false, true, 0x000000, ""},
    {"FORM7", "EDIT46", kEdit, 0x50810184, 392, 119, 56, 140, 12, false, true, 0x000000, ""},
    {"FORM7", "EDIT47", kEdit, 0x50810184, 448, 119, 56, 140, 12, false, true, 0x000000, ""},
    {"FORM7", "EDIT48", kEdit, 0x50810184, 504, 119, 56, 140, 12, false, true, 0x000000, ""},
    {"FORM7", "EDIT49", kEdit, 0x50810184, 560, 119, 56, 140, 12, false, true, 0x000000, ""},
    {"FORM7", "TEXT72", kLabel, 0x50000000, 42, 105, 574, 14, 12, false, false, 0x000000, "       10            20           30          40           50         60          70           80           90          100"},
    {"FORM7", "TEXT75", kLabel, 0x50000000, 42, 266, 574, 14, 12, false, false, 0xFF0000, "         10          20           30          40           50          60          70          80           90          100"},
    {"FORM7", "BUTTON9", kButton, 0x50810000, 511, 42, 91, 28, 12, false, false, 0x000000, "戻る"},
    {"FORM7", "BUTTON8", kButton, 0x50810000, 497, 7, 119, 28, 12, false, false, 0x000000, "計算結果の確認"},
    {"FORM7", "LIST2", kList, 0x50A10101, 56, 280, 56, 140, 12, false, true, 0xFF0000, ""},
    {"FORM7", "LIST3", kList, 0x50A10101, 112, 280, 56, 140, 12, false, true, 0xFF0000, ""},
    {"FORM7", "LIST4", kList, 0x50A10101, 168, 280, 56, 140, 12, false, true, 0xFF0000, ""},
    {"FORM7", "LIST5", kList, 0x50A10101, 224, 280, 56, 140, 12, false, true, 0xFF0000, ""},
    {"FORM7", "LIST6", kList, 0x50A10101, 280, 280, 56, 140, 12, false, true, 0xFF0000, ""},
    {"FORM7", "LIST7", kList, 0x50A10101, 336, 280, 56, 140, 12, false, true, 0xFF0000, ""},
    {"FORM7", "LIST8", kList, 0x50A10101, 392, 280, 56, 140, 12, false, true, 0xFF0000, ""},
    {"FORM7", "LIST9", kList, 0x50A10101, 448, 280, 56, 140, 12, false, true, 0xFF0000, ""},
    {"FORM7", "LIST10", kList, 0x50A10101, 504, 280, 56, 140, 12, false, true, 0xFF0000, ""},
    {"FORM7", "LIST11", kList, 0x50A10101, 560, 280, 56, 140, 12, false, true, 0xFF0000, ""},
    {"FORM11", "EDIT50", kEdit, 0x50810184, 84, 56, 455, 210, 12, false, false, 0x0000FF, ""},
    {"FORM11", "BUTTON11", kButton, 0x50810000, 84, 287, 182, 49, 12, false, false, 0x000000, "要素を入れ替えて再計算"},
    {"FORM11", "BUTTON12", kButton, 0x50810000, 357, 287, 182, 49, 12, false, false, 0x000000, "計算方法の選択に戻る"},
    {"FORM11", "BUTTON13", kButton, 0x50810000, 119, 371, 112, 28, 12, false, false, 0x000000, "END"},
    {"FORM11", "BUTTON14", kButton, 0x50010000, 406, 371, 98, 28, 12, false, false, 0x000000, "BUTTON14"},
    {"FORM11", "TEXT29", kLabel, 0x50000000, 91, 35, 161, 14, 12, false, false, 0x0000FF, "解に対するコメント"},
};

}  // namespace peer
