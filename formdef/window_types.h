// The window types of the definitions, by the code __CREATE gives them, and the sets of types
// that the commands and the runtime treat alike. The player checks a command's type against
// these sets; the runtime registers one factory per control type under the same names.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace suchi::formdef {

enum WindowType : int {
  kNoWindow = -1,  // a block before its first __CREATE
  kForm = 0,
  kPushButton = 3,
  kOptionButton = 4,
  kCheckBox = 5,
  kGroupFrame = 6,
  kEditField = 7,
  kStaticText = 8,
  kListBox = 9,
  kHorizontalScrollBar = 10,
  kVerticalScrollBar = 11,
  kComboBox = 12,
  kPictureWindow = 13,
  kItemWindow = 14,
  kBitmapButton = 15,
  kTimer = 16,
  kMediaWindow = 17,
  kPrinter = 18,
};

// A set of window types. kNoWindow belongs to none.
class TypeSet {
 public:
  constexpr TypeSet() = default;
  constexpr TypeSet(std::initializer_list<WindowType> types) {
    for (const WindowType t : types) bits_ |= std::uint32_t{1} << t;
  }
  // The types first..last, both included.
  static constexpr TypeSet range(WindowType first, WindowType last) {
    TypeSet s{};
    for (int t = first; t <= last; ++t) s.bits_ |= std::uint32_t{1} << t;
    return s;
  }
  constexpr TypeSet operator|(TypeSet other) const {
    TypeSet s{};
    s.bits_ = bits_ | other.bits_;
    return s;
  }
  constexpr bool has(std::int64_t type) const {
    return type >= 0 && type < 32 && (bits_ >> type & 1) != 0;
  }

 private:
  std::uint32_t bits_ = 0;
};

namespace types {

// Every type but the form: the controls a form holds.
inline constexpr TypeSet kControls = TypeSet::range(kPushButton, kPrinter);
// What __CREATE and __CREATE3 make.
inline constexpr TypeSet kCreatable = TypeSet{kForm} | kControls;
// Windows that are never shown, whatever their style.
inline constexpr TypeSet kNeverShown = TypeSet::range(kTimer, kPrinter);
// Windows with a text screen: its colours, attribute, map mode and drawing, and a font
// measured in the screen's map mode.
inline constexpr TypeSet kTextScreen = {kForm, kPictureWindow};
// Windows with a title (__WINDOWTITLE).
inline constexpr TypeSet kTitled = TypeSet{kForm} | TypeSet::range(kPushButton, kStaticText);
// Windows whose font can be changed (__FONTX).
inline constexpr TypeSet kTakesFont =
    TypeSet{kForm, kComboBox, kPictureWindow} | TypeSet::range(kPushButton, kListBox);
// Controls whose text colour is set by __CTRLTEXTCOLOR, and whose back colour by __CTRLBACKCOLOR.
inline constexpr TypeSet kTakesTextColor =
    TypeSet{kComboBox} | TypeSet::range(kPushButton, kListBox);
inline constexpr TypeSet kTakesBackColor = TypeSet::range(kPushButton, kComboBox);
// Controls that take list items (__LISTITEM3, ADDITEM).
inline constexpr TypeSet kTakesListItems = {kListBox, kComboBox};
// Controls with a byte limit on their text (__LIMITTEXT3).
inline constexpr TypeSet kTakesTextLimit = {kEditField, kComboBox};
// Windows with an input-method mode (__IMEMODE3).
inline constexpr TypeSet kTakesImeMode = {kForm, kEditField, kComboBox};
// Controls with a value (__VALUE3): a mark, a button state or a scroll position.
inline constexpr TypeSet kTakesValue = {kOptionButton, kCheckBox, kBitmapButton,
                                        kHorizontalScrollBar, kVerticalScrollBar};
// The two kinds of option whose mark the program reads and sets.
inline constexpr TypeSet kMarked = {kOptionButton, kCheckBox};
inline constexpr TypeSet kScrollBars = {kHorizontalScrollBar, kVerticalScrollBar};
// Windows with a mouse pointer of their own (__CURSOR, __CURSORID).
inline constexpr TypeSet kTakesCursor = {kForm, kPictureWindow, kBitmapButton};

}  // namespace types

}  // namespace suchi::formdef
