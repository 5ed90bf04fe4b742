// app_screenshots: drives the program through a calculation on each screen and writes a
// picture of the whole X screen after each, for looking at the played forms. Not a test; run
// under an X server: DISPLAY=:99 build/default/tools/app_screenshots /tmp/shots
#include <QApplication>
#include <QTest>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "tests/app/fixture.h"

using namespace suchi::apptest;
namespace app = suchi::app;

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const std::string dir = argc > 1 ? argv[1] : "/tmp";
  auto shot = [&dir](const char* name) {
    QApplication::processEvents();
    QTest::qWait(300);
    const std::string command = "xwd -root | convert xwd:- png:" + dir + "/" + name + ".png";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "%s failed\n", command.c_str());
  };
  Session s;
  s.step([&] { shot("mainform"); });
  choose(s, "RADIO8");
  fillLinear(s, "3", {"2\n1\n-1", "-3\n-1\n2", "-2\n1\n2"}, "8\n-11\n-3");
  press(s, form6, "BUTTON3", mb::kAnswerOk);
  press(s, form6, "BUTTON4", mb::kAnswerOk);
  s.step([&] { shot("form6"); });
  choose(s, "RADIO10");
  s.step([] {
    retype(app::FORM6, "EDIT27", "1\n2\n0");
    retype(app::FORM6, "EDIT28", "2\n1\n0");
  });
  press(s, form6, "BUTTON3", mb::kAnswerOk);
  s.step([&] { shot("form6_jacobi_abort"); });
  choose(s, "RADIO11");
  fillInverse(s, "3", {"1\n2\n0", "3\n4\n0", "0\n0\n1"});
  press(s, form7, "BUTTON7", mb::kAnswerOk);
  press(s, form7, "BUTTON8", mb::kAnswerOk);
  s.step([&] { shot("form7"); });
  s.step([] { retype(app::FORM7, "EDIT40", "0\n2\n0"); });
  press(s, form7, "BUTTON7", mb::kAnswerOk);
  s.step([&] { shot("form11"); });
  // Last, one real box of the runtime, answered with Enter once pictured.
  s.step([&] {
    suchi::rt::setMessageBoxHook({});
    QTimer::singleShot(1500, [&] {
      QWidget* box = QApplication::activeModalWidget();
      if (box) box->repaint();
      shot("messagebox");
      if (box) box->grab().save(QString::fromStdString(dir + "/messagebox_widget.png"));
      if (box) QTest::keyClick(box, Qt::Key_Return);
    });
    click(app::FORM11, "BUTTON12");
  });
  s.run();
  return 0;
}
