#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include "utils/json.h"

// The built-in payment application of a PAX hand-held, reached through the device channel
// "paxpay". Stateless; the native side of the channel is outside this program.
class Paxpay {
 public:
  static inline const QString kChannel = QStringLiteral("paxpay");

  // Invokes "processSale" with "saleAmount" and "tipAmount" in cents, "ecrRefNum", "ticketNum"
  // and "printReceipt" "0", all texts. Gives the channel's reply (an object; anything else is
  // an empty object). DeviceChannelError when the channel cannot answer.
  static QCoro::Task<Json> processSale(QString ecrRefNum, QString ticketNumber, double amount, double tip);

  // The value rounded to `places` decimals, halves away from zero.
  static double roundDouble(double value, int places = 0);
};
