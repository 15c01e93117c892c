/*
 * Carries print jobs and card sales to native device code through named channels. Sunmi printing
 * goes through a replaceable platform object, whose default shares printOnDeviceChannel() with
 * Paxpay. Prints and sales alike raise DeviceChannelError when the channel is unavailable or the
 * reply is not a JSON object.
 */
#include "platform/device_print_channel.h"

#include "platform/device_channel.h"
#include "utils/json.h"

#include <cmath>
#include <string>

namespace {

std::shared_ptr<SunmiPlatform>& _sunmi() {
  static std::shared_ptr<SunmiPlatform> platform;
  return platform;
}

}  // namespace

SunmiPlatform& SunmiPlatform::instance() {
  std::shared_ptr<SunmiPlatform>& platform = _sunmi();
  // The default is made on first use, so setInstance() with null brings it back at the next call.
  if (!platform) platform = std::make_shared<MethodChannelSunmi>();
  return *platform;
}

void SunmiPlatform::setInstance(std::shared_ptr<SunmiPlatform> platform) { _sunmi() = std::move(platform); }

QCoro::Task<DevicePrintReply> MethodChannelSunmi::print(QString data) {
  co_return co_await printOnDeviceChannel(channelName, std::move(data));
}

// The platform is looked up at each print, so a replacement takes effect from the next job.
QCoro::Task<DevicePrintReply> Sunmi::print(QString data) { co_return co_await SunmiPlatform::instance().print(std::move(data)); }

QCoro::Task<DevicePrintReply> Paxpay::print(QString data) {
  co_return co_await printOnDeviceChannel(channelName, std::move(data));
}

bool Paxpay::available() { return DeviceChannel::get(channelName).isAvailable(); }

// Scales, rounds to a whole number and scales back: 2.25 to one place becomes 22.5, then 23, then
// 2.3.
double Paxpay::roundDouble(double value, int places) {
  const double scale = std::pow(10.0, places);
  return std::round(value * scale) / scale;
}

QCoro::Task<Json> Paxpay::processSale(QString ecrRefNum, QString ticketNumber, double amount, double tip) {
  // Rounds before the cast, which would otherwise cut 0.29 * 100 = 28.999999999999996 down to 28.
  auto cents = [](double dollars) { return std::to_string(qint64(roundDouble(dollars * 100))); };
  Json arguments = Json::object();
  arguments["saleAmount"] = cents(amount);
  arguments["tipAmount"] = cents(tip);
  arguments["ecrRefNum"] = ecrRefNum.toStdString();
  arguments["ticketNum"] = ticketNumber.toStdString();
  arguments["printReceipt"] = "0";
  DeviceChannel& channel = DeviceChannel::get(channelName);
  // Checked before the call, so an absent device is reported without a sale being sent.
  if (!channel.isAvailable()) throw DeviceChannelError(channelName, QStringLiteral("no native side on this machine"));
  Json reply = co_await channel.invokeMethod(QStringLiteral("processSale"), std::move(arguments));
  // Raised after the device has answered, so this error alone does not show that no sale took
  // place.
  if (!reply.is_object()) throw DeviceChannelError(channelName, QStringLiteral("the sale reply is not a map"));
  co_return reply;
}

QCoro::Task<DevicePrintReply> printOnDeviceChannel(QString channelName, QString data) {
  DeviceChannel& channel = DeviceChannel::get(channelName);
  if (!channel.isAvailable()) throw DeviceChannelError(channelName, QStringLiteral("no native side on this machine"));
  Json arguments = Json::object();
  arguments["printData"] = data.toStdString();
  const Json reply = co_await channel.invokeMethod(QStringLiteral("print"), std::move(arguments));
  if (!reply.is_object()) throw DeviceChannelError(channelName, QStringLiteral("the print reply is not a map"));
  DevicePrintReply result;
  for (auto it = reply.begin(); it != reply.end(); ++it) {
    const QString key = QString::fromStdString(it.key());
    // Strings are taken as they are, because dump() would wrap them in quotes. Other values become
    // their JSON text: 0 gives "0", true gives "true" and null gives "null".
    result.insert(key, it.value().is_string() ? QString::fromStdString(it.value().get<std::string>())
                                              : QString::fromStdString(it.value().dump()));
  }
  co_return result;
}
