// What the runtime costs the program:
//  1. an idle wait, against a loop that polls the window system every millisecond, over the
//     same stretch of idle time (processor seconds and context switches from getrusage);
//  2. one control lookup plus LINETEXT of the last line of a ten-line field, against reading
//     that line straight from the widget;
//  3. showing an order-10 inverse as the show-inverse button does, through the program's own
//     listing (the display text of each element added by ADDITEM to LIST2..LIST11 of FORM7,
//     each list found by name), after emptying the lists as the back button does, against adding
//     the same 100 items to ten bare QListWidgets in a shown window, to ten bare QListViews over
//     a model of texts alone (the cheapest insertion Qt's views are known here to take), and
//     against the floor: those views filled with texts formatted from the numbers as they go;
//     every side's lists must hold the same items first.
// Usage: bench_runtime [idle seconds, default 10]
//        bench_runtime count: only 3., each side 100 times in a function of its own, for
//        instruction counts under callgrind (scripts/bench-counts.sh)
#include <sys/resource.h>

#include <QAbstractListModel>
#include <QApplication>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "app/controls.h"
#include "app/results.h"
#include "app/screens.h"
#include "bench/common/compare.h"
#include "bench/common/systems.h"
#include "numeric/methods.h"
#include "runtime/forms.h"
#include "runtime/qtext.h"
#include "runtime/state.h"
#include "runtime/widgets.h"
#include "runtime/window_types.h"
#include "textconv/format.h"
#include "textconv/sjis.h"

namespace {

using namespace suchi;
using Clock = std::chrono::steady_clock;

struct Usage {
  double cpu = 0;  // user + system seconds
  long switches = 0;
  double wall = 0;
};

Usage now() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  Usage r;
  r.cpu = static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
          static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  r.switches = u.ru_nvcsw + u.ru_nivcsw;
  r.wall = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
  return r;
}

Usage since(const Usage& start) {
  const Usage end = now();
  return {end.cpu - start.cpu, end.switches - start.switches, end.wall - start.wall};
}

void report(const char* what, const Usage& u) {
  std::printf("%-34s wall %6.2f s  cpu %8.4f s  context switches %7ld\n", what, u.wall, u.cpu,
              u.switches);
}

double ratio(double a, double b) {
  return b > 0 ? a / b : 0;
}

// 3. The inverse's listing. The workspace holds the inverse of system `next` of the pool; each
// side empties its ten lists and fills them again.
rt::Ref gInverseForm;
// The peers' lists lie in windows that are shown, as FORM7's do, each with its list's place
// and font: a view that is not visible takes another way through every insertion (it asks to
// fetch more rows later), which the program's lists never pay.
QWidget* gBareWindow = nullptr;
std::vector<QListWidget*> gBareLists;

// A model that holds its texts and nothing else, for a bare QListView.
class BareTexts : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;
  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(texts.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    return texts[index.row()];
  }
  void append(const QString& text) {
    const int row = static_cast<int>(texts.size());
    beginInsertRows(QModelIndex(), row, row);
    texts.append(text);
    endInsertRows();
  }
  void clear() {
    beginResetModel();
    texts.clear();
    endResetModel();
  }
  QList<QString> texts;
};
QWidget* gViewWindow = nullptr;
std::vector<BareTexts*> gViewTexts;
std::vector<std::vector<QString>> gItems(
    10);  // the items of LIST2..LIST11, as the program shows them

void invertSystem(int next) {
  const suchi::bench::System& s =
      suchi::bench::pool()[static_cast<unsigned>(next) % suchi::bench::kPool];
  num::Workspace& ws = num::workspace();
  ws.nc = suchi::bench::kOrder;
  for (int i = 0; i < suchi::bench::kOrder; ++i)
    for (int j = 0; j < suchi::bench::kOrder; ++j) ws.a[i + 1][j + 1] = s.rows[i][j];
  num::invert(ws);
}

// The lists emptied as 戻る empties them, then filled as 計算結果の確認 fills them once confirmed.
bool listByProgram(int) {
  app::clearLists(gInverseForm, app::form7::kInverseRows);
  app::listInverseInto(gInverseForm);
  return true;
}

// The peers, like the program, empty all ten lists before they fill any: the back button
// empties them and the confirmation fills them. Emptying one list and filling it at once
// would hand each new item the memory its predecessor just gave back, which the program's
// order never does.
bool listBare(int) {
  for (QListWidget* l : gBareLists) l->clear();
  for (std::size_t list = 0; list < gBareLists.size(); ++list) {
    for (const QString& item : gItems[list]) gBareLists[list]->addItem(item);
  }
  return true;
}

bool listBareView(int) {
  for (BareTexts* t : gViewTexts) t->clear();
  for (std::size_t list = 0; list < gViewTexts.size(); ++list) {
    for (const QString& item : gItems[list]) gViewTexts[list]->append(item);
  }
  return true;
}

// The floor: what any program showing these numbers does, the cheapest peer's work plus each
// display text made from its number (formatNumber, NUMTEXT's digits) and turned into a QString
// the cheapest way known here, the program's own widening of ASCII, without its checks.
bool listFloor(int) {
  const num::Workspace& ws = num::workspace();
  char room[kMaxNumberTextLength];
  for (BareTexts* t : gViewTexts) t->clear();
  for (std::size_t list = 0; list < gViewTexts.size(); ++list) {
    for (int j = 1; j <= suchi::bench::kOrder; ++j)
      gViewTexts[list]->append(
          rt::detail::fromAscii(std::string_view(room, formatNumber(ws.a[list + 1][j], room))));
  }
  return true;
}

rt::detail::ListBox* programList(int list) {
  const rt::Ref ref = rt::controlByName(gInverseForm, "LIST" + std::to_string(list));
  return qobject_cast<rt::detail::ListBox*>(rt::detail::State::get().find(ref)->window.data());
}

// Every side holds the program's items in the same lists, shown alike.
bool sameLists() {
  for (int list = 0; list < 10; ++list) {
    const rt::detail::ListBox* ours = programList(list + 2);
    const QListWidget* bare = gBareLists[list];
    const BareTexts* view = gViewTexts[list];
    if (!ours || !ours->isVisible() || !bare->isVisible() || !gViewWindow->isVisible())
      return false;
    if (ours->count() != bare->count() || ours->count() != view->texts.size()) return false;
    for (int i = 0; i < ours->count(); ++i)
      if (ours->itemText(i) != bare->item(i)->text() || ours->itemText(i) != view->texts[i])
        return false;
  }
  return true;
}

// Loads FORM7 with the inverse of the pool's first system, fills both sides once and checks
// that they hold the same items.
bool setUpListing() {
  gInverseForm = rt::loadForm(toShiftJis("FORM7"), -1);
  invertSystem(0);
  num::listInverse(num::workspace(), [](int row, std::string_view item) {
    gItems[row - 1].push_back(rt::detail::toQt(item));
  });
  gBareWindow = new QWidget;
  gViewWindow = new QWidget;
  for (QWidget* window : {gBareWindow, gViewWindow})
    window->resize(rt::widgetOf(gInverseForm)->size());
  for (int list = 0; list < 10; ++list) {
    const QWidget* ours = programList(list + 2);
    auto* bare = new QListWidget(gBareWindow);
    auto* view = new QListView(gViewWindow);
    auto* texts = new BareTexts(view);
    view->setModel(texts);
    for (QListView* l : {static_cast<QListView*>(bare), view}) {
      l->setGeometry(ours->geometry());
      l->setFont(ours->font());
    }
    gBareLists.push_back(bare);
    gViewTexts.push_back(texts);
  }
  gBareWindow->show();
  gViewWindow->show();
  listByProgram(0);
  listBare(0);
  listBareView(0);
  const bool peersSame = sameLists();
  listFloor(0);
  if (peersSame && sameLists()) return true;
  std::fprintf(stderr, "the program's lists and the bare ones differ (%s)\n",
               peersSame ? "floor" : "peers");
  return false;
}

void tearDownListing() {
  delete gBareWindow;
  delete gViewWindow;
  gBareLists.clear();
  gViewTexts.clear();
}

constexpr int kCounted = 100;
[[gnu::noinline]] void count_listByProgram() {
  for (int i = 0; i < kCounted; ++i) listByProgram(i);
}
[[gnu::noinline]] void count_listBare() {
  for (int i = 0; i < kCounted; ++i) listBare(i);
}
[[gnu::noinline]] void count_listBareView() {
  for (int i = 0; i < kCounted; ++i) listBareView(i);
}
[[gnu::noinline]] void count_listFloor() {
  for (int i = 0; i < kCounted; ++i) listFloor(i);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "count") == 0) {
    if (!setUpListing()) return 1;
    count_listByProgram();
    count_listBare();
    count_listBareView();
    count_listFloor();
    tearDownListing();
    rt::detail::destroyAllForms();
    return 0;
  }
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  const rt::Ref form = rt::loadForm(toShiftJis("FORM6"), -1);
  QWidget* window = rt::detail::State::get().find(form)->window;

  // 1. Idle: the wait blocks until the form is gone, which a timer arranges.
  QTimer::singleShot(seconds * 1000, window, [window] { window->deleteLater(); });
  const Usage waitStart = now();
  rt::wait(form);
  const Usage waited = since(waitStart);

  const rt::Ref polled = rt::loadForm(toShiftJis("FORM6"), -1);
  const Usage pollStart = now();
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < end) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const Usage polledFor = since(pollStart);

  std::printf("Idle for %d s on the %s platform\n", seconds,
              qPrintable(QGuiApplication::platformName()));
  report("wait (blocks on the event queue)", waited);
  report("peer: poll every 1 ms", polledFor);
  std::printf("poll / wait: cpu %.1fx, context switches %.1fx\n\n",
              ratio(polledFor.cpu, waited.cpu > 0 ? waited.cpu : 1e-6),
              ratio(static_cast<double>(polledFor.switches),
                    static_cast<double>(waited.switches > 0 ? waited.switches : 1)));

  // 2. Lookup and line: EDIT27 holding ten coefficients, its last line read.
  Text ten;
  for (int i = 1; i <= 10; ++i) ten += std::to_string(i * 1.25) + (i < 10 ? "\r\n" : "");
  const rt::Ref edit = rt::controlByName(polled, toShiftJis("EDIT27"));
  rt::SETTEXT(edit, ten);
  const int rounds = 200000;
  std::size_t sink = 0;
  auto t0 = Clock::now();
  for (int i = 0; i < rounds; ++i)
    sink += rt::LINETEXT(rt::controlByName(polled, "edit27"), 10).size();
  const double runtimeNs =
      std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / rounds;
  auto* field = qobject_cast<QPlainTextEdit*>(rt::detail::State::get().find(edit)->window.data());
  t0 = Clock::now();
  for (int i = 0; i < rounds; ++i)
    sink += rt::detail::fromQt(field->document()->findBlockByNumber(9).text()).size();
  const double directNs =
      std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / rounds;
  std::printf("control lookup + LINETEXT(10) of a ten-line field: %8.1f ns\n", runtimeNs);
  std::printf("peer: the widget's line 10 read directly:         %8.1f ns\n", directNs);
  std::printf("runtime / direct: %.2fx   (checksum %zu)\n", ratio(runtimeNs, directNs), sink);

  // 3. The inverse's listing, on the inverse of the first system of the pool.
  if (!setUpListing()) return 1;
  std::printf(
      "\nThe inverse listed: the program's ten lists and the bare ones hold the same 100 items.\n");
  suchi::bench::compare({"listing the inverse", listByProgram}, {"bare QListWidget", listBare}, 1.2,
                        31, 20);
  suchi::bench::compare({"listing the inverse", listByProgram}, {"bare QListView", listBareView}, 0,
                        31, 20);
  suchi::bench::compare({"listing the inverse", listByProgram},
                        {"QListView, own formatting", listFloor}, 0, 31, 20);
  suchi::bench::printTable();
  tearDownListing();
  std::printf("TABLE\tlookup + LINETEXT(10)\tthe widget's line read directly\tnan\t%.3f\tnan\t0\n",
              ratio(runtimeNs, directNs));
  rt::detail::destroyAllForms();
  return 0;
}
