#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

#include "models/online_order/online_order.h"

// The online orders (the store's own and those of outside ordering platforms) and their
// status marks. No state; each call makes its own ExternalOrderApi.
//
// The marks carry no order id: the store server applies them to the online order this
// terminal holds locked, so the online-order pages lock the order first and release it
// afterwards. Each mark is true when the store server took it.
class ExternalOrderService {
 public:
  static QCoro::Task<OnlineOrders> getOnlineOrders();
  static QCoro::Task<bool> markCompleted();
  static QCoro::Task<bool> markReady();
  static QCoro::Task<bool> markRejected(QString staff, std::optional<QString> reason,
                                        std::optional<QString> explanation);
  // `duration`: the preparation time in minutes.
  static QCoro::Task<bool> markScheduled(QString staff, qint64 duration);
  static QCoro::Task<bool> markInprogress(QString staff, qint64 duration);
  static QCoro::Task<bool> markCatering(QString staff);
};
