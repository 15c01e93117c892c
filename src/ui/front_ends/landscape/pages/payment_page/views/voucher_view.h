#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "models/order/order.h"
#include "models/payment/payment_detail.h"
#include "ui/front_ends/landscape/pages/payment_page/payment_page_right.h"

class QLabel;
class QLineEdit;

namespace landscape {

// The voucher tender of the payment page's right pane: the cashier types a voucher code and the
// store server applies the voucher to the order as a payment; the vouchers already on the order
// are listed, each with a delete glyph that takes it off again. Paying and removing go through
// the order on screen; the view tells its owner only when to close and when a voucher was paid.
// The typed code is kept by the pane across redraws while the view stays on top.
class VoucherView : public QWidget {
  Q_OBJECT
 public:
  static inline const QString kRequiredKey = QStringLiteral("kiosk.memberJoinCreate.reuiredField");
  static inline const QString kCodeKept = QStringLiteral("voucherCode");

  VoucherView(const Order& order, PaymentPageRight::TenderViewActions actions, QWidget* parent = nullptr);

  // The order's payments of type exactly "voucher", in their order.
  static QList<PaymentDetail> voucherPayments(const Order& order);
  static double voucherTotal(const Order& order);
  // A code holds at least one character that is not blank.
  static bool isValidCode(const QString& code);

  // The search glyph: checks the code and, when it holds something, pays the voucher as typed.
  void applyVoucher();

 private:
  Order _order;
  PaymentPageRight::TenderViewActions _actions;
  QLineEdit* _field = nullptr;
  QLabel* _error = nullptr;
  QPointer<GuardedAction> _payAction;
};

}  // namespace landscape
