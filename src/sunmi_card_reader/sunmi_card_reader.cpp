#include "sunmi_card_reader/sunmi_card_reader.h"

#include "platform/device_channel.h"
#include "utils/json.h"

namespace {

std::shared_ptr<SunmiCardReaderPlatform>& _installedCardReader() {
  static std::shared_ptr<SunmiCardReaderPlatform> platform = std::make_shared<MethodChannelSunmiCardReader>();
  return platform;
}

QCoro::Task<QString> _cardReaderCall(QString method, Json arguments) {
  const QString channel = MethodChannelSunmiCardReader::kChannel;
  const Json answer = co_await DeviceChannel::get(channel).invokeMethod(method, arguments);
  if (answer.is_string()) co_return QString::fromStdString(answer.get<std::string>());
  if (answer.is_null()) throw DeviceChannelError(channel, method + QStringLiteral(" gave no answer"));
  co_return QString::fromStdString(answer.dump());
}

}  // namespace

QCoro::Task<QString> MethodChannelSunmiCardReader::voidOrder(QString uuid, QString orderNumber) {
  return _cardReaderCall(QStringLiteral("voidOrder"),
               Json{{"uuid", uuid.toStdString()}, {"orderNumber", orderNumber.toStdString()}});
}

QCoro::Task<QString> MethodChannelSunmiCardReader::captureOrder(QString uuid, QString orderNumber, qint64 tipsCents) {
  return _cardReaderCall(QStringLiteral("captureOrder"),
               Json{{"uuid", uuid.toStdString()}, {"orderNumber", orderNumber.toStdString()}, {"tips", tipsCents}});
}

SunmiCardReaderPlatform& SunmiCardReaderPlatform::instance() { return *_installedCardReader(); }

void SunmiCardReaderPlatform::setInstance(std::shared_ptr<SunmiCardReaderPlatform> platform) {
  _installedCardReader() = platform ? std::move(platform) : std::make_shared<MethodChannelSunmiCardReader>();
}
