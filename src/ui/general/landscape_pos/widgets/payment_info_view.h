#pragma once

#include <QWidget>

#include "models/general/order/order.h"

class QGridLayout;

namespace landscape {

// The totals of an order: subtotal, discounts and surcharges when there are any, tax, tips when
// there are any, total, and the balance unless it is left out. Texts in the en_US money form.
class PaymentInfoView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kFontSize = 14;
  explicit PaymentInfoView(bool showBalance, QWidget* parent = nullptr);
  // The text sizes of the lines and of the total (the payment page draws them larger).
  void setTextSizes(int lineSize, int totalSize);

  void setOrder(const Order::Ptr& order);
  // The rows as (translation key, amount text), in the order shown.
  static QList<std::pair<QString, QString>> rowsOf(const Order& order, bool showBalance);

 private:
  void _build();

  bool _showBalance;
  int _lineSize = kFontSize;
  int _totalSize = kFontSize + 2;
  Order::Ptr _order;
  QGridLayout* _grid = nullptr;
};

}  // namespace landscape
