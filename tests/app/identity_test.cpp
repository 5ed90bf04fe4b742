// The program as the desktop sees it: every window carries the program's icon, and the
// application names the desktop entry it belongs to.
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "tests/app/fixture.h"

namespace suchi::apptest {
namespace {

TEST(Identity, EveryFormCarriesTheProgramsIconAndTheDesktopEntryIsNamed) {
  Session s;
  reachAbortNotice(s);  // all four forms on screen
  s.step([] {
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("suchi"));
    const QImage expected = QIcon(QStringLiteral(":/suchi/suchi.svg")).pixmap(32).toImage();
    ASSERT_FALSE(expected.isNull()) << "the embedded icon does not render";
    for (Ref form : {kMain, app::FORM6, app::FORM7, app::FORM11}) {
      SCOPED_TRACE(formWidget(form)->windowTitle().toStdString());
      const QImage shown = formWidget(form)->windowIcon().pixmap(32).toImage();
      EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32),
                expected.convertToFormat(QImage::Format_ARGB32));
    }
  });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
}

}  // namespace
}  // namespace suchi::apptest
