#include <gtest/gtest.h>

#include "models/order/order.h"
#include "support/fake_store_server.h"
#include "ui/front_ends/landscape/pages/payment_page/widgets/account_tenders.h"
#include "ui/front_ends/landscape/pages/payment_page/widgets/card_tender.h"

using landscape::AccountTenders;
using landscape::CardCharge;
using landscape::CardTender;

namespace {

// An order with tips and gratuity, part of the tip already carried by an earlier card payment.
Order tippedOrder(double tips, double tipsPaid = 0, double gratuity = 0) {
  Json o = FakeStoreServer::newOrder("o1");
  o["tipsAmount"] = tips;
  o["gratutityAmount"] = gratuity;
  o["totalAmount"] = 100;
  o["balanceAmount"] = 100;
  if (tipsPaid > 0)
    o["paymentList"] = Json::array({Json{{"paymentType", "credit"}, {"paidAmount", 10.0}, {"tipsAmount", tipsPaid}}});
  return *Order::fromJson(o);
}

TipsSetting surcharge(double value, qint64 flag = 0, bool displayOnly = false, qint64 adjustment = 0) {
  TipsSetting tips;
  tips.paymentAdjustmentType = adjustment;
  tips.ccSurchargeValue = value;
  tips.ccSurchargeFlag = flag;
  tips.ccSurchargeDisplayOnly = displayOnly;
  return tips;
}

}  // namespace

// What a card sale and a capture ask of the terminal. The percentage is taken on what is
// charged beside the tip part actually charged and the gratuity, so it is never negative: 2.00
// with 5.00 of tip left gives a tip part of 2.00 and no surcharge (not -0.09).
TEST(CardTenderCharge, SaleAndCapture) {
  struct Row {
    const char* name;
    qint64 amount;
    Order order;
    std::optional<TipsSetting> tips;
    CardCharge sale;
    CardCharge capture;
  };
  const QList<Row> rows = {
      {"3 % beside a 5.00 tip", 5000, tippedOrder(5), surcharge(3), {4635, 500, 135}, {4635, 500, 135}},
      {"the tip part is at most the amount", 200, tippedOrder(5), surcharge(3), {0, 200, 0}, {0, 200, 0}},
      {"tip already carried by a payment", 5000, tippedOrder(5, 5), surcharge(3), {5150, 0, 150}, {5150, 0, 150}},
      {"gratuity is not surcharged", 5000, tippedOrder(0, 0, 10), surcharge(3), {5120, 0, 120}, {5120, 0, 120}},
      // 78.30 at 3 % is 2.349: cut on a sale, rounded on a capture.
      {"cut and rounded", 7830, tippedOrder(0), surcharge(3), {8064, 0, 234}, {8065, 0, 235}},
      {"fixed amount", 5000, tippedOrder(5), surcharge(2.5, 1), {4750, 500, 250}, {4750, 500, 250}},
      {"shown only: neither sale nor capture", 5000, tippedOrder(5), surcharge(3, 0, true), {4500, 500, 0}, {4500, 500, 0}},
      {"cash discount store", 5000, tippedOrder(5), surcharge(3, 0, false, 1), {4500, 500, 0}, {4500, 500, 0}},
      {"no tips setting", 5000, tippedOrder(0), std::nullopt, {5000, 0, 0}, {5000, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CardCharge sale = CardTender::saleCharge(row.amount, row.order, row.tips);
    EXPECT_EQ(sale.amountCents, row.sale.amountCents);
    EXPECT_EQ(sale.tipCents, row.sale.tipCents);
    EXPECT_EQ(sale.surchargeCents, row.sale.surchargeCents);
    const CardCharge capture = CardTender::captureCharge(row.amount, row.order, row.tips);
    EXPECT_EQ(capture.amountCents, row.capture.amountCents);
    EXPECT_EQ(capture.tipCents, row.capture.tipCents);
    EXPECT_EQ(capture.surchargeCents, row.capture.surchargeCents);
  }
}

TEST(CardTenderCharge, ReferenceIsTheHexTimeWithoutItsFirstDigit) {
  const qint64 micros = 1797400000000000LL;
  const QString hex = QString::number(micros, 16);
  EXPECT_EQ(CardTender::chargeReference(micros), hex.mid(1, 12));
  EXPECT_EQ(CardTender::chargeReference(micros).size(), 12);
}

// An account charge is capped at the credit the alert names, then added to an earlier payment
// of the same account when the cashier chooses so.
TEST(AccountTenderCharge, CappedAndAdded) {
  struct Row {
    const char* name;
    qint64 amount, available;
    std::optional<qint64> previous;
    bool add;
    qint64 sent;
  };
  const QList<Row> rows = {
      {"within the credit", 1500, 3000, std::nullopt, false, 1500},
      {"capped at the credit", 5000, 3000, std::nullopt, false, 3000},
      {"added to previous", 1500, 3000, 2000, true, 3500},
      {"replacing previous", 1500, 3000, 2000, false, 1500},
      {"capped, then added", 5000, 3000, 2000, true, 5000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(AccountTenders::accountChargeCents(row.amount, row.available, row.previous, row.add), row.sent);
  }
  EXPECT_EQ(AccountTenders::remainingBalanceText(3000), "Insufficient funds, Remaining balance of $30.00 is Paid.");
  EXPECT_EQ(AccountTenders::giftCardShortText(12.5), "Insufficient funds, Account Balance 12.5 is Paid.");
  EXPECT_EQ(AccountTenders::giftCardShortText(10), "Insufficient funds, Account Balance 10.0 is Paid.");
  EXPECT_EQ(AccountTenders::existingPaymentQuestion(false, 1500),
            "A house account payment is already associated with this order. How would you like to proceed with the "
            "new charge ($15.00)?");
}

// Which charges may go to a terminal, worked out from the balance and the tip still open, as the
// main tender and the customer window's tip step do: a balance of tip alone is charged as the
// tip; a sale part below zero (the balance below the open tip) or a total of zero never is.
TEST(CardTenderCharge, WhatMayBeCharged) {
  const struct {
    const char* name;
    qint64 amount;  // the amount to charge, tip included
    Order order;
    bool chargeable;
  } rows[] = {
      {"a sale with its tip", 5000, tippedOrder(5), true},
      {"a sale without tip", 5000, tippedOrder(0), true},
      {"the balance is the tip alone", 500, tippedOrder(5), true},
      {"the balance is part of the tip", 200, tippedOrder(5), true},
      {"nothing at all", 0, tippedOrder(5), false},
      {"nothing and no tip", 0, tippedOrder(0), false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const CardCharge sale = CardTender::saleCharge(row.amount, row.order, std::nullopt);
    EXPECT_EQ(CardTender::chargeable(sale.amountCents, sale.tipCents), row.chargeable);
  }
  // The customer window's charge base is the balance less the open tip, so it can fall below zero.
  const struct {
    const char* name;
    qint64 sale, tip;
    bool chargeable;
  } parts[] = {
      {"balance 3.00 below an open tip of 5.00", -200, 500, false},
      {"balance equal to the open tip", 0, 500, true},
      {"a sale part and no tip", 1, 0, true},
      {"zero and zero", 0, 0, false},
      {"a negative total", -500, 0, false},
  };
  for (const auto& row : parts) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CardTender::chargeable(row.sale, row.tip), row.chargeable);
  }
}
