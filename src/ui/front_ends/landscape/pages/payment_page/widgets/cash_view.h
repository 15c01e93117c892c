#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/order/order.h"
#include "models/setting/tips_setting.h"

class MoneyTextController;
class QLineEdit;
class QVBoxLayout;
struct VirtualNumberKey;

namespace landscape {

// The cash tender of the payment page's right pane, shown by default: the order's total and
// balance, the tendered amount (the page's shared field), one-touch amounts (the cash price
// when the store gives a cash discount, then the balance rounded up to notes) and a keypad.
// It pays nothing itself: every button writes the amount into the shared field and calls the
// pay-cash action of its owner, which pays what the field holds.
//
// The first key pressed after the view is made replaces the amount shown (the prefilled
// balance) instead of adding to it; the owner makes the view again at every redraw.
class CashView : public QWidget {
  Q_OBJECT
 public:
  CashView(const Order& order, MoneyTextController* tendered, std::function<void()> payCash,
           bool replaceOnNextKey = true, QWidget* parent = nullptr);

  // The cash price in cents: the total less the cash discount and the taxes on it (never
  // below 0), at most the balance. 0 unless the store's adjustment is the cash discount
  // (type 1). The discount is `cashDiscountValue` percent of the subtotal, or that many
  // dollars when `cashDiscountFlag` is not 0.
  static qint64 cashPriceCents(const Order& order, const std::optional<TipsSetting>& tips);
  // Whether the cash-price button shows: no payment on the order yet and a price above 0.
  static bool showsCashPrice(const Order& order, qint64 cashPriceCents);
  // The one-touch amounts in cents: the balance rounded up to 1, 5, 10, 20, 50 and 100, each
  // amount once, at most four beside the cash-price button and five without it.
  static QList<qint64> quickCashCents(qint64 balanceCents, bool cashPriceShown);

  // Applies one key of the keypad to the shared field.
  void pressKey(const VirtualNumberKey& key);

 private:
  void _build();
  void _showAmount();
  void _payWith(qint64 cents);

  Order _order;
  QPointer<MoneyTextController> _tendered;
  std::function<void()> _payCash;
  bool _replaceOnNextKey;
  QLineEdit* _field = nullptr;
};

}  // namespace landscape
