// What the runtime's tests share: a fixture that leaves no window behind, forms built through
// the Qt target, and a recorder of message boxes.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <string>
#include <vector>

#include "runtime/form_window.h"
#include "runtime/forms.h"
#include "runtime/qt_target.h"
#include "runtime/qtext.h"
#include "runtime/state.h"
#include "tests/support/bits.h"
#include "textconv/sjis.h"

namespace suchi::rt::test {

inline Text sj(const char* utf8) {
  return toShiftJis(utf8);
}

// Every box shown, with scripted answers (OK when the script has run out).
struct BoxRecorder {
  std::vector<MessageBoxRequest> boxes;
  std::vector<int> answers;
  void install() {
    setMessageBoxHook([this](const MessageBoxRequest& r) {
      boxes.push_back(r);
      if (answers.empty()) return mb::kAnswerOk;
      const int a = answers.front();
      answers.erase(answers.begin());
      return a;
    });
  }
};

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override { boxes.install(); }
  void TearDown() override {
    detail::destroyAllForms();
    setMessageBoxHook({});
    setIdleHook({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "a window was left behind";
  }

  formdef::Target& target() { return detail::State::get().target(); }

  // An empty form of the four screens' style, named and placed as they are.
  detail::FormWindow* makeForm(const char* name = "TESTFORM") {
    auto* f =
        static_cast<detail::FormWindow*>(target().createForm(sj("TEST"), 0x02CF0000, 0, nullptr));
    target().setName(f, f, sj(name));
    target().setGeometry(f, f, 0, 229, 164, 648, 459);
    return f;
  }

  QWidget* addControl(detail::FormWindow* form, formdef::WindowType type, std::uint32_t style,
                      const char* name, const char* text = nullptr) {
    auto* w = static_cast<QWidget*>(target().createControl(form, type, style, 0));
    target().setName(form, w, sj(name));
    if (text) target().setTitle(w, type, sj(text));
    return w;
  }

  static Ref refOf(QWidget* w) {
    const detail::ControlRecord* r = detail::recordOf(w);
    return r ? r->ref : Ref();
  }

  BoxRecorder boxes;
};

using ::suchi::testing::errorOf;

}  // namespace suchi::rt::test
