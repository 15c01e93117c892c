/*
 * Writes the money part of the receipt: subtotal, adjustments, taxes, total, card and cash prices,
 * payments and the closing state. writeTotals sets the order and calls writeDualPricing between
 * the total and the payments. Nearly all amounts come ready from the order and are only shown; the
 * surcharge and cash discount are worked out here. Rows go through one helper so that labels and
 * amounts line up.
 */
#include "extensions/double_extension.h"
#include "receipt_generator/receipts/receipt_cells.h"
#include "receipt_generator/receipts/kitchen_ticket_text.h"
#include "receipt_generator/receipts/sales_receipt_parts.h"

using namespace ReceiptCells;

namespace SalesReceiptParts {

namespace {

// Right-aligned and 0.65 wide, which puts the label next to its amount; the subtotal row uses it
// directly because it has a third cell.
ReceiptLine caption(const QString& value, qint64 size) { return right(value, size).setWidth(0.65); }

void row(const Context& c, const QString& label, const QString& amount, qint64 size, bool strong = false) {
  ReceiptLine left = caption(label, size);
  ReceiptLine value = right(amount, size);
  if (strong) {
    left.setFontWeight();
    value.setFontWeight();
  }
  c.b.write2(left, value);
}

}  // namespace

// These captions are the dual-price table's own: language 2 is traditional and 3
// simplified Chinese here, unlike the order-type captions.
QString cardPriceCaption(qint64 languageId) {
  // Any other language id falls through to the English caption.
  if (languageId == 3) return QStringLiteral("信用卡费用");
  if (languageId == 2) return QStringLiteral("信用卡費用");
  return QStringLiteral("Credit Card Price");
}

QString cashPriceCaption(qint64 languageId) {
  if (languageId == 3) return QStringLiteral("现金支出");
  if (languageId == 2) return QStringLiteral("現金費用");
  return QStringLiteral("Cash Price");
}

void writeDualPricing(const Context& c) {
  const TipsSetting& tips = c.store.tips();
  const SalesReceipt& l = c.layout;
  const Order& o = c.order;
  // Adjustment types of 2 and above print no dual prices. Once something has been paid, the
  // layout's second flag must allow them too.
  if (!c.store.tipsSetting || tips.paymentAdjustmentType >= 2 || !l.showSurchargePaymentInfo) return;
  if (o.paidAmount > 0 && !l.paidShowSurchargePaymentInfo) return;
  const qint64 size = l.totalAmtSize;

  const double base = o.getTotalWithoutPostPaymentModifiers();
  // A non-zero flag means a fixed amount, zero a percentage of the total without tips and
  // gratuity: 3 percent with a base of 110.00 and 10.00 in tips gives 3.00. The result is
  // truncated, whereas the percentage discount below is rounded.
  const double surcharge = DoubleExtension::truncateToPrecision(
      tips.ccSurchargeFlag != 0 ? tips.ccSurchargeValue
                                : tips.ccSurchargeValue / 100 * (base - o.tipsAmount - o.gratutityAmount));
  double discount = 0;
  if (tips.cashDiscountFlag != 0) {
    discount = tips.cashDiscountValue;
  } else {
    // The percentage applies to the subtotal, and the tax on the discounted part is given back as
    // well. With 5 percent of 40.00 and one tax of 10 percent, d is 2.00, the tax share 0.20 and
    // the discount 2.20. Each share is rounded before it is added, and "Service Tax" is left out.
    const double d = DoubleExtension::roundToPrecision(tips.cashDiscountValue / 100 * o.subtotalAmount);
    double sum = d;
    for (const OrderTax& tax : o.taxList) {
      if (tax.name.value_or(QString()) == QLatin1String("Service Tax")) continue;
      sum += DoubleExtension::roundToPrecision(tax.taxRate * d / 100);
    }
    discount = DoubleExtension::roundToPrecision(sum);
  }
  const bool breakdown = l.showPostPaymentAdjustmentBreakdown(o.paidAmount > 0);

  // The type decides only which adjustment is itemised, 0 the surcharge and 1 the discount. Both
  // prices print either way: a base of 50.00 with surcharge 1.50 and discount 2.00 gives 51.50 by
  // card and 48.00 in cash.
  if (tips.paymentAdjustmentType == 0 && breakdown) row(c, tips.ccSurchargeDisplayName, money(surcharge), size, true);
  // Repeats stay: two languages with the English caption print it twice.
  row(c, KitchenTicketText::perLanguage(c.printer, cardPriceCaption).join(QStringLiteral(" / ")),
      money(surcharge + base), size, true);
  if (tips.paymentAdjustmentType == 1 && breakdown) {
    row(c, tips.cashDiscountDisplayName, minusMoney(discount), size, true);
  }
  row(c, KitchenTicketText::perLanguage(c.printer, cashPriceCaption).join(QStringLiteral(" / ")),
      money(base - discount), size, true);
  c.b.drawSolidLine();
}

void writeTotals(const Context& c, int itemCount) {
  const SalesReceipt& l = c.layout;
  const Order& o = c.order;
  // Turning payment info off drops everything below, the dual prices and the payment state
  // included.
  if (!l.showPaymentInfo) return;
  const qint64 size = l.subtotalSize;
  const bool displayDiscount = c.store.displayDiscount;

  // Named "Item Subtotal" when a second "Subtotal" row follows the discounts, so the two can be
  // told apart; both places test the same condition.
  const QString subtotalCaption =
      (displayDiscount && o.totalDiscountAmount > 0 ? QStringLiteral("Item ") : QString()) + QStringLiteral("Subtotal");
  // Member and, when shown, item discounts are added back because they get rows of their own
  // below: 36.00 with 2.00 of each starts at 40.00.
  const double subtotal =
      o.subtotalAmount + o.membershipPriceDiscountAmount + (displayDiscount ? o.itemDiscountAmount : 0);
  c.b.write3(text(QStringLiteral("Items: ") + QString::number(itemCount), size), caption(subtotalCaption, size),
             right(money(subtotal), size));

  for (const OrderPromotionDetail& p : o.promotionList) row(c, p.name, minusMoney(p.amount), size);
  if (o.itemDiscountAmount > 0) row(c, QStringLiteral("Item Discount"), minusMoney(o.itemDiscountAmount), size);
  if (o.membershipPriceDiscountAmount > 0) {
    row(c, QStringLiteral("Member Price"), minusMoney(o.membershipPriceDiscountAmount), size);
  }
  for (const OrderDiscount& d : o.discountList) row(c, d.name, minusMoney(d.amount), size);
  if (displayDiscount && o.totalDiscountAmount > 0) {
    row(c, QStringLiteral("Subtotal"), money(o.subtotalAmount - o.orderDiscountAmount), size);
  }
  if (o.deliveryFee > 0) row(c, QStringLiteral("Delivery Fee"), money(o.deliveryFee), size);
  for (const OrderSurcharge& s : o.surchargeList) row(c, s.name, money(s.amount), size);
  if (o.gratutityAmount > 0) row(c, QStringLiteral("Gratuity"), money(o.gratutityAmount), size);
  if (o.serviceChargeAmount > 0) row(c, QStringLiteral("Service Charge"), money(o.serviceChargeAmount), size);
  for (const OrderTax& tax : o.taxList) {
    row(c, tax.name.value_or(QString()) + QLatin1Char(' ') + (tax.inclusiveTax ? QStringLiteral(" (Included)") : QString()),
        money(tax.amount), size);
  }
  if (o.tipsAmount > 0) {
    row(c, QStringLiteral("Tip"), money(o.tipsAmount), size);
    c.b.drawSolidLine();
  }
  row(c, QStringLiteral("Total"), money(o.totalAmount), l.totalAmtSize, true);
  c.b.drawSolidLine();

  writeDualPricing(c);

  const bool voided = o.orderStatus == QLatin1String("void");
  // An order with nothing paid prints no payment rows unless it is void.
  if (l.showPaymentStatus && (o.paidAmount > 0 || voided)) {
    const qint64 status = l.paymentStatusSize;
    if (o.depositAmount > 0) row(c, QStringLiteral("Deposit"), money(o.depositAmount), status, true);
    // A cash payment kept at the part of it that paid the order (the change apart, on the
    // order) shows what the guest handed over, the change under it.
    double kept = 0;
    // Stays -1 without a cash payment, so no row matches it and none has change added. With
    // several cash payments the last one takes all the change.
    qsizetype lastCash = -1;
    for (qsizetype i = 0; i < o.paymentList.size(); ++i) {
      kept += o.paymentList[i].paidAmount;
      if (o.paymentList[i].paymentType == QLatin1String("cash")) lastCash = i;
    }
    // Total 18.00, change 2.00 and cash stored as 18.00: 18.005 is below 20.00, so the cash row
    // shows 20.00. Had 20.00 been stored, the test fails and the row stays 20.00. The half cent
    // absorbs floating-point error.
    const bool changeApart = o.changeAmount > 0 && kept + 0.005 < o.totalAmount + o.changeAmount;
    double paid = 0;
    for (qsizetype i = 0; i < o.paymentList.size(); ++i) {
      const PaymentDetail& p = o.paymentList[i];
      const double shown = p.paidAmount + (changeApart && i == lastCash ? o.changeAmount : 0.0);
      row(c, (p.isDeposit ? QStringLiteral("Deposit - ") : QString()) + p.getPaymentName(), money(shown), status);
      // Sums the stored amounts, without the change added to the cash row.
      paid += p.paidAmount;
    }
    if (o.paymentList.size() > 1) row(c, QStringLiteral("Total Paid"), money(paid), status);
    if (!voided) row(c, QStringLiteral("Change"), money(o.changeAmount), status, true);
  }

  if (l.showPaymentType) {
    QString state = statusWord(o.orderStatus);
    // One payment adds its type to the status word, several add "Multi-payment", and none leaves
    // the word alone.
    if (o.paymentList.size() > 1) {
      state += QStringLiteral(" - Multi-payment");
    } else if (o.paymentList.size() == 1) {
      state += QStringLiteral(" - ") + o.paymentList.first().getCapitalizedPaymentType();
    }
    c.b.write1(centred(state, l.paymentTypeSize).setFontWeight());
  }
}

}  // namespace SalesReceiptParts
