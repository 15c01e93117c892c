#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>

// The hand-held's card reader: voiding an order and capturing an authorised order with its tip
// (whole cents) at settlement. Each call answers the reader's JSON reply as text
// ({"responseCode": "000" on success, "msg"}); calls fail with DeviceChannelError where the
// device side does not exist.
class SunmiCardReaderPlatform {
 public:
  virtual ~SunmiCardReaderPlatform() = default;
  virtual QCoro::Task<QString> voidOrder(QString uuid, QString orderNumber) = 0;
  virtual QCoro::Task<QString> captureOrder(QString uuid, QString orderNumber, qint64 tipsCents) = 0;

  // The implementation in use; a MethodChannelSunmiCardReader until another is installed.
  static SunmiCardReaderPlatform& instance();
  // Null puts the channel implementation back.
  static void setInstance(std::shared_ptr<SunmiCardReaderPlatform> platform);
};

// The default implementation over the device channel "sunmi_card_reader".
class MethodChannelSunmiCardReader : public SunmiCardReaderPlatform {
 public:
  static inline const QString kChannel = QStringLiteral("sunmi_card_reader");

  QCoro::Task<QString> voidOrder(QString uuid, QString orderNumber) override;
  QCoro::Task<QString> captureOrder(QString uuid, QString orderNumber, qint64 tipsCents) override;
};

class SunmiCardReader {
 public:
  static SunmiCardReaderPlatform& platform() { return SunmiCardReaderPlatform::instance(); }

  static QCoro::Task<QString> voidOrder(QString uuid, QString orderNumber) {
    return platform().voidOrder(std::move(uuid), std::move(orderNumber));
  }
};
