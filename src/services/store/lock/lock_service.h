#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>

#include "models/order/order.h"
#include "utils/async/state_holder.h"

// This terminal's lock on an order. The store server finds "the current order" of most calls
// by the lock the terminal holds, so pages lock an order before acting on it and release it
// afterwards. No state of its own; the provider lets it go when nobody watches it, and a page
// may make one of its own just to release the lock. Each call makes its own OrderApi.
class LockService : public StateHolder {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("lockServiceProvider");
  static void defineProvider();
  static std::shared_ptr<LockService> read();

  using StateHolder::StateHolder;

  // Locks the order for this terminal; the locked order, or null.
  QCoro::Task<Order::Ptr> lockOrder(QString orderId) const;
  // Releases whatever order this terminal holds; true on success.
  QCoro::Task<bool> unlockOrder() const;
};
