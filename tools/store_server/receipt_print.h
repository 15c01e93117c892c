#pragma once

#include <QByteArray>
#include <QString>

#include "utils/json.h"

namespace store_server {

// The receipt of an order as this server prints it on a store printer for a terminal that has
// none of its own: ESC/POS text on 80 mm paper (the store's name, the order, its lines and
// sums, the payments and the card transactions given), the cash drawer opened first when asked,
// the paper cut at the end.
QByteArray receiptBytes(const Json& order, const Json& cardTransactions, bool cashDrawer, const QString& storeName);

// Sends the bytes to a network printer ("host" or "host:port", 9100 unless given) on loopback
// and waits for them to be taken, at most `timeoutMs`; the empty text once they were, else why
// not.
QString sendToPrinter(const QString& address, const QByteArray& bytes, int timeoutMs = 5000);

}  // namespace store_server
