// How a list box shows its items: one item a line at its font's pitch, and an item wider than
// the list condensed, then cut so that it cannot be read as another value.
#pragma once

#include <QAbstractListModel>
#include <QFont>
#include <QList>
#include <QString>
#include <QStyledItemDelegate>

namespace suchi::rt::detail {

// What a list shows of an item: its text as it fits, and the stretch of the font it is drawn in.
struct FittedItem {
  QString text;
  int stretch = 100;
};

// The least stretch an item is condensed to before it loses characters, as for static texts.
inline constexpr int kLeastItemStretch = 75;

// `font` at `stretch` percent of its width.
QFont stretchedFont(const QFont& font, int stretch);

// The width of `shown` drawn in `font`: an ellipsis in it is drawn narrower than the font's
// own, which in the Japanese faces is a full-width character.
qreal shownItemWidth(const QString& shown, const QFont& font);

// `text` as it fits `width` pixels in `font`: whole when it fits, condensed down to
// kLeastItemStretch. Beyond that a number loses digits from the middle of its significand,
// never its sign or its exponent ("-4.672…D-002"); when not even its first digit fits beside
// those, only the ellipsis shows. Other texts are cut at the right.
FittedItem fittedItem(const QString& text, const QFont& font, qreal width);

// The width that the least cut of a number with an exponent takes ("-0…D+000" condensed):
// a list narrower than that shows such a number as the ellipsis alone.
qreal leastNumberWidth(const QFont& font);

// A list box's items: their texts and nothing else. A list holds display texts only, and an
// item object apiece (with its own map of data) cost as much as the rest of an insertion.
class ListItems : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  const QList<QString>& texts() const { return texts_; }
  qsizetype count() const { return texts_.size(); }
  const QString& text(qsizetype row) const { return texts_[row]; }
  // Appends `text`, or in a sorted list puts it before the first item that does not sort
  // before it (texts compared by their UTF-16 units).
  void add(const QString& text);
  void clear();
  bool sorted() const { return sorted_; }
  void setSorted(bool sorted) { sorted_ = sorted; }  // for an empty list: nothing is re-sorted

 private:
  QList<QString> texts_;
  bool sorted_ = false;
};

class ListItemDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  // What `paint` shows of the item.
  FittedItem shownItem(const QStyleOptionViewItem& option, const QModelIndex& index) const;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The whole text of an item as its tooltip.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
};

// The pixel left of an item's text rectangle before its text. None is left after it: in a
// list, what follows is the list's frame or its scroll bar, each with its own edge.
inline constexpr int kItemTextMargin = 1;

}  // namespace suchi::rt::detail
