#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// Asks the e-receipt service to send an order's receipt by e-mail or text message. The
// request goes through a fresh client without interceptors: a failure shows nothing and
// writes no log line to the store server; only 2xx count, and nothing is retried.
class SendEReceipt {
 public:
  static inline const QString kProductionBaseUrl = QStringLiteral("https://receipt.ostrel.example.com");

  // Sends {"branchID", "orderID", "sendType", "destination"}. `sendType` is "email" or
  // "text"; a phone number loses every "-", "(" and ")". Raises ApiError when no branch is
  // stored (before sending) and HttpError when the request fails.
  static QCoro::Task<> send(const QString& destination, const QString& sendType, const QString& orderId);

  // The endpoint: in test builds the Corvane test service's "/receipt/api/receipt/send", else
  // "/api/receipt/send" on the e-receipt host (POS_ERECEIPT_BASE_URL when set).
  static QString endpoint();
  static QString destinationFor(const QString& destination, const QString& sendType);
};
