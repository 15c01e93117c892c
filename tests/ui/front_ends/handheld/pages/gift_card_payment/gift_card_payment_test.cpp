// The hand-held gift-card tender: the balance answers of the customer cloud as a table, and
// payments by taps on the payment page, reached from the floor and the order's preview, against
// the fake cloud (the cards' balances) and the local store server (the order and its payments):
// a balance below the amount, a card without funds or unknown, a card that paid on the order
// before, and a cash tap while the gift card's payment is on its way.
#include "ui/front_ends/handheld/pages/gift_card_payment/payment_page_bottom_gift_card_button.h"

#include <QLineEdit>

#include "services/cloud_service/gift_card_balance.h"
#include "ui/front_ends/handheld/dialogs/enter_gift_card.h"
#include "ui/front_ends/handheld/handheld_payment_test_base.h"

using handpos::PaymentPageBottomGiftCardButton;

TEST(HandheldGiftCardBalanceTest, WhatTheCloudsAnswerSays) {
  using O = GiftCardBalance::Outcome;
  const struct {
    const char* what;
    int status;
    QByteArray body;
    O outcome;
    qint64 cents;
  } rows[] = {
      {"a whole number", 200, R"({"data":{"balance":20}})", O::balance, 2000},
      {"a real number", 200, R"({"data":{"balance":12.34}})", O::balance, 1234},
      {"no balance", 200, R"({"data":{}})", O::balance, 0},
      {"a null balance", 200, R"({"data":{"balance":null}})", O::balance, 0},
      {"a balance that is not a number", 200, R"({"data":{"balance":"20"}})", O::notFound, 0},
      {"data that is not an object", 200, R"({"data":[1]})", O::notFound, 0},
      {"a body that is not an object", 200, R"([1,2])", O::notFound, 0},
      {"a body that is not JSON", 200, "not json", O::notFound, 0},
      {"no data", 200, R"({"code":0})", O::failed, 0},
      {"an empty body", 200, "", O::failed, 0},
      {"201", 201, R"({"data":{"balance":20}})", O::failed, 0},
      {"404", 404, R"({"message":"no card"})", O::notFound, 0},
      {"no answer", 0, "", O::notFound, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const GiftCardBalance b = GiftCardBalance::read(row.status, row.body);
    EXPECT_EQ(b.outcome, row.outcome);
    EXPECT_EQ(b.cents, row.cents);
  }
  // The card number as typed is one path segment, whatever it holds.
  EXPECT_EQ(GiftCardBalance::path("c1", "12/34?x=1#", "b 1"), "/api/v1/gift-cards/c1/12%2F34%3Fx%3D1%23?branch_id=b%201");
}

class HandheldGiftCardTest : public HandheldPaymentTest {
 protected:
  void SetUp() override {
    HandheldPaymentTest::SetUp();
    trustCloud(true);
  }
  // The company of the branch the hand-held stored when it started.
  static QString company() {
    const std::optional<Branch> branch = LocalStorage::branch();
    return branch ? branch->companyID.value_or(QString()) : QString();
  }
  // The payment page of the order at `table`, with `typedCents` typed.
  void openButton(qint64 typedCents, const QString& table = QStringLiteral("T1")) {
    ASSERT_NO_FATAL_FAILURE(openPayment(table, typedCents));
    button = qobject_cast<PaymentPageBottomGiftCardButton*>(visibleNamed("PaymentPageBottomGiftCardButton"));
    ASSERT_NE(button, nullptr);
  }
  void balanceIs(const QString& card, FakeReply reply) {
    ASSERT_FALSE(company().isEmpty());
    cloud->reply("GET", "/api/v1/gift-cards/" + company() + "/" + card, std::move(reply));
  }
  void payWith(const QString& card) {
    tapNamed("PaymentPageBottomGiftCardButton");
    ASSERT_TRUE(settleUntil([&] { return visibleNamed("EnterGiftCardField") != nullptr; }));
    qobject_cast<QLineEdit*>(visibleNamed("EnterGiftCardField"))->setText(card);
    tapNamed("EnterGiftCardConfirm");
  }
  QList<FakeRequest> lookups() const { return cloud->requests("GET", "/api/v1/gift-cards/*"); }
  QList<store_server::HttpCall> payments() const { return local->requests("POST", "/v2/payment/gift-card"); }
  // An order made and sent at the store, seated at `table`: a Shrimp Pad Thai and a Beef Chow
  // Fun, 15.95 + 15.50 and 2.79 tax, 34.24 in all.
  Json order(const QString& table = QStringLiteral("T1")) { return makeOrder({1026, 1023}, QStringLiteral("stay"), true, table); }
  QPointer<PaymentPageBottomGiftCardButton> button;
};

// Typed 30 with a balance of 20: 20 is paid, and the toast naming the balance comes after the
// payment is recorded, not before.
TEST_F(HandheldGiftCardTest, ABalanceBelowTheAmountPaysTheBalanceThenSaysSo) {
  order();
  openButton(3000);
  balanceIs("GC-1", FakeReply::json(Json{{"data", {{"balance", 20}}}}));
  // The store server takes its time to record the payment.
  local->faults().delayNext("POST", "/v2/payment/gift-card", 600);
  payWith("GC-1");
  ASSERT_TRUE(settleUntil([&] { return !payments().isEmpty(); }, 10000, 1));
  EXPECT_NE(toast(), PaymentPageBottomGiftCardButton::partlyPaid(2000)) << "not before the payment";
  ASSERT_TRUE(settleUntil([&] { return completeDialogs() == 1; }, 10000, 1)) << alerts().join('|').toStdString();
  EXPECT_EQ(toast(), "Insufficient funds, Account Balance $20.00 is Paid.");
  ASSERT_EQ(lookups().size(), 1);
  EXPECT_EQ(lookups()[0].rawQuery, "branch_id=" + QByteArray(DemoStore::branchId));
  const Json body = lastBody("POST", "/v2/payment/gift-card");
  EXPECT_EQ(body["giftCardNumber"], "GC-1");
  EXPECT_DOUBLE_EQ(body["paidAmount"].get<double>(), 20.0);
  EXPECT_EQ(body["addPaidAmountIfGiftCardIsDuplicate"], false);
  ASSERT_EQ(stored()->paymentList.size(), 1);
  EXPECT_DOUBLE_EQ(stored()->balanceAmount, 14.24) << "20.00 of 34.24 paid";
  EXPECT_DOUBLE_EQ(orderOnScreen()->balanceAmount, 14.24);
}

// A card without funds, an unknown card, an odd answer and a number with a slash: told, nothing
// paid; the number is one segment of the path.
TEST_F(HandheldGiftCardTest, RefusalsPayNothing) {
  order();
  openButton(1000);
  const struct {
    const char* card;
    const char* pathCard;
    FakeReply reply;
    QString alert;
  } rows[] = {
      {"GC-0", "GC-0", FakeReply::json(Json{{"data", {{"balance", 0}}}}), PaymentPageBottomGiftCardButton::kNoFunds},
      {"GC-404", "GC-404", FakeReply::json(Json{{"message", "no"}}, 404), PaymentPageBottomGiftCardButton::kNotFound},
      {"GC-201", "GC-201", FakeReply::json(Json{{"data", {{"balance", 50}}}}, 201), PaymentPageBottomGiftCardButton::kFailed},
      {"GC-NaN", "GC-NaN", FakeReply::json(Json{{"data", {{"balance", "lots"}}}}), PaymentPageBottomGiftCardButton::kNotFound},
      {"12/34", "12%2F34", FakeReply::json(Json{{"data", {{"balance", 0}}}}), PaymentPageBottomGiftCardButton::kNoFunds},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.card);
    cloud->clearRequests();
    balanceIs(row.pathCard, row.reply);
    payWith(row.card);
    ASSERT_TRUE(settleUntil([&] { return alerts().contains(row.alert); }, 10000, 1)) << alerts().join('|').toStdString();
    ASSERT_EQ(lookups().size(), 1);
    EXPECT_EQ(lookups()[0].path, "/api/v1/gift-cards/" + company() + "/" + QString::fromLatin1(row.pathCard));
    closeAlerts();
  }
  EXPECT_TRUE(payments().isEmpty());
  EXPECT_TRUE(stored()->paymentList.isEmpty());
  EXPECT_EQ(completeDialogs(), 0);
}

// A card that paid on the order before: the question first; "Replace Previous" replaces that
// payment and "Add to previous" adds to it.
TEST_F(HandheldGiftCardTest, ARepeatedCardIsReplacedOrAddedAsAnswered) {
  const struct {
    const char* answer;
    bool adds;
    const char* table;
  } rows[] = {{"GiftCardReplacePrevious", false, "T1"}, {"GiftCardAddToPrevious", true, "T2"}};
  for (const auto& row : rows) {
    const char* answer = row.answer;
    const bool adds = row.adds;
    SCOPED_TRACE(answer);
    order(QString::fromLatin1(row.table));
    ask("POST", "/v2/payment/gift-card", Json{{"giftCardNumber", "GC-9"}, {"paidAmount", 10.0}});
    local->faults().clearRequests();
    ASSERT_NO_FATAL_FAILURE(openButton(500, QString::fromLatin1(row.table)));
    balanceIs("GC-9", FakeReply::json(Json{{"data", {{"balance", 50}}}}));
    payWith("GC-9");
    ASSERT_TRUE(settleUntil([&] { return visibleNamed("GiftCardRepeatNotice") != nullptr; }, 10000, 1));
    EXPECT_TRUE(payments().isEmpty());
    EXPECT_TRUE(button->payAction()->isRunning()) << "the tender is still under way";
    screenshot("gift_card_repeat_notice");
    tapNamed(answer);
    ASSERT_TRUE(settleUntil([&] { return completeDialogs() == 1; }, 10000, 1)) << alerts().join('|').toStdString();
    const Json body = lastBody("POST", "/v2/payment/gift-card");
    EXPECT_EQ(body["addPaidAmountIfGiftCardIsDuplicate"], adds);
    EXPECT_DOUBLE_EQ(body["paidAmount"].get<double>(), 5.0);
    // The card's one payment at the store: replaced by the 5.00, or 10.00 and 5.00.
    ASSERT_EQ(stored()->paymentList.size(), 1);
    EXPECT_DOUBLE_EQ(stored()->paymentList.first().paidAmount, adds ? 15.0 : 5.0);
    ASSERT_NO_FATAL_FAILURE(closeHandheld());
  }
}

// Nothing typed: the lookup runs, then nothing is paid and nothing said; the dialog confirmed
// empty asks nothing at all.
TEST_F(HandheldGiftCardTest, NothingTypedPaysNothing) {
  order();
  openButton(0);
  payWith("");
  settleFor(200);
  EXPECT_TRUE(lookups().isEmpty());
  balanceIs("GC-1", FakeReply::json(Json{{"data", {{"balance", 20}}}}));
  payWith("GC-1");
  ASSERT_TRUE(settleUntil([&] { return lookups().size() == 1; }, 10000, 1));
  ASSERT_TRUE(settleUntil([&] { return !button->payAction()->isRunning(); }, 10000, 1));
  EXPECT_TRUE(alerts().isEmpty());
  EXPECT_TRUE(payments().isEmpty());
  EXPECT_TRUE(stored()->paymentList.isEmpty());
  EXPECT_EQ(completeDialogs(), 0);
}

// A tap on Cash while the gift card's payment is on its way, where Cash shows on the screen:
// the gift card pays, the cash pays nothing, and the completion shows once.
TEST_F(HandheldGiftCardTest, ACashTapWhileTheGiftCardIsRecordedPaysNothingMore) {
  order();
  openButton(1000);
  balanceIs("GC-1", FakeReply::json(Json{{"data", {{"balance", 50}}}}));
  local->faults().delayNext("POST", "/v2/payment/gift-card", 800);
  payWith("GC-1");
  ASSERT_TRUE(settleUntil([&] { return !payments().isEmpty(); }, 10000, 1));
  ASSERT_TRUE(button->payAction()->isRunning()) << "the gift card's payment is still on its way";
  screenshot("gift_card_recording");
  tapOnScreen("PaymentPageBottomCashButton");
  tapOnScreen("PaymentPageBottomTender0");
  ASSERT_TRUE(settleUntil([&] { return completeDialogs() == 1; }, 10000, 1)) << alerts().join('|').toStdString();
  settleFor(500);
  EXPECT_FALSE(masked()) << "the payment's mask went with the store's answer";
  screenshot("gift_card_complete");
  EXPECT_TRUE(local->requests("POST", "/v2/payment/cash").isEmpty()) << "no cash paid beside the gift card";
  ASSERT_EQ(payments().size(), 1);
  ASSERT_EQ(stored()->paymentList.size(), 1);
  EXPECT_EQ(stored()->paymentList.first().paymentType, "gift card");
  EXPECT_DOUBLE_EQ(stored()->balanceAmount, 24.24);
  EXPECT_EQ(completeDialogs(), 1);
}
