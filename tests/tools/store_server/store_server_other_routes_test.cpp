// The order, line, tender and card-charge requests beside the main ones, as the terminals read
// their answers: a voided charge owed again, a reorder, special requests priced, delayed sends,
// comped and weighed lines, the other tenders (a gift card paying again among them), and what the
// store does not sell refused.
#include "store_server_test_support.h"

#include "models/order/order.h"

#include <QDateTime>

#include <functional>

using namespace store_server_test;

namespace {

class StoreServerOtherRoutesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.isValid());
    server = std::make_unique<LocalServer>(data.path());
  }
  Json create(const QString& device = QStringLiteral("pos-A")) {
    const Answer a = server->call("POST", "/api/order?order_type=to%20go&staff=Manager", QByteArray(), device);
    EXPECT_EQ(a.status, 200) << a.text().toStdString();
    return a.json();
  }
  Json add(qint64 item, const QString& device = QStringLiteral("pos-A")) {
    const Answer a = server->call("POST", "/v3/details", Json{{"itemId", item}, {"quantity", 1}, {"menuId", 1}}, device);
    EXPECT_EQ(a.status, 200) << a.text().toStdString();
    return a.json();
  }
  static QString firstLine(const Json& order) { return QString::fromStdString(order["seatList"][0]["detailsList"][0]["id"].get<std::string>()); }
  static qint64 cents(const Json& order, const char* key) { return std::llround(order.at(key).get<double>() * 100); }
  Json locked() { return server->call("GET", "/api/order", QByteArray()).json(); }

  QTemporaryDir data;
  std::unique_ptr<LocalServer> server;
};

// A void takes the card charge off its order, which owes it again; a charge voided, or of a
// closed batch, is refused; a refund and a signature are kept with the charges.
TEST_F(StoreServerOtherRoutesTest, AVoidedCardChargeIsOwedAgainAndRefundsAndSignaturesAreKept) {
  const QString id = QString::fromStdString(create()["id"].get<std::string>());
  add(1003);  // 7.25 + 0.64 tax = 7.89
  ASSERT_EQ(server->call("POST", "/v2/payment/credit-card",
                         Json{{"totalAmount", 7.89}, {"saleAmount", 7.89}, {"tipAmount", 0}, {"POSReferenceNumber", "REF-1"}})
                .status,
            200);
  ASSERT_EQ(locked()["orderStatus"], "paid");
  ASSERT_EQ(server->call("GET", "/api/order/unlock", QByteArray()).status, 200);

  const Answer signed_ = server->call("POST", "/v2/creditcard/signature", Json{{"transactionID", "REF-1"}, {"signature", "c2ln"}});
  ASSERT_EQ(signed_.status, 200) << signed_.text().toStdString();
  EXPECT_EQ(signed_.json()["signature"], "c2ln");
  const Answer voided = server->call("POST", "/v2/creditcard/void", Json{{"staff", "Manager"}, {"transactionID", "REF-1"}});
  ASSERT_EQ(voided.status, 200) << voided.text().toStdString();
  EXPECT_EQ(voided.json()["status"], "Voided");
  const Order::Ptr order = Order::fromJson(server->call("GET", "/api/order/" + id, QByteArray()).json());
  EXPECT_EQ(order->orderStatus, "open");
  EXPECT_TRUE(order->paymentList.isEmpty());
  EXPECT_EQ(std::llround(order->balanceAmount * 100), 789);
  EXPECT_EQ(server->call("POST", "/v2/creditcard/void", Json{{"staff", "Manager"}, {"transactionID", "REF-1"}}).text(),
            "The charge is voided already");
  EXPECT_EQ(server->call("POST", "/v2/creditcard/void", Json{{"staff", "Manager"}, {"transactionID", "REF-9"}}).status, 404);

  const Answer refund = server->call("POST", "/api/creditcard/refund?staff=Manager", Json{{"totalAmount", 5.0}, {"cardNum", "1111"}});
  ASSERT_EQ(refund.status, 200) << refund.text().toStdString();
  EXPECT_EQ(refund.json()["status"], "Refund");
  const Json unbatched = server->call("GET", "/v2/creditcard/transactions/unbatched", QByteArray()).json();
  EXPECT_EQ(unbatched.size(), 2u);
  ASSERT_EQ(server->call("POST", "/v2/creditcard/batch/reference", Json{{"transactionID", "REF-1"}, {"markTipsCaptured", true}}).status,
            200);
  EXPECT_EQ(server->call("GET", "/v2/creditcard/transactions/unbatched", QByteArray()).json().size(), 1u);
}

// A reorder is a new order of this terminal with the earlier one's lines, none of them sent.
TEST_F(StoreServerOtherRoutesTest, AReorderTakesTheLinesOfAnEarlierOrderUnsent) {
  const Json earlier = create();
  add(1001);
  add(1003);
  ASSERT_EQ(server->call("POST", "/v2/details/send/new", QByteArray()).status, 200);
  const Answer again = server->call("GET", "/api/order/reorder/" + QString::fromStdString(earlier["id"]) + "?staff=Sam&remark=true",
                                    QByteArray());
  ASSERT_EQ(again.status, 200) << again.text().toStdString();
  const Order::Ptr made = Order::fromJson(again.json());
  EXPECT_NE(made->id, QString::fromStdString(earlier["id"]));
  EXPECT_EQ(made->serverName, "Sam");
  ASSERT_EQ(made->detailList().size(), 2);
  for (const OrderDetail::Ptr& line : made->detailList()) EXPECT_EQ(line->sendStatus.value_or(""), "new");
  EXPECT_EQ(std::llround(made->totalAmount * 100), 695 + 725 + 126);
  EXPECT_EQ(locked()["id"], made->id.toStdString()) << "this terminal holds the new order";
  EXPECT_EQ(server->call("GET", "/api/order/reorder/order-none", QByteArray()).status, 404);
}

// The line requests beside the items: each as the terminal reads the order back.
TEST_F(StoreServerOtherRoutesTest, LineRequestsBesideTheItemsChangeTheLineAndItsPrice) {
  struct Case {
    const char* name;
    QByteArray method;
    QString path;
    QString body;  // "{line}" is the line's id
    qint64 subtotalCents;
    std::function<void(const OrderDetail&)> check;
  };
  const QList<Case> cases = {
      {"a special request of 0.50", "POST", "/v2/specialrequest",
       R"([{"detailParentID": "{line}", "price": 0.5, "prefix": "Extra", "requestID": 7, "requestType": "special_request"}])", 745,
       [](const OrderDetail& l) {
         ASSERT_EQ(l.specialRequestList.size(), 1);
         EXPECT_EQ(l.specialRequestList[0].requestID, 7);
       }},
      {"a break after the line", "POST", "/v2/details/break-line", R"([{"detailId": "{line}", "seat": 0}])", 695,
       [](const OrderDetail& l) { EXPECT_TRUE(l.breakLine); }},
      {"held", "POST", "/v2/details/delay-send", R"([{"delayType": "hold", "detailId": "{line}", "quantity": 1, "name": "x"}])", 695,
       [](const OrderDetail& l) { EXPECT_EQ(l.sendStatus.value_or(""), "hold"); }},
      {"sent in 10 minutes", "POST", "/v2/details/delay-send",
       R"([{"delayTime": 10, "delayType": null, "detailId": "{line}", "quantity": 1, "name": "x"}])", 695,
       [](const OrderDetail& l) {
         EXPECT_EQ(l.sendStatus.value_or(""), "new");
         ASSERT_TRUE(l.sendTime.has_value());
         EXPECT_GT(l.sendTime->epochMicros() / 1000, QDateTime::currentMSecsSinceEpoch() + 9 * 60 * 1000);
       }},
      {"to go", "POST", "/v2/details/order-type", R"({"orderType": "stay", "detailIDs": ["{line}"]})", 695,
       [](const OrderDetail& l) { EXPECT_EQ(l.orderType.value_or(""), "stay"); }},
      {"comped", "PATCH", "/v2/order/update/comps", R"([{"itemID": "{line}", "name": "Comp Item", "staff": "Manager"}])", 695,
       [](const OrderDetail& l) { EXPECT_EQ(std::llround(l.totalDiscountAmount.value_or(0) * 100), 695); }},
      {"weighed at 1.5", "PATCH", "/v2/order/update/ptn", R"([{"itemID": "{line}", "ptn": 1.5}])", 1043,
       [](const OrderDetail& l) { EXPECT_DOUBLE_EQ(l.weight, 1.5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server->call("GET", "/api/order/unlock", QByteArray());
    create();
    const QString line = firstLine(add(1001));  // Spring Rolls 6.95
    QString body = c.body;
    const Answer a = server->call(c.method, c.path, body.replace("{line}", line).toUtf8());
    ASSERT_EQ(a.status, 200) << a.text().toStdString();
    const Order::Ptr order = Order::fromJson(a.json());
    ASSERT_EQ(order->detailList().size(), 1);
    EXPECT_EQ(std::llround(order->subtotalAmount * 100), c.subtotalCents);
    c.check(*order->detailList().first());
  }
  const Answer wrong = server->call("POST", "/v2/details/break-line", QByteArray(R"([{"detailId": "line-404", "seat": 0}])"));
  EXPECT_EQ(wrong.status, 400);
  EXPECT_EQ(wrong.text(), "Line line-404 is not on the order");
}

// The other tenders pay at most the balance and say what they were; what this store does not
// take is refused with its reason and leaves the order as it was.
TEST_F(StoreServerOtherRoutesTest, OtherTendersPayTheBalanceAndWhatTheStoreDoesNotTakeIsRefused) {
  struct Case {
    const char* name;
    QString path;
    Json body;
    int status;
    QString typeOrRefusal;  // the payment's type, or the refusal
    qint64 paidCents;
  };
  const QList<Case> cases = {
      {"a third-party account", "/v2/payment/third-party-account", Json{{"accountName", "DoorDash"}, {"paidAmount", 3.0}}, 200,
       "third party account", 300},
      {"a house comp of more than the balance", "/v2/payment/house-comp", Json{{"reason", "Birthday"}, {"paidAmount", 50.0}}, 200,
       "house comp", 757},
      {"a coupon", "/v2/payment/coupon", Json{{"couponType", "fixed"}, {"value", 2.0}}, 200, "coupon", 200},
      {"a gift card", "/v2/payment/gift-card", Json{{"giftCardNumber", "6001"}, {"paidAmount", 5.0}}, 200, "gift card", 500},
      {"a gift card without its number", "/v2/payment/gift-card", Json{{"giftCardNumber", " "}, {"paidAmount", 5.0}}, 400,
       "The gift card number is missing", 0},
      {"a house account", "/v2/payment/house-account", Json{{"customerId", "c-1"}, {"paidAmount", 5.0}, {"staffId", 21}}, 400,
       "This store keeps no house accounts", 0},
      {"a card order", "/api/cardorder", Json{{"staff", 21}, {"cardOrderType", "gift card"}}, 400,
       "This store sells no gift cards, certificates, house accounts or memberships", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server->call("GET", "/api/order/unlock", QByteArray());
    create();
    add(1001);  // 6.95 + 0.62 = 7.57
    const Answer a = server->call("POST", c.path, c.body);
    EXPECT_EQ(a.status, c.status) << a.text().toStdString();
    const Json order = locked();
    if (c.status != 200) {
      EXPECT_EQ(a.text(), c.typeOrRefusal);
      EXPECT_TRUE(order["paymentList"].empty());
      continue;
    }
    ASSERT_EQ(order["paymentList"].size(), 1u);
    EXPECT_EQ(order["paymentList"][0]["paymentType"], c.typeOrRefusal.toStdString());
    EXPECT_EQ(cents(order, "paidAmount"), c.paidCents);
    EXPECT_EQ(cents(order, "balanceAmount"), 757 - c.paidCents);
    EXPECT_EQ(order["orderStatus"], c.paidCents == 757 ? "paid" : "open");
  }
}

// A gift card that paid on the order before: paid again, its payment is replaced by the new
// amount, or the new amount is added to it when the terminal says so; never more than is owed.
TEST_F(StoreServerOtherRoutesTest, AGiftCardPayingAgainReplacesOrAddsToItsEarlierPayment) {
  struct Case {
    const char* name;
    bool adds;
    double second;
    qint64 cardCents;  // the card's one payment afterwards
  };
  const QList<Case> cases = {
      {"replaced", false, 2.0, 200},
      {"added to", true, 2.0, 500},
      {"added to, up to what is owed", true, 9.0, 757},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server->call("GET", "/api/order/unlock", QByteArray());
    create();
    add(1001);  // 7.57
    ASSERT_EQ(server->call("POST", "/v2/payment/gift-card", Json{{"giftCardNumber", "GC-9"}, {"paidAmount", 3.0}}).status, 200);
    const Answer again = server->call(
        "POST", "/v2/payment/gift-card",
        Json{{"giftCardNumber", "GC-9"}, {"paidAmount", c.second}, {"addPaidAmountIfGiftCardIsDuplicate", c.adds}});
    ASSERT_EQ(again.status, 200) << again.text().toStdString();
    const Json order = locked();
    ASSERT_EQ(order["paymentList"].size(), 1u) << "one payment of the card";
    EXPECT_EQ(order["paymentList"][0]["giftCardNumber"], "GC-9");
    EXPECT_EQ(cents(order["paymentList"][0], "paidAmount"), c.cardCents);
    EXPECT_EQ(cents(order, "balanceAmount"), 757 - c.cardCents);
    EXPECT_EQ(order["orderStatus"], c.cardCents == 757 ? "paid" : "open");
  }
  // Another card is a payment of its own.
  server->call("GET", "/api/order/unlock", QByteArray());
  create();
  add(1001);
  ASSERT_EQ(server->call("POST", "/v2/payment/gift-card", Json{{"giftCardNumber", "GC-1"}, {"paidAmount", 3.0}}).status, 200);
  ASSERT_EQ(server->call("POST", "/v2/payment/gift-card", Json{{"giftCardNumber", "GC-2"}, {"paidAmount", 3.0}}).status, 200);
  EXPECT_EQ(locked()["paymentList"].size(), 2u);
  EXPECT_EQ(cents(locked(), "balanceAmount"), 157);
}

}  // namespace

namespace {

// The preparation time a terminal reads for the order it holds: the store's default for a pickup
// or a delivery, the minutes given with a due time once there are some, and none for another
// kind of order or for a terminal that holds no order.
TEST_F(StoreServerOtherRoutesTest, ThePreparationTimeIsTheOrdersOwnOrTheStoresDefaultForItsKind) {
  const auto prep = [&](const QString& device = QStringLiteral("pos-A")) {
    const Answer a = server->call("GET", "/v2/order/prep-time", QByteArray(), device);
    return a.status == 200 ? a.json().value("value", Json()) : Json(a.status);
  };
  EXPECT_EQ(prep(), Json(204)) << "no order held";
  const struct {
    const char* type;
    Json expected;  // the minutes, or the status of an answer without them
  } rows[] = {{"pickup", 20}, {"delivery", 45}, {"to%20go", Json(204)}, {"dinein", Json(204)}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type);
    const Answer made = server->call("POST", QStringLiteral("/api/order?order_type=%1&staff=Manager").arg(row.type), QByteArray());
    ASSERT_EQ(made.status, 200) << made.text().toStdString();
    EXPECT_EQ(prep(), row.expected);
    const Answer due = server->call("POST", "/v2/order/due-time", Json{{"dueTime", "2026-12-28T18:30:00.000"}, {"prepMinutes", 35}});
    ASSERT_EQ(due.status, 200) << due.text().toStdString();
    EXPECT_EQ(prep(), Json(35)) << "the minutes given with the due time";
    const Order::Ptr read = Order::fromJson(due.json());
    ASSERT_TRUE(read && read->timeDue) << due.text().toStdString();
    EXPECT_EQ(read->timeDue->toQDateTime().time(), QTime(18, 30)) << "the order is read back with its due time";
    EXPECT_EQ(prep(QStringLiteral("pos-B")), Json(204)) << "another terminal holds nothing";
    ASSERT_EQ(server->call("GET", "/api/order/unlock", QByteArray()).status, 200);
  }
}

}  // namespace
