#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include "models/dto/magtek/magtek_transaction_response.h"

// The local MagTek bridge service on this machine (by default "http://localhost:5100/device",
// a setting): it lists the readers and runs a card read for an amount. Every request has a
// total deadline: a card read waits for the customer (120 s by default), the device list 30 s;
// both are settings.
class MagtekBridge {
 public:
  static inline const QString kUrlKey = QStringLiteral("magtekBridgeUrl");
  static inline const QString kDefaultUrl = QStringLiteral("http://localhost:5100/device");
  static inline const QString kPayDeadlineKey = QStringLiteral("magtekBridgePayDeadlineMs");
  static inline const QString kDeadlineKey = QStringLiteral("magtekBridgeDeadlineMs");
  static constexpr qint64 kDefaultPayDeadlineMs = 120000;
  static constexpr qint64 kDefaultDeadlineMs = 30000;

  // The bridge's address as set.
  static QString url();

  // GET on the address: the reader names of a 200 answer, else an empty list. Raises ApiError
  // when the bridge cannot be reached, answers 500 or more, or times out.
  QCoro::Task<QList<QString>> getDevices() const;
  // POST "/pay" with {"deviceName": the stored reader's name (null when none), "amount"}: the
  // bridge's answer whatever the status. On success its message is the card's cryptogram,
  // which is never logged. Raises ApiError when the answer is not a JSON object that reads,
  // the bridge cannot be reached, answers 500 or more, or times out.
  QCoro::Task<MagtekTransactionResponse> requestPayment(double amount) const;
};
