#include "ui/front_ends/landscape/pages/payment_page/payment_pane_test_support.h"
#include "support/order_json.h"

#include "ui/front_ends/landscape/pages/payment_page/widgets/cash_view.h"

using landscape::CashView;

namespace {

Order cashOrder(double subtotal, double total, double balance, Json taxes = Json::array(), bool paidBefore = false) {
  Json o = order_json::order("o1");
  o["subtotalAmount"] = subtotal;
  o["totalAmount"] = total;
  o["balanceAmount"] = balance;
  o["taxList"] = std::move(taxes);
  if (paidBefore) o["paymentList"] = Json::array({Json{{"paymentType", "cash"}, {"paidAmount", 1.0}}});
  return *Order::fromJson(o);
}

Json tax(const char* name, double rate) { return Json{{"name", name}, {"taxRate", rate}, {"amount", 0}}; }

}  // namespace

// The balance rounded up to each note, each amount once, at most five buttons (four beside the
// cash-price button).
TEST(CashViewAmounts, QuickCashButtons) {
  struct Row {
    const char* name;
    qint64 balance;
    bool cashPrice;
    QList<qint64> amounts;
  };
  const QList<Row> rows = {
      {"12.34", 1234, false, {1300, 1500, 2000, 5000, 10000}},
      {"12.34 beside the cash price", 1234, true, {1300, 1500, 2000, 5000}},
      {"exactly 20", 2000, false, {2000, 5000, 10000}},
      {"1,234.56", 123456, false, {123500, 124000, 125000, 130000}},
      {"nothing left", 0, false, {0}},
      {"one cent", 1, false, {100, 500, 1000, 2000, 5000}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CashView::quickCashCents(row.balance, row.cashPrice), row.amounts);
  }
}

// The cash price: the total less the discount and the taxes on it, the discount read by its
// flag (a percentage of the subtotal or a fixed amount), a service tax left whole, never below
// 0, at most the balance.
TEST(CashViewAmounts, CashPrice) {
  struct Row {
    const char* name;
    qint64 adjustment;
    double value;
    qint64 flag;
    Order order;
    qint64 price;
  };
  const Json taxes = Json::array({tax("State Tax", 8), tax("Service Tax", 10)});
  const QList<Row> rows = {
      // 3 % of 100.00 is 3.00; the state tax on it 0.24; the service tax takes nothing off.
      {"percentage", 1, 3, 0, cashOrder(100, 118, 118, taxes), 11476},
      // A fixed 5.00 off, with 8 % of it (0.40) in tax.
      {"fixed amount by its flag", 1, 5, 1, cashOrder(100, 118, 118, taxes), 11260},
      {"at most the balance", 1, 3, 0, cashOrder(100, 118, 50, taxes), 5000},
      {"never below zero", 1, 500, 1, cashOrder(100, 118, 118, taxes), 0},
      {"card surcharge store", 0, 3, 0, cashOrder(100, 118, 118, taxes), 0},
      {"neither", 2, 3, 0, cashOrder(100, 118, 118, taxes), 0},
      {"taxes rounded one by one", 1, 10, 0, cashOrder(10.05, 11.00, 11.00, Json::array({tax("A", 4.5), tax("B", 4.5)})), 989},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TipsSetting tips;
    tips.paymentAdjustmentType = row.adjustment;
    tips.cashDiscountValue = row.value;
    tips.cashDiscountFlag = row.flag;
    EXPECT_EQ(CashView::cashPriceCents(row.order, tips), row.price);
  }
  EXPECT_EQ(CashView::cashPriceCents(cashOrder(100, 118, 118), std::nullopt), 0);
  EXPECT_TRUE(CashView::showsCashPrice(cashOrder(100, 118, 118), 11476));
  EXPECT_FALSE(CashView::showsCashPrice(cashOrder(100, 118, 118, Json::array(), true), 11476));
  EXPECT_FALSE(CashView::showsCashPrice(cashOrder(100, 118, 118), 0));
}
