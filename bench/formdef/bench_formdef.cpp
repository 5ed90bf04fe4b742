// Playing each of the four definitions into live widgets, against building the same widgets
// directly in C++ in the same run. Prints the ratio play / direct for each form.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "runtime/form_window.h"
#include "runtime/loader.h"
#include "runtime/state.h"
#include "runtime/window_types.h"
#include "screen_table.h"

namespace {

using suchi::formdef::testing::controlRows;
using suchi::rt::detail::FormWindow;

struct FormInfo {
  const char* name;
  const char* caption;
  int x, y;
};
const FormInfo kForms[] = {{"MAINFORM", "数値計算", 229, 164},
                           {"FORM6", "連立一次方程式", 201, 188},
                           {"FORM7", "逆行列の計算", 228, 153},
                           {"FORM11", "逆行列", 191, 223}};

void playForm(benchmark::State& state, const FormInfo& f) {
  for (auto _ : state) {
    FormWindow* form = suchi::rt::detail::playDefinition(f.name, 0);
    benchmark::DoNotOptimize(form);
    suchi::rt::detail::destroyAllForms();
  }
}

QColor colour(std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// The same form written out by hand: the widgets, texts, geometry, fonts and colours of the
// layout, without a definition, a player or Shift-JIS texts.
void buildDirectly(const FormInfo& f) {
  auto* form = new FormWindow(nullptr, 0x00CF0115, 0);
  form->setWindowTitle(QString::fromUtf8(f.caption));
  form->setObjectName(QString::fromUtf8(f.name));
  QFont formFont(QStringLiteral("FixedSys"));
  formFont.setPixelSize(18);
  form->setFont(formFont);
  QPalette fp = form->palette();
  fp.setColor(QPalette::Window, Qt::white);
  form->setPalette(fp);
  form->setGeometry(f.x, f.y, 648, 459);
  const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
  for (const auto& row : controlRows()) {
    if (std::string(row.form) != f.name) continue;
    QWidget* w = nullptr;
    const QString text = QString::fromUtf8(row.text);
    switch (row.type) {
      case 3: w = new QPushButton(text, form); break;
      case 4: w = new suchi::rt::detail::OptionButton(form, true); static_cast<QAbstractButton*>(w)->setText(text); break;
      case 6: w = new QGroupBox(text, form); break;
      case 7:
        if (row.style & 0x4) w = new suchi::rt::detail::TextField(form);
        else w = new suchi::rt::detail::LineField(form);
        break;
      case 8: {
        auto* l = new QLabel(text, form);
        l->setWordWrap(true);
        w = l;
        break;
      }
      default: w = new QListWidget(form); break;
    }
    w->setObjectName(QString::fromUtf8(row.name));
    w->setFocusPolicy((row.style & 0x00010000) ? Qt::StrongFocus : Qt::NoFocus);
    QFont font(QString::fromUtf8("ＭＳ Ｐゴシック"));
    font.setPixelSize(static_cast<int>(std::lround(row.fontSize * dpi / 72)));
    font.setItalic(row.italic);
    font.setUnderline(row.underline);
    w->setFont(font);
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour(row.textColour));
    p.setColor(QPalette::Text, colour(row.textColour));
    p.setColor(QPalette::ButtonText, colour(row.textColour));
    if (row.type != 3) {
      p.setColor(QPalette::Window, Qt::white);
      p.setColor(QPalette::Base, Qt::white);
    }
    w->setPalette(p);
    w->setGeometry(row.x, row.y, row.width, row.height);
    w->show();
  }
  delete form;
}

void directForm(benchmark::State& state, const FormInfo& f) {
  for (auto _ : state) buildDirectly(f);
}

// Collects the times so that the ratios can be printed after the usual report.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) times[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  for (const FormInfo& f : kForms) {
    benchmark::RegisterBenchmark((std::string("play/") + f.name).c_str(), playForm, f)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("direct/") + f.name).c_str(), directForm, f)->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nplay / direct (target at most 1.10):\n");
  for (const FormInfo& f : kForms) {
    const auto p = reporter.times.find(std::string("play/") + f.name);
    const auto d = reporter.times.find(std::string("direct/") + f.name);
    if (p != reporter.times.end() && d != reporter.times.end())
      std::printf("  %-8s %.3f\n", f.name, p->second / d->second);
  }
  benchmark::Shutdown();
  return 0;
}
