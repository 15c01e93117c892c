/*
 * Sends a sale to the payment device over a channel, with amounts turned into whole cents.
 */
#include "paxpay/paxpay.h"

#include <cmath>

#include "platform/device_channel.h"

double Paxpay::roundDouble(double value, int places) {
  const double scale = std::pow(10.0, places);
  return std::round(value * scale) / scale;
}

QCoro::Task<Json> Paxpay::processSale(QString ecrRefNum, QString ticketNumber, double amount, double tip) {
  // The cast to qint64 cuts off decimals, so rounding must come first: 19.99 * 100 is
  // 1998.9999999999998 in binary, which would be cut to 1998 but rounds to 1999.
  auto cents = [](double dollars) { return QString::number(qint64(roundDouble(dollars * 100))).toStdString(); };
  Json arguments = Json::object();
  arguments["saleAmount"] = cents(amount);
  arguments["tipAmount"] = cents(tip);
  arguments["ecrRefNum"] = ecrRefNum.toStdString();
  arguments["ticketNum"] = ticketNumber.toStdString();
  arguments["printReceipt"] = "0";
  const Json reply = co_await DeviceChannel::get(kChannel).invokeMethod(QStringLiteral("processSale"), arguments);
  co_return reply.is_object() ? reply : Json::object();
}
