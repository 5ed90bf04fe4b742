// Playing each of the four definitions into live widgets, against building the same widgets
// directly in C++ in the same run. Prints the ratio play / direct of each form's processor
// time per round (min, median, max over the rounds) and whether its median meets 1.05.
//
// The direct peer is what a hand-written form of the same screens would do: the runtime's
// widget classes with the properties that the definitions' styles give them, each text, font
// and palette set once, and the push buttons wired to a handler; no definition, player,
// Shift-JIS texts, control records or references. Before timing, both constructions of each
// form are compared control by control, so the peer cannot drift from what playing builds.
// Usage: bench_formdef [rounds, default 101]; bench_formdef count (for scripts/bench-counts.sh);
//        bench_formdef only play|direct FORM N: N builds of one side of one form, nothing else
#include <QAbstractScrollArea>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "bench/common/compare.h"
#include "runtime/fonts.h"
#include "runtime/form_window.h"
#include "runtime/forms.h"
#include "runtime/loader.h"
#include "runtime/qtext.h"
#include "runtime/state.h"
#include "runtime/widget_text.h"
#include "runtime/window_types.h"
#include "screens/control_table.h"

namespace {

using suchi::formdef::testing::ControlRow;
using suchi::formdef::testing::controlRows;
using namespace suchi::rt::detail;

struct FormInfo {
  const char* name;
  const char* caption;
  int x, y;
};
const FormInfo kForms[] = {{"MAINFORM", "数値計算", 229, 164},
                           {"FORM6", "連立一次方程式", 201, 188},
                           {"FORM7", "逆行列の計算", 228, 153},
                           {"FORM11", "逆行列", 191, 223}};

constexpr double kTarget = 1.05;

QColor colour(std::uint32_t bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

void pressed() {}
void handled(suchi::rt::Ref) {}

constexpr std::uint32_t kTabStop = 0x00010000, kBorder = 0x00800000, kVScroll = 0x00200000,
                        kHScroll = 0x00100000, kMultiLineStyle = 0x0004;

// The controls of the screens, made as one would write them out.
QWidget* makeControl(const ControlRow& row, FormWindow* form) {
  const QString text = QString::fromUtf8(row.text);
  switch (row.type) {
    case 3: {
      auto* b = new QPushButton(form);
      b->setAutoDefault(false);
      b->setFlat(!(row.style & kBorder));
      QObject::connect(b, &QPushButton::clicked, b, pressed);
      b->setText(text);
      b->setAccessibleName(text);
      return b;
    }
    case 4: {
      auto* o = new OptionButton(form, true);
      o->setText(text);
      o->setAccessibleName(text);
      return o;
    }
    case 6: {
      auto* g = new GroupFrame(form);
      g->setTitle(text);
      return g;
    }
    case 7: {
      if (!(row.style & kMultiLineStyle)) return new LineField(form);
      auto* e = new TextField(form);
      e->setFrameStyle(QFrame::Box | QFrame::Plain);
      e->setVerticalScrollBarPolicy((row.style & kVScroll) ? Qt::ScrollBarAlwaysOn
                                                           : Qt::ScrollBarAlwaysOff);
      e->setHorizontalScrollBarPolicy((row.style & kHScroll) ? Qt::ScrollBarAsNeeded
                                                             : Qt::ScrollBarAlwaysOff);
      e->setFixedLines(!(row.style & (kAutoVScroll | kVScroll)));
      return e;
    }
    case 8: {
      auto* l = new StaticText(form, (row.style & kBorder) != 0);
      l->setTextFormat(Qt::PlainText);
      l->setAutoFillBackground(true);
      const int kind = row.style & 0x1F;
      l->setAlignment((kind == 1   ? Qt::AlignHCenter
                       : kind == 2 ? Qt::AlignRight
                                   : Qt::AlignLeft) |
                      Qt::AlignTop);
      l->setWordWrap(true);
      l->setText(text);
      return l;
    }
    default: {
      auto* l = new ListBox(form);
      l->setFrameStyle(QFrame::Box | QFrame::Plain);
      l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      return l;
    }
  }
}

FormWindow* buildDirectly(const FormInfo& f) {
  auto* form = new FormWindow(nullptr, 0x02CF0115, 0);
  form->installEventFilter(keyRouter());
  form->setWindowTitle(QString::fromUtf8(f.caption));
  form->setObjectName(QString::fromUtf8(f.name));
  QPalette fp = form->palette();
  fp.setColor(QPalette::Window, Qt::white);
  form->setPalette(fp);
  form->setCopyMenu(true);
  QFont screenFont(QStringLiteral("FixedSys"));
  screenFont.setPixelSize(18);
  form->setTextScreenFont(screenFont);
  form->move(f.x, f.y);
  form->resize(form->clientFor(QSize(648, 459)));
  const QString face = QStringLiteral("ＭＳ Ｐゴシック");
  for (const ControlRow& row : controlRows()) {
    if (std::string(row.form) != f.name) continue;
    QWidget* w = makeControl(row, form);
    // Placed before its font is set: a list fits its scroll bar to its width and font.
    w->setGeometry(row.x, row.y, row.width, row.height);
    w->setObjectName(QString::fromUtf8(row.name));
    const bool takesFocus = row.type != 6 && row.type != 8;
    w->setFocusPolicy(!takesFocus              ? Qt::NoFocus
                      : (row.style & kTabStop) ? Qt::StrongFocus
                                               : Qt::ClickFocus);
    w->setAcceptDrops(false);  // no control of the screens takes dropped files
    w->installEventFilter(keyRouter());
    w->lower();  // the control defined first lies on top
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour(row.textColour));
    p.setColor(QPalette::Text, colour(row.textColour));
    p.setColor(QPalette::ButtonText, colour(row.textColour));
    if (row.type != 3) {
      p.setColor(QPalette::Window, Qt::white);
      p.setColor(QPalette::Base, Qt::white);
    }
    w->setPalette(p);
    QFont font = w->font();
    font.setItalic(row.italic);
    font.setUnderline(row.underline);
    font.setFamilies({face});
    w->setFont(fittedToPitch(font, pointsToPixels(row.fontSize)));
  }
  form->applySizeRule();
  return form;
}

// --- The two constructions compared -------------------------------------------------------

std::string describe(QWidget* w, int type) {
  std::ostringstream s;
  const QRect g = w->geometry();
  s << w->metaObject()->className() << ' ' << w->objectName().toStdString() << ' ' << g.x() << ','
    << g.y() << ' ' << g.width() << 'x' << g.height() << " font["
    << w->font().toString().toStdString() << ']';
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                   QPalette::Window, QPalette::Base, QPalette::Button})
    s << ' ' << w->palette().color(role).name().toStdString();
  s << " focus " << w->focusPolicy() << (w->isHidden() ? " hidden" : " shown")
    << (w->isEnabled() ? "" : " disabled") << (w->autoFillBackground() ? " filled" : "")
    << (w->acceptDrops() ? " drops" : "") << " [" << w->accessibleName().toStdString() << ']';
  if (type != 9) s << " text[" << toQt(windowText(w, type)).toStdString() << ']';
  if (auto* e = qobject_cast<QLineEdit*>(w))
    s << " line " << e->hasFrame() << e->alignment() << e->echoMode() << e->isReadOnly();
  if (auto* e = qobject_cast<QPlainTextEdit*>(w))
    s << " lines " << e->isReadOnly() << e->lineWrapMode() << e->tabChangesFocus();
  if (auto* f = qobject_cast<QFrame*>(w))
    s << " frame " << f->frameStyle() << '/' << f->lineWidth();
  if (auto* a = qobject_cast<QAbstractScrollArea*>(w))
    s << " bars " << a->verticalScrollBarPolicy() << a->horizontalScrollBarPolicy() << " ["
      << a->verticalScrollBar()->styleSheet().toStdString() << ']';
  if (auto* l = qobject_cast<QLabel*>(w))
    s << " label " << l->alignment() << l->wordWrap() << l->textFormat();
  if (auto* b = qobject_cast<QPushButton*>(w))
    s << " button " << b->autoDefault() << b->isDefault();
  if (auto* l = qobject_cast<ListBox*>(w))
    s << " list " << l->isSorted() << l->selectionMode() << l->count();
  return s.str();
}

std::vector<std::string> describe(FormWindow* form) {
  std::vector<std::string> d;
  std::ostringstream s;
  s << form->windowTitle().toStdString() << ' ' << form->objectName().toStdString() << ' '
    << form->x() << ',' << form->y() << ' ' << form->width() << 'x' << form->height() << " max "
    << form->maximumWidth() << 'x' << form->maximumHeight() << " screen["
    << form->screen().font.toString().toStdString() << "] "
    << form->palette().color(QPalette::Window).name().toStdString()
    << (form->hasCopyMenu() ? " copy" : "");
  d.push_back(s.str());
  // Controls in stacking order, bottom first, as the form's children list them.
  for (QObject* child : form->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w) continue;
    int type = 0;
    for (const ControlRow& row : controlRows())
      if (row.name == w->objectName().toStdString()) type = row.type;
    d.push_back(describe(w, type));
  }
  return d;
}

// Both constructions of every form give the same windows; prints the first differences.
bool sameConstruction() {
  bool same = true;
  for (const FormInfo& f : kForms) {
    const std::vector<std::string> played = describe(playDefinition(f.name, 0));
    FormWindow* direct = buildDirectly(f);
    const std::vector<std::string> built = describe(direct);
    delete direct;
    destroyAllForms();
    if (played == built) continue;
    same = false;
    std::printf("%s: the direct construction differs from the played one\n", f.name);
    for (std::size_t i = 0; i < std::max(played.size(), built.size()); ++i) {
      const std::string p = i < played.size() ? played[i] : "(none)";
      const std::string b = i < built.size() ? built[i] : "(none)";
      if (p != b) std::printf("  played %s\n  direct %s\n", p.c_str(), b.c_str());
    }
  }
  return same;
}

// --- Timing ---------------------------------------------------------------------------------

const FormInfo* current = &kForms[0];

bool playCurrent(int) {
  FormWindow* form = playDefinition(current->name, 0);
  destroyAllForms();
  return form != nullptr;
}

bool buildCurrent(int) {
  FormWindow* form = buildDirectly(*current);
  delete form;
  return form != nullptr;
}

// For instruction counts under callgrind ("count"): each side of a form kCounted times in a
// function of its own, with no checks and no timing.
constexpr int kCounted = 10;
#define COUNTED(form, index)                            \
  [[gnu::noinline]] void count_play_##form() {          \
    current = &kForms[index];                           \
    for (int i = 0; i < kCounted; ++i) playCurrent(i);  \
  }                                                     \
  [[gnu::noinline]] void count_direct_##form() {        \
    current = &kForms[index];                           \
    for (int i = 0; i < kCounted; ++i) buildCurrent(i); \
  }
// One form a line: the macro ends in a brace, which the formatter does not see.
// clang-format off
COUNTED(MAINFORM, 0)
COUNTED(FORM6, 1)
COUNTED(FORM7, 2)
COUNTED(FORM11, 3)
// clang-format on

// Iterations of one side that take about `nanoseconds`, from a few timed builds.
int batchFor(double nanoseconds) {
  constexpr int kProbe = 5;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kProbe; ++i) buildCurrent(i);
  const std::chrono::duration<double, std::nano> each =
      (std::chrono::steady_clock::now() - start) / kProbe;
  return std::max(1, static_cast<int>(nanoseconds / each.count()));
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const bool count = argc > 1 && std::strcmp(argv[1], "count") == 0;
  const int rounds = argc > 1 && !count ? std::max(3, std::atoi(argv[1])) : 101;
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  ensureSetUp();
  // The program's handlers, so that playing binds the push buttons as the program's plays do.
  for (int i = 1; i <= 13; ++i)
    suchi::rt::registerHandler("BUTTON" + std::to_string(i) + "_ON", handled);
  if (argc == 5 && std::strcmp(argv[1], "only") == 0) {
    // One side of one form alone, for a sampling profiler or a cache simulator.
    const auto form = std::find_if(std::begin(kForms), std::end(kForms), [&](const FormInfo& f) {
      return std::strcmp(f.name, argv[3]) == 0;
    });
    const bool play = std::strcmp(argv[2], "play") == 0;
    if (form == std::end(kForms) || (!play && std::strcmp(argv[2], "direct") != 0)) {
      std::fprintf(stderr, "usage: bench_formdef only play|direct MAINFORM|FORM6|FORM7|FORM11 N\n");
      return 2;
    }
    current = &*form;
    for (int i = 0, n = std::atoi(argv[4]); i < n; ++i) play ? playCurrent(i) : buildCurrent(i);
    return 0;
  }
  if (count) {
    // Each side of each form a few times before, so that fonts, styles and the decoded
    // definitions are as a running program has them.
    for (const FormInfo& f : kForms) {
      current = &f;
      for (int i = 0; i < 3; ++i) playCurrent(i), buildCurrent(i);
    }
    // Each counted side starts from the heap that a build of its own left. The first build
    // after another form's teardown meets that teardown's freed small blocks when it first asks
    // for a large one and merges them all (some 3,000 after FORM7): a cost of the order of the
    // runs, which would fall on whichever side comes next.
    const auto after = [](int form, bool (*side)(int)) {
      current = &kForms[form];
      side(0);
    };
    after(0, playCurrent), count_play_MAINFORM(), after(0, buildCurrent), count_direct_MAINFORM();
    after(1, playCurrent), count_play_FORM6(), after(1, buildCurrent), count_direct_FORM6();
    after(2, playCurrent), count_play_FORM7(), after(2, buildCurrent), count_direct_FORM7();
    after(3, playCurrent), count_play_FORM11(), after(3, buildCurrent), count_direct_FORM11();
    return 0;
  }
  suchi::bench::pinToCurrentProcessor();
  if (!sameConstruction()) return 1;
  std::printf("Every form played and built directly gives the same windows.\n");
  // A round times a batch of about 10 ms of each side, processor time of the whole process.
  std::printf("\n%d rounds of about 10 ms a side; ratio = play / direct per round.\n", rounds);
  for (const FormInfo& f : kForms) {
    current = &f;
    const int batch = batchFor(10e6);
    suchi::bench::compare({std::string("play ") + f.name, playCurrent},
                          {"building it directly", buildCurrent}, kTarget, rounds, batch,
                          suchi::bench::Clock::kProcessor);
  }
  const bool met = suchi::bench::printTable();
  std::printf("%s\n", met ? "All targets met." : "Some targets NOT MET.");
  return 0;
}
