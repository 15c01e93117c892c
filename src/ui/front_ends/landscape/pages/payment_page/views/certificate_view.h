#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "models/order/order.h"
#include "ui/front_ends/landscape/pages/payment_page/payment_page_right.h"
#include "utils/json.h"

class QGridLayout;
class QLabel;

namespace landscape {

// The certificate tender of the payment page's right pane: the company's certificates from the
// customer cloud (each a record with "id", "name", "amt" and, once the cashier sets it, "qty"),
// how many of each the guest hands over, and OK, which has the store server record one
// certificate payment per unit. The list and its quantities belong to one drawing of the view:
// a redraw of the pane fetches the list again and starts with no quantities.
class CertificateView : public QWidget {
  Q_OBJECT
 public:
  CertificateView(const Order& order, PaymentPageRight::TenderViewActions actions, QWidget* parent = nullptr);

  const QList<Json>& certificates() const { return _certificates; }
  // Each record's "id" as many times as its "qty" (absent: 0), in list order.
  static QList<qint64> certificateIds(const QList<Json>& certificates);
  // The sum of "qty" × "amt", a missing value counting as 0.
  static double certificateTotal(const QList<Json>& certificates);
  // The record with that "id" gets the quantity; false when none has it.
  static bool setQuantity(QList<Json>& certificates, qint64 id, qint64 quantity);

  QCoro::Task<QList<Json>> _getCertificates();
  QCoro::Task<> _inputQuantityDialog(Json certificate);
  void _clearOnClicked(const Json& certificate);

 private:
  void _showList();

  Order _order;
  PaymentPageRight::TenderViewActions _actions;
  QList<Json> _certificates;
  QLabel* _total = nullptr;
  QWidget* _rows = nullptr;
};

}  // namespace landscape
