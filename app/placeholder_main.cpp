// Start-up of suchi. The screens arrive with the form definitions; until then an empty main
// window stands in.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QString::fromUtf8("数値計算"));
  window.resize(648, 459);
  window.show();
  return app.exec();
}
