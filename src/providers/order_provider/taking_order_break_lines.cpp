// Break lines taken out of the order on screen by the line they follow.
#include "providers/order_provider/taking_order.h"

#include <QPointer>

#include "models/staff/staff.h"
#include "models/store/order_detail/delete_item_request.h"
#include "providers/order_provider/taking_order_line_kinds.h"
#include "services/http/api_service/api_service.h"

namespace {
const QString kRemoveBreakLineReason = QStringLiteral("Remove Break Line");
}  // namespace

QCoro::Task<Order::Ptr> TakingOrder::removeBreakLine(QString breakLineId) {
  // The holder can be destroyed while the request is in flight; this pointer then turns null, so
  // it is checked after the await, before any member is touched.
  QPointer<TakingOrder> self(this);
  DeleteLineRequest entry;
  entry.itemID = breakLineId;
  entry.itemType = QStringLiteral("detail");
  if (const std::optional<Staff> staff = _staff()) entry.deletedBy = staff->nickName;
  entry.deleteReason = kRemoveBreakLineReason;
  // If this is call 5 and call 6 is answered first, the late answer to 5 is dropped.
  const quint64 number = startCall();
  const OrderDetailApi api = _api->orderDetail();
  const QList<DeleteLineRequest> entries{entry};
  Order::Ptr answer = co_await api.deleteItemsV2(entries);
  taking_order_lines::checkHolder(self);
  updateState(answer, false, number);
  // Gives the order now held, which after a null or outdated answer is not the one just received.
  co_return requireOrder();
}
