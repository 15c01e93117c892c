#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

#include "utils/date_time.h"
#include "utils/json.h"
#include "utils/json_view.h"

// A store event as the store server sends it, after deciphering: the company, the terminals
// it addresses, the kind of update and a compressed payload. Keys are capitalised
// ("CompanyID", "Targets", "UpdateType", "Data", "Beep", "Timestamp").
class UDPNotification {
 public:
  // A message or its payload that cannot be read: not JSON, a missing or wrongly typed key,
  // bad Base64, a broken zlib stream or text that is not UTF-8.
  struct MessageError : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  QString companyID;
  QList<QString> targets;
  QString updateType;
  QString data;  // Base64 of zlib-compressed UTF-8 text; "" for no payload
  std::optional<bool> beep;
  std::optional<DateTime> timestamp;

  // Reads a decoded message object; a RecordError when a key is missing or of the wrong kind.
  static UDPNotification fromJson(const Json& json);
  static UDPNotification fromJson(const JsonView& json);
  // Parses a message's JSON text and reads it; MessageError for text that is not a JSON
  // object, RecordError for a bad key.
  static UDPNotification fromText(const QByteArray& text);
  Json toJson() const;

  // The payload text: "" when `data` is empty, else `data` Base64-decoded, inflated as a zlib
  // stream and decoded as UTF-8. Throws MessageError for a broken payload.
  QString payload() const;
  // Whether the event names this terminal.
  bool isAddressedTo(const QString& deviceId) const { return targets.contains(deviceId); }

  // The `data` text for a payload: zlib-compressed, then Base64.
  static QString encodePayload(const QString& text);
  // Inflates a zlib stream (header and checksum, not raw deflate or gzip).
  static QByteArray inflate(const QByteArray& compressed);
};
