// Type 13: a drawing surface with a text screen of its own, like the form's.
#pragma once

#include <QFrame>

#include "runtime/form_window.h"

namespace suchi::rt::detail {

class PictureWindow : public QFrame {
  Q_OBJECT

 public:
  explicit PictureWindow(QWidget* parent);
  TextScreen& screen() { return screen_; }
  int axis = 0;

 private:
  TextScreen screen_;
};

}  // namespace suchi::rt::detail
