// app_screenshots: drives the program through a calculation on each screen and writes a
// picture of the whole X screen after each, for looking at the played forms. Not a test; run
// under an X server: DISPLAY=:99 build/default/tools/app_screenshots /tmp/shots [order10]
#include <QApplication>
#include <QPixmap>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "tests/app/fixture.h"

using namespace suchi::apptest;
namespace app = suchi::app;

// An order-10 system and matrix whose coefficients and results have every digit:
// a_ij = 1 / (i + j) off the diagonal, 3 on it; b_i = i. Then the matrix with a zero first
// pivot, for the abort notice.
template <typename Shot>
void orderTen(Session& s, Shot& shot) {
  static std::vector<QString> rows;
  static QStringList sides;
  for (int i = 1; i <= 10; ++i) {
    QStringList line;
    for (int j = 1; j <= 10; ++j)
      line << (i == j ? QStringLiteral("3") : QString::number(1.0 / (i + j), 'g', 15));
    rows.push_back(line.join('\n'));
    sides << QString::number(i);
  }
  s.step([&] { shot("mainform_order10"); });
  choose(s, "RADIO9");
  fillLinear(s, "10", rows, sides.join('\n'));
  press(s, form6, "BUTTON3", mb::kAnswerOk);
  press(s, form6, "BUTTON4", mb::kAnswerOk);
  s.step([&] { shot("form6_order10"); });
  press(s, form6, "BUTTON5", mb::kAnswerYes);
  choose(s, "RADIO11");
  fillInverse(s, "10", rows);
  press(s, form7, "BUTTON7", mb::kAnswerOk);
  press(s, form7, "BUTTON8", mb::kAnswerOk);
  s.step([&] { shot("form7_order10"); });
  s.step([] { retype(app::FORM7, "EDIT40", "0\n" + rows[0].section('\n', 1)); });
  press(s, form7, "BUTTON7", mb::kAnswerOk);
  s.step([&] { shot("form11_order10"); });
}

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const std::string dir = argc > 1 ? argv[1] : "/tmp";
  // "order10" after the folder: the four screens after order-10 calculations instead.
  const bool order10 = argc > 2 && std::string(argv[2]) == "order10";
  auto shot = [&dir](const char* name) {
    QApplication::processEvents();
    QTest::qWait(300);
    const std::string command = "xwd -root | convert xwd:- png:" + dir + "/" + name + ".png";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "%s failed\n", command.c_str());
  };
  Session s;
  if (order10) {
    orderTen(s, shot);
    s.run();
    return 0;
  }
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
