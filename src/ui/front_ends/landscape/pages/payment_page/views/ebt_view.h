#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

#include "models/order/order.h"
#include "models/order/order_detail.h"
#include "ui/front_ends/landscape/pages/payment_page/payment_page_right.h"

struct Data;

namespace landscape {

// The EBT tender of the payment page's right pane (tender 12). EBT pays "food" (food-stamp
// benefits, at most the order lines whose items are food-stamp items, without tax) or "cash"
// (cash benefits, at most the balance). The view shows the lines by kind, proposes the amount
// the kind may pay, lets the cashier lower it, asks the card terminal for the card's balance
// and hands the kind and amount to its owner's EBT payment; it pays nothing itself. The kind
// and amount are kept by the pane across redraws while the view stays on top.
class EbtView : public QWidget {
  Q_OBJECT
 public:
  static inline const QString kFood = QStringLiteral("food");
  static inline const QString kCash = QStringLiteral("cash");
  static inline const QString kBalanceIs = QStringLiteral("EBT balance is ");
  static inline const QString kBalanceException = QStringLiteral("EBT check balance exception : ");
  static inline const QString kNoInquiry = QStringLiteral("the card terminal answers no balance inquiry");

  // The order's item lines by their menu item in the store data: food-stamp items, other items,
  // and lines of neither (item unknown or not marked either way), which count nowhere.
  struct Lines {
    QList<OrderDetail::Ptr> foodStamp;
    QList<OrderDetail::Ptr> other;
    double foodStampTotal = 0;  // the lines' amounts without tax
    double otherTotal = 0;
    qint64 foodStampQuantity = 0;
    qint64 otherQuantity = 0;
  };
  static Lines classify(const QList<OrderDetail::Ptr>& lines, const Data* data);
  // A line's amount without tax: its total less its tax.
  static double lineAmount(const OrderDetail& line);
  // The amount after an entry: a value below the current amount becomes it; any other value
  // resets it to the kind's full amount; no value changes nothing.
  static double nextAmount(double current, std::optional<double> entered, double full);
  // The most a kind may pay: food pays its lines, but never more than the balance left (a part
  // paid in another tender first lowers it); cash pays the balance. Never below zero.
  static double amountLimit(const QString& kind, double foodStampTotal, double balance);

  EbtView(const Order& order, QList<OrderDetail::Ptr> lines, PaymentPageRight::TenderViewActions actions,
          QWidget* parent = nullptr);

  const QString& kind() const { return _kind; }
  double amount() const { return _amount; }
  double fullAmount() const;

  void setKind(const QString& kind);
  QCoro::Task<> _enterAmount();
  QCoro::Task<> _checkBalance();
  // Pay EBT: the sale of the amount on the EBT card, through the pane.
  QCoro::Task<ActionAnswer> _pay();

 private:
  void _build();
  void _keep();

  Order _order;
  QList<OrderDetail::Ptr> _lines;
  PaymentPageRight::TenderViewActions _actions;
  Lines _classified;
  QString _kind;
  double _amount = 0;
};

}  // namespace landscape
