#pragma once

#include <QList>

#include "platform/device_channel.h"

// Test double: records calls and answers from a script; can push events.
class FakeDeviceChannel : public DeviceChannel {
 public:
  struct Call {
    QString method;
    Json arguments;
  };
  using DeviceChannel::DeviceChannel;

  // Answers a call; may throw DeviceChannelError. By default answers null.
  std::function<Json(const Call&)> answer = [](const Call&) { return Json(); };

  bool isAvailable() const override { return true; }
  QCoro::Task<Json> invokeMethod(QString method, Json arguments) override {
    Call call{method, arguments};
    calls.append(call);
    co_return answer(call);
  }
  void push(const Json& event) const { emitEvent(event); }

  QList<Call> calls;
};
