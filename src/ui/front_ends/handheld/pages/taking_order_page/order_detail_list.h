#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QStaticText>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "models/order/order_detail.h"
#include "ui/shared_widgets/kit_style.h"

class ScreenWatch;

namespace handpos {

// The texts of the line cards, in the current language.
namespace OrderDetailTexts {
QString orderDetailName(const OrderDetail& line, qint64 languageId);
QString specialRequestName(const OrderSpecialRequest& request, qint64 languageId);
QString modifierName(const OrderModifierDetail& modifier, qint64 languageId);
QString comboName(const OrderComboDetail& combo, qint64 languageId);
// The price the card shows: the original price for a line at its membership price.
double shownPrice(const OrderDetail& line);
// Whether two versions of a line show alike on its card (every field the card reads).
bool sameCard(const OrderDetail& a, const OrderDetail& b);
}  // namespace OrderDetailTexts

class OrderDetailList;

// A seat's bar as the list draws it: "Share" for seat 0, "Seat N" otherwise; dark when it is
// the current seat.
class OrderDetailListSeatHeader {
 public:
  qint64 seatNumber() const { return _seat; }
  qint64 seatIndex() const { return _index; }
  bool isCurrent() const { return _current; }
  QString label() const;
  QString objectName() const { return QStringLiteral("OrderDetailListSeat_%1").arg(_seat); }
  // Where the bar is drawn, in the list's content (see OrderDetailList::toViewport).
  QRect geometry() const { return _rect; }

 private:
  friend class OrderDetailList;
  qint64 _seat = 0;
  qint64 _index = 0;
  bool _current = false;
  QRect _rect;
};

// One line as the list draws it: a thick rule for a break line, otherwise its card (badge,
// name, sub-items, price) with its combo items below. The list keeps the row of a line that
// shows alike in a newer answer, with its measured layout.
class OrderDetailListRow {
 public:
  const OrderDetail::Ptr& line() const { return _line; }
  qint64 seatIndex() const { return _seatIndex; }
  // The texts of the card's column in order: the name, then its sub-items, then each combo
  // item's text and its modifiers.
  QStringList texts() const;
  bool hasComboBadge() const;
  QString objectName() const { return QStringLiteral("OrderDetailListRow_%1").arg(_line ? _line->id.value_or(QString()) : QString()); }
  // Where the row and its parts are drawn, in the list's content.
  QRect geometry() const { return _rect; }
  QRect cardRect() const { return _card.translated(_rect.topLeft()); }
  QRect badgeRect() const { return _badge.translated(_rect.topLeft()); }
  QRect priceRect() const { return _priceRect.translated(_rect.topLeft()); }
  QString priceText() const { return _price; }
  // The rectangle of texts()[index]; empty when there is none.
  QRect textRect(int index) const;
  QList<QRect> comboRects() const;

 private:
  friend class OrderDetailList;
  // One text of the card: its font (0 the name, 1 a sub-item, 2 a combo item's name), ink and
  // place within the row.
  struct Text {
    QString text;
    int font = 1;
    KitStyle::Ink ink = KitStyle::Ink::secondaryText;
    QRect rect;
    QStaticText shaped;  // laid out at the rectangle's width, in its font
  };
  struct Combo {
    QRect box, dot, extra;
    QString extraText;
  };
  OrderDetail::Ptr _line;
  qint64 _seatIndex = 0;
  QString _price;
  QStaticText _shapedPrice;
  QList<Text> _texts;
  QList<qsizetype> _comboStarts;  // where each combo item's texts begin in _texts
  QList<Combo> _combos;
  // The layout, relative to the row's top left, for the width it was measured at.
  int _laidOutWidth = -1;
  bool _fresh = true;  // made by the last rebuild (not yet painted where it stands)
  int _height = 0;
  QRect _rule, _card, _badge, _priceRect;
  QRect _rect;  // in the list's content
};

// The lines of the current order by seat, following the order, the current seat, the selection,
// the language, the scale and the theme. One widget lays its rows out and paints them (the order
// of a hundred lines redraws at a tap); it scrolls by drag (kinetic on touch). On the
// order-taking page a tap on a seat's bar makes it the current seat and clears the selection, and
// a tap on a line selects it alone and opens the line modal; elsewhere only a break line reacts.
class OrderDetailList : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit OrderDetailList(bool isTakingOrder, QWidget* parent = nullptr);
  ~OrderDetailList() override;

  // Where a tapped line opens the line modal (the line modal fills it); without one the tap
  // only selects the line.
  using LineModalOpener = std::function<void(QWidget* context, const QString& orderDetailId, qint64 seatIndex)>;
  static LineModalOpener& lineModalOpener();

  QList<OrderDetailListRow*> rows() const;
  OrderDetailListRow* rowOf(const QString& lineId) const;
  QList<OrderDetailListSeatHeader*> seatHeaders() const;
  QStringList emptySeatNotes() const;
  QList<QRect> emptySeatRects() const;
  // The height of everything the list shows, in its content.
  int contentHeight() const { return _contentHeight; }
  // A point or rectangle of the content in the viewport's coordinates, as scrolled now.
  QPoint toViewport(QPoint content) const;
  QRect toViewport(const QRect& content) const { return content.translated(toViewport(QPoint())); }
  // Scrolls as little as it takes to show the rectangle of the content (its top when it is
  // taller than the list).
  void ensureVisible(const QRect& content);
  void rebuildNow();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool event(QEvent* event) override;

 private:
  // What the rows were measured in: the fonts, the lengths of the scale, the language.
  struct Measures {
    QFont name, sub, combo, price, extra, dot, header, empty, badge;
    qint64 language = 1;
    QString words;  // the translated words of the cards (they change with the locale)
    QFont::Weight subWeight = QFont::Bold;
    int across = 0, down = 0;  // a length of the design scale each way (they change with the scale)
    bool operator==(const Measures& other) const;
  };
  void _build();
  void _fillRow(OrderDetailListRow& row, const Measures& m) const;
  void _layoutRow(OrderDetailListRow& row, int width);
  // Places everything at the list's width; gives where the rows that are new or moved were
  // and are now (in the content).
  QRegion _place();
  // Places everything and repaints it all.
  void _layout();
  // The text laid out in one of the text fonts (0 name, 1 sub-item, 2 combo item; 3 the price,
  // unwrapped) at a width.
  const QStaticText& _shaped(int font, const QString& text, int width);
  void _updateScroll();
  // What a tap at a point of the viewport hits: a line's row, a seat's bar or nothing; named by
  // the line's id or the seat's place, so that a press still holds across a rebuild.
  struct Hit {
    enum Kind { none, row, header } kind = none;
    QString lineId;
    qint64 seatIndex = -1;
    bool operator==(const Hit& other) const = default;
  };
  Hit _hitAt(QPoint viewportPoint) const;
  void _onRow(const OrderDetailListRow& row);
  void _onHeader(qint64 seatIndex);
  void _paintRow(QPainter& painter, const OrderDetailListRow& row) const;
  void _paintHeader(QPainter& painter, const OrderDetailListSeatHeader& header) const;
  void _releaseRetired();

  bool _isTakingOrder;
  Measures _measures;
  bool _measured = false;
  std::vector<std::unique_ptr<OrderDetailListRow>> _rows;
  std::vector<std::unique_ptr<OrderDetailListSeatHeader>> _headers;
  struct EmptySeat {
    QString text;
    QRect rect;
  };
  QList<EmptySeat> _empty;
  // What follows each seat's lines: the seat's place in the column, in order (a bar, rows, an
  // empty note, a blank space), kept so that a new width lays out without a rebuild.
  struct Slot {
    enum Kind { header, row, empty, room } kind;
    qsizetype index;
  };
  QList<Slot> _slots;
  int _contentHeight = 0;
  int _laidOutWidth = -1;
  // The texts laid out at a width in each text font, kept: a newer answer repeats nearly every
  // text of the one before, and laying text out is most of what drawing a row costs.
  struct ShapedAt {
    int width = 0;
    QHash<QString, QStaticText> texts;
  };
  QList<ShapedAt> _shapedTexts[4];
  // The lines a rebuild let go of, released once the event loop runs again (after the new rows
  // are painted): freeing a hundred lines costs about as much as laying their rows out.
  QList<OrderDetail::Ptr> _retired;
  std::vector<std::unique_ptr<OrderDetailListRow>> _retiredRows;
  bool _releasePending = false;
  QPoint _pressedAt;
  Hit _pressed;
  ScreenWatch* _watch = nullptr;
};

}  // namespace handpos
