// How a list box shows its items: one item a line at its font's pitch, and an item wider than
// the list cut so that it cannot be read as another value.
#pragma once

#include <QFontMetricsF>
#include <QString>
#include <QStyledItemDelegate>

namespace suchi::rt::detail {

// `text` as it fits `width` pixels in `fm`: whole when it fits. A number loses digits from the
// middle of its significand, never its sign or its exponent ("-4.672…D-002"); when not even its
// first digit fits beside those, only the ellipsis shows. Other texts are cut at the right.
QString fittedItemText(const QString& text, const QFontMetricsF& fm, qreal width);

class ListItemDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  // The text that `paint` shows for the item.
  QString shownText(const QStyleOptionViewItem& option, const QModelIndex& index) const;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The whole text of an item as its tooltip.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
};

}  // namespace suchi::rt::detail
