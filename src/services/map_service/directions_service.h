#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// The route from the store to a customer through the maps directions web service (the same
// host as geocoding, the setting POS_MAPS_BASE_URL). The key is the store's maps key. Requests
// go on a plain client without the store server's headers; no log line carries the key.
class DirectionsService {
 public:
  static inline const QString kDirectionsPath = QStringLiteral("/maps/api/directions/json");

  // The first leg of the first route: its distance and duration texts, each none when missing.
  struct RouteSummary {
    std::optional<QString> distance;
    std::optional<QString> duration;
    bool operator==(const RouteSummary&) const = default;
  };

  // Sends "origin" and "destination" ("lat,lng", each in the shortest form that reads back),
  // "departure_time=now", "mode" and "key". None for an answer that holds no route (a status
  // other than "OK", no routes, no legs, a body that is no JSON object); raises when the
  // request fails or the first leg's parts have an unexpected shape.
  static QCoro::Task<std::optional<RouteSummary>> fetchRoute(double originLat, double originLng, double destinationLat,
                                                             double destinationLng, QString mode, QString key);
  // "lat,lng" as sent.
  static QString position(double lat, double lng);
};
