#include "services/magtek_service/magtek_service.h"

#include "extensions/double_extension.h"
#include "platform/device_channel.h"
#include "services/http/log/log_service.h"
#include "services/magtek_service/magtek_api.h"
#include "utils/json.h"

namespace {

bool _flag(const Json& answer) { return answer.is_boolean() && answer.get<bool>(); }

// A method name; kept out of the awaited expressions, where GCC mishandles string literals.
QString _method(const char* name) { return QString::fromLatin1(name); }

bool& _listening() {
  static bool listening = false;
  return listening;
}

}  // namespace

QCoro::Task<bool> MagtekService::connect(MagtekDevice device) {
  Json arguments = Json::object();
  arguments["device"] = device.toJson();
  const Json answer = co_await DeviceChannel::get(kChannel).invokeMethod(_method("connect"), std::move(arguments));
  co_return _flag(answer);
}

QCoro::Task<bool> MagtekService::disconnect() {
  co_return _flag(co_await DeviceChannel::get(kChannel).invokeMethod(_method("disconnect")));
}

QCoro::Task<bool> MagtekService::isConnected() {
  co_return _flag(co_await DeviceChannel::get(kChannel).invokeMethod(_method("isConnected")));
}

QCoro::Task<QList<MagtekDevice>> MagtekService::getDeviceList() {
  const Json answer = co_await DeviceChannel::get(kChannel).invokeMethod(_method("getDeviceList"));
  QList<MagtekDevice> devices;
  if (!answer.is_array()) co_return devices;
  for (const Json& entry : answer) devices.append(MagtekDevice::fromJson(entry));
  co_return devices;
}

QCoro::Task<> MagtekService::cancelTransaction() {
  co_await DeviceChannel::get(kChannel).invokeMethod(_method("cancelTransaction"));
}

void MagtekService::listenToEvents(EventCallback callback) {
  stopListeningToEvents();
  DeviceChannel::get(kEventChannel).setEventHandler([callback = std::move(callback)](const Json& event) {
    if (!event.is_object()) return;
    MagtekEvent read;
    try {
      read = MagtekEvent::fromJson(event);
    } catch (const std::exception& e) {
      LogService::error(QStringLiteral("[Magtek] Reader event dropped: ") + QString::fromUtf8(e.what()));
      return;
    }
    if (callback) callback(read);
  });
  _listening() = true;
}

void MagtekService::stopListeningToEvents() {
  DeviceChannel::get(kEventChannel).setEventHandler({});
  _listening() = false;
}

bool MagtekService::isListening() { return _listening(); }

QCoro::Task<PaymentResult> MagtekService::sendToGateway(QString bridgeMessage, QString ecrRefNum, double amount,
                                                        double tip) {
  const double total = DoubleExtension::roundToPrecision(amount + tip);
  MagtekTransactionRequest request{
      .customerTransactionID = ecrRefNum,
      .transactionInput = MagtekTransactionInput{.transactionType = QStringLiteral("AUTHORIZE"), .amount = total},
      .dataInput = MagtekDataInput{
          .paymentMode = QStringLiteral("EMV"),
          .paymentType = QStringLiteral("Credit"),
          .encryptedData = MagtekEncryptedData{.dataType = QStringLiteral("ARQC"), .data = bridgeMessage}},
  };
  PaymentResult result = co_await MagtekApi().pay(std::move(request));
  if (result.isSuccess && result.response) {
    result.response->saleAmount = result.response->totalAmount - tip;
    result.response->tipAmount = tip;
  }
  co_return result;
}
