#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>

#include "utils/json.h"

// The device's built-in payment terminal. Money is in whole cents; every call answers the
// terminal's JSON reply as text. Calls fail with DeviceChannelError where the device side does
// not exist (as on this machine).
class SunmiSierraPlatform {
 public:
  virtual ~SunmiSierraPlatform() = default;
  virtual QCoro::Task<QString> purchase(QString uuid, qint64 paidAmountCents, qint64 tipsCents) = 0;
  virtual QCoro::Task<QString> voidTransaction(QString uuid, QString transactionOrderId) = 0;
  virtual QCoro::Task<QString> tipAdjustment(QString uuid, QString transactionOrderId, qint64 tipsCents) = 0;
  virtual QCoro::Task<QString> batchClose(QString uuid) = 0;

  // The implementation in use; a MethodChannelSunmiSierra until another is installed.
  static SunmiSierraPlatform& instance();
  // Null puts the channel implementation back.
  static void setInstance(std::shared_ptr<SunmiSierraPlatform> platform);
};

// The default implementation: the device channel "sunmi_sierra", one method per call with its
// arguments as a map.
class MethodChannelSunmiSierra : public SunmiSierraPlatform {
 public:
  static inline const QString kChannel = QStringLiteral("sunmi_sierra");

  QCoro::Task<QString> purchase(QString uuid, qint64 paidAmountCents, qint64 tipsCents) override;
  QCoro::Task<QString> voidTransaction(QString uuid, QString transactionOrderId) override;
  QCoro::Task<QString> tipAdjustment(QString uuid, QString transactionOrderId, qint64 tipsCents) override;
  QCoro::Task<QString> batchClose(QString uuid) override;

  // The answer of a channel call as text: a JSON text as it stands, another JSON value as its
  // JSON text; no answer at all raises DeviceChannelError.
  static QString answerText(const QString& channel, const QString& method, const Json& answer);
};

// The facade the payment layer calls; forwards to the installed platform implementation.
class SunmiSierra {
 public:
  static SunmiSierraPlatform& platform() { return SunmiSierraPlatform::instance(); }

  static QCoro::Task<QString> purchase(QString uuid, qint64 paidAmountCents, qint64 tipsCents) {
    return platform().purchase(std::move(uuid), paidAmountCents, tipsCents);
  }
  static QCoro::Task<QString> voidTransaction(QString uuid, QString transactionOrderId) {
    return platform().voidTransaction(std::move(uuid), std::move(transactionOrderId));
  }
  static QCoro::Task<QString> tipAdjustment(QString uuid, QString transactionOrderId, qint64 tipsCents) {
    return platform().tipAdjustment(std::move(uuid), std::move(transactionOrderId), tipsCents);
  }
  static QCoro::Task<QString> batchClose(QString uuid) { return platform().batchClose(std::move(uuid)); }
};
