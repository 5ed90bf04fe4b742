// What text at the widget boundary costs:
//  1. one key (a digit typed, then erased) in a multi-line field of the screens' kind that holds
//     30,000 characters, against the same keys in a bare Qt field holding the same text (the
//     peer), and against the keys in an empty field of the program (the floor: what a key costs
//     whatever the field holds);
//  2. converting 32,767 characters outside code page 932 to Shift-JIS, against 32,767 inside it
//     (the peer), and against copying the text's bytes (the floor);
//  3. pasting 40,000 characters outside the code page into a field with the 32,767-byte limit,
//     then a key in that one long line against a key in a bare Qt field holding the same line.
// Usage: bench_field [keys, default 2000]
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/qtext.h"
#include "runtime/widget_text.h"
#include "runtime/window_types.h"
#include "textconv/sjis.h"

namespace {

using namespace suchi;
namespace detail = suchi::rt::detail;
using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// Digits on lines of 29 characters, as a long column of coefficients.
QString column(int characters) {
  QString s;
  while (s.size() < characters)
    s += (s.size() + 30 <= characters ? QStringLiteral("12345678901234567890123456789\n")
                                      : QStringLiteral("1"));
  return s;
}

// Microseconds per key: `keys` times a digit typed at the end and erased, the best of five rounds.
double perKey(QPlainTextEdit* e, int keys) {
  e->moveCursor(QTextCursor::End);
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    const auto start = Clock::now();
    for (int i = 0; i < keys; ++i) {
      QTest::keyClick(e, Qt::Key_5);
      QTest::keyClick(e, Qt::Key_Backspace);
    }
    best = std::min(best, seconds(start) * 1e6 / (2.0 * keys));
  }
  return best;
}

// Microseconds per conversion of `text`, the best of many.
template <typename F>
double perCall(F&& f) {
  double best = 1e30;
  for (int round = 0; round < 200; ++round) {
    const auto start = Clock::now();
    f();
    best = std::min(best, seconds(start) * 1e6);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int keys = argc > 1 ? std::atoi(argv[1]) : 2000;
  bool same = true;

  // 1. Keys in a full field.
  const QString text = column(30000);
  detail::TextField ours(nullptr);
  ours.setByteLimit(detail::kDefaultEditLimit);
  QPlainTextEdit bare;
  bare.setLineWrapMode(QPlainTextEdit::NoWrap);
  bare.setWordWrapMode(QTextOption::NoWrap);
  detail::TextField empty(nullptr);
  QPlainTextEdit bareEmpty;
  bareEmpty.setLineWrapMode(QPlainTextEdit::NoWrap);
  for (QPlainTextEdit* e : {static_cast<QPlainTextEdit*>(&ours), &bare,
                            static_cast<QPlainTextEdit*>(&empty), &bareEmpty}) {
    e->resize(63, 140);
    e->show();
  }
  ours.setPlainText(text);
  bare.setPlainText(text);
  const double oursKey = perKey(&ours, keys), bareKey = perKey(&bare, keys),
               emptyKey = perKey(&empty, keys), bareEmptyKey = perKey(&bareEmpty, keys);
  same = ours.toPlainText() == text && bare.toPlainText() == text && empty.toPlainText().isEmpty();
  if (!same) std::printf("the keys left different texts\n");
  QTest::keyClick(&ours, Qt::Key_5);
  QTest::keyClick(&bare, Qt::Key_5);
  if (ours.toPlainText() != bare.toPlainText())
    std::printf("a key typed differently\n"), same = false;
  std::printf(
      "key in a field of 30,000 characters  %8.2f us   bare Qt field %8.2f us   ratio %.2f (at "
      "most 1.5)\n",
      oursKey, bareKey, oursKey / bareKey);
  std::printf(
      "key in an empty field                %8.2f us   bare Qt field %8.2f us   ratio %.2f\n",
      emptyKey, bareEmptyKey, emptyKey / bareEmptyKey);
  std::printf("full / empty: this program's field %.2f, bare Qt field %.2f\n", oursKey / emptyKey,
              bareKey / bareEmptyKey);

  // 2. Conversion of texts outside and inside the code page.
  const std::u16string outside(32767, u'\u00E9'), inside(32767, u'\u3042');
  const std::string outsideUtf8 = QString::fromStdU16String(outside).toStdString();
  const std::string insideUtf8 = QString::fromStdU16String(inside).toStdString();
  Text a, b, c, d;
  std::vector<char> copy(insideUtf8.size());
  const double out16 = perCall([&] { a = toShiftJis(outside); });
  const double in16 = perCall([&] { b = toShiftJis(inside); });
  const double out8 = perCall([&] { c = toShiftJis(outsideUtf8); });
  const double in8 = perCall([&] { d = toShiftJis(insideUtf8); });
  const double floor = perCall([&] { std::memcpy(copy.data(), insideUtf8.data(), copy.size()); });
  if (!(a == Text(32767, '?') && c == a && b.size() == 65534 && d == b &&
        b.substr(0, 2) == "\x82\xA0"))
    std::printf("the conversions differ\n"), same = false;
  std::printf(
      "32,767 characters from UTF-16: outside %8.1f us  inside %8.1f us  ratio %.2f (at most 3)\n",
      out16, in16, out16 / in16);
  std::printf(
      "32,767 characters from UTF-8:  outside %8.1f us  inside %8.1f us  ratio %.2f (at most 3)\n",
      out8, in8, out8 / in8);
  std::printf("copying the 98,301 bytes (floor) %8.1f us; inside / floor %.1f\n", floor,
              in16 / floor);

  // 3. A paste of 40,000 characters outside the code page, then a key and a read of the field.
  detail::TextField pasted(nullptr);
  pasted.show();
  auto start = Clock::now();
  pasted.insertLimited(QString(40000, QChar(0x00E9)));
  const double pasteMs = seconds(start) * 1e3;
  start = Clock::now();
  QTest::keyClick(&pasted, Qt::Key_Backspace);
  const double keyMs = seconds(start) * 1e3;
  start = Clock::now();
  const Text held = detail::windowText(&pasted, 7);
  const double readMs = seconds(start) * 1e3;
  QPlainTextEdit bareLong;
  bareLong.setLineWrapMode(QPlainTextEdit::NoWrap);
  bareLong.show();
  bareLong.setPlainText(QString(32767, QChar(0x00E9)));
  bareLong.moveCursor(QTextCursor::End);
  start = Clock::now();
  QTest::keyClick(&bareLong, Qt::Key_Backspace);
  const double bareKeyMs = seconds(start) * 1e3;
  if (held != Text(32766, '?'))
    std::printf("pasted field holds %zu bytes\n", held.size()), same = false;
  std::printf(
      "paste of 40,000 x e-acute %.1f ms, then a key %.3f ms (bare Qt field %.3f ms), reading the "
      "field %.3f ms\n",
      pasteMs, keyMs, bareKeyMs, readMs);

  if (!same) {
    std::printf("the two sides did not compute the same\n");
    return 1;
  }
  return 0;
}
