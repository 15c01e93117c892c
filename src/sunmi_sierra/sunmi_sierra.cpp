/*
 * Sends the payment terminal's calls over a device channel and gives each reply back as text. The
 * four calls pack their arguments into a JSON map and hand it to one shared coroutine, which
 * awaits the channel and passes the answer through answerText. Callers reach them through one
 * process-wide implementation, which setInstance can swap.
 */
#include "sunmi_sierra/sunmi_sierra.h"

#include "platform/device_channel.h"
#include "utils/json.h"

namespace {

// Returns the holder by reference so that setInstance can replace what it holds; the default is
// made on first use.
std::shared_ptr<SunmiSierraPlatform>& _installed() {
  static std::shared_ptr<SunmiSierraPlatform> platform = std::make_shared<MethodChannelSunmiSierra>();
  return platform;
}

// Method and arguments are taken by value, so they live in the coroutine across the await. No
// platform object is used here, so a call under way does not depend on the installed one.
QCoro::Task<QString> _sierraCall(QString method, Json arguments) {
  const Json answer = co_await DeviceChannel::get(MethodChannelSunmiSierra::kChannel).invokeMethod(method, arguments);
  co_return MethodChannelSunmiSierra::answerText(MethodChannelSunmiSierra::kChannel, method, answer);
}

}  // namespace

QString MethodChannelSunmiSierra::answerText(const QString& channel, const QString& method, const Json& answer) {
  // A string goes out without JSON quotes, since dump() would add them and escape its contents.
  if (answer.is_string()) return QString::fromStdString(answer.get<std::string>());
  if (answer.is_null()) throw DeviceChannelError(channel, method + QStringLiteral(" gave no answer"));
  return QString::fromStdString(answer.dump());
}

QCoro::Task<QString> MethodChannelSunmiSierra::purchase(QString uuid, qint64 paidAmountCents, qint64 tipsCents) {
  return _sierraCall(QStringLiteral("purchase"),
               Json{{"uuid", uuid.toStdString()}, {"paidAmount", paidAmountCents}, {"tips", tipsCents}});
}

QCoro::Task<QString> MethodChannelSunmiSierra::voidTransaction(QString uuid, QString transactionOrderId) {
  return _sierraCall(QStringLiteral("voidTransaction"),
               Json{{"uuid", uuid.toStdString()}, {"transactionOrderId", transactionOrderId.toStdString()}});
}

QCoro::Task<QString> MethodChannelSunmiSierra::tipAdjustment(QString uuid, QString transactionOrderId,
                                                             qint64 tipsCents) {
  return _sierraCall(QStringLiteral("tipAdjustment"), Json{{"uuid", uuid.toStdString()},
                                                     {"transactionOrderId", transactionOrderId.toStdString()},
                                                     {"tips", tipsCents}});
}

QCoro::Task<QString> MethodChannelSunmiSierra::batchClose(QString uuid) {
  return _sierraCall(QStringLiteral("batchClose"), Json{{"uuid", uuid.toStdString()}});
}

SunmiSierraPlatform& SunmiSierraPlatform::instance() { return *_installed(); }

void SunmiSierraPlatform::setInstance(std::shared_ptr<SunmiSierraPlatform> platform) {
  _installed() = platform ? std::move(platform) : std::make_shared<MethodChannelSunmiSierra>();
}
