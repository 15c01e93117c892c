#pragma once

#include <QMap>
#include <QString>

#include <memory>
#include <QCoro/QCoroTask>

#include "utils/json.h"

// The built-in receipt printers of Sunmi and PAX hand-helds. Each takes a whole receipt
// as the Base64 text of one PNG picture through its device channel: method "print" with
// {"printData": text}. The reply is a map of texts; a reply that is not a map, a failure
// of the device side, or a machine without the device side (DeviceChannelError, "no
// native side") fails the call. Calls are made on the user-interface thread.
using DevicePrintReply = QMap<QString, QString>;

// The printing side of the "sunmi" channel; another implementation can be put in place
// of the channel one (tests, other devices).
class SunmiPlatform {
 public:
  virtual ~SunmiPlatform() = default;
  virtual QCoro::Task<DevicePrintReply> print(QString data) = 0;

  // The implementation in use; a MethodChannelSunmi until another is installed.
  static SunmiPlatform& instance();
  // Null puts the channel implementation back.
  static void setInstance(std::shared_ptr<SunmiPlatform> platform);
};

// Prints through the "sunmi" device channel.
class MethodChannelSunmi : public SunmiPlatform {
 public:
  static inline const QString channelName = QStringLiteral("sunmi");
  QCoro::Task<DevicePrintReply> print(QString data) override;
};

// The front used by the print dispatch.
class Sunmi {
 public:
  static QCoro::Task<DevicePrintReply> print(QString data);
};

// The "paxpay" device channel of a PAX hand-held: its receipt printer and its own payment
// application. Stateless; the native side of the channel is outside this program.
class Paxpay {
 public:
  static inline const QString channelName = QStringLiteral("paxpay");
  static QCoro::Task<DevicePrintReply> print(QString data);

  // A card sale on the device's payment application: method "processSale" with the texts
  // "saleAmount" and "tipAmount" (cents), "ecrRefNum", "ticketNum" and "printReceipt" "0".
  // Completes with the reply map as the device sent it (the sale's fields keep their JSON
  // kinds, so that the reply reads as a payment response). A reply that is not a map, a
  // failure of the device side, or a machine without one fails with DeviceChannelError.
  static QCoro::Task<Json> processSale(QString ecrRefNum, QString ticketNumber, double amount, double tip);
  // Whether this machine has the channel's native side: a PAX hand-held.
  static bool available();

  // The value rounded to `places` decimals, halves away from zero.
  static double roundDouble(double value, int places = 0);
};

// One "print" call on the named channel, as both printers make it.
QCoro::Task<DevicePrintReply> printOnDeviceChannel(QString channelName, QString data);
