#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "models/order/order_detail.h"
#include "models/order/order_seat.h"

class QLabel;

namespace landscape {

// One row of an order line on the payment page, worked out without widgets: the item's own row,
// a break rule, or one of its sub-lines (requests, modifiers with their notes and requests,
// combo items, promotions, discounts, surcharges), in the order they are drawn.
struct PaymentPageLineRow {
  enum class Kind { line, breakLine, subLine };
  Kind kind = Kind::subLine;
  QString left;             // the quantity of the item's own row
  QString center;
  QString note;             // "note: …" under the centre text
  QString sendText;         // the delayed-send text of the item's own row
  QString right;
  int centerOffsetFactor = 1;  // the centre's indent in steps of 12 pixels
  bool sent = false;        // drawn on the sent grey, its texts in dark grey
  bool subItem = false;     // no space above
  bool small = false;       // the modifier note's size-10 style
  bool charge = false;      // promotions, discounts, surcharges in red
  bool bold = false;        // the item's own row
};

// The rows of one order line and the row widget. The rows repeat the taking-order list's but
// nothing here is selectable.
class PaymentPageOrderDetail : public QWidget {
  Q_OBJECT
 public:
  static constexpr quint32 kSentFill = 0xFFF2F4F5;
  static constexpr quint32 kSentText = 0xFF4A4A4A;
  static constexpr quint32 kChargeText = 0xFFD32F2F;
  static constexpr quint32 kDelayText = 0xFFEC5151;
  static constexpr int kPad = 12;

  PaymentPageOrderDetail(OrderDetail::Ptr line, QString orderType, QWidget* parent = nullptr);

  static QList<PaymentPageLineRow> rowsOf(const OrderDetail& line, const QString& orderType, qint64 language,
                                          bool showSendTime);
  const QList<PaymentPageLineRow>& rows() const { return _rows; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<PaymentPageLineRow> _rows;
  bool _breakLine = false;
};

// The three columns of a row: quantity 13 %, text 59 %, amount 20 % of the width, the amount at
// the end, all aligned to the top; 12 pixels around, none above a sub-item.
class PaymentPageOrderDetailRow : public QWidget {
  Q_OBJECT
 public:
  PaymentPageOrderDetailRow(const PaymentPageLineRow& row, QWidget* parent = nullptr);
  QLabel* centerLabel() const { return _center; }
  QLabel* rightLabel() const { return _right; }
  bool isSentLook() const { return _sent; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* _center = nullptr;
  QLabel* _right = nullptr;
  bool _sent = false;
};

// One seat of the order: its heading (only for an order of more than one seat) and its lines.
class PaymentPageOrderSeat : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeadingHeight = 60;
  PaymentPageOrderSeat(OrderSeat::Ptr seat, qint64 seatCount, QString orderType, QWidget* parent = nullptr);
  QLabel* heading() const { return _heading; }

 private:
  QLabel* _heading = nullptr;
};

}  // namespace landscape
