// The four played screens as a user reads them, with the fonts the set-up installs: every text
// whole inside its control, the ten lines of each field beside the numbers of its column, fields
// that never scroll, list items that keep their sign and exponent.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QClipboard>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <cmath>
#include <functional>

#include "runtime/list_items.h"
#include "runtime/widget_text.h"
#include "runtime/window_types.h"
#include "screens/control_table.h"
#include "tests/runtime/support.h"

namespace suchi::rt::test {
namespace {

// The lines of a static text as its text is drawn: each line's text and baseline, in the
// label's own coordinates.
struct Line {
  QString text;
  qreal baseline;
};

std::vector<Line> linesOf(const detail::StaticText* label) {
  const QRect room = label->contentsRect();
  QTextLayout layout(label->text(), label->shownFont());
  QTextOption option(label->alignment());
  option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
  layout.setTextOption(option);
  std::vector<Line> lines;
  qreal y = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(room.width());
    line.setPosition(QPointF(0, y));
    lines.push_back({label->text().mid(line.textStart(), line.textLength()).trimmed(),
                     room.top() + y + line.ascent()});
    y += line.height();
  }
  layout.endLayout();
  return lines;
}

class Layout : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    for (const char* n : {"MAINFORM", "FORM6", "FORM7", "FORM11"}) {
      const Ref r = loadForm(sj(n), 0);
      forms[n] = qobject_cast<detail::FormWindow*>(detail::State::get().find(r)->window.data());
    }
  }
  QWidget* control(const char* form, const char* name) {
    return forms.at(form)->recordNamed(name)->window.data();
  }
  std::map<std::string, detail::FormWindow*> forms;
};

// The columns that number the lines of a field or list run past their controls on purpose
// (numbers 11 to 20 lie below them); every other text is whole.
bool isNumberColumn(const std::string& form, const std::string& name) {
  if (form == "FORM7" && name == "TEXT58") return false;  // FORM7's TEXT58 is "，X="
  for (const char* n : {"TEXT18", "TEXT58", "TEXT78", "TEXT79", "TEXT82", "TEXT83"})
    if (name == n) return true;
  return false;
}

TEST_F(Layout, EveryTextAndCaptionLiesWhollyInsideItsControl) {
  for (const formdef::testing::ControlRow& row : formdef::testing::controlRows()) {
    SCOPED_TRACE(std::string(row.form) + " " + row.name);
    QWidget* w = control(row.form, row.name);
    if (auto* label = qobject_cast<detail::StaticText*>(w)) {
      if (isNumberColumn(row.form, row.name)) continue;
      const QRectF laid =
          QFontMetricsF(label->shownFont())
              .boundingRect(QRectF(label->contentsRect()), label->drawFlags(), label->text());
      const QRectF room = label->contentsRect();
      EXPECT_LE(laid.width(), room.width() + 0.01) << label->text().toStdString();
      EXPECT_LE(laid.height(), room.height() + 0.01) << label->text().toStdString();
      // The glyphs of the last line, descenders included, end inside the control.
      const std::vector<Line> lines = linesOf(label);
      ASSERT_FALSE(lines.empty());
      EXPECT_LE(lines.back().baseline + QFontMetricsF(label->shownFont()).descent(),
                room.bottom() + 1.01);
    } else if (auto* option = qobject_cast<QRadioButton*>(w)) {
      QStyleOptionButton o;
      o.initFrom(option);
      o.text = option->text();
      const QRect room =
          option->style()->subElementRect(QStyle::SE_RadioButtonContents, &o, option);
      EXPECT_LE(QFontMetricsF(option->font()).horizontalAdvance(option->text()), room.width())
          << option->text().toStdString();
      EXPECT_LE(QFontMetricsF(option->font()).height(), option->height());
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
      const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
      EXPECT_LE(QFontMetricsF(button->font()).horizontalAdvance(button->text()),
                button->width() - margin)
          << button->text().toStdString();
      EXPECT_LE(QFontMetricsF(button->font()).height(), button->height() - 4);
    } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
      EXPECT_LE(QFontMetricsF(frame->font()).horizontalAdvance(frame->title()),
                frame->width() - 16);
    }
  }
}

TEST_F(Layout, PatternsAndTheGeneralSystemShowOneRowALine) {
  struct Case {
    const char* form;
    const char* name;
    std::vector<QString> rows;
  };
  const Case cases[] = {
      {"FORM7",
       "TEXT57",
       {"| a11  a12　・　・　a1n |", "| a21  a22　・　・　a2n |",
        "|   ・　・ 　・　・　・　・ 　 |", "| an1  an2　・　・　ann |"}},
      {"FORM7",
       "TEXT59",
       {"| X11  X12　・　・　X1n |", "| X21  X22　・　・　X2n |",
        "|　・　・ 　・ 　・　・　・  ・ |", "| Xn1  Xn2　・　・　Xnn |"}},
      {"FORM6",
       "TEXT49",
       {"a11X1 + a12X2  ・　・　・　a1nXn = b1", "a21X1 + a22X2  ・　・　・　a2nXn = b2",
        "・　・　・　・　・　・　・　・　・　・　・　・　・",
        "an1X1 + an2X2  ・　・　・　annXn = bn"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Line> lines =
        linesOf(qobject_cast<detail::StaticText*>(control(c.form, c.name)));
    ASSERT_EQ(lines.size(), c.rows.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
      EXPECT_EQ(lines[i].text, c.rows[i].trimmed()) << i;
  }
  // The narrow labels run down their column, the last letters together.
  const std::vector<Line> down =
      linesOf(qobject_cast<detail::StaticText*>(control("FORM6", "TEXT51")));
  ASSERT_FALSE(down.empty());
  EXPECT_EQ(down.front().text, QStringLiteral("係"));
  EXPECT_EQ(down.back().text, QStringLiteral("ann"));
}

// Line k of a field (or item k of a list) and number k of its column, on one baseline.
TEST_F(Layout, TenLinesOfEachFieldStandBesideTheirNumbers) {
  struct Pair {
    const char* form;
    const char* field;
    const char* column;
  };
  const Pair pairs[] = {{"FORM6", "EDIT27", "TEXT18"}, {"FORM6", "EDIT32", "TEXT58"},
                        {"FORM6", "EDIT37", "TEXT78"}, {"FORM6", "LIST1", "TEXT79"},
                        {"FORM7", "EDIT40", "TEXT82"}, {"FORM7", "LIST2", "TEXT83"}};
  for (const char* f : {"FORM6", "FORM7"}) forms.at(f)->show();
  for (const Pair& p : pairs) {
    SCOPED_TRACE(std::string(p.form) + " " + p.field + " " + p.column);
    detail::FormWindow* form = forms.at(p.form);
    auto* column = qobject_cast<detail::StaticText*>(control(p.form, p.column));
    const std::vector<Line> numbers = linesOf(column);
    ASSERT_GE(numbers.size(), 10u);
    QWidget* w = control(p.form, p.field);
    std::vector<qreal> baselines;
    if (auto* field = qobject_cast<detail::TextField*>(w)) {
      QStringList lines;
      for (int k = 1; k <= 10; ++k) lines << QStringLiteral("-4.67289719626168D-002");
      field->setPlainText(lines.join('\n'));
      QCoreApplication::processEvents();
      EXPECT_EQ(field->visibleLines(), 10);
      const qreal top = field->viewport()->mapTo(form, QPoint(0, 0)).y();
      for (QTextBlock b = field->document()->begin(); b.isValid(); b = b.next()) {
        // The cursor's rectangle spans its line, from the line's top.
        const QRect r = field->cursorRect(QTextCursor(b));
        baselines.push_back(top + r.top() + b.layout()->lineAt(0).ascent());
      }
      EXPECT_EQ(field->verticalScrollBar()->value(), 0);
    } else {
      auto* list = qobject_cast<detail::ListBox*>(w);
      for (int k = 1; k <= 10; ++k) list->addItem(QStringLiteral("-4.67289719626168D-002"));
      QCoreApplication::processEvents();
      const qreal ascent = QFontMetricsF(list->font()).ascent();
      const qreal height = QFontMetricsF(list->font()).height();
      for (int k = 0; k < 10; ++k) {
        const QRect r = list->visualRect(list->model()->index(k, 0));
        // The delegate centres the text's height in the item.
        baselines.push_back(list->viewport()->mapTo(form, r.topLeft()).y() +
                            (r.height() - height) / 2 + ascent);
      }
    }
    ASSERT_EQ(baselines.size(), 10u);
    const qreal columnTop = column->mapTo(form, QPoint(0, 0)).y();
    for (int k = 0; k < 10; ++k) {
      EXPECT_EQ(numbers[k].text, QString::number(k + 1));
      EXPECT_NEAR(baselines[k], columnTop + numbers[k].baseline, 1.0) << "line " << k + 1;
    }
    // Number 10 stands inside its column.
    EXPECT_LE(numbers[9].baseline, column->contentsRect().bottom() + 1);
  }
}

void typeLines(QWidget* field, int from, int to) {
  for (int k = from; k <= to; ++k) {
    if (k > 1) QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClicks(field, QString::number(k) + QStringLiteral(".5"));
  }
}

TEST_F(Layout, AFieldWithoutVerticalScrollingTakesNoLineBelowItsLast) {
  forms.at("FORM6")->show();
  const Ref form6 = forms.at("FORM6")->self().ref;
  auto* row = qobject_cast<detail::TextField*>(control("FORM6", "EDIT27"));
  row->setFocus();
  typeLines(row, 1, 10);
  const Text ten = CONTROLTEXT(form6, "EDIT27");
  // An 11th line, typed at the end or in the middle, and a paste that would pass the last line.
  QTest::keyClick(row, Qt::Key_Return);
  QTest::keyClicks(row, "7");
  EXPECT_EQ(CONTROLTEXT(form6, "EDIT27"), ten + "7");
  row->moveCursor(QTextCursor::Start);
  QTest::keyClick(row, Qt::Key_Return);
  EXPECT_EQ(CONTROLTEXT(form6, "EDIT27"), ten + "7");
  EXPECT_EQ(row->verticalScrollBar()->value(), 0);
  EXPECT_EQ(LINETEXT(detail::recordOf(row)->ref, 1), "1.5");

  SETTEXT(detail::recordOf(row)->ref, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8");
  row->moveCursor(QTextCursor::End);
  QGuiApplication::clipboard()->setText(QStringLiteral("9\n10\n11\n12"));
  QTest::keyClick(row, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(CONTROLTEXT(form6, "EDIT27"), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n89\r\n10\r\n11");
  // A paste that starts with a line break adds nothing to a full field, and leaves the
  // selection it would have replaced.
  QTextCursor last = row->textCursor();
  last.movePosition(QTextCursor::End);
  last.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
  row->setTextCursor(last);
  QGuiApplication::clipboard()->setText(QStringLiteral("\n12"));
  QTest::keyClick(row, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(LINETEXT(detail::recordOf(row)->ref, 10), "11");
  // A paste over a selection of lines gets the lines it frees.
  row->selectAll();
  QGuiApplication::clipboard()->setText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11"));
  QTest::keyClick(row, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(LINETEXT(detail::recordOf(row)->ref, 10), "10");
  EXPECT_EQ(LINETEXT(detail::recordOf(row)->ref, 11), "");
  EXPECT_EQ(row->verticalScrollBar()->value(), 0);

  // The comment field has its scroll bar: it takes every line and scrolls to the cursor.
  auto* comment = qobject_cast<detail::TextField*>(control("FORM6", "EDIT38"));
  EXPECT_FALSE(comment->hasFixedLines());
  comment->setFocus();
  typeLines(comment, 1, 12);
  EXPECT_EQ(LINETEXT(detail::recordOf(comment)->ref, 12), "12.5");
  EXPECT_GT(comment->verticalScrollBar()->value(), 0);
}

TEST_F(Layout, ListItemsAreCondensedThenCutKeepingTheirSignAndExponent) {
  const QChar dots(0x2026);
  const QFont font = control("FORM7", "LIST2")->font();
  const QFont least = detail::stretchedFont(font, detail::kLeastItemStretch);
  const auto at = [](const QFont& f, const QString& shown) {
    return detail::shownItemWidth(shown, f);
  };
  const QString small = QStringLiteral("-4.67289719626168D-002");
  const qreal whole = at(font, small);
  struct Case {
    QString text;
    qreal width;
    QString shown;
    int leastStretch, mostStretch;
  };
  const Case cases[] = {
      // Whole and upright when it fits.
      {QStringLiteral(" 2.5"), 200, QStringLiteral(" 2.5"), 100, 100},
      // Whole and condensed when it fits condensed by at most a quarter.
      {small, whole - 1, small, 95, 99},
      {small, whole * 0.8, small, 80, 81},
      {small, at(least, small), small, 75, 76},
      // Beyond that cut in the middle of the significand, at the least stretch.
      {small, at(least, QStringLiteral("-4.6728971") + dots + QStringLiteral("D-002")),
       QStringLiteral("-4.6728971") + dots + QStringLiteral("D-002"), 75, 75},
      {small, at(least, QStringLiteral("-4.672") + dots + QStringLiteral("D-002")),
       QStringLiteral("-4.672") + dots + QStringLiteral("D-002"), 75, 75},
      {QStringLiteral(" 1.00000000000000"), at(least, QStringLiteral(" 1.0000") + dots),
       QStringLiteral(" 1.0000") + dots, 75, 75},
      // The least cut: sign, first digit, exponent; the narrowest list that shows it.
      {QStringLiteral("-1.5D+300"),
       at(least, QStringLiteral("-1") + dots + QStringLiteral("D+300")),
       QStringLiteral("-1") + dots + QStringLiteral("D+300"), 75, 75},
      {QStringLiteral("-1.5D+300"), detail::leastNumberWidth(font),
       QStringLiteral("-1") + dots + QStringLiteral("D+300"), 75, 75},
      // Narrower, nothing that could be read as another value: the ellipsis, or nothing.
      {QStringLiteral("-1.5D+300"),
       at(least, QStringLiteral("-1") + dots + QStringLiteral("D+300")) - 0.5, QString(dots), 75,
       75},
      {QStringLiteral("-1.5D+300"), 1, QString(), 75, 75},
      // Other texts are cut at the right.
      {QStringLiteral("abcdefgh"), at(least, QStringLiteral("abc") + dots),
       QStringLiteral("abc") + dots, 75, 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString() + " in " + std::to_string(c.width));
    const detail::FittedItem item = detail::fittedItem(c.text, font, c.width);
    EXPECT_EQ(item.text, c.shown);
    EXPECT_GE(item.stretch, c.leastStretch);
    EXPECT_LE(item.stretch, c.mostStretch);
    EXPECT_LE(at(detail::stretchedFont(font, item.stretch), item.text), c.width);
  }
  // The narrow ellipsis takes less than a digit and a half.
  EXPECT_LT(at(font, QString(dots)), 1.5 * QFontMetricsF(font).horizontalAdvance(QChar('0')));
}

// The lists of the inverse's rows are narrow: the widest least cut of a number shows in them
// beside a scroll bar that is narrowed but there.
TEST_F(Layout, TheInverseListsShowSignFirstDigitAndExponent) {
  const QChar dots(0x2026);
  auto* row = qobject_cast<detail::ListBox*>(control("FORM7", "LIST2"));
  // A list of the same font and size, shown on its own with the thin frame and the bar always
  // there, as the played screen has them.
  detail::ListBox list(nullptr);
  list.setFont(row->font());
  list.setFrameShape(QFrame::Box);
  list.setFrameShadow(QFrame::Plain);
  list.setLineWidth(1);
  list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list.resize(row->size());
  const QStringList texts = {QStringLiteral("-9.99999999999999D+300"),
                             QStringLiteral("-4.67289719626168D-002"),
                             QStringLiteral(" 1.5D+010"),
                             QStringLiteral("-.010407259863302"),
                             QStringLiteral("-1.5D+010"),
                             QStringLiteral(" .333333333333333")};
  for (const QString& text : texts) list.addItem(text);
  list.show();
  QCoreApplication::processEvents();
  list.doItemsLayout();
  EXPECT_EQ(list.width(), 56);
  for (int i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i].toStdString());
    const QString shown = list.shownItem(i).text;
    const qsizetype at = shown.indexOf(dots);
    if (at < 0) {
      EXPECT_EQ(shown, texts[i]);
      continue;
    }
    EXPECT_GE(at, 2);  // the sign and the first digit
    EXPECT_TRUE(texts[i].startsWith(shown.left(at)));
    const qsizetype d = texts[i].indexOf(QChar('D'));
    EXPECT_EQ(shown.mid(at + 1), d < 0 ? QString() : texts[i].mid(d));
  }
  const QScrollBar* bar = list.verticalScrollBar();
  const int full = list.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_GE(bar->width(), detail::ListBox::kNarrowestScrollBar);
  EXPECT_LT(bar->width(), full);
  // A list wide enough for a number beside a full bar keeps its full bar.
  list.resize(200, list.height());
  QCoreApplication::processEvents();
  EXPECT_EQ(bar->width(), full);
}

QAccessibleInterface* accessibleOf(QWidget* w) {
  return QAccessible::queryAccessibleInterface(w);
}

TEST_F(Layout, TheGroupCaptionStandsOnItsFrameAndBorderlessButtonsAreFlat) {
  auto* group = qobject_cast<detail::GroupFrame*>(control("MAINFORM", "GROUP1"));
  ASSERT_NE(group, nullptr);
  const QRect caption = group->captionRect();
  // The frame's top line runs through the caption, which covers it.
  const int line = QFontMetrics(group->font()).height() / 2;
  EXPECT_LT(caption.top(), line);
  EXPECT_GT(caption.bottom(), line);
  EXPECT_GT(caption.left(), 0);
  const QImage drawn = group->grab().toImage();
  EXPECT_EQ(drawn.pixelColor(caption.right() + 4, line).rgb(),
            group->palette().color(QPalette::Dark).rgb());
  EXPECT_EQ(drawn.pixelColor(caption.left() + 1, line).rgb(),
            group->palette().color(QPalette::Window).rgb());
  EXPECT_TRUE(qobject_cast<QPushButton*>(control("FORM11", "BUTTON14"))->isFlat());
  EXPECT_FALSE(qobject_cast<QPushButton*>(control("FORM11", "BUTTON13"))->isFlat());
}

TEST_F(Layout, FormsAreFramesWhoseChildrenFollowTheDefinition) {
  for (const auto& [name, form] : forms) {
    SCOPED_TRACE(name);
    QAccessibleInterface* a = accessibleOf(form);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Window);
    std::vector<std::string> order, defined;
    for (int i = 0; i < a->childCount(); ++i) {
      order.push_back(a->child(i)->object()->objectName().toStdString());
      EXPECT_EQ(a->indexOfChild(a->child(i)), i);
    }
    for (const formdef::testing::ControlRow& row : formdef::testing::controlRows())
      if (row.form == name) defined.push_back(row.name);
    EXPECT_EQ(order, defined);
  }
  for (const char* column : {"TEXT18", "TEXT58", "TEXT78", "TEXT79"}) {
    QWidget* w = control("FORM6", column);
    EXPECT_EQ(accessibleOf(w)->role(), QAccessible::StaticText) << column;
    EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << column;
  }
}

// However an option is marked, it alone of the five carries the mark.
TEST_F(Layout, AnOptionMarkedInAnyWayClearsTheOthers) {
  detail::FormWindow* main = forms.at("MAINFORM");
  main->show();
  const Ref ref = main->self().ref;
  const auto marked = [&] { return selectedOption(ref, sj("RADIO7")); };
  const auto radio = [&](const char* n) {
    return qobject_cast<QRadioButton*>(control("MAINFORM", n));
  };
  for (const char* n : {"RADIO7", "RADIO8", "RADIO9", "RADIO10", "RADIO11"}) {
    QAccessibleInterface* a = accessibleOf(radio(n));
    EXPECT_EQ(a->role(), QAccessible::RadioButton) << n;
    EXPECT_TRUE(a->state().checkable) << n;
    bool labelled = false;
    for (const auto& [other, relation] : a->relations(QAccessible::Labelled))
      labelled = labelled || other->object() == control("MAINFORM", "GROUP1");
    EXPECT_TRUE(labelled) << n << " is labelled by its frame";
  }
  struct Case {
    const char* how;
    std::function<void()> mark;
    const char* expected;
  };
  const Case cases[] = {
      {"program", [&] { setCheckMark(ref, sj("RADIO7"), 1); }, "RADIO7"},
      {"accessible press",
       [&] {
         accessibleOf(radio("RADIO8"))
             ->actionInterface()
             ->doAction(QAccessibleActionInterface::pressAction());
       },
       "RADIO8"},
      {"accessible toggle",
       [&] {
         accessibleOf(radio("RADIO10"))
             ->actionInterface()
             ->doAction(QAccessibleActionInterface::toggleAction());
       },
       "RADIO10"},
      {"arrow down", [&] { QTest::keyClick(radio("RADIO10"), Qt::Key_Down); }, "RADIO11"},
      {"arrow down from the last", [&] { QTest::keyClick(radio("RADIO11"), Qt::Key_Down); },
       "RADIO7"},
      {"arrow up", [&] { QTest::keyClick(radio("RADIO7"), Qt::Key_Up); }, "RADIO11"},
      {"click", [&] { radio("RADIO9")->click(); }, "RADIO9"},
      {"space", [&] { QTest::keyClick(radio("RADIO8"), Qt::Key_Space); }, "RADIO8"},
  };
  for (const Case& c : cases) {
    c.mark();
    EXPECT_EQ(marked(), c.expected) << c.how;
    int count = 0;
    for (const char* n : {"RADIO7", "RADIO8", "RADIO9", "RADIO10", "RADIO11"})
      count += radio(n)->isChecked();
    EXPECT_EQ(count, 1) << c.how;
  }
}

// A form that would reach past its screen is moved just enough to lie on it when it shows.
TEST_F(Layout, AFormShowsWhollyOnItsScreen) {
  detail::FormWindow* form = forms.at("FORM6");
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  const QSize outer = form->outerSize();
  ASSERT_LE(outer.width(), room.width());
  ASSERT_LE(outer.height(), room.height());
  struct Case {
    const char* where;
    QPoint at;
    QPoint shown;
  };
  const QPoint inside(room.left() + 5, room.top() + 7);
  const Case cases[] = {
      {"inside", inside, inside},
      {"past the right",
       {room.right() - 100, room.top() + 7},
       {room.right() + 1 - outer.width(), room.top() + 7}},
      {"past the bottom left",
       {room.left() - 30, room.bottom() - 20},
       {room.left(), room.bottom() + 1 - outer.height()}},
  };
  for (const Case& c : cases) {
    form->hide();
    form->move(c.at);
    form->show();
    EXPECT_EQ(form->pos(), c.shown) << c.where;
  }
}

// Typed long values scroll a field sideways; once left it shows the starts of its lines, not
// tails that read as other numbers.
TEST_F(Layout, AFieldLeftShowsTheStartsOfItsLines) {
  detail::FormWindow* form = forms.at("FORM6");
  form->show();
  form->activateWindow();
  QApplication::setActiveWindow(form);
  auto* row = qobject_cast<detail::TextField*>(control("FORM6", "EDIT27"));
  row->setFocus();
  QTest::keyClicks(row, QStringLiteral("0.111111111111111"));
  ASSERT_TRUE(row->hasFocus());
  EXPECT_GT(row->horizontalScrollBar()->value(), 0);
  control("FORM6", "EDIT28")->setFocus();
  EXPECT_EQ(row->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(LINETEXT(detail::recordOf(row)->ref, 1), "0.111111111111111");
}

}  // namespace
}  // namespace suchi::rt::test
