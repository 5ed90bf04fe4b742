// The entry check: every coefficient, right-hand side, element and order that the user typed is
// read as the number it wholly is (full-width forms as ASCII), or refused with a box that names
// it; a refused entry stores nothing.
#include <QApplication>
#include <QTest>
#include <QWidget>

#include "tests/app/fixture.h"

namespace suchi::apptest {
namespace {

// What an entry text reads as: a value, or a refusal as not a number.
struct EntryText {
  const char* name;
  const char* text;  // UTF-8, typed key by key (the full-width forms through the input method)
  bool isNumber;
  double value;
  friend void PrintTo(const EntryText& c, std::ostream* os) { *os << c.name; }
};

const EntryText kTexts[] = {
    {"Comma", "1,000", false, 0},
    {"TrailingLetters", "12abc", false, 0},
    {"TwoNumbers", "1 2", false, 0},
    {"Letters", "abc", false, 0},
    {"TwoPoints", "1.5.3", false, 0},
    {"SignAndPoint", "-.", false, 0},
    {"LongVowelMark", "ー１", false, 0},
    {"FullWidthDigits", "１２", true, 12},
    {"FullWidthNegativeDecimal", "－３．５", true, -3.5},
    {"FullWidthBlanks", "　７　", true, 7},
    {"Exponent", "1E5", true, 100000},
    {"Hexadecimal", "&HFF", true, 255},
    {"SingleSuffix", "2.5!", true, 2.5},
    {"Blanks", "  7  ", true, 7},
    {"Empty", "", true, 0},
};

// Where the text goes: one line of a small calculation whose result shows the value read.
struct Place {
  const char* name;
  bool inverse;
  const char* row;         // the field that takes the text on its first line
  const std::string* box;  // the refusal that names the entry
  // The result that shows the value v: the solution or inverse element after the calculation.
  double (*result)();
  double sign;  // result = sign * v
  friend void PrintTo(const Place& c, std::ostream* os) { *os << c.name; }
};

const std::string kCoefficient21 = fromHex(
    "8c579094206128322c31292082cd9094926c82c582cd82a082e882dc82b982f1");  // "係数 a(2,1)
                                                                          // は数値ではありません"
const std::string kConstant2 = fromHex(
    "92e8909420622832292082cd9094926c82c582cd82a082e882dc82b982f1");  // "定数 b(2)
                                                                      // は数値ではありません"
const std::string kElement21 = fromHex(
    "97769166206128322c31292082cd9094926c82c582cd82a082e882dc82b982f1");  // "要素 a(2,1)
                                                                          // は数値ではありません"

// Rows (1, 0 | 1) and (v, 1 | 0) give x2 = -v; rows (1, 0 | 1) and (0, 1 | v) give x2 = v; the
// inverse of (1, 0) and (v, 1) has -v at (2,1).
const Place kPlaces[] = {
    {"Coefficient", false, "EDIT28", &kCoefficient21, [] { return num::workspace().A(2, 3); }, -1},
    {"RightHandSide", false, "EDIT37", &kConstant2, [] { return num::workspace().A(2, 3); }, 1},
    {"Element", true, "EDIT41", &kElement21, [] { return num::workspace().A(2, 1); }, -1},
};

void fillPlace(Session& s, const Place& p, const QString& text) {
  if (p.inverse) {
    fillInverse(s, "2", {"1\n0", text + "\n1"});
  } else if (std::string(p.row) == "EDIT28") {
    fillLinear(s, "2", {"1\n0", text + "\n1"}, "1\n0");
  } else {
    fillLinear(s, "2", {"1\n0", "0\n1"}, "1\n" + text);
  }
}

class EntryCheck : public ::testing::TestWithParam<std::tuple<EntryText, Place>> {};

TEST_P(EntryCheck, ReadsWhatTheUserMeantOrRefusesIt) {
  const EntryText e = std::get<0>(GetParam());
  const Place p = std::get<1>(GetParam());
  Session s;
  // A calculation first, so that the workspace holds something to keep.
  choose(s, p.inverse ? "RADIO11" : "RADIO7");
  if (p.inverse)
    fillInverse(s, "1", {"4"});
  else
    fillLinear(s, "1", {"4"}, "2");
  press(s, p.inverse ? form7 : form6, p.inverse ? "BUTTON7" : "BUTTON3", mb::kAnswerOk);
  s.step([p] {
    const Ref form = p.inverse ? app::FORM7 : app::FORM6;
    for (int i = p.inverse ? 39 : 26; i <= (p.inverse ? 49 : 37); ++i)
      retype(form, ("EDIT" + std::to_string(i)).c_str(), "");
  });
  fillPlace(s, p, QString::fromUtf8(e.text));
  Snapshot before;
  s.step([&] { before = snapshot(); });
  s.step([&] {
    s.answer(mb::kAnswerOk);
    if (!e.isNumber) s.answer(mb::kAnswerOk);
    click(p.inverse ? app::FORM7 : app::FORM6, p.inverse ? "BUTTON7" : "BUTTON3");
  });
  s.step([&] {
    if (e.isNumber) {
      EXPECT_EQ(p.result(), p.sign * e.value);
    } else {
      EXPECT_TRUE(snapshot() == before) << "a refused entry changed something";
    }
  });
  s.runToEnd();
  const Ref owner = p.inverse ? app::FORM7 : app::FORM6;
  const std::string& ask = sj::kAskInput;
  const std::string& title = p.inverse ? sj::kInverse : sj::kLinear;
  if (e.isNumber) {
    ASSERT_EQ(s.boxes().size(), 3u);
  } else {
    ASSERT_EQ(s.boxes().size(), 4u);
    expectBox(s.boxes()[2], {owner, title, ask, mb::kOkCancel, mb::kQuestion});
    expectBox(s.boxes()[3], {owner, sj::kInputError, *p.box, mb::kOk, mb::kStop});
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfEntry, EntryCheck,
                         ::testing::Combine(::testing::ValuesIn(kTexts),
                                            ::testing::ValuesIn(kPlaces)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

// The order on both screens: a text that is no number is refused as such, before its range is
// tested; full-width digits read as the order they show.
struct OrderText {
  const char* text;
  const std::string* linear;   // FORM6's refusal, or nullptr when the order is read
  const std::string* inverse;  // FORM7's
  friend void PrintTo(const OrderText& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

const std::string kOrderNotANumber =
    fromHex("8cb3909482cd9094926c82c582cd82a082e882dc82b982f1");  // "元数は数値ではありません"
const std::string kDegreeNotANumber =
    fromHex("8e9f909482cd9094926c82c582cd82a082e882dc82b982f1");  // "次数は数値ではありません"

const OrderText kOrders[] = {
    {"1,000", &kOrderNotANumber, &kDegreeNotANumber},
    {"2abc", &kOrderNotANumber, &kDegreeNotANumber},
    {"1 2", &kOrderNotANumber, &kDegreeNotANumber},
    {"abc", &kOrderNotANumber, &kDegreeNotANumber},
    {"1E39x", &kOrderNotANumber, &kDegreeNotANumber},  // no number before too large
    {"1E39", &sj::kOrderTooLarge, &sj::kDegreeTooLarge},
    {"０", &sj::kOrderRange, &sj::kDegreeRange},
    {"", &sj::kOrderRange, &sj::kDegreeRange},
    {"２", nullptr, nullptr},
    {"　２　", nullptr, nullptr},
    {"&H2", nullptr, nullptr},
    {"2!", nullptr, nullptr},
};

class OrderCheck : public ::testing::TestWithParam<std::tuple<OrderText, bool>> {};

TEST_P(OrderCheck, IsReadOrRefusedByItsOwnBox) {
  const OrderText o = std::get<0>(GetParam());
  const bool inverse = std::get<1>(GetParam());
  const std::string* refusal = inverse ? o.inverse : o.linear;
  Session s;
  choose(s, inverse ? "RADIO11" : "RADIO7");
  if (inverse)
    fillInverse(s, QString::fromUtf8(o.text), {"2\n0", "0\n4"});
  else
    fillLinear(s, QString::fromUtf8(o.text), {"2\n0", "0\n4"}, "1\n1");
  Snapshot before;
  s.step([&] { before = snapshot(); });
  s.step([&] {
    s.answer(mb::kAnswerOk);
    if (refusal) s.answer(mb::kAnswerOk);
    click(inverse ? app::FORM7 : app::FORM6, inverse ? "BUTTON7" : "BUTTON3");
  });
  s.step([&] {
    if (refusal) {
      EXPECT_TRUE(snapshot() == before);
    } else {
      const num::Workspace& ws = num::workspace();
      EXPECT_EQ(inverse ? ws.nc : ws.n, 2);
      EXPECT_BITS(inverse ? ws.a[2][2] : ws.a[2][3], 0.25);
    }
  });
  s.runToEnd();
  ASSERT_EQ(s.boxes().size(), refusal ? 3u : 2u);
  if (refusal)
    expectBox(s.boxes()[2],
              {inverse ? app::FORM7 : app::FORM6, sj::kInputError, *refusal, mb::kOk, mb::kStop});
}

INSTANTIATE_TEST_SUITE_P(BothScreens, OrderCheck,
                         ::testing::Combine(::testing::ValuesIn(kOrders), ::testing::Bool()));

// A paste of several columns is spread over the fields, so a tab reaches a line only as text
// set by other means (an input method, the runtime's own text calls): refused as not a number,
// and the field keeps it.
TEST(EntryCheck, TabInsideALineIsRefused) {
  Session s;
  choose(s, "RADIO7");
  fillLinear(s, "2", {}, "1\n2");
  s.step([] {
    typeInto(app::FORM6, "EDIT27", "1\t2");
    EXPECT_EQ(fieldText(app::FORM6, "EDIT27"), "1\t2");
  });
  Snapshot before;
  s.step([&] { before = snapshot(); });
  s.step([&s] {
    s.answer(mb::kAnswerOk).answer(mb::kAnswerOk);
    click(app::FORM6, "BUTTON3");
  });
  s.step([&] { EXPECT_TRUE(snapshot() == before); });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
  ASSERT_EQ(s.boxes().size(), 3u);
  expectBox(s.boxes()[2], {app::FORM6, sj::kInputError,
                           fromHex("8c579094206128312c31292082cd9094926c82c582cd82a082e882dc82b982f"
                                   "1"),  // "係数 a(1,1) は数値ではありません"
                           mb::kOk, mb::kStop});
}

}  // namespace
}  // namespace suchi::apptest
