#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

#include "models/customer/customer.h"
#include "utils/json.h"

// Finds the position of a customer's address through the maps geocoding web service. The
// service's address is the setting POS_MAPS_BASE_URL ("https://host[:port]"); the key comes
// from the store data. Requests go on a plain client of their own, without the store server's
// headers or interceptors, so a failure raises no alert and writes no log line with the key.
class GeocodingService {
 public:
  static inline const QString kGeocodePath = QStringLiteral("/maps/api/geocode/json");
  static inline const QString kDefaultBaseUrl = QStringLiteral("https://maps.googleapis.com");
  static QString baseUrl();

  // "street city state zip": each non-empty part followed by a blank, the last one (the postal
  // code) by nothing. Absent parts count as empty.
  static QString queryText(const CustomerAddress& address);
  // The query value as it goes out: every blank made "+", then percent-encoded as a URI
  // component (letters, digits and - _ . ! ~ * ' ( ) stay), so a "+" is sent as %2B.
  static QByteArray encodeAddress(const QString& text);
  // The typed address of the customer form: street, city, state and zip, each trimmed, joined
  // by single blanks (an empty part still leaves its blank).
  static QString joinedText(const QString& street, const QString& city, const QString& state, const QString& zip);

  // The reply's "results". Raises when the request fails or the reply has no "results" list.
  static QCoro::Task<QList<Json>> getGeocodingResult(CustomerAddress address, QString key);
  // The same for an address text as it stands (queryText or joinedText).
  static QCoro::Task<QList<Json>> getGeocodingResult(QString addressText, QString key);
  // The position of the first result's geometry ("lat", "lng"); none when there is no result
  // or its position is not two numbers.
  static std::optional<std::pair<double, double>> firstPosition(const QList<Json>& results);
};
