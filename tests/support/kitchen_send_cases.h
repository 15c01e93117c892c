#pragma once

// The kitchen send's rows: how the store answers a send of an order's two new lines, which
// terminal sends it, and whether the order has its number yet. Every front end's send runs
// them; the providers test runs them on KitchenSend itself.

#include <QList>

#include "providers/order_provider/kitchen_send.h"

namespace kitchen_send {

enum class Store {
  takesAll,     // the store sends both lines and answers
  takesSome,    // the store's answer shows only the first line sent
  refuses409,   // the store refuses the send with its words
  lostSome,     // the store sends, the answer is lost, and the order read again shows the first line sent
  lostAll,      // the store sends, the answer is lost, and the order read again shows both sent
  lostUnread,   // the store sends, the answer is lost, and the order cannot be read again either
};

using Kind = KitchenSend::Result::Kind;

inline constexpr const char* kRefusal = "The kitchen is closed";

struct Case {
  const char* name;
  Store store;
  const char* posMode;  // "pos": the terminal prints its kitchen tickets; others: the store server does
  bool numbered;        // the order on screen has its number before the send
  // Expected after the first press.
  Kind kind;
  int sentLines;       // lines the outcome names as taken (the first line, then the second)
  bool readAgain;      // the order was read again after the send
  // Expected after the first press and a second one: each line's tickets once, whatever the answers.
  int linesTicketedAfterFirst;  // lines with tickets after the first press
};

inline const QList<Case> kCases = {
    {"the store takes all", Store::takesAll, "pos", true, Kind::sent, 2, false, 2},
    {"the store takes some", Store::takesSome, "pos", true, Kind::sent, 1, false, 1},
    {"the store refuses with 409", Store::refuses409, "pos", true, Kind::refused, 0, false, 0},
    {"the answer is lost, the order read again shows some sent", Store::lostSome, "pos", true, Kind::sent, 1, true, 1},
    {"the answer is lost, the order read again shows all sent", Store::lostAll, "pos", true, Kind::sent, 2, true, 2},
    {"the answer is lost and the order is not read again", Store::lostUnread, "pos", true, Kind::unknown, 0, true, 0},
    {"the store prints: it takes all", Store::takesAll, "tablet_order", true, Kind::sent, 2, false, 2},
    {"the store prints: it refuses", Store::refuses409, "kiosk", true, Kind::refused, 0, false, 0},
    {"the store prints: the answer is lost", Store::lostAll, "tablet_order", true, Kind::sent, 2, true, 2},
    {"an order without its number is numbered first", Store::takesAll, "pos", false, Kind::sent, 2, false, 2},
    {"an order without its number, refused", Store::refuses409, "pos", false, Kind::refused, 0, false, 0},
};

}  // namespace kitchen_send
