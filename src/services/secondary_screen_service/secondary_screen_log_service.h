#pragma once

#include <QString>

#include <memory>

#include "models/customer_screens/secondary_screen_service/secondary_screen_payment_data.h"
#include "services/http/http_client.h"

// The presentation display's log lines and its store-server clients. The display holds no
// settings of its own: the store server's address, the terminal's name and the version come
// with every call (from the card page's route data).
class SecondaryScreenLogService {
 public:
  static constexpr int kStorePort = 5000;

  // Sends an information / error line and returns at once; failures are dropped.
  static void info(const QString& serverIp, const QString& terminalName, const QString& version, const QString& text);
  static void error(const QString& serverIp, const QString& terminalName, const QString& version, const QString& text);
  // The same with the route data's server address, terminal name and version.
  static void info(const SecondaryScreenPaymentData& data, const QString& text);
  static void error(const SecondaryScreenPaymentData& data, const QString& text);

  // The line as it is sent: "T(<terminal>), V(<version>), Secondary Screen: " and the text,
  // with card numbers masked.
  static QString line(const QString& terminalName, const QString& version, const QString& text);

  // A new client of the store server at `serverIp` (port 5000, 2xx answers only). HttpError
  // (badAddress) when the address is not an IP address, before anything is sent.
  static std::shared_ptr<HttpClient> storeClient(const QString& serverIp);
};
