/*
 * Starts a picture window's text screen with a font, its measured cell and palette colours.
 */
#include "runtime/picture_window.h"

#include <QFontMetrics>

#include "runtime/fonts.h"

namespace suchi::rt::detail {

PictureWindow::PictureWindow(QWidget* parent) : QFrame(parent) {
  // Without this, the Window colour that repaintBackground sets would not be painted.
  setAutoFillBackground(true);
  screen_.font = initialFont(13);
  const QFontMetrics fm(screen_.font);
  screen_.cell = QSize(fm.horizontalAdvance(QChar('.')), fm.height());
  screen_.textColor = kPaletteFlag | kTextPalette[15];
  screen_.drawColor = kPaletteFlag | kDrawPalette[15];
  screen_.backColor = kPaletteFlag | kDrawPalette[0];
}

}  // namespace suchi::rt::detail
