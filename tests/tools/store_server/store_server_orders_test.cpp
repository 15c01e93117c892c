// The orders of the local store server as the terminals see them over HTTP: totals from the
// lines with the store's tax, locks per terminal, the line changes, payments, void, and the
// kept file across a restart.
#include "store_server_test_support.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include "models/order/order.h"
#include "models/order/simple_order.h"
#include "models/floor_section/floor_section.h"
#include "models/party/party.h"
#include "models/report/closeout.h"

using namespace store_server_test;

namespace {

class StoreServerOrdersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.isValid());
    server = std::make_unique<LocalServer>(data.path());
  }
  // A new to-go order for `device`, locked by it.
  Json create(const QString& device = QStringLiteral("pos-A"), const QString& query = QStringLiteral("order_type=to%20go&staff=Manager&guests=1")) {
    const Answer a = server->call("POST", "/api/order?" + query, QByteArray(), device);
    EXPECT_EQ(a.status, 200) << a.text().toStdString();
    return a.json();
  }
  Json add(qint64 item, qint64 quantity = 1, const QString& device = QStringLiteral("pos-A"), qint64 seat = 0) {
    const Answer a = server->call("POST", "/v3/details", Json{{"itemId", item}, {"quantity", quantity}, {"seat", seat},
                                                              {"menuId", 1}, {"staff", "Manager"}}, device);
    EXPECT_EQ(a.status, 200) << a.text().toStdString();
    return a.json();
  }
  static Json firstLine(const Json& order) {
    for (const Json& seat : order["seatList"])
      for (const Json& line : seat["detailsList"]) return line;
    return Json();
  }

  QTemporaryDir data;
  std::unique_ptr<LocalServer> server;
};

// Every answer is an order the terminal's record reads, with the sums it shows.
TEST_F(StoreServerOrdersTest, TotalsAreTheSumsOfTheLinesWithTheStoresTaxInCents) {
  struct Case {
    const char* name;
    QList<std::pair<qint64, qint64>> lines;  // item, quantity
    QString discount;                         // query of the order discount, or empty
    Json surcharge;                           // body of the order surcharge, or null
    qint64 subtotal, discountCents, surchargeCents, tax, total;
  };
  // Spring Rolls 6.95, Pork Potstickers 8.50, Cucumber Salad 6.50, Edamame 5.50; sales tax 8.875 %.
  const QList<Case> cases = {
      {"one line", {{1001, 1}}, {}, nullptr, 695, 0, 0, 62, 757},
      {"three of a line", {{1001, 3}}, {}, nullptr, 2085, 0, 0, 185, 2270},
      // Rounded once on the sum, not line by line: 0.62 + 0.58 + 0.49 would be 1.69.
      {"three lines", {{1001, 1}, {1004, 1}, {1006, 1}}, {}, nullptr, 1895, 0, 0, 168, 2063},
      {"ten percent off the order", {{1002, 2}}, "discount_name=10%25%20Off&discount_type=percent&value=0.1&staff=M",
       nullptr, 1700, 170, 0, 136, 1666},
      {"two dollars off", {{1002, 2}}, "discount_name=Two&discount_type=amount&value=2&staff=M", nullptr, 1700, 200, 0,
       133, 1633},
      {"more off than the order comes to", {{1001, 1}}, "discount_name=All&discount_type=amount&value=50&staff=M",
       nullptr, 695, 695, 0, 0, 0},
      {"an 18 percent surcharge", {{1002, 2}}, {},
       Json{{"staff", "M"}, {"surchargeName", "Large Party"}, {"surchargeType", "percent"}, {"value", 0.18}}, 1700, 0,
       306, 178, 2184},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    create();
    Json order;
    for (const auto& [item, quantity] : c.lines) order = add(item, quantity);
    if (!c.discount.isEmpty()) {
      const Answer a = server->call("POST", "/api/order/discount?" + c.discount, QByteArray());
      ASSERT_EQ(a.status, 200) << a.text().toStdString();
      order = a.json();
    }
    if (!c.surcharge.is_null()) {
      const Answer a = server->call("POST", "/v2/order/surcharge", c.surcharge);
      ASSERT_EQ(a.status, 200) << a.text().toStdString();
      order = a.json();
    }
    const Order::Ptr read = Order::fromJson(order);
    ASSERT_TRUE(read);
    EXPECT_EQ(std::llround(read->subtotalAmount * 100), c.subtotal);
    EXPECT_EQ(std::llround(read->totalDiscountAmount * 100), c.discountCents);
    EXPECT_EQ(std::llround(read->totalSurchargeAmount.value_or(0) * 100), c.surchargeCents);
    EXPECT_EQ(std::llround(read->totalTaxAmount * 100), c.tax);
    EXPECT_EQ(std::llround(read->totalAmount * 100), c.total);
    EXPECT_EQ(std::llround(read->balanceAmount * 100), c.total);
    server->call("GET", "/api/order/unlock");
  }
}

TEST_F(StoreServerOrdersTest, ASecondTerminalIsRefusedAnOrderAnotherHoldsUntilItIsReleased) {
  const Json order = create(QStringLiteral("pos-A"));
  const QString id = QString::fromStdString(order["id"].get<std::string>());

  const Answer refused = server->call("GET", "/api/order/lock/" + id, QByteArray(), QStringLiteral("pos-B"));
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.text(), "You have no permission for this order");
  // Nor can it change the order through its own (absent) lock.
  const Answer change = server->call("POST", "/v3/details", Json{{"itemId", 1001}}, QStringLiteral("pos-B"));
  EXPECT_EQ(change.status, 400);
  EXPECT_EQ(change.text(), "You have no permission for this order");
  EXPECT_EQ(server->call("GET", "/api/order", QByteArray(), QStringLiteral("pos-B")).status, 404);

  EXPECT_EQ(server->call("GET", "/api/order/unlock", QByteArray(), QStringLiteral("pos-A")).status, 200);
  const Answer taken = server->call("GET", "/api/order/lock/" + id, QByteArray(), QStringLiteral("pos-B"));
  ASSERT_EQ(taken.status, 200) << taken.text().toStdString();
  EXPECT_EQ(taken.json()["id"], order["id"]);
  EXPECT_EQ(server->call("GET", "/api/order", QByteArray(), QStringLiteral("pos-B")).json()["id"], order["id"]);
  EXPECT_EQ(server->call("GET", "/api/order/lock/" + id, QByteArray(), QStringLiteral("pos-A")).status, 400);
  EXPECT_EQ(server->call("GET", "/api/order/lock/no-such-order", QByteArray(), QStringLiteral("pos-A")).status, 404);
}

TEST_F(StoreServerOrdersTest, LinesChangeByQuantitySeatNotePriceAndDeletionAndAreSent) {
  create();
  add(1001);
  Json order = add(1001);  // the same item again on the same seat: one line of two
  ASSERT_EQ(order["seatList"][0]["detailsList"].size(), 1u);
  EXPECT_EQ(firstLine(order)["quantity"], 2);
  const std::string line = firstLine(order)["id"].get<std::string>();

  order = server->call("PATCH", "/v2/order/update/quantities", Json::array({Json{{"itemID", line}, {"quantity", 4}}})).json();
  EXPECT_EQ(firstLine(order)["quantity"], 4);
  EXPECT_EQ(money(order, "subtotalAmount"), 27.80);
  order = server->call("PATCH", "/v2/order/update/notes", Json::array({Json{{"itemID", line}, {"note", "no sauce"}}})).json();
  EXPECT_EQ(firstLine(order)["note"], "no sauce");
  order = server->call("PATCH", "/v2/order/update/prices", Json::array({Json{{"itemID", line}, {"price", 5.0}}})).json();
  EXPECT_EQ(money(order, "subtotalAmount"), 20.00);
  order = server->call("PATCH", "/v2/order/update/seats", Json::array({Json{{"itemID", line}, {"seat", 2}}})).json();
  ASSERT_EQ(order["seatList"].size(), 2u);
  EXPECT_TRUE(order["seatList"][0]["detailsList"].empty());
  EXPECT_EQ(order["seatList"][1]["seat"], 2);
  EXPECT_EQ(order["seatList"][1]["detailsList"][0]["id"], line);
  EXPECT_EQ(money(order, "subtotalAmount"), 20.00) << "a seat change keeps the line's value";

  EXPECT_EQ(server->call("GET", "/api/order/hold", QByteArray()).status, 200);
  order = server->call("GET", "/api/order", QByteArray()).json();
  EXPECT_EQ(firstLine(order)["sendStatus"], "hold") << "held lines wait, and the order stays with this terminal";
  order = server->call("POST", "/v2/details/send/new", QByteArray()).json();
  EXPECT_EQ(firstLine(order)["sendStatus"], "sent");
  order = add(1003);
  const Answer deleted = server->call("DELETE", "/v2/order/delete/items",
                                      Json::array({Json{{"itemID", line}, {"itemType", "detail"}, {"deletedBy", "Manager"},
                                                        {"deleteReason", "Customer changed mind"}}}));
  ASSERT_EQ(deleted.status, 200) << deleted.text().toStdString();
  order = deleted.json();
  // The sent line stays on the order as deleted (quantity 0) and out of the sums.
  EXPECT_EQ(money(order, "subtotalAmount"), 7.25);
  qsizetype live = 0;
  for (const OrderDetail::Ptr& l : Order::fromJson(order)->detailList())
    if (!l->isDeleted()) ++live;
  EXPECT_EQ(live, 1);
}

TEST_F(StoreServerOrdersTest, CashPaysTheBalanceGivesChangeAndPaidOrdersNoLongerChange) {
  create();
  add(1001, 2);  // 13.90 + 1.23 tax = 15.13
  Answer a = server->call("POST", "/v2/payment/cash?paid_amount=10", QByteArray());
  ASSERT_EQ(a.status, 200) << a.text().toStdString();
  EXPECT_EQ(a.json()["orderStatus"], "open");
  EXPECT_EQ(money(a.json(), "balanceAmount"), 5.13);
  a = server->call("POST", "/v2/payment/cash?paid_amount=20", QByteArray());
  ASSERT_EQ(a.status, 200);
  const Json paid = a.json();
  EXPECT_EQ(paid["orderStatus"], "paid");
  EXPECT_EQ(money(paid, "paidAmount"), 15.13);
  EXPECT_EQ(money(paid, "changeAmount"), 14.87);
  EXPECT_EQ(money(paid, "balanceAmount"), 0.0);

  EXPECT_EQ(server->call("POST", "/v2/payment/cash?paid_amount=1", QByteArray()).status, 400);
  // What the kitchen has not seen still goes after the payment.
  const Answer sent = server->call("POST", "/v2/details/send/unsent", QByteArray());
  ASSERT_EQ(sent.status, 200) << sent.text().toStdString();
  EXPECT_EQ(firstLine(sent.json())["sendStatus"], "sent");
  EXPECT_EQ(sent.json()["orderStatus"], "paid");
  const Answer more = server->call("POST", "/v3/details", Json{{"itemId", 1001}});
  EXPECT_EQ(more.status, 400);
  EXPECT_EQ(more.text(), "The order is paid and cannot change");
  const Answer voided = server->call("POST", "/api/order/void?order_id=" + QString::fromStdString(paid["id"]) +
                                                 "&void_by=Manager&authorized_by=Manager&void_reason=x&print=false",
                                     QByteArray());
  EXPECT_EQ(voided.status, 400) << "a paid order is refunded, not voided";
}

// A card's tip is in the order's total as the receipts and the receipt page read it (the total
// before tips is the total less the tips), and the card's payment shows what the card paid.
TEST_F(StoreServerOrdersTest, ACardPaymentPaysTheSaleAndItsTipBothInTheOrdersTotal) {
  struct Case {
    const char* name;
    qint64 item, quantity;
    double sale, tip;
    qint64 totalCents;
    QString tipSetBefore;  // the tip set on the order before the payment, if any
  };
  const QList<Case> cases = {
      {"Edamame 5.99 with a 1.25 tip", 1006, 1, 5.99, 1.25, 724, {}},
      {"two Cucumber Salads 15.79 with a 3.00 tip", 1003, 2, 15.79, 3.0, 1879, {}},
      {"Edamame 5.99 without a tip", 1006, 1, 5.99, 0.0, 599, {}},
      // The card's tip pays the tip the order asked for; it is not a second one.
      {"Edamame 5.99 with the 2.00 tip set on the order", 1006, 1, 5.99, 2.0, 799, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    create();
    add(c.item, c.quantity);
    if (!c.tipSetBefore.isEmpty()) {
      ASSERT_EQ(server->call("POST", "/api/order/tips?tips=" + c.tipSetBefore, QByteArray()).status, 200);
    }
    const std::string reference = std::string("ref-") + c.name;
    const Answer a = server->call("POST", "/v2/payment/credit-card",
                                  Json{{"totalAmount", c.sale + c.tip}, {"saleAmount", c.sale}, {"tipAmount", c.tip},
                                       {"cardNum", "1111"}, {"POSReferenceNumber", reference}});
    ASSERT_EQ(a.status, 200) << a.text().toStdString();
    const Order::Ptr order = Order::fromJson(a.json());
    EXPECT_EQ(order->orderStatus, "paid");
    EXPECT_EQ(std::llround(order->totalAmount * 100), c.totalCents);
    EXPECT_EQ(std::llround(order->tipsAmount * 100), std::llround(c.tip * 100));
    EXPECT_EQ(std::llround((order->totalAmount - order->tipsAmount) * 100), std::llround(c.sale * 100))
        << "the total before tips";
    EXPECT_EQ(std::llround(order->paidAmount * 100), c.totalCents);
    EXPECT_DOUBLE_EQ(order->balanceAmount, 0.0);
    ASSERT_EQ(order->paymentList.size(), 1);
    EXPECT_EQ(order->paymentList[0].paymentType, "credit");
    EXPECT_EQ(std::llround(order->paymentList[0].paidAmount * 100), c.totalCents) << "what the card paid";
    EXPECT_EQ(std::llround(order->paymentList[0].tipsAmount * 100), std::llround(c.tip * 100));
    // The card charge the store keeps has the sale and the tip apart.
    const Json charges = server->call("GET", "/api/creditcard/transactions/order", QByteArray()).json();
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_EQ(std::llround(charges[0]["saleAmount"].get<double>() * 100), std::llround(c.sale * 100));
    EXPECT_EQ(std::llround(charges[0]["totalAmount"].get<double>() * 100), c.totalCents);
    server->call("GET", "/api/order/unlock");
  }
  // The close-out counts the sales without the tips, and the tips apart.
  const Answer a = server->call("GET", "/api/report/closeout?start=2000-01-01+00%3A00%3A00.000&end=2100-01-01T00%3A00%3A00"
                                       "&closeout_by=Manager&closeout_for_staff&closeout_for_terminal",
                                QByteArray());
  ASSERT_EQ(a.status, 200) << a.text().toStdString();
  const Closeout report = Closeout::fromJson(a.json());
  EXPECT_DOUBLE_EQ(report.closeOutSummary.total, 5.99 + 15.79 + 5.99 + 5.99);
  EXPECT_DOUBLE_EQ(report.closeOutSummary.paid, 5.99 + 15.79 + 5.99 + 5.99);
  EXPECT_DOUBLE_EQ(report.closeOutSummary.tips, 6.25);
  EXPECT_DOUBLE_EQ(report.closeOutSummary.unpaid, 0.0);
}

// A tip adjusted on the card later moves the order's total and the card's payment with it; a cash
// tip after the payment moves the total and what was paid.
TEST_F(StoreServerOrdersTest, ATipAdjustedOnTheCardOrLeftInCashLaterMovesTheOrdersTotal) {
  create();
  add(1006);  // 5.99
  ASSERT_EQ(server->call("POST", "/v2/payment/credit-card",
                         Json{{"totalAmount", 5.99}, {"saleAmount", 5.99}, {"tipAmount", 0.0}, {"POSReferenceNumber", "ref-t"}})
                .status,
            200);
  const Answer adjusted = server->call("POST", "/v2/creditcard/tip/adjust", Json{{"transactionID", "ref-t"}, {"tip", 1.25}});
  ASSERT_EQ(adjusted.status, 200) << adjusted.text().toStdString();
  const Order::Ptr order = Order::fromJson(server->call("GET", "/api/order", QByteArray()).json());
  EXPECT_DOUBLE_EQ(order->totalAmount, 7.24);
  EXPECT_DOUBLE_EQ(order->tipsAmount, 1.25);
  EXPECT_DOUBLE_EQ(order->paymentList[0].paidAmount, 7.24);
  EXPECT_DOUBLE_EQ(order->balanceAmount, 0.0);
  EXPECT_EQ(order->orderStatus, "paid");
  // A cash tip left after the payment is in the total and was handed over with it.
  const Answer cash = server->call("POST", "/v2/payment/adjust/cash-tips?tips=1", QByteArray());
  ASSERT_EQ(cash.status, 200) << cash.text().toStdString();
  EXPECT_EQ(money(cash.json(), "totalAmount"), 8.24);
  EXPECT_EQ(money(cash.json(), "tipsAmount"), 2.25);
  EXPECT_EQ(money(cash.json(), "balanceAmount"), 0.0);
}

TEST_F(StoreServerOrdersTest, AVoidedOrderIsReleasedAndAnEvenSplitSumsToTheOrder) {
  const Json first = create();
  add(1001);
  const QString id = QString::fromStdString(first["id"]);
  const Answer v = server->call("POST", "/api/order/void?order_id=" + id + "&void_by=Manager&authorized_by&void_reason=Mistake&print=false",
                                QByteArray());
  ASSERT_EQ(v.status, 200) << v.text().toStdString();
  EXPECT_EQ(v.json()["orderStatus"], "void");
  EXPECT_EQ(v.json()["voidReason"], "Mistake");
  EXPECT_EQ(server->call("GET", "/api/order", QByteArray()).status, 404) << "the voided order is no longer locked";

  create();
  add(1001);
  add(1006);  // 6.95 + 5.50 = 12.45, tax 1.10: 13.55 in all
  const Answer s = server->call("POST", "/v2/order/split/evenly", Json{{"splitCount", 3}});
  ASSERT_EQ(s.status, 200) << s.text().toStdString();
  const Json checks = s.json();
  ASSERT_EQ(checks.size(), 3u);
  // Sum by sum the checks add up to the order (the first takes what rounding leaves over):
  // 4.15 + 4.15 + 4.15 and tax 0.38 + 0.36 + 0.36, where taxing each share would give 0.37 each.
  qint64 subtotal = 0, tax = 0, total = 0;
  for (const Json& check : checks) {
    const Order::Ptr read = Order::fromJson(check);
    EXPECT_EQ(std::llround(read->totalAmount * 100),
              std::llround(read->subtotalAmount * 100) + std::llround(read->totalTaxAmount * 100));
    subtotal += std::llround(read->subtotalAmount * 100);
    tax += std::llround(read->totalTaxAmount * 100);
    total += std::llround(read->totalAmount * 100);
  }
  EXPECT_EQ(subtotal, 1245);
  EXPECT_EQ(tax, 110);
  EXPECT_EQ(total, 1355);
  EXPECT_EQ(money(checks[0], "totalTaxAmount"), 0.38);
  // A check paid on its own is paid at its share.
  const Answer paid = server->call("POST", "/v2/payment/cash?paid_amount=4.53", QByteArray());
  ASSERT_EQ(paid.status, 200) << paid.text().toStdString();
  EXPECT_EQ(paid.json()["orderStatus"], "paid");
  EXPECT_EQ(checks[1]["orderNumber"].get<std::string>() != checks[2]["orderNumber"].get<std::string>(), true);
}

// A split by amounts makes one check per amount, each carrying every line at its amount's part:
// the checks come to the amounts asked and, sum by sum, to the order; amounts that do not add
// up to the balance, or a check of nothing, are refused and leave the order whole.
TEST_F(StoreServerOrdersTest, ASplitByAmountsMakesChecksOfTheAmountsThatAddUpToTheOrder) {
  const QString id = QString::fromStdString(create()["id"].get<std::string>());
  add(1001);
  add(1006);  // 6.95 + 5.50 = 12.45, tax 1.10: 13.55 in all
  for (const char* wrong : {"[5.0, 8.0]", "[13.55, 0]", "[13.55]", "{\"amounts\": [5, 8.55]}", "[5, \"x\"]"}) {
    SCOPED_TRACE(wrong);
    const Answer refused = server->call("POST", "/v2/order/split/custom", QByteArray(wrong));
    EXPECT_EQ(refused.status, 400) << refused.text().toStdString();
    const Json order = server->call("GET", "/api/order", QByteArray()).json();
    EXPECT_EQ(order["id"], id.toStdString());
    EXPECT_FALSE(order.contains("orderGroupID")) << "not split";
  }
  const Answer s = server->call("POST", "/v2/order/split/custom", QByteArray("[10.0, 3.55]"));
  ASSERT_EQ(s.status, 200) << s.text().toStdString();
  const Json checks = s.json();
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_EQ(checks[0]["id"], id.toStdString()) << "the first keeps the order's id";
  qint64 subtotal = 0, tax = 0;
  for (const Json& check : checks) {
    EXPECT_EQ(check["isCustom"], true);
    EXPECT_EQ(check["orderGroupID"], checks[0]["orderGroupID"]);
    subtotal += std::llround(check["subtotalAmount"].get<double>() * 100);
    tax += std::llround(check["totalTaxAmount"].get<double>() * 100);
  }
  EXPECT_EQ(subtotal, 1245);
  EXPECT_EQ(tax, 110);
  EXPECT_EQ(money(checks[0], "totalAmount"), 10.0);
  EXPECT_EQ(money(checks[1], "totalAmount"), 3.55);
  // The second check paid on its own is paid at its amount.
  ASSERT_EQ(server->call("GET", "/api/order/lock/" + QString::fromStdString(checks[1]["id"].get<std::string>()), QByteArray()).status, 200);
  const Answer paid = server->call("POST", "/v2/payment/cash?paid_amount=3.55", QByteArray());
  ASSERT_EQ(paid.status, 200) << paid.text().toStdString();
  EXPECT_EQ(paid.json()["orderStatus"], "paid");
  EXPECT_EQ(server->order(id)->at("orderStatus"), "open") << "the first check still owes its 10.00";
}

TEST_F(StoreServerOrdersTest, ARestartKeepsTheOrdersTheirLocksAndTheSequence) {
  const Json first = create();
  add(1002, 2);
  EXPECT_EQ(first["sequenceNumber"], 1);
  // And what else the terminals told it: a terminal's name, a clock-in, the print method.
  ASSERT_EQ(server->call("PUT", "/v2/data/terminal", Json{{"computerName", "pos-A"}, {"terminalName", "Front"}}).status, 200);
  ASSERT_EQ(server->call("POST", "/v2/staff/shift-in", Json{{"staffID", 21}, {"shiftID", nullptr}}).status, 200);
  ASSERT_EQ(server->call("PUT", "/v2/printer/print-method", Json{{"print-method", "text"}}).status, 200);
  server.reset();
  server = std::make_unique<LocalServer>(data.path());

  const Answer kept = server->call("GET", "/api/order", QByteArray());
  ASSERT_EQ(kept.status, 200) << "the terminal still holds its order";
  EXPECT_EQ(kept.json()["id"], first["id"]);
  EXPECT_EQ(money(kept.json(), "subtotalAmount"), 17.00);
  EXPECT_EQ(server->call("GET", "/api/order/lock/" + QString::fromStdString(first["id"]), QByteArray(),
                         QStringLiteral("pos-B")).status, 400);
  const Json second = create(QStringLiteral("pos-B"));
  EXPECT_EQ(second["sequenceNumber"], 2) << "sequence numbers go on after a restart";
  EXPECT_EQ(server->call("GET", "/api/data/terminal?computer_name=pos-A", QByteArray()).json(), "Front");
  EXPECT_EQ(server->call("GET", "/api/staff/is-shift-in/21", QByteArray()).status, 200);
  EXPECT_EQ(server->call("GET", "/v2/printer/print-method", QByteArray()).json()["print-method"], "text");
  EXPECT_NE(second["id"], first["id"]);
}

TEST_F(StoreServerOrdersTest, AKeptFileThatDoesNotReadIsSetAsideNotOverwritten) {
  server.reset();
  const QString file = QDir(data.path()).filePath("orders.json");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\"orders\": [ {\"id\": \"order-1\", ");  // cut short
  }
  server = std::make_unique<LocalServer>(data.path());
  EXPECT_TRUE(server->log.join('\n').contains("does not read")) << server->log.join('\n').toStdString();
  create();  // writes a new kept file
  const QStringList aside = QDir(data.path()).entryList({"orders.json.damaged-*"});
  ASSERT_EQ(aside.size(), 1) << "the damaged file is kept for a person to look at";
  QFile damaged(QDir(data.path()).filePath(aside[0]));
  ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
  EXPECT_EQ(damaged.readAll(), "{\"orders\": [ {\"id\": \"order-1\", ");
}

// The day closed out: the report sums what the day's orders came to, a voided order listed
// apart and an open one as unpaid; the close-out time is kept.
TEST_F(StoreServerOrdersTest, TheCloseOutSumsTheDaysOrders) {
  create();
  add(1001);  // 6.95 + 0.62 = 7.57, cash
  ASSERT_EQ(server->call("POST", "/v2/payment/cash?paid_amount=10", QByteArray()).status, 200);
  create();
  add(1003);  // 7.25 + 0.64 = 7.89, card with a 1.00 tip
  ASSERT_EQ(server->call("POST", "/v2/payment/credit-card", Json{{"totalAmount", 8.89}, {"tipAmount", 1.0}}).status, 200);
  const Json voided = create();
  add(1002);
  ASSERT_EQ(server->call("POST", "/api/order/void?order_id=" + QString::fromStdString(voided["id"]) +
                                     "&void_by=Manager&authorized_by=Manager&void_reason=Wrong%20table&print=false",
                         QByteArray()).status, 200);
  create(QStringLiteral("pos-B"));
  add(1006, 1, QStringLiteral("pos-B"));  // 5.50 + 0.49 = 5.99, left open

  // Before the first close-out, the start of the first order's day: a time, as the terminals
  // read nothing else (a JSON null failed the close-out page's first close-out).
  const Json never = server->call("GET", "/api/report/last-closeout-time", QByteArray()).json();
  ASSERT_TRUE(never.is_string()) << never.dump();
  const QDateTime since = QDateTime::fromString(QString::fromStdString(never.get<std::string>()), Qt::ISODateWithMs);
  EXPECT_EQ(since.time(), QTime(0, 0));
  EXPECT_EQ(since.date(), QDate::currentDate());
  EXPECT_EQ(server->call("GET", "/api/report/closeout?start=&end=&closeout_by=Manager", QByteArray()).status, 400);
  const Answer a = server->call("GET", "/api/report/closeout?start=2000-01-01+00%3A00%3A00.000&end=2100-01-01T00%3A00%3A00"
                                       "&closeout_by=Manager&closeout_for_staff&closeout_for_terminal",
                                QByteArray());
  ASSERT_EQ(a.status, 200) << a.text().toStdString();
  const Closeout report = Closeout::fromJson(a.json());
  EXPECT_DOUBLE_EQ(report.closeOutSummary.grossSales, 19.70);
  EXPECT_DOUBLE_EQ(report.closeOutSummary.tax, 1.75);
  EXPECT_DOUBLE_EQ(report.closeOutSummary.total, 21.45);
  EXPECT_DOUBLE_EQ(report.closeOutSummary.paid, 15.46);
  EXPECT_DOUBLE_EQ(report.closeOutSummary.unpaid, 5.99);
  EXPECT_DOUBLE_EQ(report.closeOutSummary.tips, 1.00);
  EXPECT_EQ(report.cashPaymentSummary.count, 1);
  EXPECT_DOUBLE_EQ(report.cashPaymentSummary.cashIn, 7.57);
  ASSERT_EQ(report.voidOrders.size(), 1);
  EXPECT_EQ(report.voidOrders[0].comment, "Wrong table");
  ASSERT_EQ(report.unpaidOrder.details.size(), 1);
  // The report's heading is the served branch's, as its receipts print it.
  EXPECT_EQ(report.branchName, "Demo Noodle House");
  EXPECT_EQ(report.branchAddress, "100 Sample Street, Springfield NY 10001");
  EXPECT_EQ(report.branchPhone, "(555) 010-0100");

  EXPECT_EQ(server->call("POST", "/api/report/last-closeout-time", QByteArray()).status, 200);
  EXPECT_TRUE(server->call("GET", "/api/report/last-closeout-time", QByteArray()).json().is_string());
}

// The orders overview's list: the orders of the period, narrowed by the search.
TEST_F(StoreServerOrdersTest, OrdersOfAPeriodAreListedAndSearched) {
  create(QStringLiteral("pos-A"), QStringLiteral("order_type=stay&staff=Manager&table_name=T3"));
  server->call("GET", "/api/order/unlock");
  create(QStringLiteral("pos-A"), QStringLiteral("order_type=pickup&staff=Manager&customer_name=Robin%20Ng"));
  const QString day = "start=2000-01-01+00%3A00%3A00.000&end=2100-01-01+00%3A00%3A00.000";
  struct Case {
    QString query;
    qsizetype count;
  };
  for (const Case& c : QList<Case>{{day + "&search=", 2}, {day + "&search=robin", 1}, {day + "&search=T3", 1},
                                   {day + "&search=nobody", 0},
                                   {"start=2000-01-01+00%3A00%3A00.000&end=2000-01-02+00%3A00%3A00.000&search=", 0}}) {
    SCOPED_TRACE(c.query.toStdString());
    const Answer a = server->call("GET", "/api/order/date?" + c.query, QByteArray());
    ASSERT_EQ(a.status, 200);
    EXPECT_EQ(qsizetype(a.json().size()), c.count);
    for (const Json& o : a.json()) EXPECT_NO_THROW(SimpleOrder::fromJson(o)) << "the overview reads each";
  }
}

// A table order seats its table on the floor plan and makes a party there; the table shows how
// far the order has come (seated, sent, check, paid) until the party is cleared.
TEST_F(StoreServerOrdersTest, ATableOrderSeatsItsTableAndMakesAPartyUntilThePartyIsCleared) {
  const Json order = create(QStringLiteral("pos-A"), QStringLiteral("order_type=stay&staff=Manager&guests=3&table_name=T2"));
  add(1001);
  const QString id = QString::fromStdString(order["id"]);

  const Answer plan = server->call("GET", "/api/floor/fs-main", QByteArray());
  ASSERT_EQ(plan.status, 200) << plan.text().toStdString();
  const FloorSection::Ptr section = FloorSection::fromJson(plan.json());
  QStringList seated;
  for (const FloorSectionTable::Ptr& table : section->tableList)
    if (table->tableStatus.value_or("") == "seated") {
      seated.append(table->name.value_or(""));
      ASSERT_EQ(table->orderList.size(), 1);
      EXPECT_EQ(table->orderList[0].orderId.value_or(""), id);
      EXPECT_EQ(table->orderList[0].partySize.value_or(0), 3);
    }
  EXPECT_EQ(seated, QStringList{"T2"});
  const Answer names = server->call("GET", "/api/floor/tables", QByteArray());
  const Json tableNames = names.json();
  EXPECT_NE(std::find(tableNames.begin(), tableNames.end(), Json("T2")), tableNames.end());

  const Answer parties = server->call("GET", "/v2/party", QByteArray());
  ASSERT_EQ(parties.json().size(), 1u);
  const Party party = Party::fromJson(parties.json()[0]);
  EXPECT_EQ(party.tables.size(), 1);
  const Answer byOrder = server->call("GET", "/v2/order/party/" + id, QByteArray());
  ASSERT_EQ(byOrder.status, 200);
  EXPECT_EQ(byOrder.json()["id"], parties.json()[0]["id"]);

  const auto statusOfT2 = [&] {
    const Json floor = server->call("GET", "/api/floor/fs-main", QByteArray()).json();
    for (const Json& t : floor["tableList"])
      if (t["name"] == "T2") return QString::fromStdString(t["tableStatus"].get<std::string>());
    return QString();
  };
  ASSERT_EQ(server->call("POST", "/v2/details/send/new", QByteArray()).status, 200);
  EXPECT_EQ(statusOfT2(), "sent");
  ASSERT_EQ(server->call("POST", "/v2/party/check-requested", QByteArray()).status, 200);
  EXPECT_EQ(statusOfT2(), "check");
  ASSERT_EQ(server->call("POST", "/v2/payment/cash?paid_amount=20", QByteArray()).status, 200);
  EXPECT_EQ(statusOfT2(), "paid") << "a paid table keeps its party until it is cleared";
  const Json paidParties = server->call("GET", "/v2/party", QByteArray()).json();
  ASSERT_EQ(paidParties.size(), 1u);
  EXPECT_EQ(paidParties[0]["orders"][0]["orderStatus"], "paid");
  const std::string partyId = paidParties[0]["id"].get<std::string>();
  EXPECT_EQ(server->call("POST", "/v2/party/clear?party_id=party-none", QByteArray()).status, 404);
  ASSERT_EQ(server->call("POST", QString::fromStdString("/v2/party/clear?party_id=" + partyId), QByteArray()).status, 200);
  EXPECT_TRUE(server->call("GET", "/v2/party", QByteArray()).json().empty()) << "the table is free again";
  EXPECT_EQ(statusOfT2(), "available");
  EXPECT_EQ(server->call("GET", "/api/order/" + id, QByteArray()).json()["orderStatus"], "paid") << "the order stays";
  EXPECT_EQ(server->call("GET", "/api/floor/nowhere", QByteArray()).status, 404);
}

// Without a key given, the server makes one for its data folder, readable by its owner only,
// keeps it across restarts and never writes it into its log; a damaged key file stops it.
TEST(StoreServerEventKeyTest, TheKeyIsMadeOnceKeptPrivateAndNeverLogged) {
  QTemporaryDir data;
  QString key;
  {
    LocalServer first(data.path(), QByteArray());
    key = first.server->eventKeyText();
    EXPECT_EQ(QByteArray::fromBase64(key.toLatin1()).size(), 32);
    // Neither the group nor others may read it.
    EXPECT_EQ(QFile::permissions(first.server->eventKeyFile()) & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser);
    first.call("GET", "/api/data", QByteArray());
    EXPECT_FALSE(first.log.join('\n').contains(key));
  }
  LocalServer second(data.path(), QByteArray());
  EXPECT_EQ(second.server->eventKeyText(), key);
  second.server.reset();
  {
    QFile damaged(QDir(data.path()).filePath("event-key"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a key\n");
  }
  EXPECT_THROW(LocalServer(data.path(), QByteArray()), std::runtime_error);
}

// The order's own settings that move its sums: tax exemption, a delivery fee, a tip set before
// the payment (due with the order, in its total), the customer.
TEST_F(StoreServerOrdersTest, TaxExemptionDeliveryFeeTipAndCustomerMoveTheSumsAsTheyShould) {
  create(QStringLiteral("pos-A"), QStringLiteral("order_type=delivery&staff=M&delivery_fee=4.99"));
  Json order = add(1002, 2);  // 17.00 + 1.51 tax + 4.99 fee
  EXPECT_EQ(money(order, "totalAmount"), 23.50);
  order = server->call("POST", "/api/order/tax-exempt?tax_id=EX-1", QByteArray()).json();
  EXPECT_EQ(money(order, "totalTaxAmount"), 0.0);
  EXPECT_EQ(money(order, "totalAmount"), 21.99);
  order = server->call("POST", "/api/order/tax-exempt?tax_id", QByteArray()).json();
  EXPECT_EQ(money(order, "totalTaxAmount"), 1.51) << "no tax id takes the exemption off";
  order = server->call("POST", "/api/order/delivery-fee?delivery_fee=0", QByteArray()).json();
  EXPECT_EQ(money(order, "totalAmount"), 18.51);
  order = server->call("POST", "/api/order/tips?tips=2", QByteArray()).json();
  EXPECT_EQ(money(order, "totalAmount"), 20.51) << "a tip is in the total";
  EXPECT_EQ(money(order, "tipsAmount"), 2.0);
  EXPECT_EQ(money(order, "balanceAmount"), 20.51) << "and due with it";
  order = server->call("POST", "/api/order/customer?customer_id=c9&name=Robin%20Ng&phone=5550100&address", QByteArray()).json();
  EXPECT_EQ(order["customerName"], "Robin Ng");
  EXPECT_TRUE(order["customerAddress"].is_null());
  order = server->call("POST", "/v2/payment/cash?paid_amount=20.51", QByteArray()).json();
  EXPECT_EQ(order["orderStatus"], "paid");
  EXPECT_EQ(money(order, "changeAmount"), 0.0);
  EXPECT_EQ(server->call("POST", "/api/order/tips?tips=-1", QByteArray()).status, 400);
}

TEST_F(StoreServerOrdersTest, AnOrderSplitBySeatGivesOneCheckPerSeatThatAddUpToTheOrder) {
  const Json first = create(QStringLiteral("pos-A"), QStringLiteral("order_type=stay&staff=M&table_name=T1&guests=2"));
  add(1001, 1, QStringLiteral("pos-A"), 1);
  EXPECT_EQ(server->call("POST", "/v2/order/split/seat", QByteArray()).status, 400) << "one seat does not split";
  const Json whole = add(1004, 2, QStringLiteral("pos-A"), 2);
  const Answer a = server->call("POST", "/v2/order/split/seat", QByteArray());
  ASSERT_EQ(a.status, 200) << a.text().toStdString();
  const Json checks = a.json();
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_EQ(checks[0]["id"], first["id"]);
  EXPECT_EQ(money(checks[0], "subtotalAmount"), 6.95);
  EXPECT_EQ(money(checks[1], "subtotalAmount"), 13.00);
  EXPECT_NEAR(money(checks[0], "totalAmount") + money(checks[1], "totalAmount"), money(whole, "totalAmount"), 0.011);
  const Answer listed = server->call("GET", "/v2/order/split/" + QString::fromStdString(first["id"]), QByteArray());
  EXPECT_EQ(listed.json().size(), 2u) << "the checks are found by the order they came from";
}

// A card approval recorded twice (its answer lost on the way back, the terminal sending it again)
// is one payment and one card charge: the second answer is the order as it is, paid once.
TEST_F(StoreServerOrdersTest, ACardApprovalRecordedTwiceIsOnePayment) {
  create();
  add(1006);  // 5.99
  add(1001);  // 6.95
  const Json approval = Json{{"totalAmount", 8.0}, {"saleAmount", 7.0}, {"tipAmount", 1.0}, {"cardNum", "1111"},
                             {"POSReferenceNumber", "ref-twice"}};
  const Answer first = server->call("POST", "/v2/payment/credit-card", approval);
  ASSERT_EQ(first.status, 200) << first.text().toStdString();
  const Answer again = server->call("POST", "/v2/payment/credit-card", approval);
  ASSERT_EQ(again.status, 200) << again.text().toStdString();
  const Order::Ptr answered = Order::fromJson(again.json());
  ASSERT_EQ(answered->paymentList.size(), 1) << "the same approval is not a second payment";
  EXPECT_DOUBLE_EQ(answered->balanceAmount, Order::fromJson(first.json())->balanceAmount);
  EXPECT_EQ(answered->orderStatus, "open") << "a part paid once leaves the rest to pay";
  EXPECT_EQ(std::llround(answered->balanceAmount * 100), std::llround(answered->totalAmount * 100) - 800)
      << "the total holds the card's tip; the card paid its sale and tip once";
  const QString id = QString::fromStdString(first.json()["id"].get<std::string>());
  const Order::Ptr kept = Order::fromJson(*server->order(id));
  EXPECT_EQ(kept->paymentList.size(), 1);
  const Json charges = server->call("GET", "/api/creditcard/transactions/order", QByteArray()).json();
  EXPECT_EQ(charges.size(), 1u) << "one card charge";
  // An approval that paid the order whole, sent again once it is paid, is answered with the paid
  // order and changes nothing.
  const double balance = answered->balanceAmount;
  const Json rest = Json{{"totalAmount", balance}, {"saleAmount", balance}, {"tipAmount", 0.0}, {"POSReferenceNumber", "ref-rest"}};
  ASSERT_EQ(server->call("POST", "/v2/payment/credit-card", rest).status, 200);
  const Answer late = server->call("POST", "/v2/payment/credit-card", rest);
  ASSERT_EQ(late.status, 200) << late.text().toStdString();
  EXPECT_EQ(Order::fromJson(late.json())->orderStatus, "paid");
  EXPECT_EQ(Order::fromJson(late.json())->paymentList.size(), 2);
  EXPECT_EQ(Order::fromJson(*server->order(id))->paymentList.size(), 2);
  EXPECT_EQ(server->call("GET", "/api/creditcard/transactions/order", QByteArray()).json().size(), 2u);
  // Another approval is another payment.
  create();
  add(1006);
  const Answer other = server->call("POST", "/v2/payment/credit-card",
                                    Json{{"totalAmount", 1.0}, {"saleAmount", 1.0}, {"POSReferenceNumber", "ref-other"}});
  ASSERT_EQ(other.status, 200) << other.text().toStdString();
  EXPECT_EQ(Order::fromJson(other.json())->paymentList.size(), 1);
  EXPECT_NE(QString::fromStdString(other.json()["id"].get<std::string>()), id);
  // A reference another order holds is that order's sale: this order's payment is its own (a
  // terminal whose references repeat across orders must not lose a payment to an older one).
  create();
  add(1006);
  const Json small = Json{{"totalAmount", 3.0}, {"saleAmount", 3.0}, {"tipAmount", 0.0}, {"POSReferenceNumber", "ref-twice"}};
  const Answer repeated = server->call("POST", "/v2/payment/credit-card", small);
  ASSERT_EQ(repeated.status, 200) << repeated.text().toStdString();
  EXPECT_EQ(Order::fromJson(repeated.json())->paymentList.size(), 1);
  EXPECT_NE(QString::fromStdString(repeated.json()["id"].get<std::string>()), id);
  EXPECT_EQ(Order::fromJson(*server->order(id))->paymentList.size(), 2) << "the first order keeps its own";
  // Two cards on one order share its reference: a second sale of other amounts is its own.
  const Answer second = server->call("POST", "/v2/payment/credit-card",
                                     Json{{"totalAmount", 2.0}, {"saleAmount", 2.0}, {"POSReferenceNumber", "ref-twice"}});
  ASSERT_EQ(second.status, 200) << second.text().toStdString();
  EXPECT_EQ(Order::fromJson(second.json())->paymentList.size(), 2);
}

// The guests of an order are its seats: one seat entry per guest besides the shared seat 0, as
// the terminals' seat column reads them; fewer guests leave fewer seats, but never a seat that
// holds a line.
TEST_F(StoreServerOrdersTest, TheGuestsOfAnOrderAreItsSeatsBesideTheSharedOne) {
  create(QStringLiteral("pos-A"), QStringLiteral("order_type=stay&staff=Manager&guests=1&table_name=T3"));
  const auto seats = [](const Json& order) {
    QList<qint64> out;
    for (const Json& seat : order["seatList"]) out << seat["seat"].get<qint64>();
    return out;
  };
  const struct {
    const char* name;
    int guests;
    std::optional<qint64> lineOnSeat;  // a line added on this seat first
    QList<qint64> seats;
  } rows[] = {
      {"three guests", 3, std::nullopt, {0, 1, 2, 3}},
      {"a fourth guest", 4, std::nullopt, {0, 1, 2, 3, 4}},
      {"two guests again", 2, std::nullopt, {0, 1, 2}},
      {"a line on seat 2, then one guest: seat 2 keeps its line", 1, 2, {0, 1, 2}},
      {"no guests: the shared seat", 0, std::nullopt, {0, 2}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.lineOnSeat) add(1001, 1, QStringLiteral("pos-A"), *row.lineOnSeat);
    const Answer a = server->call("POST", QStringLiteral("/api/order/guests?guests=%1").arg(row.guests), QByteArray());
    ASSERT_EQ(a.status, 200) << a.text().toStdString();
    EXPECT_EQ(seats(a.json()), row.seats);
    EXPECT_EQ(a.json()["numOfGuest"].get<qint64>(), row.guests);
    const Order::Ptr order = Order::fromJson(a.json());
    ASSERT_EQ(order->seatList.size(), row.seats.size());
    EXPECT_EQ(order->seatList.first()->seat, 0) << "the shared seat comes first";
    EXPECT_EQ(seats(*server->order(QString::fromStdString(a.json()["id"].get<std::string>()))), row.seats)
        << "the store keeps them";
  }
  const Json order = server->call("GET", "/api/order", QByteArray()).json();
  EXPECT_EQ(std::llround(order["subtotalAmount"].get<double>() * 100), 695) << "the line on seat 2 is kept";
}

}  // namespace

namespace {

// The terminal selects the line added last by its "lastAddedTime" (and opens its options there):
// every new line carries one, later than the line before it.
TEST_F(StoreServerOrdersTest, TheLineAddedLastIsNamedByItsAddedTime) {
  create();
  add(1001);
  QTest::qWait(5);
  const Json order = add(1011);
  QMap<qint64, QDateTime> added;
  for (const Json& seat : order["seatList"])
    for (const Json& line : seat["detailsList"]) {
      ASSERT_TRUE(line.contains("lastAddedTime") && line["lastAddedTime"].is_string()) << line.dump();
      added.insert(line["menuItemID"].get<qint64>(),
                   QDateTime::fromString(QString::fromStdString(line["lastAddedTime"].get<std::string>()), Qt::ISODateWithMs));
    }
  ASSERT_EQ(added.size(), 2);
  EXPECT_GT(added.value(1011), added.value(1001));
}

}  // namespace
