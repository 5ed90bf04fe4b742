#include "app/identity.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QString>

namespace suchi::app {

const char* programVersion() {
  return SUCHI_VERSION;
}

void nameProgram() {
  QCoreApplication::setApplicationName(QStringLiteral("suchi"));
  QCoreApplication::setApplicationVersion(QString::fromLatin1(programVersion()));
  QGuiApplication::setDesktopFileName(QStringLiteral("suchi"));
}

void identifyProgram() {
  nameProgram();
  // The application's icon is the default of every top-level window, the forms loaded later
  // and the message boxes included.
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/suchi/suchi.svg")));
}

}  // namespace suchi::app
