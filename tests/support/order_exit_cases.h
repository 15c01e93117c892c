#pragma once

// How a terminal comes to an order and leaves it: the road, what money the order has on its
// way (none, a tender running, an approval the store has not recorded, a sale the terminal did
// not confirm, part paid), and the store's answer to the lock (granted; refused because another
// terminal holds the order; refused by a failing store; lost after the store took it). Each row
// states what the store server sees (the lock and unlock calls of this terminal), whether the
// order is shown and whether it is voided, and the store's words the refusal carries ("" for
// none).

#include <QList>

namespace order_exit {

enum class Road { open, back, home, idle, autoLogout, cashFallBack, completed, failed, destroyed };
enum class Money { none, tenderRunning, approvalUnrecorded, saleUnconfirmed, paidSome };
enum class Lock { granted, heldElsewhere, refused, lost };

struct Case {
  const char* name;
  Road road;
  Money money;
  Lock lock;
  bool shown;        // the order is on screen afterwards
  int locks;         // lock calls the store server saw
  int unlocks;       // unlock calls the store server saw
  bool heldAfter;    // the store has this terminal on the order afterwards
  bool voided;
  const char* text;
};

// Opening an order: the lock's answer is the order.
inline const QList<Case> kOpenCases = {
    {"a granted lock shows the order it answered", Road::open, Money::none, Lock::granted, true, 1, 0, true, false, ""},
    {"an order another terminal holds is not shown, and its holder keeps it", Road::open, Money::none,
     Lock::heldElsewhere, false, 1, 0, false, false, "You have no permission for this order"},
    {"a lock the store refused is not shown, and nothing is released", Road::open, Money::none, Lock::refused, false, 1,
     0, false, false, "Server busy"},
    {"a lock whose answer was lost is not shown, and is released again", Road::open, Money::none, Lock::lost, false, 1,
     1, false, false, ""},
};

// A self-order terminal leaving the order a guest left behind (the idle reset, Home), by the
// money on its way. Only with no money anywhere is the order voided; with money it is released
// and the terminal goes back to its start; a card sale at the terminal holds the road: the
// order stays held and on screen until the sale ends.
inline QList<Case> selfOrderLeavingCases(Road road) {
  return {
      {"no money anywhere: the order is voided", road, Money::none, Lock::granted, false, 0, 1, false, true, ""},
      {"a card sale at the terminal: the road waits, the order held", road, Money::tenderRunning, Lock::granted, true, 0,
       0, true, false, ""},
      {"an approval the store has not recorded: released, never voided", road, Money::approvalUnrecorded,
       Lock::granted, false, 0, 1, false, false, ""},
      {"a sale the terminal did not confirm: released, never voided", road, Money::saleUnconfirmed, Lock::granted,
       false, 0, 1, false, false, ""},
      {"part paid: released, never voided", road, Money::paidSome, Lock::granted, false, 0, 1, false, false, ""},
  };
}

// The counter's auto-logout over an order on screen: a card sale at the terminal puts it off.
inline const QList<Case> kAutoLogoutCases = {
    {"a card sale at the terminal: put off, the order held and on screen", Road::autoLogout, Money::tenderRunning,
     Lock::granted, true, 0, 0, true, false, ""},
    {"no card sale: signed out, the order released", Road::autoLogout, Money::none, Lock::granted, false, 0, 1, false,
     false, ""},
};

// Leaving an order held by a lease, shared by two pages: one unlock per lease, by any road.
// `heldElsewhere` here: the store took the terminal off the order while it was held.
inline const QList<Case> kLeaseCases = {
    {"Back releases the order once, however many pages held it", Road::back, Money::none, Lock::granted, false, 1, 1,
     false, false, ""},
    {"Home releases the order once", Road::home, Money::none, Lock::granted, false, 1, 1, false, false, ""},
    {"the last page destroyed releases the order once", Road::destroyed, Money::none, Lock::granted, false, 1, 1,
     false, false, ""},
    {"a road out during a card sale releases only after the sale", Road::back, Money::tenderRunning, Lock::granted,
     false, 1, 1, false, false, ""},
    {"an order the store took the terminal off is not released", Road::back, Money::none, Lock::heldElsewhere, false,
     1, 0, false, false, ""},
};

}  // namespace order_exit
