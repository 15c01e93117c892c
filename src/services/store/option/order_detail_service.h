#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

#include "models/order/order.h"
#include "models/store/order_detail/order_detail_req_body.h"
#include "utils/async/state_holder.h"

class ApiService;

// Creates or replaces a whole item line from an edited line body (provider
// "orderDetailServiceProvider", kept for the run; no state of its own). The answer becomes the
// order service's state. A failed call changes nothing and reaches the caller. UI thread only.
class OrderDetailService : public StateHolder {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("orderDetailServiceProvider");

  static void defineProvider();
  static std::shared_ptr<OrderDetailService> read();

  explicit OrderDetailService(QObject* parent = nullptr);
  ~OrderDetailService() override;

  // A new line on the current seat, of the current order's type, added by the signed-in staff
  // member: the body's item, menu, variant, quantity, modifiers and combo choices (its weight,
  // price override, note, special requests and discounts are not sent). Null, nothing sent,
  // without a signed-in staff member; OptionServiceError, nothing sent, when the body has no
  // menu or menu item.
  QCoro::Task<Order::Ptr> createOrderDetail(OrderDetailReqBody body);
  // The line `detailId` replaced by the body as written.
  QCoro::Task<Order::Ptr> replaceOrderDetail(QString detailId, OrderDetailReqBody body);

 private:
  std::unique_ptr<ApiService> _api;  // by pointer: this header does not bring in every client's
};
