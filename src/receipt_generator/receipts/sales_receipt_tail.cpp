/*
 * Writes everything below the totals, from tracking number to footer. writeTail first works out a
 * few facts about the order (paid, paid by credit, card slip wanted, EBT) and every later block is
 * chosen from these, the layout and the store's printing settings. The card slip comes before the
 * tip suggestion, and the agreement with its signature after it, so that the guest signs below the
 * tip. Balances of stored-value payments follow the QR code.
 */
#include "receipt_generator/receipts/receipt_cells.h"
#include "receipt_generator/receipts/sales_receipt_parts.h"
#include "receipt_generator/receipts/tip_suggestion.h"

using namespace ReceiptCells;

namespace SalesReceiptParts {

namespace {

const QString agreement =
    QStringLiteral("I AGREE TO PAY THE ABOVE TOTAL AMOUNT ACCORDING TO THE CARD ISSUER AGREEMENT");

void slipRow(const Context& c, const QString& label, const QString& value) {
  c.b.write2(bold(label, 9), right(value, 9).setFontWeight());
}

// Prints the card transaction and then either EBT balances or tip and total rows. The caller must
// have checked that a transaction is present.
void writeCardSlip(const Context& c, const CcTransactionResponse& cc) {
  IReceiptBuilder& b = c.b;
  b.drawSolidLine();
  slipRow(c, QStringLiteral("Name"), cc.nameOnCard);
  slipRow(c, QStringLiteral("Account"), maskedAccount(cc.cardNum));
  slipRow(c, QStringLiteral("Card Type"), cc.cardType);
  slipRow(c, QStringLiteral("Auth Code"), cc.authCode);
  slipRow(c, QStringLiteral("Transaction Type"), cc.status);
  // The tip is taken off here because it has a row of its own: a total of 23.00 with a 3.00 tip
  // shows Amount 20.00, Tip 3.00, Total 23.00.
  slipRow(c, QStringLiteral("Amount"), money(cc.totalAmount - cc.tipAmount));
  b.drawSolidLine();
  if (cc.transactionType.value_or(QString()) == QLatin1String("ebt")) {
    b.drawSolidLine();
    // The balance of the kind of card used prints even at zero; the other one prints only when
    // something is left on it.
    if (cc.cardType == QLatin1String("food") || cc.ebtFoodBalance > 0) {
      b.write1(text(QStringLiteral("EBT Food Stamp Balance: ") + money(cc.ebtFoodBalance), 9));
    }
    if (cc.cardType == QLatin1String("cash") || cc.ebtCashBalance > 0) {
      b.write1(text(QStringLiteral("EBT Cash Balance: ") + money(cc.ebtCashBalance), 9));
    }
  } else if (!c.layout.showTips || cc.tipAmount > 0) {
    // Reached when the layout shows no tips or a tip is already charged. A charged tip prints as
    // amounts with no gaps; otherwise the rows hold underscores with 40 units of space before
    // each, for writing by hand.
    const bool tipped = cc.tipAmount > 0;
    const int gap = tipped ? 0 : 40;
    if (gap > 0) b.moveY(gap);
    slipRow(c, QStringLiteral("Tip"), tipped ? money(cc.tipAmount) : underscores);
    if (gap > 0) b.moveY(gap);
    slipRow(c, QStringLiteral("Total"), tipped ? money(cc.totalAmount) : underscores);
    b.moveY(8);
  }
  b.moveY(6);
}

void writeBalances(const Context& c) {
  const qint64 big = c.layout.totalAmtSize;
  const qint64 small = c.layout.subtotalSize;
  const auto balance = [&](const QString& label, double amount) {
    c.b.write2(text(label, small), right(money(amount), small));
  };
  for (const PaymentDetail& p : c.order.paymentList) {
    if (p.paymentType == QLatin1String("gift card")) {
      c.b.write1(text(QStringLiteral("Gift Card #") + lastCharacters(p.giftCardNumber, 4), big));
      balance(QStringLiteral("Balance"), p.giftCardBalance - p.paidAmount);
    } else if (p.paymentType == QLatin1String("membership")) {
      c.b.write1(text(QStringLiteral("Membership Account #") + p.paymentTypeNote, big));
      balance(QStringLiteral("Balance"), p.membershipBalanceSnapshot - p.paidAmount);
    } else if (p.paymentType == QLatin1String("house account")) {
      c.b.write1(text(QStringLiteral("House Account #") + p.paymentTypeNote, big));
      // A house account moves both ways: with 70.00 credit remaining, 30.00 used and 20.00 paid
      // now, Available Credit shows 50.00 and Balance 50.00.
      balance(QStringLiteral("Available Credit"), p.remainingCreditSnapshot - p.paidAmount);
      balance(QStringLiteral("Balance"), p.usedCreditSnapshot + p.paidAmount);
    }
  }
}

}  // namespace

void writeTail(const Context& c) {
  const SalesReceipt& l = c.layout;
  const Order& o = c.order;
  IReceiptBuilder& b = c.b;
  const PrinterSetting& printing = c.store.printing();
  const bool paid = o.orderStatus == QLatin1String("paid");
  const bool hasCredit = o.hasPayment(QStringLiteral("credit"));
  // Includes the presence of the transaction, which is what allows the dereferences of c.cc in the
  // blocks guarded by `slip`.
  const bool slip = printing.ccInSalesReceipt && c.cc && hasCredit;
  const bool ebt = c.cc && c.cc->transactionType.value_or(QString()) == QLatin1String("ebt");

  b.moveY(10);
  if (!o.trackingNumber.value_or(QString()).isEmpty()) {
    b.write1(bold(QStringLiteral("Tracking Number: ") + *o.trackingNumber, 14));
    b.moveY(10);
  }
  if (slip) {
    writeCardSlip(c, *c.cc);
  } else if (printing.reqGiftCardSignature && !hasCredit && o.hasPayment(QStringLiteral("gift card"))) {
    // Only for gift card orders without any credit payment, so this signature block never appears
    // together with the card slip.
    b.moveY(8);
    b.write1(centred(QStringLiteral("I AGREE TO PAY THE ABOVE TOTAL AMOUNT"), 9));
    b.moveY(80);
    b.drawSolidLine();
    b.write1(centred(QStringLiteral("Signature"), 9));
    b.moveY(6);
  }
  if (paid ? l.showTips : l.unpaidShowTips) {
    // True when there is a card transaction without a tip on it.
    const bool boxes = c.cc && !(c.cc->tipAmount > 0);
    // The tip is taken off the total passed on, so that the suggestion starts from the amount
    // before tips.
    TipSuggestion::write(b, c.store.tips(), o.orderType, boxes, o.subtotalAmount, o.totalTaxAmount,
                         o.totalAmount - o.tipsAmount);
  }
  if (slip && !ebt) {
    // EBT payments skip this block. The customer's copy gets only its mark; the merchant's copy
    // gets the agreement and a signature, drawn from the stored image or left as 50 units of blank
    // space to sign in.
    b.moveY(20);
    if (c.customerCopy) {
      b.write1(centred(QStringLiteral("(Customer Copy)"), 9));
    } else {
      b.write1(centred(agreement, 9));
      b.moveY(8);
      const QString signature = c.cc->signature.value_or(QString());
      if (!signature.isEmpty()) {
        b.drawImage(signature, Alignment::center);
      } else {
        b.moveY(50);
      }
      b.drawSolidLine();
      b.write1(centred(QStringLiteral("Signature"), 9));
      b.moveY(6);
      b.write1(centred(QStringLiteral("(Merchant Copy)"), 9));
    }
  }
  b.moveY(8);

  // All conditions must hold: the order is no platform order, has no customer attached and no
  // third party account payment, and the layout allows the code for this payment state and order
  // type. When card slips print on sales receipts and there is a transaction, only the customer
  // copy carries it.
  const bool qr = l.showBarcode && !o.isThirdPartyOnlineOrderPlatform() && o.customerID.value_or(QString()).isEmpty() &&
                  (paid || l.unpaidShowBarcode) && !o.hasPayment(QStringLiteral("third party account")) &&
                  (c.customerCopy || !printing.ccInSalesReceipt || !c.cc) && l.printBarcodeByOrderType(o.orderType);
  // The code holds the order id and the branch name with a comma between them; a missing name
  // leaves the part after the comma empty.
  if (qr) b.drawQR(o.id + QLatin1Char(',') + c.store.branchOrEmpty().name.value_or(QString()), Alignment::center, 0.4);

  writeBalances(c);
  b.moveY(12);
  // Text, size and space below each have a paid and an unpaid setting, and all three must switch
  // together. The closing row uses the paid size in both cases.
  b.write1(centred(paid ? l.footerText : l.unpaidFooterText, paid ? l.footerTextSize : l.unpaidFooterTextSize));
  b.moveY(int(paid ? l.footerSpace : l.unpaidFooterSpace));
  b.write1(centred(QStringLiteral("Powered by brelmPOS"), l.footerTextSize));
}

}  // namespace SalesReceiptParts
