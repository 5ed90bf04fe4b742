// The byte limit of the edit fields, counted as the field holds its text and kept edit by edit.
#include "runtime/field_bytes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <random>

#include "runtime/widget_text.h"
#include "runtime/window_types.h"
#include "tests/runtime/support.h"

namespace suchi::rt::test {
namespace {

using detail::fieldBytes;

class FieldBytes : public RuntimeTest {
 protected:
  // A multi-line field of the screens' kind with a limit of `limit` bytes, its text read back
  // as the program reads it. It scrolls (ES_AUTOVSCROLL), so that only the byte limit cuts.
  QPlainTextEdit* field(std::int64_t limit) {
    detail::FormWindow* f = makeForm();
    QWidget* w = addControl(f, formdef::kEditField, 0x508101C4, "E1");
    target().setLimitText(w, static_cast<std::int32_t>(limit));
    f->show();
    return qobject_cast<QPlainTextEdit*>(w);
  }
  static Text held(QWidget* w) { return detail::windowText(w, 7); }
  static void paste(QWidget* w, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
  }
};

// A lone CR is a line break of the field and reads back as CR LF: two bytes, not one.
TEST_F(FieldBytes, APasteOfLoneCarriageReturnsStaysWithinTheLimit) {
  QPlainTextEdit* e = field(32767);
  QString pasted;
  for (int i = 0; i < 20000; ++i) pasted += QStringLiteral("1\r");
  paste(e, pasted);
  const Text text = held(e);
  EXPECT_EQ(text.size(), 32767u);
  std::string expected;
  for (int i = 0; i < 10922; ++i) expected += "1\r\n";
  EXPECT_EQ(text, expected + "1");
  QTest::keyClicks(e, "2");
  QTest::keyClick(e, Qt::Key_Return);
  EXPECT_EQ(held(e), text) << "a full field refuses keys";
}

TEST_F(FieldBytes, PastesAreCutToWhatTheFieldWillHold) {
  struct Case {
    QString pasted;
    std::int64_t limit;
    const char* held;
  };
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
  for (const Case& c : {Case{QStringLiteral("a\rb\rc"), 4, "a\r\nb"},
                        {QStringLiteral("a\nb\nc"), 5, "a\r\nb"},  // the next CR LF would pass 5
                        {QStringLiteral("a\r\nb"), 3, "a\r\n"},
                        {QStringLiteral("a\u2028b\u2029c"), 6, "a\r\nb\r\n"},
                        {QStringLiteral("\u00E9\u00E9\u00E9"), 2, "??"},  // one "?" each
                        {QStringLiteral("x") + emoji + emoji, 2, "x?"},   // a pair is never cut
                        {QStringLiteral("数値計算"), 5, "\x90\x94\x92\x6c"}}) {
    QPlainTextEdit* e = field(c.limit);
    paste(e, c.pasted);
    EXPECT_EQ(held(e), c.held) << c.pasted.toStdString();
    EXPECT_LE(static_cast<std::int64_t>(held(e).size()), c.limit);
    detail::destroyAllForms();
  }
}

// The running count against a count of the whole text, after each of many random edits: typing,
// line breaks, deleting, pasting over a selection, undo and redo, and the program's own text.
TEST_F(FieldBytes, TheRunningCountFollowsEveryEdit) {
  QPlainTextEdit e;
  auto* count = new detail::DocumentBytes(e.document());
  std::mt19937 random(7);
  const QString pieces[] = {QStringLiteral("12"),     QStringLiteral("数値"),
                            QStringLiteral("\u00E9"), QStringLiteral("\r"),
                            QStringLiteral("\n"),     QStringLiteral("a\r\nb"),
                            QStringLiteral("\u2028"), QString::fromUtf8("\xF0\x9F\x98\x80"),
                            QStringLiteral("ｱ")};
  for (int step = 0; step < 1500; ++step) {
    QTextCursor c = e.textCursor();
    const int size = e.document()->characterCount() - 1;
    switch (random() % 9) {
      case 0:
        c.setPosition(static_cast<int>(random() % (size + 1)));
        e.setTextCursor(c);
        break;
      case 1: QTest::keyClick(&e, Qt::Key_Backspace); break;
      case 2: QTest::keyClick(&e, Qt::Key_Return); break;
      case 3:
        c.setPosition(static_cast<int>(random() % (size + 1)), QTextCursor::KeepAnchor);
        e.setTextCursor(c);
        break;
      case 4: e.textCursor().insertText(pieces[random() % std::size(pieces)]); break;
      case 5: e.undo(); break;
      case 6: e.redo(); break;
      case 7:
        if (random() % 20 == 0) e.setPlainText(QStringLiteral("3\n数\n"));
        break;
      default: QTest::keyClicks(&e, "7"); break;
    }
    QString all = e.toPlainText();
    all.replace(QChar::LineSeparator, QChar('\n'));
    ASSERT_EQ(count->bytes(), fieldBytes(all, true)) << "step " << step;
  }
}

// A single-line field counts only what an edit changed; the limit still holds for any edit.
TEST_F(FieldBytes, ASingleLineFieldKeepsItsLimitOverRandomEdits) {
  detail::FormWindow* f = makeForm();
  QWidget* w = addControl(f, formdef::kEditField, 0x50810180, "E1");
  target().setLimitText(w, 9);
  f->show();
  auto* line = qobject_cast<QLineEdit*>(w);
  std::mt19937 random(3);
  for (int step = 0; step < 600; ++step) {
    switch (random() % 5) {
      case 0:
        line->setCursorPosition(static_cast<int>(random() % (line->text().size() + 1)));
        break;
      case 1: QTest::keyClick(line, Qt::Key_Backspace); break;
      case 2: line->setSelection(0, static_cast<int>(random() % (line->text().size() + 1))); break;
      case 3:
        paste(line, random() % 2 ? QStringLiteral("数\u00E9x") : QStringLiteral("1234"));
        break;
      default: QTest::keyClicks(line, "5"); break;
    }
    ASSERT_LE(held(w).size(), 9u) << "step " << step;
  }
}

// The program's empty text leaves an untouched single-line field as it is, and clears one the
// user typed into and emptied, its undo history with it.
TEST_F(FieldBytes, AnEmptyTextClearsTheEditsOfASingleLineField) {
  detail::FormWindow* f = makeForm();
  auto* line = qobject_cast<QLineEdit*>(addControl(f, formdef::kEditField, 0x50810180, "E1"));
  f->show();
  detail::setWindowText(line, 7, "");
  EXPECT_TRUE(line->text().isEmpty());
  EXPECT_FALSE(line->isUndoAvailable());
  QTest::keyClicks(line, "12");
  QTest::keyClick(line, Qt::Key_Backspace);
  QTest::keyClick(line, Qt::Key_Backspace);
  ASSERT_TRUE(line->text().isEmpty());
  ASSERT_TRUE(line->isUndoAvailable());
  detail::setWindowText(line, 7, "");
  EXPECT_FALSE(line->isUndoAvailable()) << "the user's edits outlived the program's text";
  EXPECT_FALSE(line->isModified());
}

}  // namespace
}  // namespace suchi::rt::test
