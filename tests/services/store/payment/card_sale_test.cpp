// What a card pays of an order: the rows of card_sale_cases.h.
#include "services/store/payment/card_sale.h"

#include <gtest/gtest.h>

#include "support/card_sale_cases.h"

namespace {

double dollars(qint64 cents) { return double(cents) / 100.0; }

// The order as the store server answers it for the row.
Order orderOf(const CardSaleOrder& row) {
  Order order;
  order.id = QStringLiteral("o-card-sale");
  order.orderStatus = row.balance > 0 ? QStringLiteral("open") : QStringLiteral("paid");
  order.subtotalAmount = dollars(row.subtotal);
  order.totalTaxAmount = dollars(row.tax);
  order.totalAmount = dollars(row.total);
  order.paidAmount = dollars(row.paid);
  order.balanceAmount = dollars(row.balance);
  order.tipsAmount = dollars(row.tips);
  order.gratutityAmount = dollars(row.gratuity);
  order.totalDiscountAmount = dollars(row.subtotal + row.tax - (row.total - row.tips - row.gratuity));
  if (row.paid > 0) {
    PaymentDetail earlier;
    earlier.paymentType = row.tipsCarried > 0 ? QStringLiteral("credit") : QStringLiteral("cash");
    earlier.paidAmount = dollars(row.paid);
    earlier.tipsAmount = dollars(row.tipsCarried);
    order.paymentList.append(earlier);
  }
  return order;
}

std::optional<TipsSetting> settingOf(const CardSaleSurcharge& surcharge) {
  if (surcharge.kind == SurchargeKind::none) return std::nullopt;
  TipsSetting setting;
  setting.ccSurchargeValue = surcharge.value;
  setting.ccSurchargeFlag = surcharge.kind == SurchargeKind::flat ? 1 : 0;
  setting.ccSurchargeDisplayOnly = surcharge.kind == SurchargeKind::displayOnly;
  setting.paymentAdjustmentType = surcharge.kind == SurchargeKind::cashDiscountStore ? 1 : 0;
  return setting;
}

}  // namespace

TEST(CardSaleChargeTest, TheRows) {
  for (const CardSaleCase& row : kCardSaleCases) {
    SCOPED_TRACE(row.name);
    const CardCharge charge = CardSale::chargeOf(orderOf(row.order), row.typed, row.pageTip, settingOf(row.surcharge));
    EXPECT_EQ(charge.baseCents, row.base);
    EXPECT_EQ(charge.tipCents, row.tip);
    EXPECT_EQ(charge.surchargeCents, row.surchargeCents);
    EXPECT_EQ(charge.amountCents(), row.base + row.tip + row.surchargeCents);
  }
}

// A deposit order pays its deposit less what was paid of it, whatever its balance.
TEST(CardSaleChargeTest, ADepositOrderPaysTheDepositLeft) {
  Order order = orderOf(kDiscounted);
  order.orderType = QStringLiteral("open");
  order.depositAmount = 20.00;
  order.paidAmount = 5.00;
  const CardCharge charge = CardSale::chargeOf(order, std::nullopt, std::nullopt, std::nullopt);
  EXPECT_EQ(charge.baseCents, 1500);
  EXPECT_EQ(charge.tipCents, 0);
}

// Binary fractions never move a cent: 3 % of every balance from $0.01 to $200.00 is the exact
// product rounded half up.
TEST(CardSaleChargeTest, PercentageIsRoundedOnceAndExactly) {
  TipsSetting setting;
  setting.ccSurchargeValue = 3;
  for (qint64 cents = 1; cents <= 20000; ++cents) {
    Order order;
    order.balanceAmount = dollars(cents);
    const CardCharge charge = CardSale::chargeOf(order, std::nullopt, std::nullopt, setting);
    ASSERT_EQ(charge.surchargeCents, (cents * 3 + 50) / 100) << cents;
  }
}

// The invoice number a sale carries: the sequence number, the split group, and the count of card
// payments already on the order.
TEST(CardSaleChargeTest, InvoiceNumbers) {
  const auto numbered = [](std::optional<qint64> group, int cardPayments, int cashPayments) {
    Order order;
    order.id = QStringLiteral("o1");
    order.sequenceNumber = 27;
    order.orderGroupSequenceNumber = group;
    PaymentDetail card;
    card.paymentType = QStringLiteral("credit");
    PaymentDetail cash;
    cash.paymentType = QStringLiteral("cash");
    for (int i = 0; i < cardPayments; ++i) order.paymentList.append(card);
    for (int i = 0; i < cashPayments; ++i) order.paymentList.append(cash);
    return CardSale::invoiceNumberOf(order);
  };
  EXPECT_EQ(numbered(std::nullopt, 0, 0), "27");
  EXPECT_EQ(numbered(std::nullopt, 1, 2), "27-1");
  EXPECT_EQ(numbered(2, 0, 0), "27-2");
  EXPECT_EQ(numbered(3, 0, 1), "27-3");
  EXPECT_EQ(numbered(3, 1, 0), "27-3-1");
  EXPECT_EQ(numbered(3, 2, 0), "27-3-2");
  Order unnumbered;
  unnumbered.id = QStringLiteral("o-7");
  EXPECT_EQ(CardSale::invoiceNumberOf(unnumbered), "o-7");
}
