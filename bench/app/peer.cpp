/*
 * Builds four top-level Qt windows from two tables: kForms gives each window's title and position,
 * controlRows() its children. buildForms calls makeForm for each entry, makeForm picks the rows
 * whose form name matches, and makeControl turns each such row into one styled child widget. A
 * QApplication must exist before buildForms is called. Children belong to their form, while the
 * forms themselves have no parent.
 */
#include "bench/app/peer.h"

#include <QButtonGroup>
#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QWidget>
#include <cstring>

#include "screens/control_table.h"

namespace peer {
namespace {

using Control = suchi::formdef::testing::ControlRow;

// Window types of the stored definitions.
enum Kind { kButton = 3, kOption = 4, kFrame = 6, kEdit = 7, kLabel = 8, kList = 9 };

struct Form {
  const char* name;
  const char* caption;
  int x, y;
};

// Order matters: buildForms shows and returns the first entry. Each name must equal the form field
// of its rows exactly, or the window comes out empty.
constexpr Form kForms[] = {
    {"MAINFORM", "数値計算", 229, 164},
    {"FORM6", "連立一次方程式", 201, 188},
    {"FORM7", "逆行列の計算", 228, 153},
    {"FORM11", "逆行列", 191, 223},
};

// Red sits in the lowest byte: 0xFF0000 gives QColor(0, 0, 255), blue.
QColor fromWindowsColour(std::uint32_t c) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// c.type must be one of the Kind values, because w gets its widget only in the switch and is used
// straight after it.
QWidget* makeControl(const Control& c, QWidget* form) {
  const QString text = QString::fromUtf8(c.text);
  QWidget* w = nullptr;
  switch (c.type) {
    case kLabel: {
      auto* label = new QLabel(text, form);
      label->setWordWrap(true);
      // The low four bits hold the alignment: 0x50800002 gives 2, right. Values other than 1 and 2
      // keep Qt's default.
      if ((c.style & 0xF) == 2) label->setAlignment(Qt::AlignRight | Qt::AlignTop);
      if ((c.style & 0xF) == 1) label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
      if (c.style & 0x00800000) label->setFrameStyle(QFrame::Box | QFrame::Plain);
      w = label;
      break;
    }
    case kButton: w = new QPushButton(text, form); break;
    case kOption: w = new QRadioButton(text, form); break;
    case kFrame: w = new QGroupBox(text, form); break;
    case kEdit:
      // Bit 0x4 selects the multi-line editor: 0x50810184 has it, 0x50810180 does not.
      if (c.style & 0x4) {
        auto* edit = new QPlainTextEdit(form);
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        w = edit;
      } else {
        auto* edit = new QLineEdit(form);
        edit->setMaxLength(32767);
        w = edit;
      }
      break;
    case kList: w = new QListWidget(form); break;
  }
  w->setObjectName(QString::fromLatin1(c.name));
  w->setGeometry(c.x, c.y, c.width, c.height);
  QFont font(QString::fromUtf8("ＭＳ Ｐゴシック"));
  font.setPointSize(c.fontSize);
  font.setItalic(c.italic);
  font.setUnderline(c.underline);
  w->setFont(font);
  QPalette palette = w->palette();
  // Labels, edit fields and buttons draw their text with different palette roles, so all three get
  // the row's colour.
  palette.setColor(QPalette::WindowText, fromWindowsColour(c.textColour));
  palette.setColor(QPalette::Text, fromWindowsColour(c.textColour));
  palette.setColor(QPalette::ButtonText, fromWindowsColour(c.textColour));
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Window, Qt::white);
  w->setPalette(palette);
  return w;
}

QWidget* makeForm(const Form& f) {
  auto* form = new QWidget;
  form->setObjectName(QString::fromLatin1(f.name));
  form->setWindowTitle(QString::fromUtf8(f.caption));
  form->setGeometry(f.x, f.y, 648, 459);
  QPalette palette = form->palette();
  palette.setColor(QPalette::Window, Qt::white);
  form->setPalette(palette);
  form->setAutoFillBackground(true);
  // The group is exclusive by default, so checking one option clears the others on this form.
  auto* options = new QButtonGroup(form);
  for (const Control& c : suchi::formdef::testing::controlRows()) {
    if (std::strcmp(c.form, f.name) != 0) continue;
    QWidget* w = makeControl(c, form);
    if (c.type == kOption) options->addButton(static_cast<QRadioButton*>(w));
  }
  return form;
}

}  // namespace

QWidget* buildForms() {
  QWidget* main = nullptr;
  for (const Form& f : kForms) {
    QWidget* form = makeForm(f);
    if (main == nullptr) {
      main = form;
      form->show();
    }
  }
  return main;
}

}  // namespace peer
