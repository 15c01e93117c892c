/*
 * Runs the payment, discount and other order-level operations of the order state against the fake
 * store server, checking both the request sent and the order held afterwards. The fixture's table
 * of operations feeds the success test and the failure test, so a row added there is covered by
 * both. Answers are told apart by guest count: a scripted answer carries a marker number, and
 * finding that number in the held order shows that the answer was stored. The remaining tests
 * cover tips by order status, the card authorisation body, refused promotion codes and operations
 * that need a signed-in staff member.
 */
#include <gtest/gtest.h>

#include <QMutex>
#include <QStringList>

#include "order_road.h"

#include "services/http/api_service/promotion_api/promotion_api.h"
#include "providers/order_provider/taking_order.h"
#include "services/http/api_service/order_payment_api/order_payment_api.h"
#include "utils/json.h"

using namespace order_road;

namespace {

// Collects every Qt log line while it lives.
class LogLines {
 public:
  // The pointer is set before the handler is installed, so the first message already finds its
  // collector. Only one instance may live at a time, because the handler reaches it through a
  // single static pointer.
  LogLines() {
    _current = this;
    _previous = qInstallMessageHandler(&LogLines::_handle);
  }
  ~LogLines() {
    // The previous handler comes back before the pointer is cleared, so later messages go where
    // they went before the collector was made.
    qInstallMessageHandler(_previous);
    _current = nullptr;
  }
  // A copy's destructor would put the old handler back and clear the pointer while the original
  // was still collecting.
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  QStringList lines() const {
    // Qt calls the handler on whichever thread logs, so reading takes the same lock as appending.
    // The caller gets its own list and can walk it without the lock.
    QMutexLocker locker(&_lock);
    return _lines;
  }

 private:
  // Qt takes a plain function pointer here, so this has to be static and finds the instance
  // through _current. Messages are kept and not passed on to the previous handler.
  static void _handle(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (!_current) return;
    QMutexLocker locker(&_current->_lock);
    _current->_lines.append(text);
  }
  static inline LogLines* _current = nullptr;
  QtMessageHandler _previous = nullptr;
  // Mutable so that the const lines() can lock it.
  mutable QMutex _lock;
  QStringList _lines;
};

// The order the store server answers with: the open order "o1" marked by its guest count.
Json answered(qint64 marker, const QString& status = QStringLiteral("open")) {
  Json o = roadOrder("o1");
  // The guest count is the marker: answered(42) can be told from the answered(1) used to reset the
  // state between rows.
  o["numOfGuest"] = marker;
  o["orderStatus"] = status.toStdString();
  return o;
}

// The values are fixed because the table calls this twice, once for the operation and once for the
// expected body, and the two must agree. The total of 23 is the sale of 20 plus the tip of 3.
CreditCardTransaction cardTransaction() {
  return CreditCardTransaction{.invoiceId = "o1",
                               .staffId = 7,
                               .saleAmount = 20,
                               .totalAmount = 23,
                               .authCode = "A1",
                               .cardNum = "1111",
                               .cardType = "VISA",
                               .ecrRefNum = "ECR-9",
                               .tipAmount = 3,
                               .creditTerminalType = "pax",
                               .transactionNumber = "T-42"};
}

// The log test searches for this card number, name and expiry date as literal text, so a change
// here must be made there as well.
PaymentResponse preAuth() {
  PaymentResponse r;
  r.totalAmount = 50;
  r.cardNum = QStringLiteral("4111111111111111");
  r.cardType = QStringLiteral("VISA");
  r.nameOnCard = QStringLiteral("JANE Q CARDHOLDER");
  r.expDate = QStringLiteral("1229");
  r.ecrRefNum = QStringLiteral("ECR-2");
  r.transactionNumber = QStringLiteral("T-9");
  r.terminalIP = QStringLiteral("127.0.0.99");
  r.terminalPort = QStringLiteral("10009");
  return r;
}

}  // namespace

class OrderPaymentsTest : public OrderRoadTest {
 protected:
  // One operation with the request it must send. The call runs the operation to its end and gives
  // back the order it completed with.
  struct Row {
    const char* name;
    std::function<Order::Ptr()> call;
    QByteArray method;
    QString path;
    // Compared as raw bytes, still encoded: the voucher "SAVE 5&more" has to arrive as
    // SAVE+5%26more.
    QByteArray query;
    // No value means that the request must have an empty body. That differs from Json::object(),
    // which clearAuth uses to expect an empty JSON object.
    std::optional<Json> body;
  };

  QList<Row> everyOperation() {
    // The seconds and milliseconds are there to be dropped: 18:30:45.250 is expected in the body
    // as 18:30:00.000.
    const DateTime due = DateTime::fromFields(2024, 5, 1, 18, 30, 45, 250);
    // The lambdas copy this shared pointer, so the rows stay callable after the function has
    // returned.
    auto h = holder;
    // The staff id 7 and the name "Ann" in the expected requests belong to the staff member signed
    // in by the fixture. Query amounts are compared as text, so setTips(4) must send tips=4.0 and
    // not tips=4.
    return {
        {"payCash", [h] { return run(h->payCash(12.5)); }, "POST", "/v2/payment/cash", "paid_amount=12.5", {}},
        {"payCreditCard", [h] { return run(h->payCreditCard(cardTransaction())); }, "POST", "/v2/payment/credit-card",
         "", OrderPaymentApi::creditCardBody(cardTransaction())},
        {"payCitcon", [h] { return run(h->payCitcon(7.25)); }, "POST", "/v2/payment/citcon", "paid_amount=7.25", {}},
        {"payHouseAccount", [h] { return run(h->payHouseAccount("c1", 30.5)); }, "POST", "/v2/payment/house-account",
         "", Json{{"customerId", "c1"}, {"paidAmount", 30.5}, {"staffId", 7}}},
        {"payMembership", [h] { return run(h->payMembership("c2", 8)); }, "POST", "/v2/payment/membership", "",
         Json{{"customerId", "c2"}, {"paidAmount", 8.0}, {"staffId", 7}}},
        {"payCustom", [h] { return run(h->payCustom("Uber Eats", 15)); }, "POST", "/v2/payment/third-party-account",
         "", Json{{"accountName", "Uber Eats"}, {"paidAmount", 15.0}}},
        {"payComp", [h] { return run(h->payComp("Long wait", 5)); }, "POST", "/v2/payment/house-comp", "",
         Json{{"reason", "Long wait"}, {"paidAmount", 5.0}}},
        {"payGiftCard", [h] { return run(h->payGiftCard("6012 3456", 10)); }, "POST", "/v2/payment/gift-card", "",
         Json{{"giftCardNumber", "6012 3456"}, {"paidAmount", 10.0}, {"addPaidAmountIfGiftCardIsDuplicate", false}}},
        {"payCertificate", [h] { return run(h->payCertificate({7, 7, 9})); }, "POST", "/v2/payment/certificate", "",
         Json{{"certificates", {7, 7, 9}}, {"staff", "Ann"}}},
        {"payCoupon", [h] { return run(h->payCoupon("percent", 10)); }, "POST", "/v2/payment/coupon", "",
         Json{{"couponType", "percent"}, {"value", 10.0}}},
        {"payVoucher", [h] { return run(h->payVoucher("SAVE 5&more")); }, "POST", "/v2/payment/voucher",
         "voucher=SAVE+5%26more", {}},
        {"removeVoucher", [h] { return run(h->removeVoucher("SAVE5")); }, "DELETE", "/v2/payment/voucher",
         "voucher=SAVE5", {}},
        {"setTips (open)", [h] { return run(h->setTips(4)); }, "POST", "/api/order/tips", "tips=4.0", {}},
        {"clearAuth", [h] { return run(h->clearAuth()); }, "POST", "/v2/order/bar-tab-auth", "", Json::object()},
        {"setPromotionCode", [h] { return run(h->setPromotionCode("SAVE 10")); }, "POST", "/v2/promotion",
         "code=SAVE+10", {}},
        {"removePromotionCode", [h] { return run(h->removePromotionCode()); }, "DELETE", "/v2/promotion", "", {}},
        {"discountOrder", [h] { return run(h->discountOrder("Order Discount", "percent", 10.5)); }, "POST",
         "/api/order/discount", "staff=Ann&discount_name=Order+Discount&discount_type=percent&value=10.5", {}},
        {"surcharge", [h] { return run(h->surcharge("Order Surcharge", "amount", 2)); }, "POST", "/v2/order/surcharge",
         "", Json{{"staff", "Ann"}, {"surchargeName", "Order Surcharge"}, {"surchargeType", "amount"}, {"value", 2.0}}},
        {"setDeliveryFee", [h] { return run(h->setDeliveryFee(3.5)); }, "POST", "/api/order/delivery-fee",
         "delivery_fee=3.5", {}},
        {"setDueTime", [h, due] { return run(h->setDueTime(due, 20)); }, "POST", "/v2/order/due-time", "",
         Json{{"dueTime", "2024-05-01T18:30:00.000"}, {"prepMinutes", 20}}},
        {"setTaxExemptID", [h] { return run(h->setTaxExemptID("TX-1")); }, "POST", "/api/order/tax-exempt",
         "tax_id=TX-1", {}},
        {"setTaxExemptID (cleared)", [h] { return run(h->setTaxExemptID("")); }, "POST", "/api/order/tax-exempt",
         "tax_id=", {}},
        {"setOrderNote", [h] { return run(h->setOrderNote("no ice & lemon = 2 #5 /x?y")); }, "POST",
         "/api/order/note", "note=no+ice+%26+lemon+%3D+2+%235+%2Fx%3Fy", {}},
    };
  }
};

TEST_F(OrderPaymentsTest, EachOperationSendsItsOneRequestAndStoresTheOrderAnswered) {
  openOrder(roadOrder("o1"));
  const QList<Row> rows = everyOperation();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Both the recorded requests and the scripted replies of the row before are dropped, so the
    // count of one below belongs to this call alone.
    server->clearRequests();
    server->clearScripts();
    server->replyOnce(r.method, r.path, FakeReply::json(answered(42)));
    Order::Ptr got;
    ASSERT_NO_THROW(got = r.call());
    ASSERT_TRUE(got);
    const qint64 marker = 42;
    EXPECT_EQ(got->numOfGuest, marker);
    EXPECT_EQ(holder->state()->numOfGuest, marker) << "the answer is the order on screen";
    const QList<FakeRequest> sent = server->requests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, r.method);
    EXPECT_EQ(sent[0].path, r.path);
    EXPECT_EQ(sent[0].rawQuery, r.query);
    if (r.body) {
      EXPECT_EQ(sent[0].json(), *r.body) << sent[0].body.toStdString();
    } else {
      EXPECT_TRUE(sent[0].body.isEmpty()) << sent[0].body.toStdString();
    }
    // Without this the holder would still show 42 from this row, and the next row's check would
    // pass even if its answer was never stored.
    holder->updateState(Order::fromJson(answered(1)));  // the next row starts from another order
  }
}

// Crosses each kind of bad answer with each operation of the table. An operation may throw or may
// complete, but the held order must be the same object as before, not merely an equal one.
TEST_F(OrderPaymentsTest, AFailedOrEmptyAnswerLeavesTheOrderOnScreenAsItWas) {
  openOrder(roadOrder("o1"));
  struct Failure {
    const char* name;
    FakeReply reply;
  };
  const QList<Failure> failures{
      {"500", FakeReply::text("Internal error", 500)},
      {"a reset", FakeReply::dropped()},
      {"a text", FakeReply::text("Something went wrong")},
      {"204", FakeReply::empty(204)},
      {"an object that is no order", FakeReply::json(Json{{"message", "ok"}})},
  };
  const QList<Row> rows = everyOperation();
  for (const Failure& f : failures) {
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(f.name) + " to " + r.name);
      server->clearScripts();
      server->reply(r.method, r.path, f.reply);
      const Order::Ptr before = holder->state();
      try {
        const Order::Ptr got = r.call();
        EXPECT_EQ(got, before) << "an operation that completes does so with the order as it was";
      } catch (const std::exception&) {
        // failing is fine; replacing the order is not
      }
      // Checked after both outcomes, since an operation could replace the order and then throw.
      EXPECT_EQ(holder->state(), before);
    }
  }
}

// An open order takes tips on the order itself, a paid one as an adjustment of the payment, and a
// void or closed one sends nothing and completes with the order it had.
TEST_F(OrderPaymentsTest, TipsGoByTheOrderStatus) {
  struct Case {
    const char* status;
    const char* path;  // nullptr: no call
  };
  const QList<Case> cases{
      {"open", "/api/order/tips"},
      {"paid", "/v2/payment/adjust/cash-tips"},
      {"void", nullptr},
      {"closed", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    Json o = roadOrder("o1");
    o["orderStatus"] = c.status;
    // Opening the order again for each case also clears the recorded requests, so the counts below
    // start from zero.
    openOrder(o);
    server->clearScripts();
    // The wildcard answers a POST to whichever path is chosen, so a wrong route shows up in the
    // recorded path.
    server->reply("POST", "/*", FakeReply::json(answered(5, c.status)));
    const Order::Ptr before = holder->state();
    const Order::Ptr got = run(holder->setTips(2.5));
    if (c.path) {
      ASSERT_EQ(server->requests().size(), 1);
      EXPECT_EQ(server->requests()[0].path, c.path);
      EXPECT_EQ(server->requests()[0].rawQuery, "tips=2.5");
      EXPECT_EQ(got->numOfGuest, 5);
    } else {
      EXPECT_TRUE(server->requests().isEmpty()) << "no call";
      EXPECT_EQ(got, before);
      EXPECT_EQ(holder->state(), before);
    }
  }
  // With no order held, both operations must throw before anything is sent, which the empty
  // request list confirms.
  holder->updateState(nullptr, true);
  server->clearRequests();
  EXPECT_THROW(run(holder->setTips(1)), TakingOrderError);
  EXPECT_THROW(run(holder->setAuth(preAuth())), TakingOrderError);
  EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(OrderPaymentsTest, ThePreAuthorisationKeepsTheFirstCardAndNeverLogsTheCard) {
  struct Case {
    const char* name;
    // No value leaves the key out of the order, while an empty QString writes an empty string. The
    // first two cases expect the same request from both, so an empty value counts as none.
    std::optional<QString> customerName;
    std::optional<QString> authorizedCardNum;
    std::optional<QString> transactionNum;
    // What the request must carry. For the increment the order already has a card ending in 0004
    // and transaction T-1, so those are sent even though the terminal answered with a card ending
    // in 1111 and T-9.
    QString sentName, sentCard, sentTransaction;
  };
  const QList<Case> cases{
      // The store keeps the last four digits only, whatever the terminal answered.
      {"first authorisation, no customer", std::nullopt, std::nullopt, std::nullopt, "JANE Q CARDHOLDER", "1111",
       "T-9"},
      {"empty customer name", QString(), QString(), QString(), "JANE Q CARDHOLDER", "1111", "T-9"},
      {"an increment", QStringLiteral("Bob"), QStringLiteral("************0004"), QStringLiteral("T-1"), "Bob",
       "0004", "T-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json o = roadOrder("o1");
    if (c.customerName) o["customerName"] = c.customerName->toStdString();
    if (c.authorizedCardNum) o["authorizedCardNum"] = c.authorizedCardNum->toStdString();
    if (c.transactionNum) o["transactionNum"] = c.transactionNum->toStdString();
    openOrder(o);
    server->clearScripts();
    server->reply("POST", "/v2/order/bar-tab-auth", FakeReply::json(answered(3)));
    // Made after the order is opened, so it collects from the authorisation onwards. It goes at
    // the end of each pass, which puts the handler back before the next case makes another.
    LogLines log;
    run(holder->setAuth(preAuth()));
    // The amount, card type, reference and terminal address come from the new terminal answer in
    // each case; only the name, card digits and transaction depend on what the order already had.
    const Json expected{{"authorizedAmount", 50.0},
                        {"authorizedCardNum", c.sentCard.toStdString()},
                        {"authorizedCardType", "VISA"},
                        {"ecrRefNum", "ECR-2"},
                        {"transactionNum", c.sentTransaction.toStdString()},
                        {"terminalIp", "127.0.0.99"},
                        {"terminalPort", "10009"},
                        {"customerName", c.sentName.toStdString()}};
    const FakeRequest sent = only("POST", "/v2/order/bar-tab-auth");
    // Comparing the written text also tells 50.0 from 50, which comparing the parsed values would
    // not.
    EXPECT_EQ(sent.json().dump(), expected.dump()) << "the keys in their order";
    EXPECT_EQ(holder->state()->numOfGuest, 3);
    for (const QString& line : log.lines()) {
      EXPECT_FALSE(line.contains("4111111111111111")) << line.toStdString();
      EXPECT_FALSE(line.contains("JANE Q CARDHOLDER")) << line.toStdString();
      EXPECT_FALSE(line.contains("1229")) << line.toStdString();
    }
  }
  // A refusal stores nothing and completes with the order as it was.
  const Order::Ptr before = holder->state();
  server->clearScripts();
  server->reply("POST", "/v2/order/bar-tab-auth", FakeReply::text("declined", 400));
  EXPECT_EQ(run(holder->setAuth(preAuth())), before);
  EXPECT_EQ(holder->state(), before);
}

// The second argument says whether the caller handles a refusal. With false the call completes
// with the unchanged order; with true it throws, and the message is the store's own text for the
// 400 but the general one for the 500, the 404 and the reset.
TEST_F(OrderPaymentsTest, ARefusedPromotionCodeFailsOnlyWhenTheCallerHandlesIt) {
  openOrder(roadOrder("o1"));
  const Order::Ptr before = holder->state();
  struct Case {
    const char* name;
    FakeReply reply;
    QString message;
  };
  const QList<Case> cases{
      {"500 with a reason: detail for the log", FakeReply::text("Code expired", 500), PromotionApi::kCannotApply},
      {"400 with a reason", FakeReply::text("Code expired", 400), "Code expired"},
      {"an unknown route", FakeReply::text("No POST /v2/promotion on this store server", 404), PromotionApi::kCannotApply},
      {"a reset", FakeReply::dropped(), PromotionApi::kCannotApply},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server->clearScripts();
    server->reply("POST", "/v2/promotion", c.reply);
    alerts.failed.clear();
    EXPECT_EQ(run(holder->setPromotionCode("OLD", false)), before) << "the order stays and nothing is raised";
    EXPECT_EQ(holder->state(), before);
    // Cleared again so that an alert raised by the unhandled call is not counted against the
    // handled one.
    alerts.failed.clear();
    try {
      run(holder->setPromotionCode("OLD", true));
      // Reached only if nothing was thrown. It records a failure without throwing, so the catch
      // below does not hide it.
      ADD_FAILURE() << "a handled refusal fails";
    } catch (const TakingOrderError& e) {
      EXPECT_EQ(QString::fromUtf8(e.what()), c.message);
    }
    EXPECT_TRUE(alerts.failed.isEmpty()) << "a promotion handled by the caller shows no alert";
    EXPECT_EQ(holder->state(), before);
  }
}

TEST_F(OrderPaymentsTest, StampedOperationsNeedSomeoneSignedIn) {
  openOrder(roadOrder("o1"));
  signOut();
  // Any POST would succeed, so the throws below can only come from the missing staff member and
  // not from a failed request.
  server->reply("POST", "/*", FakeReply::json(answered(8)));
  // These operations put the staff id or staff name into their request, so with nobody signed in
  // they have nothing to stamp it with.
  const QList<std::pair<const char*, std::function<void()>>> calls{
      {"payHouseAccount", [&] { run(holder->payHouseAccount("c1", 1)); }},
      {"payMembership", [&] { run(holder->payMembership("c1", 1)); }},
      {"payCertificate", [&] { run(holder->payCertificate({1})); }},
      {"discountOrder", [&] { run(holder->discountOrder("Order Discount", "amount", 1)); }},
      {"surcharge", [&] { run(holder->surcharge("Order Surcharge", "amount", 1)); }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    EXPECT_THROW(call(), TakingOrderError);
  }
  EXPECT_TRUE(server->requests().isEmpty());
}
