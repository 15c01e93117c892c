/*
 * Turns an edited line body into one store call, either a new line or a replacement, and hands the
 * answering order to storeOrder. For a new line, the signed-in staff, the seat and the order type
 * are read before the call is awaited, so the request reflects the moment of the tap.
 */
#include "services/store/option/order_detail_service.h"

#include <QPointer>

#include <optional>

#include "models/store/order_detail/full_detail_request.h"
#include "providers/order_provider/selected_order_items.h"
#include "services/http/api_service/api_service.h"
#include "services/store/option/option_holders.h"
#include "services/store/order/order_service.h"
#include "utils/async/providers.h"

using namespace OptionHolders;

void OrderDetailService::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<OrderDetailService>(); });
}

std::shared_ptr<OrderDetailService> OrderDetailService::read() {
  return Providers::read<OrderDetailService>(providerName);
}

OrderDetailService::OrderDetailService(QObject* parent) : StateHolder(parent), _api(std::make_unique<ApiService>()) {}

OrderDetailService::~OrderDetailService() = default;

QCoro::Task<Order::Ptr> OrderDetailService::createOrderDetail(OrderDetailReqBody body) {
  // The service may be destroyed while the call is pending. The QPointer then reads null: nothing
  // is stored, but the caller still gets the order.
  QPointer<OrderDetailService> self(this);
  const std::optional<QString> staff = staffNickName();
  if (!staff) co_return Order::Ptr();
  const qint64 seatNumber = seat()->state();
  const std::optional<QString> orderType = OrderService::read()->state()->orderType;
  const std::optional<FullDetailRequest> request =
      FullDetailRequest::plainFromReqBody(body, seatNumber, orderType, staff);
  if (!request) throw OptionServiceError("The line has no menu or menu item");
  // The API takes a list, so the single line travels as a list of one.
  const QList<FullDetailRequest> requests{*request};
  const OrderDetailApi api = _api->orderDetail();
  Order::Ptr answer = co_await api.createOrderDetails(requests);
  if (!self) co_return answer;
  storeOrder(answer);
  co_return answer;
}

QCoro::Task<Order::Ptr> OrderDetailService::replaceOrderDetail(QString detailId, OrderDetailReqBody body) {
  QPointer<OrderDetailService> self(this);
  const OrderDetailApi api = _api->orderDetail();
  // The body goes out as given: unlike on creation, no staff, seat or order type is added.
  Order::Ptr answer = co_await api.replaceOrderDetail(detailId, body);
  if (!self) co_return answer;
  storeOrder(answer);
  co_return answer;
}
