#pragma once

#include <QAbstractButton>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "models/order/order_detail.h"

class QScrollArea;
class QVBoxLayout;

namespace handpos {

// The texts of the line cards, in the current language.
namespace OrderDetailTexts {
QString orderDetailName(const OrderDetail& line, qint64 languageId);
QString specialRequestName(const OrderSpecialRequest& request, qint64 languageId);
QString modifierName(const OrderModifierDetail& modifier, qint64 languageId);
QString comboName(const OrderComboDetail& combo, qint64 languageId);
// The price the card shows: the original price for a line at its membership price.
double shownPrice(const OrderDetail& line);
}  // namespace OrderDetailTexts

// A seat's bar: "Share" for seat 0, "Seat N" otherwise; dark when it is the current seat.
class OrderDetailListSeatHeader : public QAbstractButton {
  Q_OBJECT
 public:
  OrderDetailListSeatHeader(qint64 seatNumber, bool current, QWidget* parent = nullptr);
  bool isCurrent() const { return _current; }
  QString label() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  qint64 _seat;
  bool _current;
};

// One line: a thick rule for a break line, otherwise its card (badge, name, sub-items, price)
// with its combo items below.
class OrderDetailListRow : public QAbstractButton {
  Q_OBJECT
 public:
  OrderDetailListRow(OrderDetail::Ptr line, qint64 seatIndex, bool isTakingOrder, QWidget* parent = nullptr);
  const OrderDetail::Ptr& line() const { return _line; }
  qint64 seatIndex() const { return _seatIndex; }
  // The texts of the card's column in order: the name, then its sub-items.
  QStringList texts() const { return _texts; }
  bool hasComboBadge() const;
  // The same line in a newer answer, shown alike: the row keeps its card and follows the newer.
  void follow(OrderDetail::Ptr line) { _line = std::move(line); }

 protected:
  void paintEvent(QPaintEvent*) override {}  // its card and rule paint themselves

 private:
  OrderDetail::Ptr _line;
  qint64 _seatIndex;
  QStringList _texts;
};

// The lines of the current order by seat, following the order, the current seat and the
// language. On the order-taking page a tap on a seat's bar makes it the current seat and clears
// the selection, and a tap on a line selects it alone and opens the line modal; elsewhere only a
// break line reacts.
class OrderDetailList : public QWidget {
  Q_OBJECT
 public:
  explicit OrderDetailList(bool isTakingOrder, QWidget* parent = nullptr);

  // Where a tapped line opens the line modal (the line modal fills it); without one the tap
  // only selects the line.
  using LineModalOpener = std::function<void(QWidget* context, const QString& orderDetailId, qint64 seatIndex)>;
  static LineModalOpener& lineModalOpener();

  QList<OrderDetailListRow*> rows() const;
  OrderDetailListRow* rowOf(const QString& lineId) const;
  QList<OrderDetailListSeatHeader*> seatHeaders() const;
  QStringList emptySeatNotes() const;
  void rebuildNow();

 private:
  void _build();
  void _onRow(OrderDetailListRow* row);
  bool _isTakingOrder;
  QScrollArea* _scroll = nullptr;
  QWidget* _content = nullptr;
  QVBoxLayout* _column = nullptr;
  // What each row shows (its seat, the language and the line's text), so that a rebuild keeps
  // the cards of the lines that did not change.
  QHash<OrderDetailListRow*, std::string> _shown;
};

}  // namespace handpos
