#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include "utils/json.h"

// Completes a typed street through the maps places web service (the same host as geocoding,
// the setting POS_MAPS_BASE_URL). The key is the terminal's own maps key. Requests go on a
// plain client without the store server's headers; no log line carries the key.
class PlacesService {
 public:
  static inline const QString kAutocompletePath = QStringLiteral("/maps/api/place/autocomplete/json");

  struct Answer {
    int status = 0;            // the HTTP status of the answer
    QList<Json> predictions;   // its "predictions" when the status is 200
  };
  // Sends "input", "key" and "components=country:us", in that order. Any status comes back as
  // an answer; a request that gets no answer raises HttpError.
  static QCoro::Task<Answer> fetchSuggestions(QString input, QString key);
};
