// The packer ticket's payment section and closing blocks.
#include "receipt_generator/receipts/packer_receipt_builder.h"

#include "extensions/double_extension.h"

#include <cmath>

using namespace KitchenTicketText;

namespace {

// Pairs a builder with a default font size so that amount rows share one two-column shape. It
// holds the builder by reference, so an instance must not outlive it; here each one is a local of
// writePaymentSection.
struct AmountRows {
  IReceiptBuilder& b;
  qint64 size;

  // Label right-aligned in 0.65 of the paper, value right-aligned.
  void row(const QString& label, const QString& value, bool bold = false, std::optional<qint64> ofSize = {}) const {
    // Both cells take the same size: ofSize replaces the default for this row only, which lets
    // Total stand out without a second AmountRows.
    ReceiptLine left = ReceiptLine(label).setFontSize(int(ofSize.value_or(size))).setAlignment(Alignment::right).setWidth(0.65);
    ReceiptLine right = ReceiptLine(value).setFontSize(int(ofSize.value_or(size))).setAlignment(Alignment::right);
    if (bold) {
      left.setFontWeight();
      right.setFontWeight();
    }
    b.write2(left, right);
  }
};

// round(x * 100 + 1e-9) / 100, kept to two decimals.
double cents(double x) { return DoubleExtension::roundToPrecision(x); }

// Picks one text per language code, 3 simplified, 2 traditional, anything else English, and joins
// what perLanguage returns, so two texts read "Cash Price / 现金支出". The literals must stay UTF-8,
// because fromUtf8 decodes them.
QString perLanguageLabel(const Printer& printer, const char* english, const char* simplified, const char* traditional) {
  return perLanguage(printer, [&](qint64 language) {
           if (language == 3) return QString::fromUtf8(simplified);
           if (language == 2) return QString::fromUtf8(traditional);
           return QString::fromUtf8(english);
         }).join(QStringLiteral(" / "));
}

// The match is exact and case-sensitive; a status not listed here, "combined" included, prints as
// "Error".
QString paymentWord(const QString& status) {
  if (status == QLatin1String("open")) return QStringLiteral("Unpaid");
  if (status == QLatin1String("paid")) return QStringLiteral("Paid");
  if (status == QLatin1String("void")) return QStringLiteral("Void");
  if (status == QLatin1String("deposit")) return QStringLiteral("Deposit");
  return QStringLiteral("Error");
}

}  // namespace

// Both settings are checked before the first write, so a PackerTicketError from here leaves the
// builder untouched. The rows then run from the subtotal through reductions, fees, taxes and tip
// to the total, followed by the optional price comparison and payment blocks.
void PackerReceiptBuilder::writePaymentSection(IReceiptBuilder& b, const Printer& printer, const PackerReceipt& layout,
                                               const Order& order, qint64 itemCount, const PackerStoreData& store) {
  if (!store.posDisplaySetting) throw PackerTicketError("No display setting in the store data");
  if (!store.tipsSetting) throw PackerTicketError("No tip setting in the store data");
  const bool displayDiscount = store.posDisplaySetting->displayDiscount;
  const TipsSetting& tips = *store.tipsSetting;
  const AmountRows rows{b, layout.subtotalSize};
  const int subtotalSize = int(layout.subtotalSize);

  // With discounts displayed and present, the first line reads "Item Subtotal" and a second
  // "Subtotal" follows the reductions, so the two can be told apart.
  const bool itemLabel = displayDiscount && order.totalDiscountAmount > 0;
  // Reductions already taken out of subtotalAmount are added back, because they get rows of their
  // own below. With subtotalAmount 18, a member discount of 2 and item discounts of 1, this shows
  // 21 when displayDiscount is on and 20 when it is off.
  b.write3(ReceiptLine(QStringLiteral("Items: ") + QString::number(itemCount)).setFontSize(subtotalSize),
           ReceiptLine((itemLabel ? QStringLiteral("Item ") : QString()) + QStringLiteral("Subtotal"))
               .setFontSize(subtotalSize)
               .setAlignment(Alignment::right)
               .setWidth(0.65),
           ReceiptLine(money(order.subtotalAmount + order.membershipPriceDiscountAmount +
                             (displayDiscount ? order.itemDiscountAmount : 0.0)))
               .setFontSize(subtotalSize)
               .setAlignment(Alignment::right));
  // Promotion and discount rows depend only on their lists, not on displayDiscount. The minus sign
  // is put on here, so the amounts are expected to be positive.
  for (const OrderPromotionDetail& promotion : order.promotionList) {
    rows.row(promotion.name, QLatin1Char('-') + money(promotion.amount));
  }
  if (order.membershipPriceDiscountAmount > 0) {
    rows.row(QStringLiteral("Member Price"), QLatin1Char('-') + money(order.membershipPriceDiscountAmount));
  }
  for (const OrderDiscount& discount : order.discountList) {
    rows.row(discount.name, QLatin1Char('-') + money(discount.amount));
  }
  // This second subtotal takes off order-level discounts only, since item discounts are already
  // out of subtotalAmount: 18 with an order discount of 3 prints 15.
  if (itemLabel) rows.row(QStringLiteral("Subtotal"), money(order.subtotalAmount - order.orderDiscountAmount));
  if (order.deliveryFee > 0) rows.row(QStringLiteral("Delivery Fee"), money(order.deliveryFee));
  for (const OrderSurcharge& surcharge : order.surchargeList) rows.row(surcharge.name, money(surcharge.amount));
  if (order.gratutityAmount > 0) rows.row(QStringLiteral("Gratuity"), money(order.gratutityAmount));
  if (order.serviceChargeAmount > 0) rows.row(QStringLiteral("Service Charge"), money(order.serviceChargeAmount));
  // Inclusive taxes are listed like the others and only marked; nothing is recalculated here.
  for (const OrderTax& tax : order.taxList) {
    rows.row(tax.name.value_or(QString()) + QLatin1Char(' ') + (tax.inclusiveTax ? QStringLiteral(" (Included)") : QString()),
             money(tax.amount));
  }
  if (order.tipsAmount > 0) rows.row(QStringLiteral("Tip"), money(order.tipsAmount), true);
  rows.row(QStringLiteral("Total"), money(order.totalAmount), true, layout.totalAmtSize);
  b.drawSolidLine();

  // Credit and cash prices are compared only while nothing has been paid, and only for adjustment
  // types 0 and 1.
  if (tips.paymentAdjustmentType < 2 && tips.paymentAdjustmentType >= 0 && !(order.paidAmount > 0) &&
      layout.showSurchargePaymentInfo) {
    const AmountRows dual{b, layout.totalAmtSize};
    const double base = order.getTotalWithoutPostPaymentModifiers();
    // A nonzero flag makes the value a fixed amount; otherwise it is a percentage of the base
    // without tip and gratuity. With value 3, base 115, tip 10 and gratuity 5, the surcharge is 3%
    // of 100, so 3.00. The result is truncated, whereas the cash discount below is rounded.
    const double surcharge = DoubleExtension::truncateToPrecision(
        tips.ccSurchargeFlag != 0 ? tips.ccSurchargeValue
                                  : tips.ccSurchargeValue / 100.0 * (base - order.tipsAmount - order.gratutityAmount));
    double discount = 0;
    if (tips.cashDiscountFlag != 0) {
      discount = tips.cashDiscountValue;
    } else {
      // The percentage discount is rounded before tax is worked out on it, and each tax share is
      // rounded by itself. For 4% of a 50.00 subtotal with one 10% tax, d0 is 2.00, the tax share
      // 0.20 and the discount 2.20.
      const double d0 = cents(tips.cashDiscountValue / 100.0 * order.subtotalAmount);
      discount = d0;
      for (const OrderTax& tax : order.taxList) {
        // This tax adds nothing to the discount; the name must match exactly, and a tax without a
        // name is still counted.
        if (tax.name == QLatin1String("Service Tax")) continue;
        discount += cents(tax.taxRate * d0 / 100.0);
      }
    }
    // Rounds the fixed amount too, and clears the binary fraction that adding doubles can leave.
    discount = cents(discount);
    const bool detail = layout.dualPrices == QLatin1String("detail");
    // The adjustment type only decides which detail row may appear, surcharge for 0 or cash
    // discount for 1. Both price rows print for either type.
    if (tips.paymentAdjustmentType == 0 && detail) dual.row(tips.ccSurchargeDisplayName, money(surcharge), true);
    dual.row(perLanguageLabel(printer, "Credit Card Price", "信用卡费用", "信用卡費用"), money(surcharge + base), true);
    if (tips.paymentAdjustmentType == 1 && detail) {
      dual.row(tips.cashDiscountDisplayName, QLatin1Char('-') + money(discount), true);
    }
    dual.row(perLanguageLabel(printer, "Cash Price", "现金支出", "現金費用"), money(base - discount), true);
    b.drawSolidLine();
  }

  if (layout.showPaymentType) {
    b.write1(ReceiptLine(paymentWord(order.orderStatus))
                 .setFontSize(int(layout.paymentTypeSize))
                 .setAlignment(Alignment::center)
                 .setFontWeight());
  }
  // Needs a paid amount above zero, so this block and the price comparison above never share a
  // ticket.
  if (layout.showPaymentStatus && order.paidAmount > 0) {
    const AmountRows status{b, layout.paymentStatusSize};
    if (order.depositAmount > 0) status.row(QStringLiteral("Deposit"), money(order.depositAmount), true);
    status.row(QStringLiteral("Total Paid"), money(order.paidAmount));
    status.row(QStringLiteral("Change"), money(order.changeAmount), true);
  }
}

// Each block has its own condition, except the footer, which always runs last. A missing tip
// setting raises an error only when the layout shows tips.
void PackerReceiptBuilder::writeClosingBlocks(IReceiptBuilder& b, const PackerReceipt& layout, const Order& order,
                                              const PackerStoreData& store) {
  if (order.trackingNumber && !order.trackingNumber->isEmpty()) {
    b.moveY(10);
    b.write1(ReceiptLine(QStringLiteral("Tracking Number: ") + *order.trackingNumber).setFontSize(14).setFontWeight());
    b.moveY(10);
  }
  // All conditions must hold: no third-party platform, no customer attached, barcodes enabled in
  // the layout and for this order type, and no third-party account payment. An order that is not
  // "paid" also needs printQRCodeUnpaidOrder.
  const bool withQr = !order.isThirdPartyOnlineOrderPlatform() && (!order.customerID || order.customerID->isEmpty()) &&
                      layout.showBarcode &&
                      (order.orderStatus == QLatin1String("paid") || layout.printQRCodeUnpaidOrder) &&
                      !order.hasPayment(QStringLiteral("third party account")) &&
                      layout.printBarcodeByOrderType(order.orderType);
  if (withQr) {
    const QString branchName = store.branch ? store.branch->name.value_or(QString()) : QString();
    // The code holds the order id, a comma and the branch name, such as "A1,Main"; without a
    // branch name the comma stays.
    b.drawQR(order.id + QLatin1Char(',') + branchName, Alignment::center, 0.4);
  }
  if (layout.showTips) {
    if (!store.tipsSetting) throw PackerTicketError("No tip setting in the store data");
    // The tip already on the order is taken off the total, so that a suggested tip is not added on
    // top of it.
    createTipSuggestion(b, *store.tipsSetting, order.orderType, order.subtotalAmount, order.totalTaxAmount,
                        order.totalAmount - order.tipsAmount);
  }
  getReceiptFooter(b, layout);
}

void PackerReceiptBuilder::createTipSuggestion(IReceiptBuilder& b, const TipsSetting& tips, const QString& orderType,
                                               double subtotalAmount, double totalTaxAmount, double amountBeforeTips) {
  // Tax counts towards the base unless tips are set to be figured before tax. The base drives both
  // the threshold test and the percentages.
  const double base = subtotalAmount + (tips.isTipBeforeTax ? 0.0 : totalTaxAmount);
  const QList<double> amounts = tips.getAmountTipsList(orderType);
  const QList<double> percentages = tips.getPercentTipsList(orderType);
  b.moveY(20);
  if (!amounts.isEmpty() || !percentages.isEmpty()) {
    b.write1(ReceiptLine(QStringLiteral("Tip Suggestion")).setFontSize(9).setAlignment(Alignment::center));
  }
  QStringList texts;
  // A base up to and including the threshold gets fixed amounts, a larger one percentages. With a
  // threshold of 20, a base of 20 still lists amounts.
  if (base <= tips.tipsThreshold) {
    for (const double a : amounts) {
      texts << QStringLiteral("Tip: ") + money(a) + QStringLiteral(" Total: ") + money(a + amountBeforeTips);
    }
  } else {
    for (const double p : percentages) {
      // The tip comes from the base but is added to amountBeforeTips: 15% of a 40 base is 6, and
      // with 44 before tips the total shown is 50.
      const double t = p * base / 100.0;
      texts << decimal(p) + QStringLiteral("% (Tip: ") + money(t) + QStringLiteral(" Total: ") +
                   money(t + amountBeforeTips) + QLatin1Char(')');
    }
  }
  b.write1(ReceiptLine(texts.join(QLatin1Char('\n'))).setFontSize(9).setAlignment(Alignment::center).setFontWeight());
  b.moveY(10);
}

// Both moves happen even without footer text, so the space at the end of the ticket does not
// depend on it.
void PackerReceiptBuilder::getReceiptFooter(IReceiptBuilder& b, const PackerReceipt& layout) {
  b.moveY(12);
  if (layout.footerText && !layout.footerText->isEmpty()) {
    b.write1(ReceiptLine(*layout.footerText).setFontSize(int(layout.footerTextSize)).setAlignment(Alignment::center));
  }
  b.moveY(int(layout.footerSpace));
}
