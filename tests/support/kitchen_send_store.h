#pragma once

// The local store server made to answer a kitchen send as a row of kitchen_send_cases.h says:
// its fault hooks answer in the store's place, drop its answer after it acted, or keep the
// order from being read again. Shared by the providers test and the front ends' road tests.

#include <QString>

#include "support/kitchen_send_cases.h"
#include "tools/store_server/store_server_test_support.h"

namespace kitchen_send {

// The store's order `id` with only its first line marked sent: an answer of the row's making.
inline QByteArray firstLineSent(const store_server_test::LocalServer& local, const QString& id) {
  Json order = local.order(id).value_or(Json::object());
  Json& line = order["seatList"][0]["detailsList"][0];
  line["sendStatus"] = "sent";
  line["sendTime"] = "2026-12-28T12:00:00.000Z";
  return QByteArray::fromStdString(order.dump());
}

// The store answers the next send of order `id` (at `sendPath`, e.g. "/v2/details/send/new")
// as `row` says.
inline void arrange(const store_server_test::LocalServer& local, const Case& row, const QString& id,
                    const QString& sendPath) {
  const QString reread = QStringLiteral("/api/order/") + id;
  switch (row.store) {
    case Store::takesAll:
      break;
    case Store::takesSome:
      local.faults().refuseNext("POST", sendPath, store_server::HttpAnswer::json(firstLineSent(local, id)));
      break;
    case Store::refuses409:
      local.faults().refuseNext(
          "POST", sendPath,
          store_server::HttpAnswer::json(QByteArray(R"({"message":")") + kRefusal + QByteArray(R"("})"), 409));
      break;
    case Store::lostSome:
      local.faults().refuseNext("GET", reread, store_server::HttpAnswer::json(firstLineSent(local, id)));
      local.faults().dropNext("POST", sendPath);
      break;
    case Store::lostAll:
      local.faults().dropNext("POST", sendPath);
      break;
    case Store::lostUnread:
      local.faults().dropNext("POST", sendPath);
      local.faults().dropNext("GET", reread);
      break;
  }
}

// Whether the store takes every line the first press sends, so that a front end whose send
// finishes the order (the guest's checkout) goes on at once.
inline bool takesEveryLine(const Case& row) { return row.sentLines == 2; }

}  // namespace kitchen_send
