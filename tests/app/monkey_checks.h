// What the monkey test checks and types beyond its clicks: entries kept through every refused
// action, and texts a user may paste that the forms must hold without losing anything.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QString>
#include <QTest>
#include <string>
#include <vector>

#include "tests/app/fixture.h"

namespace suchi::apptest {

// The entry fields' texts: the order, coefficient and right-hand-side fields of FORM6 and FORM7.
inline std::vector<std::string> entries() {
  std::vector<std::string> texts;
  for (int i = 26; i <= 37; ++i)
    texts.push_back(fieldText(app::FORM6, ("EDIT" + std::to_string(i)).c_str()));
  for (int i = 39; i <= 49; ++i)
    texts.push_back(fieldText(app::FORM7, ("EDIT" + std::to_string(i)).c_str()));
  return texts;
}

// An action was refused when one of its boxes was answered No or Cancel, or refused an entry.
inline bool refused(const std::vector<Box>& boxes, std::size_t from) {
  for (std::size_t i = from; i < boxes.size(); ++i) {
    const Box& b = boxes[i];
    if (b.title == sj::kInputError) return true;
    if ((b.buttons == mb::kYesNo && b.answer == mb::kAnswerNo) ||
        (b.buttons == mb::kOkCancel && b.answer == mb::kAnswerCancel))
      return true;
  }
  return false;
}

// Before each action the entries are noted; once its handler has run (at the next action, or at
// the end of the run) a refused action must have left every entry as it was.
class EntryWatch {
 public:
  void before(const Session& s) {
    entries_ = entries();
    boxes_ = s.boxes().size();
    armed_ = true;
  }
  void after(const Session& s, int action) {
    if (!armed_) return;
    armed_ = false;
    if (!refused(s.boxes(), boxes_)) return;
    const std::vector<std::string> now = entries();
    for (std::size_t i = 0; i < now.size(); ++i)
      if (now[i] != entries_[i]) {
        ADD_FAILURE() << "action " << action << " was refused and changed entry " << i << " ("
                      << entries_[i].size() << " bytes before, " << now[i].size() << " after)";
        return;
      }
  }

 private:
  std::vector<std::string> entries_;
  std::size_t boxes_ = 0;
  bool armed_ = false;
};

// Texts that come by pasting: long ones, characters outside Shift-JIS, lone CR and LF.
inline const std::vector<QString>& pastedTexts() {
  static const std::vector<QString> texts = [] {
    std::vector<QString> t = {QStringLiteral("1\r2\r3"),
                              QStringLiteral("4\n5\n"),
                              QStringLiteral("\r"),
                              QStringLiteral("\n"),
                              QStringLiteral("1\r\n-2\r\n3"),
                              QStringLiteral("\u00E9"),
                              QStringLiteral("2\u00E9\n3"),
                              QString::fromUtf8("\xF0\x9F\x98\x80"
                                                "1"),
                              QStringLiteral("\u2028"
                                             "7\u2029"
                                             "8"),
                              QStringLiteral("３\n４")};
    QString lines, wide, crs;
    for (int i = 0; i < 3000; ++i) lines += QString::number(i % 97 - 48) + QChar('\n');
    for (int i = 0; i < 20000; ++i) wide += QChar(0x00E9);
    for (int i = 0; i < 20000; ++i) crs += QStringLiteral("1\r");
    t.insert(t.end(), {lines, wide, crs, QString(40000, QChar('9'))});
    return t;
  }();
  return texts;
}

// A paste into the field with the clipboard and Ctrl+V, as a user pastes.
inline void pasteInto(rt::Ref form, const char* name, const QString& text) {
  QWidget* w = widget(form, name);
  w->setFocus(Qt::OtherFocusReason);
  QGuiApplication::clipboard()->setText(text);
  QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
}

}  // namespace suchi::apptest
