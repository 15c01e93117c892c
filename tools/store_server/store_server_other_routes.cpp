// The rest of what the terminals ask the store server: the order and line requests beside the
// main ones (reorder, tracking, due time, a line's order type, break line, special requests,
// delayed sends), the other tenders, the card-charge requests beside tips and batches, and the
// sales this store does not make (gift-card sales and the other card orders, vouchers), each
// refused with its reason so that a terminal tells the cashier why.
#include "store_server.h"
#include "json_text.h"

#include <QDateTime>

#include <cmath>
#include <optional>

namespace store_server {

namespace {

using namespace json_text;

HttpAnswer _refused(const QString& why) { return HttpAnswer::text(why, 400); }
// Takes a JSON integer or decimal and gives nullopt for text, null or a number that is not finite.
// The sign is not checked here, so a caller that needs a positive amount tests that itself.
std::optional<double> _amount(const Json& value) {
  if (!value.is_number() || !std::isfinite(value.get<double>())) return std::nullopt;
  return value.get<double>();
}
// Orders and payments are stamped in UTC with this, while the card charges further down are
// stamped in the machine's local time.
QString _now() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs); }

// Every line of an order, seat after seat.
template <class F>
void _lines(Json& order, F&& each) {
  // Indexing a mutable order adds a null "seatList" when there is none, and a null iterates as
  // empty, so an order without seats simply yields no lines.
  for (Json& seat : order["seatList"])
    for (Json& line : seat["detailsList"]) each(line);
}
// Gives a pointer into the order itself, so a change through it changes the order, and it holds
// only while the seat and line arrays are not resized. The first line with the id wins; an empty
// id finds nothing, so a line without an id is not hit by a request that names none.
Json* _line(Json& order, const QString& id) {
  Json* found = nullptr;
  _lines(order, [&](Json& line) {
    if (!found && _q(line.value("id", Json())) == id && !id.isEmpty()) found = &line;
  });
  return found;
}
// Gives nullopt when the order may change and the refusal otherwise, so a change can begin with
// "if (auto closed = _open(order)) return closed;".
std::optional<Outcome> _open(const Json& order) {
  const QString status = _q(order.value("orderStatus", Json()));
  if (status != QLatin1String("open")) return Outcome::refused(400, QStringLiteral("The order is %1 and cannot change").arg(status));
  return std::nullopt;
}

}  // namespace

// Tests the routes one after another, and the first whose path and method match answers. An exact
// path therefore has to stand before a broader prefix that covers it, as the card orders near the
// end do. What matches nothing runs through to the 404.
HttpAnswer StoreServer::_otherRoutes(const HttpCall& call, const QString& device) {
  const QByteArray& m = call.method;
  const QString& p = call.path;
  OrderBook& book = *_orders;
  const auto answer = [&](const Outcome& o) { return _orderAnswer(o); };
  // Runs a change on the order this terminal holds and answers with the outcome. The change
  // returns an Outcome to refuse and nullopt to let its edits stand.
  const auto onLocked = [&](const std::function<std::optional<Outcome>(Json&)>& change) { return answer(book.change(device, change)); };
  // A missing parameter reads as an empty string, so the handlers test for empty instead of
  // unwrapping an optional.
  const auto query = [&](const char* key) { return call.queryValue(QString::fromLatin1(key)).value_or(QString()); };

  // --- orders ---
  const QString ready = QStringLiteral("/v2/order/pickup/ready/");
  // The order is named by the end of the path and not by the terminal's lock, so an order this
  // terminal does not hold can be asked for. Success answers an empty 200 and not the order.
  if (p.startsWith(ready) && m == "PATCH") {
    const Outcome o = book.changeOrder(p.mid(ready.size()), device, [&](Json& order) -> std::optional<Outcome> {
      order["isPickupReady"] = true;
      order["pickupReadyTime"] = _s(_now());
      return std::nullopt;
    });
    return o.ok() ? HttpAnswer::empty(200) : answer(o);
  }
  const QString reorder = QStringLiteral("/api/order/reorder/");
  if (p.startsWith(reorder) && m == "GET") {
    // A new order of this terminal with the lines of an earlier one, none of them sent yet.
    const std::optional<Json> earlier = book.order(p.mid(reorder.size()));
    // Checked before anything is created, so an unknown id leaves no empty order behind.
    if (!earlier) return HttpAnswer::text(QStringLiteral("Order not found"), 404);
    QHash<QString, std::optional<QString>> made{{QStringLiteral("order_type"), _q(earlier->value("orderType", Json()))},
                                               {QStringLiteral("staff"), query("staff")}};
    // The order is made first and filled afterwards through onLocked, which goes by the terminal
    // and not by the new id. The filling therefore relies on the created order being the one this
    // terminal holds.
    const Outcome created = book.create(device, made);
    if (!created.ok()) return answer(created);
    const QString id = _q(created.body["id"]);
    const bool remark = query("remark") == QLatin1String("true");
    return onLocked([&](Json& order) -> std::optional<Outcome> {
      Json seats = Json::array();
      // Seats and lines are copied by value, so the edits below do not reach the earlier order.
      for (Json seat : earlier->value("seatList", Json::array())) {
        Json lines = Json::array();
        for (Json line : seat["detailsList"]) {
          // A whole-number quantity of 0 or less is not ordered again.
          if (line.value("quantity", Json(0)).is_number_integer() && line["quantity"].get<qint64>() < 1) continue;
          // The new order's id is added to the line's id to keep the two orders' lines apart: line
          // "a1" copied into order "42" becomes "a1-42".
          line["id"] = _s(_q(line["id"]) + QStringLiteral("-") + id);
          line["sendStatus"] = "new";
          // The send time and the split marks describe what happened to the earlier order, so the
          // copy starts without them. Erasing a key that is not there does nothing.
          line.erase("sendTime");
          line.erase("splitCount");
          line.erase("splitIndex");
          lines.push_back(line);
        }
        seat["detailsList"] = lines;
        // A seat whose lines were all left out is dropped too, so the new order shows no empty
        // seats.
        if (!lines.empty()) seats.push_back(seat);
      }
      // Replaces the whole seat list the new order was created with, it does not add to it.
      order["seatList"] = seats;
      if (remark) order["note"] = _s(QStringLiteral("Reorder of #%1").arg(_q(earlier->value("orderNumber", Json()))));
      return std::nullopt;
    });
  }
  if (p == QLatin1String("/v2/order/tracking") && m == "POST") {
    const std::optional<Json> b = _body(call);
    if (!b || !b->is_object()) return kNotJson;
    // Trimmed before the test, so a number of nothing but spaces counts as missing.
    const QString number = _q(b->value("trackingNumber", Json())).trimmed();
    if (number.isEmpty()) return _refused(QStringLiteral("The tracking number is missing"));
    const Outcome o = book.change(device, [&](Json& order) -> std::optional<Outcome> {
      order["trackingNumber"] = _s(number);
      return std::nullopt;
    });
    return o.ok() ? HttpAnswer::empty(200) : answer(o);
  }
  if (p == QLatin1String("/api/order/discount/comp") && m == "POST") {
    // The whole order comped: a discount of all of it.
    QString name = query("comp_name").trimmed();
    if (name.isEmpty()) name = QStringLiteral("Comp Order");
    // The percent is given as a fraction, so 1.0 is 100 percent. The name and the staff come from
    // the query, as this request's body is not read.
    return answer(book.setDiscount(device, name, QStringLiteral("percent"), 1.0, query("staff")));
  }
  if (p == QLatin1String("/v2/order/due-time") && m == "POST") {
    const std::optional<Json> b = _body(call);
    if (!b || !b->is_object()) return kNotJson;
    const QString due = _q(b->value("dueTime", Json()));
    // The text may carry milliseconds or not; it is refused only when neither form gives a valid
    // time.
    const QDateTime when = QDateTime::fromString(due, Qt::ISODateWithMs).isValid() ? QDateTime::fromString(due, Qt::ISODateWithMs)
                                                                                    : QDateTime::fromString(due, Qt::ISODate);
    if (!when.isValid()) return _refused(QStringLiteral("The due time does not read"));
    const Json prep = b->value("prepMinutes", Json(0));
    // A request that leaves the minutes out passes as 0, and that 0 is stored below; the
    // preparation-time request then answers 0 and not the store's default. Null, a fraction or a
    // negative number is refused.
    if (!prep.is_number_integer() || prep.get<qint64>() < 0) return _refused(QStringLiteral("The preparation time does not read"));
    return onLocked([&](Json& order) -> std::optional<Outcome> {
      // Kept where the terminals read an order's due time.
      order["timeDue"] = _s(due);
      order["prepMinutes"] = prep;
      return std::nullopt;
    });
  }
  // The preparation time of the order this terminal holds: the minutes given with its due time,
  // else the store's default for a pickup or a delivery; none for the other orders (204).
  if (p == QLatin1String("/v2/order/prep-time") && m == "GET") {
    // A terminal that holds no order gets 204, the same answer as for an order with no preparation
    // time.
    const std::optional<Json> order = book.order(book.lockedOrder(device));
    if (!order) return HttpAnswer::empty(204);
    const Json set = order->value("prepMinutes", Json());
    if (set.is_number_integer()) return _json(Json{{"value", set}});
    const QString type = _q(order->value("orderType", Json()));
    const char* key = type == QLatin1String("pickup") ? "defaultPickupPrepTime"
                      : type == QLatin1String("delivery") ? "defaultDeliveryPrepTime" : nullptr;
    const Json delivery = _store.value("posDeliverySetting", Json::object());
    // The order of these tests matters: the key is null for other order types and must not reach
    // the lookup, and the setting must be known to be an object before a value is asked of it.
    if (!key || !delivery.is_object() || !delivery.value(key, Json()).is_number_integer()) return HttpAnswer::empty(204);
    return _json(Json{{"value", delivery[key]}});
  }
  if (p == QLatin1String("/v2/order/order-by-seat") && m == "POST")
    return onLocked([&](Json& order) -> std::optional<Outcome> {
      // Only ever set here; asking again leaves it true.
      order["isOrderBySeat"] = true;
      return std::nullopt;
    });
  if (p == QLatin1String("/v2/order/split/custom") && m == "POST") {
    // The amounts of the checks, as an array of numbers.
    const std::optional<Json> b = _body(call);
    if (!b || !b->is_array()) return HttpAnswer::text(QStringLiteral("The amounts of the checks are not a JSON array"), 400);
    QList<qint64> cents;
    // The amounts are all read before the book is asked, so one that does not read refuses the
    // split with the order untouched.
    for (const Json& a : *b) {
      const std::optional<double> amount = _amount(a);
      if (!amount) return _refused(QStringLiteral("An amount of the split does not read"));
      // Rounded and not cut, because a decimal is seldom exact in binary: 19.99 * 100 comes out
      // just under 1999, and cutting it would lose a cent.
      cents.append(std::llround(*amount * 100.0));
    }
    return answer(book.splitByAmounts(device, cents));
  }
  if (p == QLatin1String("/api/order/customer") && m == "GET") {
    // A customer's orders, newest first.
    const QString customer = query("customer_id");
    // An order without a customer reads as an empty id too, so an empty query would otherwise list
    // all of those.
    if (customer.isEmpty()) return _refused(QStringLiteral("The customer is missing"));
    Json list = Json::array();
    const QList<Json> all = book.orders();
    // Newest first comes from walking the list backwards, which relies on the book giving its
    // orders oldest first. A customer without orders gets an empty array.
    for (auto it = all.crbegin(); it != all.crend(); ++it)
      if (_q(it->value("customerID", Json())) == customer) list.push_back(*it);
    return _json(list);
  }

  // --- lines beside the items and their options ---
  if (p == QLatin1String("/v2/details/order-type") && m == "POST") {
    const std::optional<Json> b = _body(call);
    if (!b || !b->is_object() || !b->value("detailIDs", Json()).is_array()) return kNotJson;
    QStringList ids;
    for (const Json& id : (*b)["detailIDs"]) ids.append(_q(id));
    return answer(book.setLineOrderType(device, ids, _q(b->value("orderType", Json()))));
  }
  // The three requests share the reading of the body, the open check and the search for the line;
  // the last part of the path then picks what is done to each line.
  if ((p == QLatin1String("/v2/details/break-line") || p == QLatin1String("/v2/specialrequest") ||
       p == QLatin1String("/v2/details/delay-send")) && m == "POST") {
    const std::optional<Json> b = _body(call);
    if (!b || !b->is_array()) return kNotJson;
    const QString what = p.section(u'/', -1);
    return onLocked([&](Json& order) -> std::optional<Outcome> {
      if (auto closed = _open(order)) return closed;
      for (const Json& r : *b) {
        if (!r.is_object()) return Outcome::refused(400, QStringLiteral("A line change is not a JSON object"));
        // A special request names its row by its path of ids, the row's own last.
        const QString id = what == QLatin1String("specialrequest") ? _q(r.value("detailParentID", Json())).section(u',', -1)
                                                                  : _q(r.value("detailId", Json()));
        Json* line = _line(order, id);
        // An entry without an id ends here as well, since an empty id finds no line.
        if (!line) return Outcome::refused(400, QStringLiteral("Line %1 is not on the order").arg(id));
        if (what == QLatin1String("break-line")) {
          // A line after which the kitchen ticket breaks; asked again, the break goes.
          (*line)["breakLine"] = !_flag(*line, "breakLine", false);
        } else if (what == QLatin1String("specialrequest")) {
          const Json price = r.value("price", Json(0.0));
          // A missing or null price means no charge and is stored as 0.0; a negative one is
          // refused, so a special request cannot lower the price.
          if (!price.is_null() && (!_amount(price) || price.get<double>() < 0))
            return Outcome::refused(400, QStringLiteral("The special request's price does not read"));
          const QString prefix = _q(r.value("prefix", Json()));
          const Json requestId = r.value("requestID", Json(0));
          // The list has to be an array before its size is used for the new id: on line "a1" with
          // two requests already, the next is "a1-sr-3".
          if (!line->contains("specialRequestList") || !(*line)["specialRequestList"].is_array()) (*line)["specialRequestList"] = Json::array();
          (*line)["specialRequestList"].push_back(Json{{"id", _s(id + QStringLiteral("-sr-%1").arg((*line)["specialRequestList"].size() + 1))},
                                                       {"orderDetailsID", _s(id)},
                                                       {"requestID", requestId},
                                                       {"prefix", _s(prefix)},
                                                       {"quantity", 1},
                                                       {"price", price.is_null() ? 0.0 : price.get<double>()}});
        } else {
          // A delayed send: held, cleared, or due so many minutes from now; sent lines stay.
          if (_q(line->value("sendStatus", Json())) == QLatin1String("sent")) continue;
          // "hold" and "clear" are looked at first and need no minutes. With other types the
          // minutes decide: 15 sets the send time 900 seconds ahead, and 0 makes the line due at
          // once.
          const QString type = _q(r.value("delayType", Json()));
          const Json minutes = r.value("delayTime", Json());
          if (type == QLatin1String("hold")) {
            (*line)["sendStatus"] = "hold";
          } else if (type == QLatin1String("clear")) {
            (*line)["sendStatus"] = "new";
            // Without this a cleared line would keep the due time of its earlier delay.
            line->erase("sendTime");
          } else if (minutes.is_number_integer() && minutes.get<qint64>() >= 0) {
            (*line)["sendStatus"] = "new";
            (*line)["sendTime"] = _s(QDateTime::currentDateTimeUtc().addSecs(minutes.get<qint64>() * 60).toString(Qt::ISODateWithMs));
          } else {
            return Outcome::refused(400, QStringLiteral("The delay of line %1 does not read").arg(id));
          }
        }
      }
      return std::nullopt;
    });
  }

  // --- tenders beside cash and cards ---
  const auto tender = [&](const QString& type, double amount, const Json& extra) {
    // Shared by the third-party account, house comp and coupon payments, which differ in their
    // type and in the extra fields they pass.
    if (amount <= 0) return _refused(QStringLiteral("A payment is more than nothing"));
    return onLocked([&](Json& order) -> std::optional<Outcome> {
      if (auto closed = _open(order)) return closed;
      const qint64 balance = toCents(order["balanceAmount"]);
      if (balance <= 0) return Outcome::refused(400, QStringLiteral("The order has no balance to pay"));
      // Takes no more than is owed, counted in cents: 50.00 offered on a balance of 32.10 is kept
      // as 32.10. These tenders give no change.
      const qint64 paid = std::min<qint64>(balance, std::llround(amount * 100.0));
      // Payments are numbered by their place in the list, so the third one on order "7" is
      // "payment-7-3".
      Json payment = {{"id", _s(QStringLiteral("payment-%1-%2").arg(_q(order["id"])).arg(order["paymentList"].size() + 1))},
                      {"paymentTime", _s(_now())},
                      {"paymentType", _s(type)},
                      {"orderAmount", fromCents(balance)},
                      {"paidAmount", fromCents(paid)},
                      {"tipsAmount", 0.0}};
      // Copied last, so an extra field with the name of a standard one would replace it.
      for (auto it = extra.begin(); it != extra.end(); ++it) payment[it.key()] = it.value();
      // Only the payment is added; neither the balance nor the order status is written here.
      order["paymentList"].push_back(payment);
      return std::nullopt;
    });
  };
  if (p.startsWith(QLatin1String("/v2/payment/")) && (m == "POST" || m == "DELETE")) {
    const QString kind = p.mid(QStringLiteral("/v2/payment/").size());
    if (kind == QLatin1String("third-party-account") || kind == QLatin1String("house-comp") || kind == QLatin1String("coupon")) {
      if (m != "POST") return HttpAnswer{404, {}, {}};
      const std::optional<Json> b = _body(call);
      if (!b || !b->is_object()) return kNotJson;
      // A coupon carries its amount as "value", the other two as "paidAmount".
      const std::optional<double> amount = _amount(b->value(kind == QLatin1String("coupon") ? "value" : "paidAmount", Json()));
      if (!amount) return _refused(QStringLiteral("The amount does not read"));
      if (kind == QLatin1String("third-party-account")) {
        const QString account = _q(b->value("accountName", Json())).trimmed();
        if (account.isEmpty()) return _refused(QStringLiteral("The account is missing"));
        return tender(QStringLiteral("third party account"), *amount, Json{{"paymentTypeNote", _s(account)}});
      }
      if (kind == QLatin1String("house-comp"))
        return tender(QStringLiteral("house comp"), *amount, Json{{"paymentTypeNote", b->value("reason", Json(""))}});
      return tender(QStringLiteral("coupon"), *amount, Json{{"paymentTypeNote", b->value("couponType", Json(""))}});
    }
    // A gift card's balance is the customer cloud's, checked by the terminal before it asks:
    // the store takes the payment as asked, at most the balance. The same card paying on the
    // order again replaces its earlier payment, or adds to it when the terminal says so.
    if (kind == QLatin1String("gift-card") && m == "POST") {
      const std::optional<Json> b = _body(call);
      if (!b || !b->is_object()) return kNotJson;
      const QString card = _q(b->value("giftCardNumber", Json())).trimmed();
      if (card.isEmpty()) return _refused(QStringLiteral("The gift card number is missing"));
      const std::optional<double> amount = _amount(b->value("paidAmount", Json()));
      if (!amount || *amount <= 0) return _refused(QStringLiteral("A payment is more than nothing"));
      // Only a JSON true adds; the text "true", a number or a missing field means the earlier
      // payment is replaced.
      const bool adds = b->value("addPaidAmountIfGiftCardIsDuplicate", Json(false)) == Json(true);
      return onLocked([&](Json& order) -> std::optional<Outcome> {
        if (auto closed = _open(order)) return closed;
        // Stays null when this card has not paid on the order; should several payments match, the
        // last one is used.
        Json* earlier = nullptr;
        for (Json& payment : order["paymentList"])
          if (_q(payment.value("paymentType", Json())) == QLatin1String("gift card") &&
              _q(payment.value("giftCardNumber", Json())) == card)
            earlier = &payment;
        const qint64 before = earlier ? toCents((*earlier)["paidAmount"]) : 0;
        // What is owed with the earlier payment of this card taken back.
        const qint64 owed = toCents(order["balanceAmount"]) + before;
        // With 30.00 paid earlier by this card and 20.00 still open, 50.00 is owed. Asking 25.00
        // then makes the payment 25.00 when it replaces, and 55.00, cut to 50.00, when it adds.
        const qint64 asked = std::llround(*amount * 100.0) + (adds ? before : 0);
        if (owed <= 0) return Outcome::refused(400, QStringLiteral("The order has no balance to pay"));
        const qint64 paid = std::min<qint64>(owed, asked);
        // The earlier payment keeps its id and its "orderAmount"; only the amount and the time
        // change, and no second row appears for the card.
        if (earlier) {
          (*earlier)["paidAmount"] = fromCents(paid);
          (*earlier)["paymentTime"] = _s(_now());
          return std::nullopt;
        }
        order["paymentList"].push_back(
            Json{{"id", _s(QStringLiteral("payment-%1-%2").arg(_q(order["id"])).arg(order["paymentList"].size() + 1))},
                 {"paymentTime", _s(_now())},
                 {"paymentType", "gift card"},
                 {"giftCardNumber", _s(card)},
                 {"orderAmount", fromCents(owed)},
                 {"paidAmount", fromCents(paid)},
                 {"tipsAmount", 0.0}});
        return std::nullopt;
      });
    }
    // Taking off a voucher the order does not hold leaves it as it is.
    if (kind == QLatin1String("voucher") && m == "DELETE") return answer(book.locked(device));
    // Tenders the store knows but does not take get a 400 with a reason the cashier can read. An
    // unknown kind, or a DELETE of one of these, falls through to the 404 at the end.
    static const QHash<QString, QString> kNotTaken{
        {QStringLiteral("citcon"), QStringLiteral("This store takes no Citcon payments")},
        {QStringLiteral("voucher"), QStringLiteral("This store has no vouchers")},
        {QStringLiteral("house-account"), QStringLiteral("This store keeps no house accounts")},
        {QStringLiteral("membership"), QStringLiteral("This store has no memberships")},
        {QStringLiteral("certificate"), QStringLiteral("This store server keeps no sold certificates")}};
    if (m == "POST" && kNotTaken.contains(kind)) return _refused(kNotTaken.value(kind));
  }

  // --- card charges beside tips and batches ---
  const auto charge = [&](const QString& reference) -> Json* {
    // Gives a pointer into the kept list, to be used before anything is added to that list. An
    // empty reference finds nothing.
    for (Json& t : _cardTransactions)
      if (_q(t["POSReferenceNumber"]) == reference && !reference.isEmpty()) return &t;
    return nullptr;
  };
  if ((p == QLatin1String("/v2/creditcard/void") || p == QLatin1String("/v2/creditcard/signature") ||
       p == QLatin1String("/v2/creditcard/batch/reference")) && m == "POST") {
    const std::optional<Json> b = _body(call);
    if (!b || !b->is_object()) return kNotJson;
    // The request's "transactionID" holds the charge's POS reference.
    Json* t = charge(_q(b->value("transactionID", Json())));
    if (!t) return HttpAnswer::text(QStringLiteral("No such card transaction"), 404);
    if (p.endsWith(QLatin1String("/signature"))) {
      (*t)["signature"] = b->value("signature", Json());
    } else if (p.endsWith(QLatin1String("/reference"))) {
      (*t)["isBatchClosed"] = true;
      // Closing the batch settles only a tip still waiting, and only when asked to; a charge in
      // any other status keeps it.
      if (_flag(*b, "markTipsCaptured", false) && _q((*t)["status"]) == QLatin1String("Pending Adjust"))
        (*t)["status"] = "Tip Adjust";
    } else {
      // A void takes the charge off its order, which owes it again.
      if (_flag(*t, "isBatchClosed", false)) return _refused(QStringLiteral("The batch of this charge is closed"));
      // A second void would go to the order again, so it stops before the order is touched.
      if (_q((*t)["status"]) == QLatin1String("Voided")) return _refused(QStringLiteral("The charge is voided already"));
      const QString reference = _q((*t)["POSReferenceNumber"]);
      const Outcome o = book.changeOrder(_q(t->value("orderID", Json())), device, [&](Json& order) -> std::optional<Outcome> {
        Json kept = Json::array();
        // The order's payments spell the key "posReferenceNumber" while the charges spell it
        // "POSReferenceNumber"; both must hold the same text for the payment to be found.
        for (const Json& pay : order["paymentList"])
          if (_q(pay.value("posReferenceNumber", Json())) != reference) kept.push_back(pay);
        order["paymentList"] = kept;
        // A paid order has to be open again, or the tenders above would refuse the new payment it
        // now needs.
        if (_q(order["orderStatus"]) == QLatin1String("paid")) order["orderStatus"] = "open";
        return std::nullopt;
      });
      // A charge whose order is not found can still be voided. Any other failure returns before
      // the charge is marked, so it is not shown as voided while its payment stays on the order.
      if (!o.ok() && o.status != 404) return answer(o);
      (*t)["status"] = "Voided";
      (*t)["voidedBy"] = b->value("staff", Json(""));
    }
    (*t)["lastModified"] = _s(QDateTime::currentDateTime().toString(Qt::ISODateWithMs));
    const Json out = *t;
    _saveState();
    return _json(out);
  }
  if (p == QLatin1String("/api/creditcard/refund") && m == "POST") {
    // A refund the card terminal made, kept as a charge of its own.
    const std::optional<Json> b = _body(call);
    if (!b || !b->is_object()) return kNotJson;
    const std::optional<double> total = _amount(b->value("totalAmount", Json()));
    // The refund comes in as a positive amount; its status and type tell it from a sale, not a
    // minus sign. No order is changed by it.
    if (!total || *total <= 0) return _refused(QStringLiteral("The refund has no amount"));
    QString reference = _q(b->value("POSReferenceNumber", Json()));
    // Charges are looked up by reference, so a missing or already used one would leave the refund
    // out of reach behind another. It is then named by its place in the list: "refund-5" after
    // four charges.
    if (reference.isEmpty() || charge(reference)) reference = QStringLiteral("refund-%1").arg(_cardTransactions.size() + 1);
    const QString now = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    Json refund = {{"POSReferenceNumber", _s(reference)}, {"posName", _s(device)},
                   {"saleAmount", fromCents(toCents(*total))}, {"tipAmount", 0.0},
                   {"totalAmount", fromCents(toCents(*total))}, {"status", "Refund"},
                   {"transactionType", "REFUND"}, {"isBatchClosed", false},
                   {"refundedBy", _s(query("staff"))}, {"transactionTime", _s(now)}, {"lastModified", _s(now)}};
    // Optional details are copied only when they are text; one sent as a number or null is left
    // out without an error.
    for (const char* key : {"cardNum", "cardType", "authCode", "nameOnCard", "terminalIP", "creditTerminalType", "RefNum", "ecrRefNum"})
      if (b->contains(key) && (*b)[key].is_string()) refund[key] = (*b)[key];
    _cardTransactions.push_back(refund);
    _saveState();
    return _json(refund);
  }

  // --- sales this store does not make ---
  if (p == QLatin1String("/api/cardorder") && m == "GET") return HttpAnswer::empty(204);  // none held
  // No card orders are held, so there is nothing to release and unlocking succeeds.
  if (p == QLatin1String("/api/cardorder/unlock") && m == "POST") return HttpAnswer::empty(200);
  if (p == QLatin1String("/api/cardorder/gift-card/orders") && m == "GET") return _json(Json::array());
  if (p.startsWith(QLatin1String("/api/cardorder/lock/")) && m == "GET")
    return HttpAnswer::text(QStringLiteral("No such card order"), 404);
  // Takes in whatever card-order request the exact answers above did not, so a new one has to be
  // placed before this line to be reached.
  if (p == QLatin1String("/api/cardorder") || p.startsWith(QLatin1String("/api/cardorder/")) ||
      p.startsWith(QLatin1String("/v2/cardorder/")))
    return _refused(QStringLiteral("This store sells no gift cards, certificates, house accounts or memberships"));
  if (p == QLatin1String("/v2/external-order") || p.startsWith(QLatin1String("/v2/external-order/")))
    return _onlineOrderRoutes(call, device);
  return HttpAnswer{404, {}, {}};
}

}  // namespace store_server
