#pragma once

// What the dine-in preview's action sources share: the order on screen, store-server calls whose
// failure has been reported already, and the rights lists the passcode dialog asks for.
#include <QCoro/QCoroTask>
#include <QList>

#include <exception>
#include <memory>
#include <optional>

#include "models/staff/staff_permission.h"
#include "providers/order_provider/taking_order.h"
#include "utils/log_categories.h"

namespace landscape::dine_in_preview {

inline std::shared_ptr<TakingOrder> _taking() { return TakingOrder::read(); }

// A store-server call whose failure the client has reported: the caller goes on without it.
template <class T>
QCoro::Task<std::optional<T>> _quiet(QCoro::Task<T> call, const char* what) {
  try {
    co_return co_await std::move(call);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "dine-in:" << what << "failed:" << e.what();
  }
  co_return std::nullopt;
}

// Lists built outside the coroutines: a braced list inside an awaited expression is
// something this compiler cannot keep in a coroutine frame.
inline QList<StaffPermission> _rights(StaffPermission right) {
  QList<StaffPermission> rights;
  rights.append(right);
  return rights;
}

}  // namespace landscape::dine_in_preview
