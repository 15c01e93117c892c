#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

#include "models/device/device_info.h"
#include "services/http/http_client.h"

// Tells the Ostrel cloud which devices run the terminal program in the branch, and lists
// them. Each request has a client of its own on FlavorUtils::getOstrelBaseUrl(): statuses 200
// to 499 are answers and there is no interceptor, so nothing reaches the user or the store
// server's log. Neither operation raises.
class OstrelService {
 public:
  static inline const QString kRoot = QStringLiteral("/ostrel-service/");

  // Registers this terminal; true when the cloud answered 200 with "code" 0.
  static QCoro::Task<bool> registerDevice();
  // The devices registered for the stored "branchId"; empty when there are none or the
  // request failed.
  static QCoro::Task<QList<DeviceInfo::Ptr>> getDevices();

  // The registration record of this terminal (what registerDevice sends).
  static QCoro::Task<DeviceInfo::Ptr> thisDevice();
  // "Kiosk", "ZeviDIR", "Tablet Order", "POS" or "Unknown Product" for a stored "posMode".
  static QString productType(const QString& posMode);

 private:
  static QCoro::Task<std::optional<HttpResponse>> _post(DeviceInfo::Ptr info);
  static QCoro::Task<std::optional<HttpResponse>> _get(const QString& subPath);
};
