#pragma once

// Pieces of orders as the store server writes them, for the tests that build orders by hand.
// Test fixtures bring them into their own namespaces with using-declarations, so that files of
// different fixtures compiled in one batch still see one function of each name.

#include <QString>

#include "utils/json.h"

namespace order_json {

// A new open to-go order of one guest as the store server first answers it: no lines, no
// payments, nothing owed; the tests add what their case needs.
inline Json order(const QString& id) {
  return Json{{"id", id.toStdString()},      {"orderNumber", id.toStdString()}, {"numOfGuest", 1},
              {"orderType", "to go"},        {"orderStatus", "open"},           {"serverName", ""},
              {"terminal", ""},              {"seatList", Json::array()},       {"paymentList", Json::array()},
              {"totalAmount", 0.0},          {"subtotalAmount", 0.0},           {"balanceAmount", 0.0}};
}

// A seat of an order with its lines.
inline Json seat(qint64 number, Json lines) { return Json{{"seat", number}, {"detailsList", std::move(lines)}}; }

// A JSON text value as a QString.
inline QString text(const Json& value) { return QString::fromStdString(value.get<std::string>()); }

}  // namespace order_json
