#include "runtime/fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <tuple>

#include "runtime/qtext.h"

namespace suchi::rt::detail {

namespace {

// The faces the screens' definitions name. Every control names its face again, and the
// toolkit's string of a literal is shared rather than converted and allocated for each.
QString pGothic() {
  return QStringLiteral("ＭＳ Ｐゴシック");
}
QString gothic() {
  return QStringLiteral("ＭＳ ゴシック");
}
QString fixedSys() {
  return QStringLiteral("FixedSys");
}

struct KnownFace {
  std::string_view sjis;  // the name's code page 932 bytes
  QString (*name)();
};
constexpr KnownFace kKnownFaces[] = {
    {"\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E", pGothic},
    {"\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E", gothic},
    {"FixedSys", fixedSys}};

}  // namespace

QString faceName(std::string_view sjis) {
  for (const KnownFace& f : kKnownFaces)
    if (sjis == f.sjis) return f.name();
  return toQt(sjis);
}

void installFontSubstitutes() {
  // A proportional Japanese Gothic face for the Windows one, a fixed-pitch face for the
  // system's fixed font.
  QFont::insertSubstitutions(pGothic(),
                             {QStringLiteral("IPAPGothic"), QStringLiteral("IPAPゴシック"),
                              QStringLiteral("DejaVu Sans")});
  QFont::insertSubstitutions(gothic(),
                             {QStringLiteral("IPAGothic"), QStringLiteral("DejaVu Sans Mono")});
  QFont::insertSubstitutions(fixedSys(),
                             {QStringLiteral("IPAGothic"), QStringLiteral("DejaVu Sans Mono")});
}

namespace {

double screenDotsPerInchY() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInchY() : 96.0;
}

}  // namespace

int pointsToPixels(int points) {
  // The screens were laid out on a window system that reports a 96-dpi display of 768 lines as
  // 240 mm high: 3.2 pixels per millimetre, so 12 points are 14 pixels and each 140-pixel
  // coefficient field holds its ten lines beside its line numbers. The same proportion is kept
  // to the logical resolution of the screen in use (high-density screens scale on top of it).
  const double perMillimetre = screenDotsPerInchY() / 30.0;
  return static_cast<int>(std::lround(points * 254.0 * perMillimetre / 720.0));
}

QFont fittedToPitch(QFont font, int pitch) {
  pitch = std::max(1, pitch);
  // No screen shows a line taller than this; a definition may still ask for one.
  constexpr int kLargestFitted = 1024;
  if (pitch > kLargestFitted) {
    font.setPixelSize(pitch);
    return font;
  }
  // A few faces and heights recur across every control of the four screens: each is measured
  // once.
  struct Key {
    QString face;
    int pitch;
    bool italic;
    int weight;
    bool operator<(const Key& o) const {
      return std::tie(face, pitch, italic, weight) < std::tie(o.face, o.pitch, o.italic, o.weight);
    }
  };
  static std::map<Key, int> sizes;
  // A face's line grows in proportion to its size: its line height per pixel, measured once,
  // gives the size to try, and only that size is checked (each size measured loads a font).
  static std::map<Key, double> perPixel;
  constexpr double kSlack = 0.02;
  const auto lineOf = [&font](int px) {
    font.setPixelSize(px);
    const QFontMetricsF fm(font);
    return fm.ascent() + fm.descent();
  };
  const Key key{font.families().join(QChar(',')), pitch, font.italic(), font.weight()};
  auto it = sizes.find(key);
  if (it == sizes.end()) {
    Key faceKey = key;
    faceKey.pitch = 0;
    auto ratio = perPixel.find(faceKey);
    if (ratio == perPixel.end()) ratio = perPixel.emplace(faceKey, lineOf(pitch) / pitch).first;
    int px = ratio->second > 0 ? static_cast<int>((pitch + kSlack) / ratio->second) : pitch;
    px = std::clamp(px, 1, pitch);
    // The guess is right or one too large; a face whose line does not grow with its size is
    // not searched further.
    for (int tries = 0; tries < 4 && px > 1 && lineOf(px) > pitch + kSlack; ++tries) --px;
    it = sizes.emplace(key, px).first;
  }
  font.setPixelSize(it->second);
  return font;
}

QFont initialFont(int type) {
  if (formdef::types::kTextScreen.has(type)) {
    QFont f(fixedSys());
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPixelSize(18);
    return f;
  }
  return QGuiApplication::font();
}

namespace {

int formPixels(int size, int mapMode) {
  // Logical units of the mapping modes per inch, and each mode's height of `size` points.
  switch (mapMode) {
    case 2: return static_cast<int>(std::lround(254 * size / 72 * screenDotsPerInchY() / 254.0));
    case 3: return static_cast<int>(std::lround(2540 * size / 72 * screenDotsPerInchY() / 2540.0));
    case 4: return static_cast<int>(std::lround(100 * size / 72 * screenDotsPerInchY() / 100.0));
    case 5: return static_cast<int>(std::lround(1000 * size / 72 * screenDotsPerInchY() / 1000.0));
    case 6: return static_cast<int>(std::lround(20 * size * screenDotsPerInchY() / 1440.0));
    default: return size;  // text mode and mode 1: pixels
  }
}

}  // namespace

void applyFontChange(QFont& font, int type, int mapMode, const formdef::FontChange& change) {
  using formdef::FontPart;
  switch (change.part) {
    case FontPart::kSize: {
      const int px = formdef::types::kTextScreen.has(type) ? formPixels(change.value, mapMode)
                                                           : pointsToPixels(change.value);
      font.setPixelSize(std::max(1, std::abs(px)));
      break;
    }
    case FontPart::kBold: font.setWeight(change.value ? QFont::Bold : QFont::Normal); break;
    case FontPart::kItalic: font.setItalic(change.value != 0); break;
    case FontPart::kUnderline: font.setUnderline(change.value != 0); break;
    case FontPart::kStrikeOut: font.setStrikeOut(change.value != 0); break;
    case FontPart::kFace:
    case FontPart::kFaceAndCharset: {
      font.setFamilies({faceName(change.face)});
      // Low nibble of the pitch and family byte: 1 fixed, 2 variable; high nibble 0x30 modern.
      const int pitch = change.pitchFamily & 0x0F;
      const int family = change.pitchFamily & 0xF0;
      const bool fixed = pitch == 1 || family == 0x30;
      font.setFixedPitch(fixed);
      font.setStyleHint(fixed ? QFont::TypeWriter : QFont::AnyStyle);
      break;
    }
  }
}

}  // namespace suchi::rt::detail
