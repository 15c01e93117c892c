/*
 * Writes the top of the sales receipt, from the reprint mark down to the customer and note blocks.
 * Layout flags switch most blocks on or off, while others depend only on the order's own data,
 * such as the void banner or the tax exemption. Everything goes straight to the context's builder,
 * so the order of statements is the order on paper. Separator rules after optional blocks are
 * drawn only when the block wrote something.
 */
#include "extensions/date_time_extension.h"
#include "print_util/strings/order_strings.h"
#include "receipt_generator/receipts/receipt_cells.h"
#include "receipt_generator/receipts/kitchen_ticket_text.h"
#include "receipt_generator/receipts/sales_receipt_parts.h"

using namespace ReceiptCells;

namespace SalesReceiptParts {

namespace {

const QString emDashes = QStringLiteral("———");

void writeOrderNumberBlock(const Context& c) {
  const SalesReceipt& l = c.layout;
  const Order& o = c.order;
  c.b.write1(centred(QLatin1Char('#') + o.getOrderNumber(), l.orderNumberSize).setFontWeight());
  if (l.showOrderType) {
    const QString type = o.getOrderType();
    // Bar orders take the dine-in caption variant too. The flag is derived from getOrderType(),
    // while the caption lookup below receives the orderType field itself.
    const bool dineIn = type == QLatin1String("dinein") || type == QLatin1String("bar");
    // Repeats kept: every printer language prints its caption.
    const QString captions = KitchenTicketText::perLanguage(c.printer, [&](qint64 lang) {
                               return ReceiptOrderStrings::getOrderTypeString(o.orderType, dineIn, int(lang));
                             }).join(QLatin1Char(' '));
    c.b.write1(centred(captions, l.orderNumberSize).setFontWeight());
  }
  if (o.origin.value_or(QString()) == QLatin1String("Online Order")) {
    // Unlike the order type captions above, equal platform names are merged, so a name that reads
    // the same in two languages prints once between the asterisks.
    const QString platforms = KitchenTicketText::uniquePerLanguage(c.printer, QStringLiteral(" "), [&](qint64 lang) {
      return ReceiptOrderStrings::getPlatformString(o.originPlatform, int(lang));
    });
    c.b.write1(centred(QStringLiteral("***") + platforms + QStringLiteral("***"), 12).setFontWeight());
    if (o.originMetaData.contains(QStringLiteral("DeliveryByRestaurant"))) {
      c.b.write1(ReceiptLine(QStringLiteral("Delivery By Restaurant")).setFontWeight().setAlignment(Alignment::center));
    }
  }
  // Independent of the origin check above: an outside order number prints whenever it is present
  // and not empty.
  if (!o.originOrderNumber.value_or(QString()).isEmpty()) {
    c.b.write1(centred(emDashes + QLatin1Char('#') + *o.originOrderNumber + emDashes, 12).setFontWeight());
  }
  if (o.timeDue) {
    c.b.moveY(10);
    // Only the caption depends on the origin status; the time below it is printed in the
    // terminal's local time zone either way.
    const bool scheduled = o.originStatus.value_or(QString()) == QLatin1String("scheduled");
    c.b.write1OnBlack(centred(scheduled ? QStringLiteral("Scheduled") : QStringLiteral("Time Due"), 12).setFontWeight());
    c.b.write1OnBlack(
        centred(DateTimeExtension::format(o.timeDue->toLocal(), QStringLiteral("MM/dd/yy EEE h:mm a")), 12)
            .setFontWeight());
  }
  c.b.moveY(10);
}

}  // namespace

void writeHeader(const Context& c) {
  const SalesReceipt& l = c.layout;
  const Order& o = c.order;
  IReceiptBuilder& b = c.b;

  // A count of zero marks the first print and writes no line. Above zero, isReprint only chooses
  // the word, and the count follows in brackets.
  if (o.printCount > 0) {
    const QString word = o.isReprint ? QStringLiteral("Reprint ") : QStringLiteral("Duplicate ");
    b.write1(right(word + QStringLiteral(" (") + QString::number(o.printCount) + QLatin1Char(')'), 8));
  }
  if (l.showLogo && !c.store.logo.isEmpty()) {
    b.drawImage(c.store.logo, Alignment::center, 0.5);
    b.moveY(10);
  }
  if (l.showOrderNumber) writeOrderNumberBlock(c);
  if (l.showStoreInfo) {
    // The block has a fixed four rows: name, street, city with state and zip, and phone. Missing
    // fields become empty texts, so a terminal without a stored branch still gets the rows.
    const Branch& branch = c.store.branchOrEmpty();
    b.write1(centred(branch.name.value_or(QString()), l.storeInfoSize));
    b.write1(centred(branch.street.value_or(QString()), l.storeInfoSize));
    b.write1(centred(QStringList{branch.city.value_or(QString()), branch.state.value_or(QString()),
                                 branch.zip.value_or(QString())}
                         .join(QLatin1Char(' ')),
                     l.storeInfoSize));
    b.write1(centred(branch.phone.value_or(QString()), l.storeInfoSize));
  }
  if (!l.headerText.isEmpty()) b.write1(centred(l.headerText, l.storeInfoSize));
  // The void banner has no layout flag, so a voided order is marked under every layout. The reason
  // follows only when one was entered.
  if (o.orderStatus == QLatin1String("void")) {
    b.write1(centred(emDashes + QStringLiteral("Void Order") + emDashes, 12).setFontWeight());
    if (!o.voidReason.value_or(QString()).isEmpty()) b.write1(bold(*o.voidReason, 12));
  }
  b.moveY(30);

  // Catering orders get this row even when they are not table orders. With no table name the left
  // cell is empty and the guest count still prints on the right.
  if (o.isTableOrder() || o.originPlatform.value_or(QString()) == QLatin1String("CATERING")) {
    const QString table =
        o.tableName.value_or(QString()).isEmpty() ? QString() : QStringLiteral("Table: ") + *o.tableName;
    b.write2(bold(table, l.cashierInfoSize),
             right(QStringLiteral("Guests: ") + QString::number(o.numOfGuest), l.cashierInfoSize));
  }
  const QString time = l.showOrderTime && o.created
                           ? orderTimeText(o.created->toLocal())
                           : QString();
  const QString server = l.showCashierInfo ? QStringLiteral("Server: ") + o.serverName : QString();
  // The row and the rule below it are written even when both texts are empty, so hiding time and
  // cashier leaves the separator in place.
  b.write2(text(time, l.orderTimeSize), right(server, l.cashierInfoSize));
  b.drawSolidLine();

  if (l.showCustomerInfo) {
    // Set by the lambda, so that an order with no customer details does not end up with two rules
    // in a row.
    bool wrote = false;
    const auto line = [&](const QString& value) {
      b.write1(text(value, l.customerInfoSize));
      wrote = true;
    };
    if (!o.customerName.value_or(QString()).isEmpty()) line(*o.customerName);
    if (!o.customerPhone.value_or(QString()).isEmpty()) line(*o.customerPhone);
    // The address prints for delivery orders only; other order types show at most name and phone.
    if (o.orderType == QLatin1String("delivery") && !o.customerAddress.value_or(QString()).isEmpty()) {
      line(*o.customerAddress);
    }
    if (wrote) b.drawSolidLine();
  }

  // Shared by the remark and the tax exemption, so one rule closes both. The exemption ignores the
  // orderRemark flag but borrows its text size: with the flag off, an exempt order still prints
  // its id and the rule.
  bool notes = false;
  if (l.orderRemark && !o.note.isEmpty()) {
    b.write1(bold(QStringLiteral("* ") + o.note, l.orderRemarkSize));
    notes = true;
  }
  if (!o.taxExemptID.value_or(QString()).isEmpty()) {
    b.write1(bold(QStringLiteral("TAX EXEMPT: ") + *o.taxExemptID, l.orderRemarkSize));
    notes = true;
  }
  if (notes) b.drawSolidLine();
}

}  // namespace SalesReceiptParts
