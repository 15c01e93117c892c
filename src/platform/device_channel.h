#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <QCoro/QCoroTask>
#include <stdexcept>

#include "utils/json.h"

// Raised when a device channel cannot answer (no such device on this machine,
// or the device side reported a failure).
class DeviceChannelError : public std::runtime_error {
 public:
  DeviceChannelError(const QString& channel, const QString& message)
      : std::runtime_error((channel + ": " + message).toStdString()) {}
};

// A named method channel to native device code ("sunmi", "paxpay",
// "sunmi_sierra", "sunmi_card_reader", "magtek", "magtek_events").
class DeviceChannel {
 public:
  explicit DeviceChannel(QString name) : _name(std::move(name)) {}
  virtual ~DeviceChannel() = default;

  const QString& name() const { return _name; }
  virtual bool isAvailable() const = 0;
  // Calls a method on the device side; raises DeviceChannelError on failure.
  virtual QCoro::Task<Json> invokeMethod(QString method, Json arguments = Json::object()) = 0;

  // Events pushed by the device side (event channels).
  using EventHandler = std::function<void(const Json&)>;
  void setEventHandler(EventHandler handler) { _handler = std::move(handler); }

  // The channel of that name: an installed one, or the desktop one that is never available.
  static DeviceChannel& get(const QString& name);
  static void install(std::shared_ptr<DeviceChannel> channel);
  static void uninstall(const QString& name);

 protected:
  void emitEvent(const Json& event) const {
    if (_handler) _handler(event);
  }

 private:
  QString _name;
  EventHandler _handler;
};

// Desktop stand-in: these devices do not exist here.
class UnavailableDeviceChannel : public DeviceChannel {
 public:
  using DeviceChannel::DeviceChannel;
  bool isAvailable() const override { return false; }
  QCoro::Task<Json> invokeMethod(QString method, Json arguments) override;
};
