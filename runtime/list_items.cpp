#include "runtime/list_items.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace suchi::rt::detail {

namespace {

const QChar kEllipsis(0x2026);

bool isDigit(QChar c) { return c >= QChar('0') && c <= QChar('9'); }

}  // namespace

QString fittedItemText(const QString& text, const QFontMetricsF& fm, qreal width) {
  if (fm.horizontalAdvance(text) <= width) return text;
  // Lead: blanks and sign. Exponent: a D or E after the digits, with its sign and digits.
  qsizetype first = 0;
  while (first < text.size() && (text[first] == QChar(' ') || text[first] == QChar('-') ||
                                 text[first] == QChar('+')))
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
  if (!number) return fm.elidedText(text, Qt::ElideRight, width);
  const QString lead = text.left(first);
  const QString exponent = text.mid(end);
  // Digits come off the end of the significand, so what stays reads as its leading digits.
  // The most that fit is searched by halves: a list paints each of its items this way.
  const auto shown = [&](qsizetype kept) { return lead + text.mid(first, kept) + kEllipsis + exponent; };
  const auto fits = [&](qsizetype kept) { return fm.horizontalAdvance(shown(kept)) <= width; };
  if (!fits(1)) return QString(kEllipsis);
  qsizetype low = 1, high = end - first - 1;  // low fits; more than high is the whole text
  while (low < high) {
    const qsizetype mid = (low + high + 1) / 2;
    if (fits(mid))
      low = mid;
    else
      high = mid - 1;
  }
  return shown(low);
}

namespace {

QStyle* styleOf(const QStyleOptionViewItem& option) {
  return option.widget ? option.widget->style() : QApplication::style();
}

// `opt` initialised for the item: its text and the text's place.
QString fitted(const QStyleOptionViewItem& opt) {
  const QWidget* widget = opt.widget;
  QStyle* style = styleOf(opt);
  // The style draws the text inside the text rectangle less its margin on each side.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
  // An item is as wide as its text; what shows of it ends at the list's edge.
  if (const auto* view = qobject_cast<const QAbstractItemView*>(widget))
    room.setRight(std::min(room.right(), view->viewport()->rect().right()));
  return fittedItemText(opt.text, QFontMetricsF(opt.font), room.width() - 2 * margin);
}

}  // namespace

QString ListItemDelegate::shownText(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  return fitted(opt);
}

void ListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  opt.text = fitted(opt);
  opt.textElideMode = Qt::ElideNone;
  styleOf(opt)->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
}

QSize ListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // One item a line, at the pitch of the font, as the lines of the label that numbers them.
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  size.setHeight(static_cast<int>(std::ceil(QFontMetricsF(option.font).height() - 0.02)));
  return size;
}

bool ListItemDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (event && view && index.isValid() && event->type() == QEvent::ToolTip) {
    const QString whole = index.data(Qt::ToolTipRole).toString();
    QToolTip::showText(event->globalPos(), whole.isEmpty() ? index.data(Qt::DisplayRole).toString() : whole,
                       view);
    return true;
  }
  return QStyledItemDelegate::helpEvent(event, view, option, index);
}

}  // namespace suchi::rt::detail
