#include "runtime/list_items.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace suchi::rt::detail {

namespace {

const QChar kEllipsis(0x2026);
// The ellipsis drawn at this stretch takes about the room of two digits, not of five.
constexpr int kEllipsisStretch = 40;

bool isDigit(QChar c) {
  return c >= QChar('0') && c <= QChar('9');
}

// The largest count in [low, high] for which `fits` holds, given that it holds for `low` and
// fails above some count: searched by halves, since a list fits each item it paints.
template <typename Fits>
qsizetype largestFitting(qsizetype low, qsizetype high, const Fits& fits) {
  while (low < high) {
    const qsizetype mid = (low + high + 1) / 2;
    if (fits(mid))
      low = mid;
    else
      high = mid - 1;
  }
  return low;
}

// `text` cut to fit `width` in `font`, which it does not fit whole.
QString cutText(const QString& text, const QFont& font, qreal width) {
  const auto fitsIn = [&](const QString& shown) { return shownItemWidth(shown, font) <= width; };
  // Lead: blanks and sign. Exponent: a D or E after the digits, with its sign and digits.
  qsizetype first = 0;
  while (first < text.size() &&
         (text[first] == QChar(' ') || text[first] == QChar('-') || text[first] == QChar('+')))
    ++first;
  qsizetype end = text.size();
  for (qsizetype i = text.size() - 1; i > first; --i) {
    const QChar c = text[i].toUpper();
    if (c == QChar('D') || c == QChar('E')) {
      end = i;
      break;
    }
    if (!isDigit(c) && c != QChar('-') && c != QChar('+')) break;
  }
  const bool number = first < end && isDigit(text[first]);
  if (!number) {
    const auto shown = [&](qsizetype kept) { return text.left(kept) + kEllipsis; };
    if (!fitsIn(shown(0))) return {};
    return shown(
        largestFitting(0, text.size() - 1, [&](qsizetype kept) { return fitsIn(shown(kept)); }));
  }
  const QString lead = text.left(first);
  const QString exponent = text.mid(end);
  // Digits come off the end of the significand, so what stays reads as its leading digits.
  const auto shown = [&](qsizetype kept) {
    return lead + text.mid(first, kept) + kEllipsis + exponent;
  };
  if (!fitsIn(shown(1))) return fitsIn(QString(kEllipsis)) ? QString(kEllipsis) : QString();
  return shown(
      largestFitting(1, end - first - 1, [&](qsizetype kept) { return fitsIn(shown(kept)); }));
}

}  // namespace

int ListItems::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(texts_.size());
}

QVariant ListItems::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) return texts_[index.row()];
  return {};
}

void ListItems::add(const QString& text) {
  const qsizetype row =
      sorted_ ? std::lower_bound(texts_.cbegin(), texts_.cend(), text) - texts_.cbegin()
              : texts_.size();
  beginInsertRows(QModelIndex(), static_cast<int>(row), static_cast<int>(row));
  texts_.insert(row, text);
  endInsertRows();
}

void ListItems::clear() {
  beginResetModel();
  texts_.clear();
  endResetModel();
}

QFont stretchedFont(const QFont& font, int stretch) {
  QFont f = font;
  f.setStretch(stretch);
  return f;
}

qreal shownItemWidth(const QString& shown, const QFont& font) {
  const QFontMetricsF fm(font);
  const qsizetype at = shown.indexOf(kEllipsis);
  if (at < 0) return fm.horizontalAdvance(shown);
  const QFontMetricsF dots(stretchedFont(font, kEllipsisStretch));
  return fm.horizontalAdvance(shown.left(at)) + dots.horizontalAdvance(kEllipsis) +
         fm.horizontalAdvance(shown.mid(at + 1));
}

FittedItem fittedItem(const QString& text, const QFont& font, qreal width) {
  const qreal whole = QFontMetricsF(font).horizontalAdvance(text);
  if (whole <= width) return {text, 100};
  // The width shrinks about in proportion to the stretch: start from that stretch and take
  // the largest that fits near it, rather than measuring the text at every stretch.
  const auto fits = [&](int stretch) {
    return QFontMetricsF(stretchedFont(font, stretch)).horizontalAdvance(text) <= width;
  };
  int stretch = std::clamp(static_cast<int>(std::ceil(100 * width / whole)), kLeastItemStretch, 99);
  if (fits(stretch)) {
    while (stretch < 99 && fits(stretch + 1)) ++stretch;
    return {text, stretch};
  }
  while (--stretch >= kLeastItemStretch)
    if (fits(stretch)) return {text, stretch};
  return {cutText(text, stretchedFont(font, kLeastItemStretch), width), kLeastItemStretch};
}

qreal leastNumberWidth(const QFont& font) {
  return shownItemWidth(QStringLiteral("-0") + kEllipsis + QStringLiteral("D+000"),
                        stretchedFont(font, kLeastItemStretch));
}

namespace {

QStyle* styleOf(const QStyleOptionViewItem& option) {
  return option.widget ? option.widget->style() : QApplication::style();
}

// Where the text of the item initialised in `opt` goes: its text rectangle, ending at the
// list's edge, less a pixel before it. The style's own margin is that of a focus frame, three
// pixels on each side; in a list a few digits wide those pixels are a digit's.
QRectF textRoom(const QStyleOptionViewItem& opt) {
  const QWidget* widget = opt.widget;
  QRect room = styleOf(opt)->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
  // An item is as wide as its text; what shows of it ends at the list's edge.
  if (const auto* view = qobject_cast<const QAbstractItemView*>(widget))
    room.setRight(std::min(room.right(), view->viewport()->rect().right()));
  return QRectF(room).adjusted(kItemTextMargin, 0, 0, 0);
}

}  // namespace

FittedItem ListItemDelegate::shownItem(const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  return fittedItem(opt.text, opt.font, textRoom(opt).width());
}

void ListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QRectF room = textRoom(opt);
  const FittedItem item = fittedItem(opt.text, opt.font, room.width());
  // The style draws the item's ground, selection and focus; the text is drawn here, in the
  // condensed font and with its narrow ellipsis.
  opt.text.clear();
  styleOf(opt)->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
  const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled)  ? QPalette::Disabled
                                     : !(opt.state & QStyle::State_Active) ? QPalette::Inactive
                                                                           : QPalette::Normal;
  painter->save();
  painter->setPen(opt.palette.color(
      group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
  const QFont font = stretchedFont(opt.font, item.stretch);
  const Qt::Alignment align = Qt::AlignLeft | (opt.displayAlignment & Qt::AlignVertical_Mask);
  const qsizetype at = item.text.indexOf(kEllipsis);
  QRectF rest = room;
  const auto draw = [&](const QString& part, const QFont& f) {
    painter->setFont(f);
    painter->drawText(rest, static_cast<int>(align) | Qt::TextSingleLine, part);
    rest.setLeft(rest.left() + QFontMetricsF(f).horizontalAdvance(part));
  };
  if (at < 0) {
    draw(item.text, font);
  } else {
    draw(item.text.left(at), font);
    draw(QString(kEllipsis), stretchedFont(opt.font, kEllipsisStretch));
    draw(item.text.mid(at + 1), font);
  }
  painter->restore();
}

QSize ListItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  // One item a line, at the pitch of the font, as the lines of the label that numbers them.
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  size.setHeight(static_cast<int>(std::ceil(QFontMetricsF(option.font).height() - 0.02)));
  return size;
}

bool ListItemDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (event && view && index.isValid() && event->type() == QEvent::ToolTip) {
    const QString whole = index.data(Qt::ToolTipRole).toString();
    QToolTip::showText(event->globalPos(),
                       whole.isEmpty() ? index.data(Qt::DisplayRole).toString() : whole, view);
    return true;
  }
  return QStyledItemDelegate::helpEvent(event, view, option, index);
}

}  // namespace suchi::rt::detail
