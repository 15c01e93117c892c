// A check split by dish on the hand-held and each part paid by taps on the payment page the split
// opens: the first by card with a tip on the built-in reader, the second by gift card, against
// the local store server (which splits the order and takes the payments), the fake cloud and the
// fake reader.
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

#include "ui/front_ends/handheld/dialogs/credit_card_receipt_page.h"
#include "ui/front_ends/handheld/handheld_payment_test_base.h"
#include "ui/front_ends/handheld/pages/card_payment_page/credit_card_payment_page.h"
#include "ui/front_ends/handheld/pages/card_payment_page/payment_page_bottom_credit_card_button.h"
#include "ui/front_ends/handheld/pages/gift_card_payment/payment_page_bottom_gift_card_button.h"
#include "ui/front_ends/handheld/pages/payment_page/payment_page.h"
#include "ui/front_ends/handheld/pages/payment_page/payment_page_bottom.h"
#include "ui/front_ends/handheld/pages/split_check_page/split_check_page.h"

class HandheldSplitAndPayTest : public HandheldPaymentTest {
 protected:
  void SetUp() override {
    HandheldPaymentTest::SetUp();
    usePaxReader();
    trustCloud(true);
  }
  // The checks the store split the order `id` into, by their number in the group.
  QList<Json> checks() const {
    QList<Json> out;
    for (const Json& o : local->server->orders().orders())
      if (o.value("orderGroupID", Json()) == Json(groupId.toStdString()) && o.value("orderStatus", std::string()) != "combined")
        out.append(o);
    std::sort(out.begin(), out.end(), [](const Json& a, const Json& b) {
      return a.value("orderGroupSequenceNumber", qint64(0)) < b.value("orderGroupSequenceNumber", qint64(0));
    });
    return out;
  }
  // The payment page's bottom panel shows the check `checkId`.
  bool showsCheck(const std::string& checkId) const {
    auto* payment = page<handpos::PaymentPage>();
    return payment && payment->bottom() && payment->bottom()->isVisible() &&
           payment->bottom()->objectName() == QString::fromStdString(checkId) + "-PaymentPageBottom" && orderOnScreen() &&
           orderOnScreen()->id == QString::fromStdString(checkId);
  }
  QString status(const Json& check) const {
    const std::optional<Json> o = local->order(QString::fromStdString(check["id"].get<std::string>()));
    return o ? QString::fromStdString(o->value("orderStatus", std::string())) : QString();
  }
  QString groupId;
};

TEST_F(HandheldSplitAndPayTest, ACheckSplitByDishIsPaidPartByPartByTaps) {
  openWith(new QWidget);
  // A stay order of a Spring Rolls (6.95 + 0.62 tax) and a Scallion Pancake (7.25 + 0.64 tax),
  // made and sent at the store.
  showOrder(makeOrder({1001, 1003}, QStringLiteral("stay")));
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
  groupId = QString::fromStdString(local->order(id).value_or(Json::object()).value("orderGroupID", std::string()));
  ASSERT_FALSE(groupId.isEmpty()) << "the order was split at the store";
  const QList<Json> split = checks();
  ASSERT_EQ(split.size(), 2);
  EXPECT_DOUBLE_EQ(split[0]["totalAmount"].get<double>(), 7.57);
  EXPECT_DOUBLE_EQ(split[1]["totalAmount"].get<double>(), 7.89);

  // The first check, 7.57, by card with the first suggested tip, on the page the split opened.
  ASSERT_TRUE(settleUntil([&] { return showsCheck(split[0]["id"].get<std::string>()); }));
  screenshot("split_pay_first_check");
  tapNamed("PaymentPageBottomCreditCardButton");
  ASSERT_TRUE(settleUntil([&] { return page<handpos::CreditCardPaymentPage>() != nullptr; }));
  tapNamed("TipSuggestion-0");
  const qint64 tip = page<handpos::CreditCardPaymentPage>()->selectedTip().value_or(0);
  EXPECT_GT(tip, 0);
  reader->standing = FakePaxReader::approval(757 + tip, tip);
  tapNamed("TipProceed");
  settleFor(handpos::CreditCardPaymentPage::kConfirmDelayMs + 20);
  ASSERT_TRUE(settleUntil([&] { return page<handpos::CreditCardReceiptPage>() != nullptr; })) << alerts().join('|').toStdString();
  tapNamed("ReceiptOption-noReceipt");
  ASSERT_TRUE(settleUntil([&] { return completeDialogs() == 1; })) << alerts().join('|').toStdString();
  ASSERT_EQ(reader->sales.size(), 1);
  EXPECT_EQ(reader->sales[0]["saleAmount"], "757");
  EXPECT_EQ(reader->sales[0]["tipAmount"], std::to_string(tip));
  EXPECT_EQ(reader->sales[0]["ticketNum"],
            std::to_string(split[0]["sequenceNumber"].get<qint64>()) + "-" + std::to_string(split[0]["orderGroupSequenceNumber"].get<qint64>()))
      << "the first check of the group";
  EXPECT_EQ(status(split[0]), "paid");
  EXPECT_EQ(status(split[1]), "open");
  screenshot("split_first_check_paid");
  // The complete dialog's way on: the next open check comes on screen.
  tapNamed("PaymentCompleteDialog_nextPayment");
  ASSERT_TRUE(settleUntil([&] { return completeDialogs() == 0 && showsCheck(split[1]["id"].get<std::string>()); }))
      << (orderOnScreen() ? orderOnScreen()->id.toStdString() : std::string("no order"));

  // The second, 7.89, by gift card, typed on the pad.
  ASSERT_FALSE(LocalStorage::branch()->companyID.value_or(QString()).isEmpty());
  cloud->reply("GET", "/api/v1/gift-cards/" + *LocalStorage::branch()->companyID + "/GC-7",
               FakeReply::json(Json{{"data", {{"balance", 50}}}}));
  for (const char* k : {"7", "8", "9"}) tapNamed(QStringLiteral("PaymentPageBottomNumberPadKey_") + k);
  tapNamed("PaymentPageBottomGiftCardButton");
  ASSERT_TRUE(settleUntil([&] { return visibleNamed("EnterGiftCardField") != nullptr; }));
  qobject_cast<QLineEdit*>(visibleNamed("EnterGiftCardField"))->setText("GC-7");
  tapNamed("EnterGiftCardConfirm");
  ASSERT_TRUE(settleUntil([&] { return completeDialogs() == 1; }, 10000, 1)) << alerts().join('|').toStdString();
  EXPECT_EQ(status(split[1]), "paid");
  EXPECT_EQ(status(split[0]), "paid") << "each check paid once";
  EXPECT_EQ(local->requests("POST", "/v2/payment/credit-card").size(), 1);
  EXPECT_EQ(local->requests("POST", "/v2/payment/gift-card").size(), 1);
  EXPECT_EQ(reader->sales.size(), 1);
  EXPECT_TRUE(settleUntil([&] { return !masked(); })) << "nothing left masking the complete dialog";
  screenshot("split_and_paid");
}

// A Card tap the moment the split opens the payment page, before the page has put the first
// check on screen: the sale asks the reader for that check's balance, never the unsplit total.
TEST_F(HandheldSplitAndPayTest, ACardTapRightAfterTheSplitChargesTheCheck) {
  openWith(new QWidget);
  showOrder(makeOrder({1001, 1003}, QStringLiteral("stay")));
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
  ASSERT_TRUE(settleUntil([&] { return topPath() == "/payment" && visibleNamed("PaymentPageBottomCreditCardButton"); }));
  groupId = QString::fromStdString(local->order(id).value_or(Json::object()).value("orderGroupID", std::string()));
  const QList<Json> split = checks();
  ASSERT_EQ(split.size(), 2);
  reader->standing = FakePaxReader::approval(757);

  // At once: the page's own load of the checks has not answered yet.
  tapNamed("PaymentPageBottomCreditCardButton");
  ASSERT_TRUE(settleUntil([&] { return page<handpos::CreditCardPaymentPage>() != nullptr; }));
  EXPECT_EQ(page<handpos::CreditCardPaymentPage>()->findChild<QLabel*>("TipPageTotal")->text(), "Total: $7.57");
  tapNamed("TipSkip");
  settleFor(handpos::CreditCardPaymentPage::kConfirmDelayMs + 20);
  ASSERT_TRUE(settleUntil([&] { return !reader->sales.isEmpty(); })) << alerts().join('|').toStdString();
  ASSERT_TRUE(settleUntil([&] { return page<handpos::CreditCardReceiptPage>() != nullptr; })) << alerts().join('|').toStdString();
  ASSERT_EQ(reader->sales.size(), 1);
  EXPECT_EQ(reader->sales[0]["saleAmount"], "757") << "the first check's balance, not the order's 1546";
  EXPECT_EQ(status(split[0]), "paid");
  EXPECT_EQ(status(split[1]), "open");
}
