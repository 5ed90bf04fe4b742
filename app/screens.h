// The controls of the four screens that the program reads, writes or names, by the names their
// forms give them: one namespace per form. Handlers still look each control up by name at each
// use; the names just live here. Each namespace ends with kControls, every name above it, which
// checkScreenControls() looks up once after the forms are loaded, so that a form that lost a
// control fails at start-up, naming both.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "runtime/forms.h"

namespace suchi::app {

namespace detail {
template <std::size_t... N>
constexpr auto joined(const std::array<const char*, N>&... parts) {
  std::array<const char*, (N + ...)> all{};
  auto out = all.begin();
  ((out = std::ranges::copy(parts, out).out), ...);
  return all;
}
}  // namespace detail

namespace mainform {
inline constexpr const char* kName = "MAINFORM";  // played by the runtime as the main window
inline constexpr const char* kStart = "BUTTON1";  // ＳＴＡＲＴ: BUTTON1_ON
inline constexpr const char* kEnd = "BUTTON2";    // END: BUTTON2_ON
// The method options, one group; the number at the end of a name is its method code, and
// RADIO7 is the one marked when the screen is entered.
inline constexpr std::array<const char*, 5> kMethods = {"RADIO7", "RADIO8", "RADIO9", "RADIO10",
                                                        "RADIO11"};
inline constexpr const char* kFirstMethod = kMethods[0];

inline constexpr auto kControls = detail::joined(std::array{kStart, kEnd}, kMethods);
}  // namespace mainform

namespace form6 {
inline constexpr const char* kName = "FORM6";     // the linear-system screen
inline constexpr const char* kMethod = "EDIT25";  // the name of the method entered with
inline constexpr const char* kOrder = "EDIT26";   // n
// Row i of the coefficients, one line per column.
inline constexpr std::array<const char*, 10> kRowFields = {"EDIT27", "EDIT28", "EDIT29", "EDIT30",
                                                           "EDIT31", "EDIT32", "EDIT33", "EDIT34",
                                                           "EDIT35", "EDIT36"};
inline constexpr const char* kFirstRowField = kRowFields[0];
inline constexpr const char* kRightHandSides = "EDIT37";  // line i: b(i)
inline constexpr const char* kComment = "EDIT38";         // why a calculation stopped
inline constexpr const char* kSolution = "LIST1";         // x(i), one item each

// INPUT OK (BUTTON3_ON) reads kOrder, then lines 1..n of the first n kRowFields and of
// kRightHandSides; it writes kComment when the calculation stops. 計算結果の確認 (BUTTON4_ON)
// adds to kSolution. 戻る (BUTTON5_ON) empties kMethod, kOrder and kCalculation.
inline constexpr const char* kInputOk = "BUTTON3";
inline constexpr const char* kShowResults = "BUTTON4";
inline constexpr const char* kBack = "BUTTON5";
inline constexpr const char* kEnd = "BUTTON6";

// The fields a calculation reads and writes, emptied when the screen is left.
inline constexpr std::array<const char*, 12> kCalculation = {
    kRowFields[0], kRowFields[1], kRowFields[2], kRowFields[3], kRowFields[4],   kRowFields[5],
    kRowFields[6], kRowFields[7], kRowFields[8], kRowFields[9], kRightHandSides, kComment};

// The labels beside the fields, whose texts name the fields for assistive tools.
inline constexpr const char* kOrderLabel = "TEXT50";
inline constexpr const char* kRowFieldsLabel = "TEXT51";
inline constexpr const char* kRightHandSidesLabel = "TEXT52";
inline constexpr const char* kSolutionLabel = "TEXT53";
inline constexpr const char* kCommentLabel = "TEXT54";

inline constexpr auto kControls =
    detail::joined(kCalculation, std::array{kMethod, kOrder, kSolution, kInputOk, kShowResults,
                                            kBack, kEnd, kOrderLabel, kRowFieldsLabel,
                                            kRightHandSidesLabel, kSolutionLabel, kCommentLabel});
}  // namespace form6

namespace form7 {
inline constexpr const char* kName = "FORM7";    // the inverse screen
inline constexpr const char* kOrder = "EDIT39";  // n
// Row i of A, one line per column.
inline constexpr std::array<const char*, 10> kRowFields = {"EDIT40", "EDIT41", "EDIT42", "EDIT43",
                                                           "EDIT44", "EDIT45", "EDIT46", "EDIT47",
                                                           "EDIT48", "EDIT49"};
inline constexpr const char* kFirstRowField = kRowFields[0];
// Row i of the inverse, one item per column.
inline constexpr std::array<const char*, 10> kInverseRows = {
    "LIST2", "LIST3", "LIST4", "LIST5", "LIST6", "LIST7", "LIST8", "LIST9", "LIST10", "LIST11"};

// INPUT OK (BUTTON7_ON) reads kOrder, then lines 1..n of the first n kRowFields.
// 計算結果の確認 (BUTTON8_ON) adds to kInverseRows. 戻る (BUTTON9_ON) empties kOrder,
// kRowFields and kInverseRows.
inline constexpr const char* kInputOk = "BUTTON7";
inline constexpr const char* kShowResults = "BUTTON8";
inline constexpr const char* kBack = "BUTTON9";
inline constexpr const char* kEnd = "BUTTON10";

inline constexpr const char* kOrderLabel = "TEXT62";
inline constexpr const char* kRowFieldsLabel = "TEXT63";
inline constexpr const char* kInverseRowsLabel = "TEXT64";

inline constexpr auto kControls =
    detail::joined(kRowFields, kInverseRows,
                   std::array{kOrder, kInputOk, kShowResults, kBack, kEnd, kOrderLabel,
                              kRowFieldsLabel, kInverseRowsLabel});
}  // namespace form7

namespace form11 {
inline constexpr const char* kName = "FORM11";     // the abort notice of the inversion
inline constexpr const char* kComment = "EDIT50";  // why the inversion stopped
// BUTTON11_ON, BUTTON12_ON, BUTTON13_ON; BUTTON14 has no handler.
inline constexpr std::array<const char*, 4> kButtons = {"BUTTON11", "BUTTON12", "BUTTON13",
                                                        "BUTTON14"};
inline constexpr const char* kCommentLabel = "TEXT29";

inline constexpr auto kControls = detail::joined(kButtons, std::array{kComment, kCommentLabel});
}  // namespace form11

// Looks up every form's kControls on the loaded form. A missing one is runtime error 1013,
// whose notice names the form and the control. Run once all four forms are loaded.
void checkScreenControls();

}  // namespace suchi::app
