// A check split by dish on the hand-held and each part paid by taps: the first by card with a
// tip on the built-in reader, the second by gift card, against the fake store server, the fake
// cloud and the fake reader.
#include <QLineEdit>

#include "ui/front_ends/handheld/dialogs/credit_card_receipt_page.h"
#include "ui/front_ends/handheld/handheld_payment_test_base.h"
#include "ui/front_ends/handheld/pages/card_payment_page/credit_card_payment_page.h"
#include "ui/front_ends/handheld/pages/card_payment_page/payment_page_bottom_credit_card_button.h"
#include "ui/front_ends/handheld/pages/gift_card_payment/payment_page_bottom_gift_card_button.h"
#include "ui/front_ends/handheld/pages/split_check_page/split_check_page.h"

namespace {

Json hhPayLine(const char* id, double amount) {
  return Json{{"id", id},           {"menuID", 1},          {"menuItemID", 1001},    {"quantity", 1},
              {"price", amount},    {"subtotalAmount", amount}, {"sendStatus", "sent"}, {"orderType", "stay"},
              {"breakLine", false}};
}

Json hhPayOrder(const char* id, Json lines, double total) {
  Json o = FakeStoreServer::newOrder(id);
  o["orderType"] = "stay";
  o["tableName"] = "A1";
  o["sequenceNumber"] = 41;
  o["seatList"] = Json::array({Json{{"seat", 0}, {"detailsList", std::move(lines)}}});
  for (const char* k : {"subtotalAmount", "preDiscountSubtotalAmount", "totalAmount", "balanceAmount"}) o[k] = total;
  o["tipsAmount"] = 0;
  o["orderStatus"] = "open";
  return o;
}

}  // namespace

class HandheldSplitAndPayTest : public HandheldPaymentTest {
 protected:
  void SetUp() override {
    HandheldPaymentTest::SetUp();
    usePaxReader();
    trustCloud(true);
    // The store server makes one check per list of the request, of the lines it names.
    server->handle("POST", "/v2/order/split/item", [this](const FakeRequest& r) {
      const Json body = r.json();
      Json checks = Json::array();
      int n = 0;
      for (const Json& list : body["splits"]) {
        ++n;
        Json lines = Json::array();
        double total = 0;
        for (const Json& unit : list) {
          const std::string id = unit["id"];
          const double amount = id == "a" ? 12.0 : 8.0;
          lines.push_back(hhPayLine(id.c_str(), amount));
          total += amount;
        }
        const std::string checkId = "s1-" + std::to_string(n);
        Json check = hhPayOrder(checkId.c_str(), lines, total);
        check["orderGroupID"] = "g1";
        check["orderGroupSequenceNumber"] = n;
        server->putOrder(check);
        checks.push_back(check);
      }
      return FakeReply::json(checks);
    });
  }
  // The payment page as far as this test needs it: the check on screen, locked here, with the
  // card and gift-card buttons.
  void payPage(const QString& checkId, qint64 typedCents) {
    showOrder(*server->order(checkId));
    auto* page = new QWidget;
    page->setObjectName("HandheldTestPayment");
    auto* column = new QVBoxLayout(page);
    column->addStretch(1);
    column->addWidget(new handpos::PaymentPageBottomCreditCardButton([] { return 0; }, [this] { ++completions; }));
    column->addWidget(new handpos::PaymentPageBottomGiftCardButton([typedCents] { return typedCents; }, [this] { ++completions; }));
    nav()->pushWidget(page, RouteSettings::named(QStringLiteral("/test-payment")));
    settleFor(50);
  }
  int completions = 0;
};

TEST_F(HandheldSplitAndPayTest, ACheckSplitByDishIsPaidPartByPartByTaps) {
  openWith(new QWidget);
  showOrder(hhPayOrder("s1", Json::array({hhPayLine("a", 12), hhPayLine("b", 8)}), 20));
  nav()->pushRoute(RouteSettings::named(handpos::SplitCheckPage::kRoute));
  ASSERT_TRUE(settleUntil([&] { return page<handpos::SplitCheckPage>() != nullptr; }));
  tapNamed("SplitTab-byDish");
  tapNamed("SplitDishUnit-0");
  tapNamed("SplitDishCheck");
  tapNamed("SplitDishTab-2");
  tapNamed("SplitDishUnit-1");
  tapNamed("SplitDishCheck");
  tapNamed("SplitCheckSplitOnly");
  settleFor(handpos::SplitCheckPage::kSplitDelayMs + 20);
  ASSERT_TRUE(settleUntil([&] { return topPath() == "/payment"; }));

  // The first check, 12.00, by card with the first suggested tip.
  payPage("s1-1", 0);
  tapNamed("PaymentPageBottomCreditCardButton");
  ASSERT_TRUE(settleUntil([&] { return page<handpos::CreditCardPaymentPage>() != nullptr; }));
  tapNamed("TipSuggestion-0");
  const qint64 tip = page<handpos::CreditCardPaymentPage>()->selectedTip().value_or(0);
  EXPECT_GT(tip, 0);
  reader->standing = FakePaxReader::approval(1200 + tip, tip);
  tapNamed("TipProceed");
  settleFor(handpos::CreditCardPaymentPage::kConfirmDelayMs + 20);
  ASSERT_TRUE(settleUntil([&] { return page<handpos::CreditCardReceiptPage>() != nullptr; })) << alerts().join('|').toStdString();
  tapNamed("ReceiptOption-noReceipt");
  ASSERT_TRUE(settleUntil([&] { return completions == 1; }));
  ASSERT_EQ(reader->sales.size(), 1);
  EXPECT_EQ(reader->sales[0]["saleAmount"], "1200");
  EXPECT_EQ(reader->sales[0]["tipAmount"], std::to_string(tip));
  EXPECT_EQ(reader->sales[0]["ticketNum"], "41-1") << "the first check of the group";
  EXPECT_EQ((*server->order("s1-1"))["orderStatus"], "paid");
  nav()->pop();
  settleFor(50);

  // The second, 8.00, by gift card.
  ASSERT_FALSE(LocalStorage::branch()->companyID.value_or(QString()).isEmpty());
  cloud->reply("GET", "/api/v1/gift-cards/" + *LocalStorage::branch()->companyID + "/GC-7",
               FakeReply::json(Json{{"data", {{"balance", 50}}}}));
  payPage("s1-2", 800);
  tapNamed("PaymentPageBottomGiftCardButton");
  ASSERT_TRUE(settleUntil([&] { return visibleNamed("EnterGiftCardField") != nullptr; }));
  qobject_cast<QLineEdit*>(visibleNamed("EnterGiftCardField"))->setText("GC-7");
  tapNamed("EnterGiftCardConfirm");
  ASSERT_TRUE(settleUntil([&] { return completions == 2; }, 10000, 1)) << alerts().join('|').toStdString();
  EXPECT_EQ((*server->order("s1-2"))["orderStatus"], "paid");
  screenshot("split_and_paid");
}
