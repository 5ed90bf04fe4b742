// SETTEXT, CONTROLTEXT, LINETEXT, ADDITEM and CLEARITEMS: reference checks in their order, the
// lines of multi-line fields, list order, and Shift-JIS texts through real widgets.
#include <QComboBox>
#include <QPlainTextEdit>

#include "runtime/qtext.h"
#include "runtime/window_types.h"
#include "screens/control_table.h"
#include "tests/runtime/support.h"

namespace suchi::rt::test {
namespace {

class TextOps : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    form = makeForm();
    single = refOf(addControl(form, formdef::kEditField, 0x50810180, "EDIT1"));
    multi = refOf(addControl(form, formdef::kEditField, 0x50810184, "EDIT2"));
    label = refOf(addControl(form, formdef::kStaticText, 0x50000000, "TEXT1", "label"));
    list = refOf(addControl(form, formdef::kListBox, 0x50A10101, "LIST1"));
    sortedList = refOf(addControl(form, formdef::kListBox, 0x50A10103, "LIST3"));
    combo = refOf(addControl(form, formdef::kComboBox, 0x50210002, "COMBO1"));
    bar = refOf(addControl(form, formdef::kHorizontalScrollBar, 0x50000000, "HSCROLL1"));
    // A control whose window has been destroyed while its form lives on.
    QWidget* lost = addControl(form, formdef::kEditField, 0x50810184, "EDIT3");
    goneEdit = refOf(lost);
    QWidget* lostList = addControl(form, formdef::kListBox, 0x50A10101, "LIST2");
    goneList = refOf(lostList);
    delete lost;
    delete lostList;
    formRef = form->self().ref;
  }

  detail::ListBox* listWidget(Ref of) {
    return qobject_cast<detail::ListBox*>(detail::State::get().find(of)->window);
  }
  std::vector<QString> itemsOf(Ref of) {
    std::vector<QString> texts;
    for (int i = 0; i < listWidget(of)->count(); ++i) texts.push_back(listWidget(of)->itemText(i));
    return texts;
  }

  detail::FormWindow* form = nullptr;
  Ref formRef, single, multi, label, list, sortedList, combo, bar, goneEdit, goneList;
  const Ref nothing = Ref::fromId(0x7FFFFFF0);
};

TEST_F(TextOps, ReferenceChecksInTheirOrder) {
  struct Case {
    const char* what;
    std::function<void()> op;
    int error;
  };
  const Text name22(22, 'A');
  const Case cases[] = {
      {"SETTEXT empty", [&] { SETTEXT(Ref(), "x"); }, 1000},
      {"SETTEXT no object", [&] { SETTEXT(nothing, "x"); }, 1000},
      {"SETTEXT list box", [&] { SETTEXT(list, "x"); }, 1002},
      {"SETTEXT scroll bar", [&] { SETTEXT(bar, "x"); }, 1002},
      {"SETTEXT window gone", [&] { SETTEXT(goneEdit, "x"); }, 1000},
      {"CONTROLTEXT 22-byte name before the form", [&] { CONTROLTEXT(Ref(), name22); }, 5},
      {"CONTROLTEXT empty form", [&] { CONTROLTEXT(Ref(), "EDIT1"); }, 1000},
      {"CONTROLTEXT control as form", [&] { CONTROLTEXT(single, "EDIT1"); }, 1002},
      {"CONTROLTEXT no such control", [&] { CONTROLTEXT(formRef, "EDIT9"); }, 1013},
      {"CONTROLTEXT 21-byte name", [&] { CONTROLTEXT(formRef, Text(21, 'A')); }, 1013},
      {"CONTROLTEXT list box", [&] { CONTROLTEXT(formRef, "LIST1"); }, 1002},
      {"CONTROLTEXT the form's own record", [&] { CONTROLTEXT(formRef, "TESTFORM"); }, 27},
      {"CONTROLTEXT window gone", [&] { CONTROLTEXT(formRef, "EDIT3"); }, 27},
      {"LINETEXT line 0 before the reference", [&] { LINETEXT(Ref(), 0); }, 5},
      {"LINETEXT negative line", [&] { LINETEXT(multi, -1); }, 5},
      {"LINETEXT empty", [&] { LINETEXT(Ref(), 1); }, 1000},
      {"LINETEXT static text", [&] { LINETEXT(label, 1); }, 1002},
      {"LINETEXT combo box", [&] { LINETEXT(combo, 1); }, 1002},
      {"LINETEXT window gone", [&] { LINETEXT(goneEdit, 1); }, 1000},
      {"ADDITEM empty", [&] { ADDITEM(Ref(), "x"); }, 1003},
      {"ADDITEM no object", [&] { ADDITEM(nothing, "x"); }, 1000},
      {"ADDITEM edit field", [&] { ADDITEM(single, "x"); }, 1002},
      {"ADDITEM kind before window gone", [&] { ADDITEM(goneEdit, "x"); }, 1002},
      {"ADDITEM window gone", [&] { ADDITEM(goneList, "x"); }, 1000},
      {"CLEARITEMS empty", [&] { CLEARITEMS(Ref()); }, 1003},
      {"CLEARITEMS form", [&] { CLEARITEMS(formRef); }, 1002},
      {"CLEARITEMS window gone", [&] { CLEARITEMS(goneList); }, 1000},
  };
  for (const Case& c : cases) EXPECT_EQ(errorOf(c.op), c.error) << c.what;
}

TEST_F(TextOps, LinesOfAMultiLineField) {
  struct Case {
    const char* text;
    std::int32_t line;
    const char* expected;
  };
  const Case cases[] = {
      {"", 1, ""},
      {"1\r\n2", 3, ""},
      {"1\r\n2", 2, "2"},
      {"12\r\n5\r\n", 1, "12"},
      {"12\r\n5\r\n", 2, "5"},
      {"12\r\n5\r\n", 3, ""},  // a text ending in a line break has an empty last line
      {"12\r\n\r\n5", 2, ""},
      {"12\r\n\r\n5", 3, "5"},
      {"  3.5  ", 1, "  3.5  "},
      {"a\r\n b \r\n", 2, " b "},
      {"1\r\n2", 2147483647, ""},
  };
  for (const Case& c : cases) {
    SETTEXT(multi, c.text);
    EXPECT_EQ(LINETEXT(multi, c.line), c.expected) << '"' << c.text << "\" line " << c.line;
  }
}

TEST_F(TextOps, WholeTextAndSingleLineFields) {
  SETTEXT(single, "3");
  EXPECT_EQ(CONTROLTEXT(formRef, "edit1"), "3");
  EXPECT_EQ(LINETEXT(single, 1), "3");
  EXPECT_EQ(LINETEXT(single, 2), "");
  SETTEXT(multi, "1.5\r\n-2");
  EXPECT_EQ(CONTROLTEXT(formRef, "EDIT2"), "1.5\r\n-2");
  SETTEXT(multi, "");
  EXPECT_EQ(CONTROLTEXT(formRef, "EDIT2"), "");
  // The window system reads a text only up to its first zero byte.
  SETTEXT(single, Text("ab\0cd", 5));
  EXPECT_EQ(CONTROLTEXT(formRef, "EDIT1"), "ab");
  SETTEXT(formRef, "");
  EXPECT_EQ(form->windowTitle(), QString());
  SETTEXT(formRef, sj("連立一次方程式"));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("連立一次方程式"));
}

TEST_F(TextOps, ListItemsKeepTheirOrderAndText) {
  CLEARITEMS(list);  // an empty list stays empty
  EXPECT_EQ(listWidget(list)->count(), 0);
  for (const Text& item : {Text(" 3.5"), Text("-1"), Text("10"), Text(" 3.5"), Text(""),
                           Text("7\0x", 3), sj("逆"), Text("-1")}) {
    ADDITEM(list, item);
    ADDITEM(sortedList, item);
  }
  const QString kanji = QStringLiteral("逆");
  EXPECT_EQ(itemsOf(list),
            (std::vector<QString>{" 3.5", "-1", "10", " 3.5", "", "7", kanji, "-1"}));
  // A sorted list orders its items by their UTF-16 units, equal ones side by side.
  EXPECT_EQ(itemsOf(sortedList),
            (std::vector<QString>{"", " 3.5", " 3.5", "-1", "-1", "10", "7", kanji}));
  for (Ref l : {list, sortedList}) {
    CLEARITEMS(l);
    EXPECT_EQ(listWidget(l)->count(), 0);
    ADDITEM(l, "x");  // a list emptied takes items again
    EXPECT_EQ(itemsOf(l), std::vector<QString>{"x"});
  }

  ADDITEM(combo, "b");
  ADDITEM(combo, "a");
  auto* c = qobject_cast<QComboBox*>(detail::State::get().find(combo)->window);
  ASSERT_EQ(c->count(), 2);
  EXPECT_EQ(c->itemText(0), QStringLiteral("b"));
  CLEARITEMS(combo);
  EXPECT_EQ(c->count(), 0);
}

// An item ends at its first zero byte and is converted from its first byte at 0x80 or above,
// wherever in the text (in or past the first eight bytes, near the end) either comes.
TEST_F(TextOps, ItemsEndAtTheirZeroAndConvertFromAnyPosition) {
  const Text kanji = sj("逆");  // two bytes, the second below 0x80
  const Text digits = "0123456789.-+ED0123456789";
  auto* c = qobject_cast<QComboBox*>(detail::State::get().find(combo)->window);
  for (std::size_t n = 0; n <= 24; ++n) {
    const Text plain = digits.substr(0, n);
    std::vector<std::pair<Text, QString>> cases = {{plain, QString::fromLatin1(plain)}};
    for (std::size_t at = 0; at < n; ++at) {
      Text cut = plain;
      cut[at] = '\0';
      cases.emplace_back(cut, QString::fromLatin1(plain.substr(0, at)));
      const Text rest = plain.substr(at + 1);
      cases.emplace_back(plain.substr(0, at) + kanji + rest,
                         QString::fromLatin1(plain.substr(0, at)) + QStringLiteral("逆") +
                             QString::fromLatin1(rest));
      // A zero byte ends the text before a character that would need converting.
      cases.emplace_back(plain.substr(0, at) + Text(1, '\0') + kanji,
                         QString::fromLatin1(plain.substr(0, at)));
    }
    for (const auto& [text, expected] : cases) {
      CLEARITEMS(list);
      CLEARITEMS(combo);
      ADDITEM(list, text);
      ADDITEM(combo, text);
      ASSERT_EQ(listWidget(list)->count(), 1);
      EXPECT_EQ(listWidget(list)->itemText(0), expected) << n << ": " << fromShiftJis(text);
      ASSERT_EQ(c->count(), 1);
      EXPECT_EQ(c->itemText(0), expected) << n << ": " << fromShiftJis(text);
    }
  }
}

// ASCII is widened eight bytes at a time, the last eight written twice in part: every length
// from empty through three blocks and a tail gives the same string as Qt's own conversion, and
// an empty view gives the same null or empty string.
TEST(QtText, AsciiWidensAtEveryLength) {
  Text ascii;
  for (int c = 1; c < 0x80; ++c) ascii += static_cast<char>(c);
  for (std::size_t n = 0; n <= 40; ++n) {
    for (std::size_t from : {std::size_t{0}, std::size_t{1}, std::size_t{77}}) {
      const std::string_view text = std::string_view(ascii).substr(from, n);
      const QString expected = QString::fromLatin1(text.data(), static_cast<qsizetype>(n));
      EXPECT_EQ(detail::fromAscii(text), expected) << n << " from " << from;
      EXPECT_EQ(detail::toQt(text), expected) << n << " from " << from;
      EXPECT_EQ(detail::toQtUptoZero(text), expected) << n << " from " << from;
    }
  }
  EXPECT_TRUE(detail::fromAscii(std::string_view()).isNull());
  EXPECT_TRUE(detail::toQtUptoZero(std::string_view()).isNull());
  EXPECT_FALSE(detail::fromAscii(std::string_view(ascii.data(), 0)).isNull());
  EXPECT_FALSE(detail::toQtUptoZero(std::string_view(ascii.data(), 0)).isNull());
}

// Every text of the four screens goes into each kind of control and comes back byte for byte.
TEST_F(TextOps, ScreenTextsRoundTripThroughWidgets) {
  const Ref button = refOf(addControl(form, formdef::kPushButton, 0x50810000, "BUTTON1"));
  const Ref option = refOf(addControl(form, formdef::kOptionButton, 0x50010009, "RADIO1"));
  const Ref frame = refOf(addControl(form, formdef::kGroupFrame, 0x50000007, "GROUP1"));
  std::vector<Text> texts = {
      sj("数値計算"),
      sj("連立一次方程式"),
      sj("逆行列の計算"),
      sj("逆行列"),
      sj(" 計算を中止します理由は次の通りです "),
      sj("対角要素に0が有ります。対角要素に0が入らないように変更してください")};
  for (const formdef::testing::ControlRow& r : formdef::testing::controlRows())
    texts.push_back(sj(r.text));
  for (const Text& t : texts) {
    for (const auto& [ref, name] :
         {std::pair{single, "EDIT1"}, std::pair{multi, "EDIT2"}, std::pair{label, "TEXT1"},
          std::pair{button, "BUTTON1"}, std::pair{option, "RADIO1"}, std::pair{frame, "GROUP1"}}) {
      SETTEXT(ref, t);
      EXPECT_EQ(CONTROLTEXT(formRef, name), t) << name << ": " << fromShiftJis(t);
    }
    ADDITEM(list, t);
    EXPECT_EQ(detail::fromQt(listWidget(list)->itemText(listWidget(list)->count() - 1)), t);
  }
}

}  // namespace
}  // namespace suchi::rt::test
