#include "platform/device_channel.h"

#include <QHash>

#include "utils/json.h"

namespace {
QHash<QString, std::shared_ptr<DeviceChannel>>& _channels() {
  static QHash<QString, std::shared_ptr<DeviceChannel>> channels;
  return channels;
}
}  // namespace

DeviceChannel& DeviceChannel::get(const QString& name) {
  auto& channels = _channels();
  auto it = channels.find(name);
  if (it == channels.end()) it = channels.insert(name, std::make_shared<UnavailableDeviceChannel>(name));
  return **it;
}

void DeviceChannel::install(std::shared_ptr<DeviceChannel> channel) {
  const QString name = channel->name();
  _channels().insert(name, std::move(channel));
}

void DeviceChannel::uninstall(const QString& name) { _channels().remove(name); }

QCoro::Task<Json> UnavailableDeviceChannel::invokeMethod(QString method, Json) {
  throw DeviceChannelError(name(), "not available (" + method + ")");
  // Never reached, but it makes this a coroutine: the error surfaces at the caller's co_await.
  co_return Json();
}
