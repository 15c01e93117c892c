#pragma once

#include <QString>
#include <optional>
#include <QCoro/QCoroTask>

// What the device registration tells the Ostrel service about this machine.
class DeviceInfoService {
 public:
  // The operating system's version text, without double quotes.
  static QString getOsVersion();
  // This machine's address: the stored "deviceIP", else the platform's Wi-Fi
  // address, else the first IPv4 address of the first interface that has one
  // (loopback left out); a found address is stored. None when there is none.
  static QCoro::Task<std::optional<QString>> getIpAddress();
  // The device's brand ("PAX", "SUNMI" …) as the device build reports it (POS_DEVICE_BRAND on a
  // desktop); none where nothing reports one.
  static std::optional<QString> getBrand();
};
