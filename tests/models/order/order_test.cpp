/*
 * Checks a whole order: reading and writing its JSON, copying it, and the texts and amounts worked
 * out from its seats, lines, payments and taxes. Most tests parse a short JSON with orderFrom and
 * compare getters against table rows; the round-trip tests use the stored fixture that carries
 * every key. Orders, seats and lines are handled through Ptr and compare by identity, while
 * payments and the other small records are values. The tip base also depends on the applied store
 * data, which is shared state that TipBase clears after each test.
 */
#include "models/order/order.h"

#include <gtest/gtest.h>

#include <vector>

#include "models/order/order_fixture.h"
#include "models/store_data/applied_store_data.h"
#include "utils/async/fake_clock.h"
#include "utils/json.h"

namespace {

// Keys come back in the order the object holds them, so comparing two results checks the key order
// as well as the set of keys.
std::vector<std::string> keysOf(const Json& json) {
  std::vector<std::string> keys;
  for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
  return keys;
}

Order::Ptr orderFrom(const char* text) { return Order::fromJson(Json::parse(text)); }

TEST(OrderJson, FullFixtureReadsEveryKeyAndWritesTheSameText) {
  const Json fixture = loadOrderFixture();
  const Order::Ptr order = Order::fromJson(fixture);

  EXPECT_EQ(order->id, "ord-1");
  EXPECT_EQ(order->sequenceNumber, 42);
  EXPECT_EQ(order->gratutityAmount, 10.0);
  EXPECT_EQ(order->terminalIp, "127.0.0.9");
  EXPECT_EQ(order->originMetaData, QList<QString>{"DeliveryByRestaurant"});
  ASSERT_EQ(order->seatList.size(), 2);
  ASSERT_EQ(order->seatList[0]->detailsList.size(), 2);
  const OrderDetail::Ptr line = order->seatList[0]->detailsList[0];
  // The remainder after whole seconds shows that the time is kept to the microsecond and not cut
  // to milliseconds.
  EXPECT_EQ(line->sendTime->fieldMicros() % 1000000, 250391);
  // One stored time is UTC and the other has no zone. Each must remember which it was, or the
  // written text could not match the stored one.
  EXPECT_TRUE(line->sendTime->isUtc());
  EXPECT_FALSE(line->addedTime->isUtc());
  ASSERT_EQ(line->comboDetailsList.size(), 1);
  EXPECT_EQ(line->comboDetailsList[0].modifierList[0].specialRequestList[0].totalAmt, 1.0);
  EXPECT_EQ(line->modifierList[0].orderDetailsID, "line-1");
  EXPECT_EQ(order->paymentList[0].gratuityAmount, 1.0);

  // Key order, nulls and number forms all survive: the written text equals the stored text.
  const Json written = order->toJson();
  EXPECT_EQ(keysOf(written), keysOf(fixture));
  // Compared as text because Json equality treats 10 and 10.0 as the same number and would miss a
  // changed number form.
  EXPECT_EQ(written.dump(), fixture.dump());
  EXPECT_EQ(Order::fromJson(written)->toJson().dump(), fixture.dump());
}

TEST(OrderJson, EmptyObjectGivesDefaultsAndNullsAndAllKeys) {
  const Order::Ptr order = Order::fromJson(Json::object());
  EXPECT_EQ(order->id, "");
  EXPECT_EQ(order->orderNumber, "");
  EXPECT_EQ(order->numOfGuest, 0);
  EXPECT_FALSE(order->isTaxExempt);
  EXPECT_EQ(order->totalTaxAmount, 0.0);
  // Unlike totalTaxAmount, which defaults to zero, these four keep "not given" apart from zero,
  // empty or false, and an absent surcharge total is written back as null.
  EXPECT_FALSE(order->totalSurchargeAmount.has_value());
  EXPECT_FALSE(order->sequenceNumber.has_value());
  EXPECT_FALSE(order->tableName.has_value());
  EXPECT_FALSE(order->isCustom.has_value());
  EXPECT_TRUE(order->seatList.isEmpty());
  EXPECT_TRUE(order->originMetaData.isEmpty());

  const Json written = order->toJson();
  // The fixture doubles as the key list, so a field added to the order needs a key at the same
  // place in the fixture.
  EXPECT_EQ(keysOf(written), keysOf(loadOrderFixture()));
  EXPECT_TRUE(written["totalSurchargeAmount"].is_null());
  EXPECT_TRUE(written["created"].is_null());
  EXPECT_EQ(written["totalTaxAmount"].dump(), "0.0");
  EXPECT_EQ(written["seatList"], Json::array());
}

TEST(OrderJson, NullKeysReadAsMissingKeys) {
  const Json fixture = loadOrderFixture();
  const Order::Ptr nulls = Order::fromJson(allKeysNull(fixture));
  // A null must take the field's default and not count as a value of the wrong kind, even for
  // fields such as id that cannot be empty themselves.
  EXPECT_EQ(nulls->toJson().dump(), Order::fromJson(Json::object())->toJson().dump());

  // The same holds one level down, in a line read with all of its keys null.
  Json lineNulls = Json::object();
  for (auto it = fixture["seatList"][0]["detailsList"][0].begin(); it != fixture["seatList"][0]["detailsList"][0].end(); ++it) {
    lineNulls[it.key()] = nullptr;
  }
  const OrderDetail::Ptr line = OrderDetail::fromJson(lineNulls);
  EXPECT_EQ(line->toJson().dump(), OrderDetail::fromJson(Json::object())->toJson().dump());
  EXPECT_EQ(line->toJson().size(), 44u);
}

TEST(OrderJson, TerminalIpUnderEitherSpelling) {
  struct Case {
    const char* json;
    std::optional<QString> ip;
  };
  // terminalIp wins when it holds a value; terminalIP is consulted when the first is missing or
  // null. Whichever was read, the order writes the first spelling alone.
  const Case cases[] = {
      {R"({"terminalIP": "127.0.0.2"})", QStringLiteral("127.0.0.2")},
      {R"({"terminalIp": "127.0.0.1", "terminalIP": "127.0.0.2"})", QStringLiteral("127.0.0.1")},
      {R"({"terminalIp": null, "terminalIP": "127.0.0.2"})", QStringLiteral("127.0.0.2")},
      {R"({})", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const Order::Ptr order = orderFrom(c.json);
    EXPECT_EQ(order->terminalIp, c.ip) << c.json;
    const Json written = order->toJson();
    EXPECT_TRUE(written.contains("terminalIp"));
    EXPECT_FALSE(written.contains("terminalIP"));
  }
}

TEST(OrderJson, ServerSpellingsAreKept) {
  // Both spellings appear with different values to show which one each record reads: the order
  // takes gratutityAmount (6), the payment gratuityAmount (2). The keys are part of the stored
  // format, so tidying either one in the code would lose the amount.
  const Order::Ptr order = orderFrom(R"({"gratuityAmount": 4, "gratutityAmount": 6,
      "paymentList": [{"gratutityAmount": 9, "gratuityAmount": 2}]})");
  EXPECT_EQ(order->gratutityAmount, 6.0);
  EXPECT_EQ(order->paymentList[0].gratuityAmount, 2.0);
  const Json written = order->toJson();
  EXPECT_FALSE(written.contains("gratuityAmount"));
  EXPECT_FALSE(written["paymentList"][0].contains("gratutityAmount"));
}

TEST(OrderJson, NumbersConvertByFieldKind) {
  // Whole-number fields drop the fraction and do not round: 2.7 guests become 2 and a quantity of
  // 2.9 becomes 2. Amount fields accept a whole number and write it back as 12.0.
  const Order::Ptr order = orderFrom(R"({"totalAmount": 12, "numOfGuest": 2.7})");
  EXPECT_EQ(order->numOfGuest, 2);
  EXPECT_EQ(order->toJson()["totalAmount"].dump(), "12.0");
  const OrderDetail::Ptr line = OrderDetail::fromJson(Json::parse(R"({"quantity": 2.9, "price": 3})"));
  EXPECT_EQ(line->quantity, 2);
  EXPECT_EQ(line->price, 3.0);
}

TEST(OrderJson, WrongKindsFailTheWholeRead) {
  struct Case {
    const char* json;
    const char* path;
  };
  // The path leads from the order down to the bad value, with list positions counted from zero, so
  // each level has to add its own part while the error travels up. Kinds are not converted: "12"
  // is no amount and 1 is no flag. A null list element is an error, although a null under a key
  // reads as missing.
  const Case cases[] = {
      {R"({"totalAmount": "12"})", "totalAmount"},
      {R"({"id": 5})", "id"},
      {R"({"isReprint": 1})", "isReprint"},
      {R"({"originMetaData": ["a", 1]})", "originMetaData[1]"},
      {R"({"seatList": [null]})", "seatList[0]"},
      {R"({"seatList": [{"detailsList": [{"modifierList": [{"quantity": "x"}]}]}]})",
       "seatList[0].detailsList[0].modifierList[0].quantity"},
      {R"({"taxList": [1]})", "taxList[0]"},
      {R"({"created": "yesterday"})", "created"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      Order::fromJson(Json::parse(c.json));
      // Reached when fromJson returned without throwing. ADD_FAILURE records that and lets the
      // loop go on to the remaining rows.
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const RecordError& e) {
      EXPECT_EQ(e.path, c.path) << c.json;
    }
  }
}

TEST(OrderIdentity, OrdersSeatsAndLinesCompareByIdentity) {
  const Json fixture = loadOrderFixture();
  const Order::Ptr a = Order::fromJson(fixture);
  const Order::Ptr b = Order::fromJson(fixture);
  EXPECT_TRUE(a == a);
  // Both orders come from the same text and hold equal values, yet they are different objects, and
  // so are their seats and lines.
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(a->seatList[0] == b->seatList[0]);
  EXPECT_FALSE(a->detailList()[0] == b->detailList()[0]);
  // The list and the lookup hand out the same line object, not copies of it.
  EXPECT_EQ(a->detailList()[0], a->getDetail("line-1"));
}

TEST(OrderCopy, CopyWithKeepsOrClearsFieldsAndSharesLines) {
  const Order::Ptr order = Order::fromJson(loadOrderFixture());
  // Setting a field to std::nullopt in the callback is how it is cleared; fields left alone, such
  // as note, carry over. The callback receives the copy, so the original keeps "T4".
  const Order::Ptr cleared = order->copyWith([](Order& o) { o.tableName = std::nullopt; });
  EXPECT_FALSE(cleared->tableName.has_value());
  EXPECT_EQ(order->tableName, "T4");
  EXPECT_EQ(cleared->note, "birthday");
  EXPECT_FALSE(cleared == order);
  EXPECT_EQ(cleared->seatList[0], order->seatList[0]);  // nested records are shared
  // No total is recomputed by a copy.
  const Order::Ptr changed = order->copyWith([](Order& o) { o.subtotalAmount = 1; });
  EXPECT_EQ(changed->totalAmount, order->totalAmount);

  const OrderDetail::Ptr line = order->detailList()[0];
  // Copying a line does not put the copy into the order: the seat still holds the old line with
  // quantity 3, and the caller has to place the new one.
  const OrderDetail::Ptr sent = line->copyWith([](OrderDetail& d) { d.quantity = 5; });
  EXPECT_EQ(sent->quantity, 5);
  EXPECT_EQ(line->quantity, 3);
}

TEST(OrderText, TextFormNamesEveryField) {
  const Order::Ptr order = orderFrom(R"({"id": "o", "seatList": [{"seat": 2, "name": "Bar"}]})");
  const QString text = order->toString();
  // An absent number prints as null while an empty text prints as nothing after its colon, so the
  // two can be told apart. The start and the end are pinned, which fixes the first and last
  // fields.
  EXPECT_TRUE(text.startsWith("Order(id: o, sequenceNumber: null, orderNumber: , numOfGuest: 0")) << text.toStdString();
  // Seats print through their own label text, not as a list of fields.
  EXPECT_TRUE(text.contains("seatList: [Seat 2 - Bar]")) << text.toStdString();
  EXPECT_TRUE(text.endsWith("membershipPriceDiscountAmount: 0.0)")) << text.toStdString();
}

// ---- operations ----

TEST(OrderItems, AreItemsSentLooksAtEveryLineOfEverySeat) {
  struct Case {
    const char* statuses;  // JSON array of send statuses, spread over two seats
    bool sent;
  };
  // One line marked exactly "new" or "modified" makes the order unsent; other states, held and
  // null included, do not. The comparison minds case, so "New" and "MODIFIED" do not count, and an
  // order without lines passes as sent.
  const Case cases[] = {
      {R"(["sent", "hold", "no print", null])", true},
      {R"(["sent", "modified"])", false},
      {R"(["hold", "new"])", false},
      {R"(["New", "MODIFIED"])", true},
      {R"([])", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statuses);
    Json order = Json::parse(R"({"seatList": [{"seat": 1, "detailsList": []}, {"seat": 2, "detailsList": []}]})");
    const Json statuses = Json::parse(c.statuses);
    for (std::size_t i = 0; i < statuses.size(); ++i) {
      // Statuses alternate between the seats, so in ["sent", "modified"] the unsent line sits in
      // the second seat. A check that stopped after the first seat would fail here.
      order["seatList"][i % 2]["detailsList"].push_back(Json{{"sendStatus", statuses[i]}});
    }
    EXPECT_EQ(Order::fromJson(order)->areItemsSent(), c.sent) << c.statuses;
  }
}

TEST(OrderItems, LinesSeatAfterSeat) {
  const Order::Ptr order = orderFrom(R"({"seatList": [
      {"seat": 0, "detailsList": [{"id": "a", "subtotalAmount": 1.5}]},
      {"seat": 1, "detailsList": []},
      {"seat": 2, "detailsList": [{"id": "b", "subtotalAmount": 2}, {"id": "b", "subtotalAmount": 4}]}]})");
  QList<QString> ids;
  for (const OrderDetail::Ptr& line : order->getDetails()) ids.append(line->id.value_or(""));
  // The empty middle seat adds nothing, and a repeated id is kept, because the list is of lines
  // and not of distinct ids.
  EXPECT_EQ(ids, (QList<QString>{"a", "b", "b"}));
  EXPECT_EQ(order->detailList().size(), 3);
  // With two lines called "b" the lookup returns the first, while the subtotal below counts both:
  // 1.5 + 2 + 4 = 7.5. An unknown id gives nullptr, so callers have to test the result.
  EXPECT_EQ(order->getDetail("b"), order->seatList[2]->detailsList[0]);
  EXPECT_EQ(order->getDetail("zz"), nullptr);
  EXPECT_TRUE(order->hasDetails());
  EXPECT_EQ(order->getItemSubtotalAmount(), 7.5);

  // A list handed out is the caller's own.
  QList<OrderDetail::Ptr> lines = order->detailList();
  lines.clear();
  EXPECT_EQ(order->detailList().size(), 3);

  // A seat without a detailsList key reads as a seat with no lines, and sums over no lines are
  // zero.
  const Order::Ptr empty = orderFrom(R"({"seatList": [{"seat": 1}]})");
  EXPECT_FALSE(empty->hasDetails());
  EXPECT_TRUE(empty->detailList().isEmpty());
  EXPECT_EQ(empty->getDetail("a"), nullptr);
  EXPECT_EQ(empty->getItemSubtotalAmount(), 0.0);
  EXPECT_EQ(empty->getItemPromotionAmount(), 0.0);
  EXPECT_EQ(empty->getItemSurchargeAmount(), 0.0);
  EXPECT_EQ(empty->getNonMemberItemDiscountAmount(), 0.0);
}

TEST(OrderTexts, PaymentSummary) {
  struct Case {
    const char* json;
    const char* text;
  };
  // An open order has no payment text even when payments exist. On a paid order the count is
  // looked at first: none reads "Free" and two read "Multi-Payment", whatever their types. A
  // single payment shows the label of its type, or the stored type itself when there is no label
  // for it.
  const Case cases[] = {
      {R"({"orderStatus": "open", "paymentList": [{"paymentType": "cash"}]})", ""},
      {R"({"orderStatus": "paid", "paymentList": [{"paymentType": "cash"}, {"paymentType": "credit"}]})", "Multi-Payment"},
      {R"({"orderStatus": "paid"})", "Free"},
      {R"({"orderStatus": "paid", "paymentList": [{"paymentType": "gift card"}]})", "Gift Card"},
      {R"({"orderStatus": "paid", "paymentList": [{"paymentType": "certificate"}]})", "Gift-Certificate"},
      {R"({"orderStatus": "paid", "paymentList": [{"paymentType": "bitcoin"}]})", "bitcoin"},
  };
  for (const Case& c : cases) EXPECT_EQ(orderFrom(c.json)->getPaymentString(), c.text) << c.json;
}

TEST(OrderTexts, OrderNumberTypeAndAuthorisation) {
  EXPECT_EQ(orderFrom(R"({"orderNumber": "17"})")->getOrderNumber(), "17");
  // A check in a group is numbered by its parent and its place, "105 - 2", and its own number 17
  // is not shown.
  EXPECT_EQ(orderFrom(R"({"orderNumber": "17", "orderGroupID": "g", "orderGroupParent": "105",
      "orderGroupSequenceNumber": 2})")->getOrderNumber(), "105 - 2");
  // A group check without its parent or place keeps its own number.
  EXPECT_EQ(orderFrom(R"({"orderNumber": "17", "orderGroupID": "g"})")->getOrderNumber(), "17");

  struct TypeCase {
    const char* json;
    const char* type;
    bool table;
    bool dineIn;
  };
  // "stay" turns into "dinein" once the order has a non-empty table name, and then it is also a
  // table order. "sale" reads as "retail" and the other types pass through unchanged. "bar" counts
  // as a table order without a table name, but not as dine-in.
  const TypeCase types[] = {
      {R"({"orderType": "stay", "tableName": "T1"})", "dinein", true, true},
      {R"({"orderType": "stay", "tableName": ""})", "stay", false, false},
      {R"({"orderType": "stay"})", "stay", false, false},
      {R"({"orderType": "sale"})", "retail", false, false},
      {R"({"orderType": "to go"})", "to go", false, false},
      {R"({"orderType": "bar"})", "bar", true, false},
  };
  for (const TypeCase& c : types) {
    const Order::Ptr order = orderFrom(c.json);
    EXPECT_EQ(order->getOrderType(), c.type) << c.json;
    EXPECT_EQ(order->isTableOrder(), c.table) << c.json;
    EXPECT_EQ(order->isDineIn(), c.dineIn) << c.json;
  }

  EXPECT_EQ(orderFrom(R"({"authorizedAmount": 50, "authorizedCardType": "VISA", "authorizedCardNum": "1234"})")
                ->getAuthorizedString(),
            "VISA(1234) Authorized $50.00");
  EXPECT_EQ(orderFrom(R"({"authorizedAmount": 50, "authorizedCardType": "VISA", "authorizedCardNum": "4111111111111111"})")
                ->getAuthorizedString(),
            "VISA(1111) Authorized $50.00")
      << "a whole card number is never shown";
  // An authorisation of zero or less gives no text at all, even with a card type present.
  EXPECT_EQ(orderFrom(R"({"authorizedAmount": 0, "authorizedCardType": "VISA"})")->getAuthorizedString(), "");
  EXPECT_EQ(orderFrom(R"({"authorizedAmount": -5})")->getAuthorizedString(), "");
}

TEST(OrderTexts, CreatedAndDueTimesInLocalTime) {
  // Times without a zone are taken as local and shown as they stand, with 14:30 as 02:30 PM. A
  // missing time reads "ASAP" for both the created and the due text.
  const Order::Ptr local = orderFrom(R"({"created": "2024-03-05T14:30:00", "timeDue": "2024-03-05T09:05:00"})");
  EXPECT_EQ(local->getCreatedString(), "Mar 05 - 02:30 PM");
  EXPECT_EQ(local->getDueTimeString(), "Mar 05 - 09:05 AM");
  const Order::Ptr none = orderFrom("{}");
  EXPECT_EQ(none->getCreatedString(), "ASAP");
  EXPECT_EQ(none->getDueTimeString(), "ASAP");
  // A UTC time is shown on the local clock.
  const Order::Ptr utc = orderFrom(R"({"created": "2024-03-05T14:30:00Z"})");
  const DateTime shown = DateTime::parse("2024-03-05T14:30:00Z").toLocal();
  // The expected text is built from the converted time so that the test holds in any time zone.
  // "Mar" can be fixed because no zone moves 5 March out of the month. (hour + 11) % 12 + 1 maps 0
  // and 12 to 12, and 14 to 2.
  EXPECT_EQ(utc->getCreatedString(),
            QStringLiteral("Mar %1 - ").arg(shown.day(), 2, 10, QLatin1Char('0')) +
                QStringLiteral("%1:%2 %3")
                    .arg((shown.hour() + 11) % 12 + 1, 2, 10, QLatin1Char('0'))
                    .arg(shown.minute(), 2, 10, QLatin1Char('0'))
                    .arg(shown.hour() < 12 ? "AM" : "PM"));
}

TEST(OrderTests, PlatformsAndPayments) {
  struct Case {
    const char* platform;  // JSON value
    bool thirdParty;
    bool brelm;
  };
  // A third-party platform is a named one outside the known set, so an empty or null platform is
  // not third-party. The first two rows differ in case alone and must give the same answers.
  const Case cases[] = {
      {R"("BRELMPOS")", false, true}, {R"("BrelmPos")", false, true}, {R"("qr order")", false, false},
      {R"("Catering")", false, false}, {R"("")", false, false},         {"null", false, false},
      {R"("DOORDASH")", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platform);
    // The platform is already a JSON value, quoted text or null, so it is pasted in without adding
    // quotes.
    const Order::Ptr order = Order::fromJson(Json::parse(std::string(R"({"originPlatform": )") + c.platform + "}"));
    EXPECT_EQ(order->isThirdPartyOnlineOrderPlatform(), c.thirdParty) << c.platform;
    EXPECT_EQ(order->isBrelmPOSOnlineOrderPlatform(), c.brelm) << c.platform;
  }

  const Order::Ptr paid = orderFrom(R"({"paymentList": [
      {"paymentType": "credit", "posReferenceNumber": "r1"},
      {"paymentType": "house account", "customerID": "c1", "paidAmount": 5},
      {"paymentType": "house account", "customerID": "c1", "paidAmount": 6},
      {"paymentType": "membership", "customerID": "c2"},
      {"paymentType": "gift card", "posReferenceNumber": "r2"}]})");
  EXPECT_TRUE(paid->hasPayment("gift card"));
  EXPECT_FALSE(paid->hasPayment("Gift Card"));
  // Called without an argument this is false for the five payments here, credit included, and true
  // further down where the list has a cash payment.
  EXPECT_FALSE(paid->containsPaymentType());
  EXPECT_TRUE(paid->hasCreditCardPayment("r1"));
  // "r2" exists, but on a gift card payment, so a matching reference number is not enough; the
  // type must be credit too.
  EXPECT_FALSE(paid->hasCreditCardPayment("r2"));
  // Customer c1 has two house account payments and the first, of 5, is returned. Customer c2 has
  // just a membership payment, so the house account lookup comes back empty.
  EXPECT_EQ(paid->getHouseAccountPayment("c1")->paidAmount, 5.0);
  EXPECT_FALSE(paid->getHouseAccountPayment("c2").has_value());
  EXPECT_TRUE(paid->getMembershipPayment("c2").has_value());
  EXPECT_FALSE(paid->getMembershipPayment("c1").has_value());
  EXPECT_TRUE(orderFrom(R"({"paymentList": [{"paymentType": "credit"}, {"paymentType": "cash"}]})")
                  ->containsPaymentType());
}

TEST(OrderAmounts, WorkedExamples) {
  // 110 − 3 (card surcharge) + 2 (cash discount) + 0.18 (8.875 % of 2, rounded; the service
  // tax adds nothing); a surcharge with an empty identifier stays in.
  const Order::Ptr order = orderFrom(R"({"totalAmount": 110,
      "surchargeList": [{"amount": 3, "creditCardSurchargeIdentifier": "cc"},
                        {"amount": 1, "creditCardSurchargeIdentifier": ""}, {"amount": 1}],
      "discountList": [{"amount": 2, "discountCategory": "cash_discount"}, {"amount": 5, "discountCategory": "coupon"}],
      "taxList": [{"name": "Sales", "taxRate": 8.875}, {"name": "Service Tax", "taxRate": 10}]})");
  // The coupon of 5 stays out because its category is not cash_discount. Tax is worked out on the
  // returned 2 alone: 2 × 8.875 % = 0.1775, rounded to 0.18.
  EXPECT_DOUBLE_EQ(order->getTotalWithoutPostPaymentModifiers(), 109.18);

  struct Charge {
    const char* json;
    double amount;
  };
  // With a deposit above zero and the order type "open" the charge is what is left of the deposit,
  // 100 − 30 = 70. Otherwise it is balanceAmount. The second row has "open" as its status and not
  // its type, so it falls to the balance of 12.
  const Charge charges[] = {
      {R"({"depositAmount": 100, "paidAmount": 30, "orderType": "open", "balanceAmount": 12})", 70.0},
      {R"({"depositAmount": 100, "paidAmount": 30, "orderType": "to go", "orderStatus": "open", "balanceAmount": 12})", 12.0},
      {R"({"depositAmount": 0, "paidAmount": 30, "orderType": "open", "balanceAmount": 12})", 12.0},
  };
  for (const Charge& c : charges) EXPECT_DOUBLE_EQ(orderFrom(c.json)->getChargeAmount(), c.amount) << c.json;

  const Order::Ptr tips = orderFrom(R"({"gratutityAmount": 10, "tipsAmount": 5,
      "paymentList": [{"gratuityAmount": 4, "tipsAmount": 4}, {"gratuityAmount": 3, "tipsAmount": 2.5}]})");
  // The payments' gratuities are taken off the order's: 10 − (4 + 3) = 3. The tips rest is not
  // held at zero, so 5 − (4 + 2.5) gives −1.5 when more was paid than the order states.
  EXPECT_DOUBLE_EQ(tips->getGratuityRemaining(), 3.0);
  EXPECT_DOUBLE_EQ(tips->getTipsRemaining(), -1.5);
  EXPECT_DOUBLE_EQ(orderFrom(R"({"gratutityAmount": 10})")->getGratuityRemaining(), 10.0);

  const Order::Ptr lines = orderFrom(R"({"seatList": [{"detailsList": [
      {"discountList": [{"amount": 2, "discountCategory": "member_price_discount"}, {"amount": 3}],
       "surchargeList": [{"amount": 0.5}], "promotionList": [{"amount": 1.25}]},
      {"surchargeList": [{"amount": 0.25}], "promotionList": [{"amount": 0.75}]}]}]})");
  // Line discounts are divided by category: member_price_discount goes into one sum, and the rest,
  // including the one without a category, into the other. The 2 therefore does not show up in the
  // 3. Surcharges and promotions are summed over both lines.
  EXPECT_DOUBLE_EQ(lines->getMemberPriceDiscountAmount(), 2.0);
  EXPECT_DOUBLE_EQ(lines->getNonMemberItemDiscountAmount(), 3.0);
  EXPECT_DOUBLE_EQ(lines->getItemSurchargeAmount(), 0.75);
  EXPECT_DOUBLE_EQ(lines->getItemPromotionAmount(), 2.0);
}

class TipBase : public ::testing::Test {
 protected:
  // The applied store data outlives a test. Clearing it here and not at the end of the test body
  // also covers a body that stops early.
  void TearDown() override { AppliedStoreData::apply(nullptr); }
  static void useTips(bool beforeTax, bool afterDiscount) {
    // Replaces the applied data as a whole: only the tips setting is given, and the other fields
    // keep their defaults.
    AppliedStoreData::apply(std::make_shared<AppliedStoreData>(AppliedStoreData{
        .tipsSetting = TipsSetting{.isTipBeforeTax = beforeTax, .isTipAfterOrderDiscount = afterDiscount}}));
  }
};

TEST_F(TipBase, TipSuggestionBaseFollowsTheTipsSetting) {
  const Order::Ptr order = orderFrom(R"({"subtotalAmount": 50, "totalTaxAmount": 4.44, "orderDiscountAmount": 5})");
  struct Case {
    bool beforeTax;
    bool afterDiscount;
    double base;
  };
  // The base starts from the subtotal of 50. Tax of 4.44 is added unless tips are set before tax,
  // and the order discount of 5 is taken off when tips come after it: 50 + 4.44 − 5 = 49.44, or 50
  // − 5 = 45 with both set.
  for (const Case& c : {Case{false, false, 54.44}, Case{true, false, 50.0}, Case{false, true, 49.44},
                        Case{true, true, 45.0}}) {
    useTips(c.beforeTax, c.afterDiscount);
    // The order object stays the same while the setting changes, so the base must be worked out on
    // each call and not kept in the order.
    EXPECT_DOUBLE_EQ(order->tipSuggestionBaseAmount(), c.base) << c.beforeTax << c.afterDiscount;
  }
  // Before any store data, and with store data that has no tips setting, tips include tax.
  AppliedStoreData::apply(nullptr);
  EXPECT_DOUBLE_EQ(order->tipSuggestionBaseAmount(), 54.44);
  AppliedStoreData::apply(std::make_shared<AppliedStoreData>());
  EXPECT_DOUBLE_EQ(order->tipSuggestionBaseAmount(), 54.44);
}

}  // namespace
