/*
 * Checks the layout of the guest's sales receipt by drawing it into a RecordingBuilder, which
 * keeps the rows instead of printer bytes. The fixture supplies a sample order, a receipt layout,
 * store data and cached printers and menu items; a test changes some of these, renders and
 * compares the recorded rows. Tables of cases call SetUp() by hand to get fresh fixture data
 * before each change. The last two tests need no fixture and check the order time and the tip
 * suggestion directly.
 */
#include "receipt_generator/receipts/sales_receipt_builder.h"

#include <QDateTime>

#include "models/store_data/applied_store_data.h"
#include "print_util/strings/order_strings.h"
#include "extensions/date_time_extension.h"
#include "receipt_generator/receipts/receipt_cells.h"
#include "receipt_generator/receipts/sales_receipt_parts.h"
#include "receipt_generator/receipts/tip_suggestion.h"

#include "guest_receipt_fixture.h"
#include "recording_builder.h"
#include "support/card_price_cases.h"

#include <QStringList>

#include <functional>

namespace {

// Joins cells the way the recorder's texts() shows a row of several cells, so expected rows can be
// written as lists.
QString row(const QStringList& cells) { return cells.join(QStringLiteral(" | ")); }

// Every row but the gaps, so that the tables below name what a switch writes.
QStringList layoutRows(const RecordingBuilder& b) {
  // Uses summary() instead of texts(), because rules such as "solid 4" and QR codes must be
  // visible to the comparisons. Vertical gaps are left out, so a change in spacing alone does not
  // show up here.
  QStringList out;
  for (const auto& r : b.rows) {
    if (r.op != QLatin1String("moveY")) out.append(r.summary());
  }
  return out;
}

class SalesReceiptLayoutTest : public GuestReceiptTest {
 protected:
  // Draws with the fixture's current layout and store, so a test must change those before the
  // call. The printer comes from the cache and is dereferenced without a check, so the id has to
  // be one the fixture has put there.
  RecordingBuilder render(const Order& o, const QString& printerId = QStringLiteral("p1"),
                          const std::optional<CcTransactionResponse>& cc = std::nullopt, bool customerCopy = true) {
    RecordingBuilder b;
    const auto printer = ReceiptFrame::cachedPrinter(printerId);
    SalesReceiptBuilder::getSalesReceiptImage(b, *printer, layout, o, cc, customerCopy, store);
    return b;
  }
};

// One change to the base receipt and the rows it should add or remove. A case with both lists
// empty claims that the rows stay the same.
struct SwitchCase {
  const char* name;
  std::function<void(SalesReceipt&, Order&, ReceiptStoreData&)> change;
  QStringList added;
  QStringList removed;
};

}  // namespace

// Compares the complete text of the sample order, so it also fixes the order of the sections and
// that nothing else is written.
TEST_F(SalesReceiptLayoutTest, BaseReceiptReadsAsExpected) {
  const RecordingBuilder b = render(*dineIn());
  // The expected time is converted to the zone of the machine that runs the test, which keeps the
  // check independent of that zone.
  const QStringList expected = {
      "#77",
      "Harbor Grill",
      "1 Pier St",
      "Bay City CA 94000",
      "555-0100",
      row({"Table: T4", "Guests: 2"}),
      // The order was created at 2024-05-14 19:32 UTC; the receipt writes it in local time.
      row({QDateTime(QDate(2024, 5, 14), QTime(19, 32), Qt::UTC)
               .toLocalTime()
               .toString(QStringLiteral("M/d/yy hh:mm AP")),
           "Server: Ann"}),
  };
  const QStringList texts = b.texts();
  // The figures agree with each other: 12 + 7 + 4.50 = 23.50, plus 2.00 tax is 25.50, and 30.00 in
  // cash leaves 4.50 change. A quantity of one is left blank but counted, so 1 + 2 + 1 items make
  // 4. The empty strings are cells that are written without text.
  const QStringList rest = {
      "Seat 1",
      row({"", "Burger", "", "$12.00"}),
      "- No Onions",
      "Cheese",
      "Seat 2",
      row({"2", "Fries", "", "$7.00"}),
      "",
      "* extra salt",
      row({"", "Salmon (1.5lb)", "", "$4.50"}),
      "",
      row({"Items: 4", "Subtotal", "$23.50"}),
      row({"Sales Tax ", "$2.00"}),
      row({"Total", "$25.50"}),
      row({"Cash", "$30.00"}),
      row({"Change", "$4.50"}),
      "Paid - Cash",
      "Thank you!",
      "Powered by brelmPOS",
  };
  EXPECT_EQ(texts, expected + rest);
}

// Tests each switch by its difference from the base receipt, so a case lists only the rows it
// touches and still fails if any other row changes.
TEST_F(SalesReceiptLayoutTest, EachSwitchAddsAndRemovesItsRows) {
  // Taken from the same function that supplies order type captions elsewhere in this test file, so
  // the case does not depend on the exact wording.
  const QString dineInCaption = ReceiptOrderStrings::getOrderTypeString(QStringLiteral("stay"), true, 1);
  // A changed row appears in both lists, once in its old form and once in its new one. With
  // showOrder off, for example, the item count becomes 0 while the subtotal keeps its 23.50, so
  // the whole row counts as replaced.
  const SwitchCase cases[] = {
      {"showOneQty", [](SalesReceipt& l, Order&, ReceiptStoreData&) { l.showOneQty = true; },
       {row({"1", "Burger", "", "$12.00"}), row({"1", "Salmon (1.5lb)", "", "$4.50"})},
       {row({"", "Burger", "", "$12.00"}), row({"", "Salmon (1.5lb)", "", "$4.50"})}},
      {"showOrderType", [](SalesReceipt& l, Order&, ReceiptStoreData&) { l.showOrderType = true; },
       {dineInCaption}, {}},
      {"showOrderType without the order number",
       [](SalesReceipt& l, Order&, ReceiptStoreData&) {
         // The order type has no row of its own here: without the order number it is not printed
         // either, so the only difference is the lost "#77".
         l.showOrderType = true;
         l.showOrderNumber = false;
       },
       {}, {"#77"}},
      {"printCount", [](SalesReceipt&, Order& o, ReceiptStoreData&) { o.printCount = 3; }, {"Duplicate  (3)"}, {}},
      {"isReprint",
       [](SalesReceipt&, Order& o, ReceiptStoreData&) {
         // The flag picks the word, "Reprint" instead of "Duplicate"; the number still comes from
         // printCount.
         o.printCount = 2;
         o.isReprint = true;
       },
       {"Reprint  (2)"}, {}},
      {"showStoreInfo off", [](SalesReceipt& l, Order&, ReceiptStoreData&) { l.showStoreInfo = false; }, {},
       {"Harbor Grill", "1 Pier St", "Bay City CA 94000", "555-0100"}},
      {"headerText", [](SalesReceipt& l, Order&, ReceiptStoreData&) { l.headerText = QStringLiteral("Welcome"); },
       {"Welcome"}, {}},
      {"orderRemark",
       [](SalesReceipt& l, Order& o, ReceiptStoreData&) {
         l.orderRemark = true;
         o.note = QStringLiteral("Birthday");
       },
       {"* Birthday", "solid 4"}, {}},
      {"tax exempt", [](SalesReceipt&, Order& o, ReceiptStoreData&) { o.taxExemptID = QStringLiteral("EX-1"); },
       {"TAX EXEMPT: EX-1", "solid 4"}, {}},
      {"showCustomerInfo on a dine-in order",
       [](SalesReceipt& l, Order& o, ReceiptStoreData&) {
         // The address is set and yet missing from the added rows, because a dine-in receipt shows
         // only the customer's name.
         l.showCustomerInfo = true;
         o.customerName = QStringLiteral("Dana");
         o.customerAddress = QStringLiteral("9 Elm");
       },
       {"Dana", "solid 4"}, {}},
      {"separateModification", [](SalesReceipt& l, Order&, ReceiptStoreData&) { l.separateModification = true; },
       {}, {"", ""}},
      {"showModGroupName", [](SalesReceipt& l, Order&, ReceiptStoreData&) { l.showModGroupName = true; },
       {"Add : Cheese"}, {"Cheese"}},
      {"showComboModifierPrice",
       [](SalesReceipt& l, Order&, ReceiptStoreData&) { l.showComboModifierPrice = true; }, {"Cheese ($1.00)"},
       {"Cheese"}},
      {"dividedLine", [](SalesReceipt& l, Order&, ReceiptStoreData&) { l.dividedLine = true; },
       {"solid 2", "solid 2"}, {}},
      {"showOrder off", [](SalesReceipt& l, Order&, ReceiptStoreData&) { l.showOrder = false; },
       {row({"Items: 0", "Subtotal", "$23.50"})},
       {"Seat 1", row({"", "Burger", "", "$12.00"}), "- No Onions", "Cheese", "Seat 2",
        row({"2", "Fries", "", "$7.00"}), "", "* extra salt", row({"", "Salmon (1.5lb)", "", "$4.50"}), "",
        row({"Items: 4", "Subtotal", "$23.50"}), "solid 4" /* the rule under the section */}},
      {"cash kept at the part that paid, the change apart: the same rows, the amount handed over",
       [](SalesReceipt&, Order& o, ReceiptStoreData&) {
         // The same payment stored in another way: 25.50 on the payment and the 4.50 change kept
         // apart. The receipt must still show the 30.00 handed over, so no row may differ.
         QList<PaymentDetail> payments = o.paymentList;
         payments[0].paidAmount = 25.5;
         o.paymentList = payments;
         o.paidAmount = 25.5;
       },
       {}, {}},
      {"showPaymentStatus off", [](SalesReceipt& l, Order&, ReceiptStoreData&) { l.showPaymentStatus = false; }, {},
       {row({"Cash", "$30.00"}), row({"Change", "$4.50"})}},
      {"showPaymentType off", [](SalesReceipt& l, Order&, ReceiptStoreData&) { l.showPaymentType = false; }, {},
       {"Paid - Cash"}},
      {"void order",
       [](SalesReceipt&, Order& o, ReceiptStoreData&) {
         // A void order gains a banner and its reason, loses the change row, and has its payment
         // line and closing text replaced.
         o.orderStatus = QStringLiteral("void");
         o.voidReason = QStringLiteral("Guest left");
       },
       {"———Void Order———", "Guest left", "Void - Cash", "Please pay at the counter"},
       {row({"Change", "$4.50"}), "Paid - Cash", "Thank you!"}},
      {"showBarcode for dine-in",
       [](SalesReceipt& l, Order&, ReceiptStoreData&) {
         // The code is drawn only for listed order types, so the type of the sample order has to
         // be in the list along with the switch.
         l.showBarcode = true;
         l.barcodeOrderTypeList = QList<qint64>{5};
       },
       {"qr o-77,Harbor Grill"}, {}},
      {"showBarcode, a customer's order",
       [](SalesReceipt& l, Order& o, ReceiptStoreData&) {
         // The settings equal those of the case before; only the customer id is new, and it alone
         // keeps the code off the receipt.
         l.showBarcode = true;
         l.barcodeOrderTypeList = QList<qint64>{5};
         o.customerID = QStringLiteral("c1");
       },
       {}, {}},
      {"showTips above the threshold",
       [](SalesReceipt& l, Order&, ReceiptStoreData&) { l.showTips = true; },
       {"Tip Suggestion", "15.0% (Tip: $3.83 Total: $29.33)\n20.0% (Tip: $5.10 Total: $30.60)"}, {}},
      {"showTips at the threshold with tips before tax",
       [](SalesReceipt& l, Order&, ReceiptStoreData& s) {
         // Before tax the base is 23.50, which no longer exceeds the threshold, so fixed amounts
         // replace the percentages. In the case above the base is 25.50, and 15 % of it is 3.825,
         // printed as 3.83. The totals include the tax either way: 25.50 + 3.00 = 28.50.
         l.showTips = true;
         s.tipsSetting->isTipBeforeTax = true;
       },
       {"Tip Suggestion", "Tip: $3.00 Total: $28.50\nTip: $5.00 Total: $30.50"}, {}},
      {"unpaidShowTips on a paid order", [](SalesReceipt& l, Order&, ReceiptStoreData&) { l.unpaidShowTips = true; },
       {}, {}},
      {"displayDiscount with an item discount",
       [](SalesReceipt&, Order& o, ReceiptStoreData& s) {
         // With the display on, the subtotal is shown before the discount, 23.50 + 2.00 = 25.50,
         // and the reduced one gets a row of its own. With it off, as in the next case, only the
         // discount row is added and the items row stays as it was.
         s.displayDiscount = true;
         o.itemDiscountAmount = 2;
         o.totalDiscountAmount = 2;
       },
       {row({"Items: 4", "Item Subtotal", "$25.50"}), row({"Item Discount", "-$2.00"}), row({"Subtotal", "$23.50"})},
       {row({"Items: 4", "Subtotal", "$23.50"})}},
      {"an item discount without displayDiscount",
       [](SalesReceipt&, Order& o, ReceiptStoreData&) { o.itemDiscountAmount = 2; },
       {row({"Item Discount", "-$2.00"})}, {}},
      {"tip and an included tax",
       [](SalesReceipt&, Order& o, ReceiptStoreData&) {
         // An included tax keeps its amount and only gains the "(Included)" mark, so its row shows
         // up as removed and added.
         o.tipsAmount = 3;
         o.taxList[0].inclusiveTax = true;
       },
       // The taxes come before the tip and its rule.
       {row({"Sales Tax  (Included)", "$2.00"}), row({"Tip", "$3.00"}), "solid 4"}, {row({"Sales Tax ", "$2.00"})}},
      {"tracking number", [](SalesReceipt&, Order& o, ReceiptStoreData&) { o.trackingNumber = QStringLiteral("TN9"); },
       {"Tracking Number: TN9"}, {}},
  };
  const Order::Ptr base = dineIn();
  // Drawn once before the loop from untouched fixture data; every case is compared with this one
  // list.
  const QStringList before = layoutRows(render(*base));
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Restores layout and store, which the previous case has changed. Without it the switches
    // would pile up, and each difference would contain those of the earlier cases too.
    SetUp();
    const Order::Ptr changed = dineIn();
    c.change(layout, *changed, store);
    // The changed layout and store reach the receipt through the fixture's members, the order as
    // an argument, so all three parts of a change take effect in this render.
    const RowDiff diff = diffRows(before, layoutRows(render(*changed)));
    EXPECT_EQ(diff.added, c.added);
    EXPECT_EQ(diff.removed, c.removed);
  }
}

// The names looked up below are not in the order's JSON. They come from the cached menu through
// the item ids, 105 for the combo and 106 for the soda inside it.
TEST_F(SalesReceiptLayoutTest, AVoidedOrderStrikesItsLinesButNotDiscountNamesOrCombos) {
  const Order::Ptr o = order(R"({
    "id": "o1", "orderNumber": "5", "orderType": "to go", "orderStatus": "void",
    "seatList": [{"seat": 0, "detailsList": [
      {"menuItemID": 105, "quantity": 1, "subtotalAmount": 9.0,
       "discountList": [{"name": "Happy Hour", "amount": 1.0}],
       "comboDetailsList": [{"menuItemID": 106, "quantity": 1, "price": 0}]}]}]})");
  const RecordingBuilder b = render(*o);
  const auto* main = b.find(QStringLiteral("Lunch Combo"));
  // find() returns null when the row is missing. The ASSERT ends the test there, before the
  // pointer is used.
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(main->cells.size(), 4);
  // All four cells of the main line are struck out, the price as well as the name.
  for (const ReceiptLine& cell : main->cells) EXPECT_EQ(cell.decoration, TextDecoration::lineThrough);
  EXPECT_EQ(main->cells[1].effectiveFontWeight(), ReceiptLine::boldWeight);
  EXPECT_EQ(main->cells[1].width, 0.55);

  const auto* discount = b.find(QStringLiteral("Happy Hour"));
  ASSERT_NE(discount, nullptr);
  // Within the discount row only the amount is struck out; the name carries no decoration at all,
  // which is not the same as an explicit "none".
  EXPECT_FALSE(discount->cells[0].decoration.has_value());
  EXPECT_EQ(discount->cells[1].decoration, TextDecoration::lineThrough);
  EXPECT_EQ(discount->cells[1].text, QStringLiteral("-$1.00"));

  const auto* combo = b.find(QStringLiteral("Soda"));
  ASSERT_NE(combo, nullptr);
  EXPECT_FALSE(combo->cells[0].decoration.has_value());
  // The combo part is set in from the edge, which marks it as belonging to the line above.
  EXPECT_EQ(combo->cells[0].offset, 0.14);
}

// Printer "p2" has two languages, which is why it is used here and not the default "p1".
TEST_F(SalesReceiptLayoutTest, LinesInTwoLanguagesAndOpenItems) {
  // Each line stands for one rule: a split line with its own order type, an item with the same
  // name in both languages, an open item with and without a typed name, and a deleted line.
  const Order::Ptr o = order(R"({
    "id": "o1", "orderNumber": "6", "orderType": "to go", "orderStatus": "open",
    "seatList": [{"seat": 0, "detailsList": [
      {"menuItemID": 101, "quantity": 1, "splitCount": 2, "subtotalAmount": 6.0, "orderType": "stay",
       "modifierList": [{"modifierItemID": 501, "modifierGroupID": 601, "quantity": 2, "totalAmount": 2.0}]},
      {"menuItemID": 102, "quantity": 1, "subtotalAmount": 3.5},
      {"menuItemID": 104, "menuItemName": "Birthday Cake", "quantity": 1, "subtotalAmount": 20.0},
      {"menuItemID": 104, "quantity": 1, "subtotalAmount": 5.0},
      {"menuItemID": 999, "quantity": 1, "subtotalAmount": 1.0, "deletedBy": "Ann"}]}]})");
  const QStringList texts = render(*o, QStringLiteral("p2")).texts();
  // Names per language on lines of one cell; a name equal in both languages once.
  EXPECT_TRUE(texts.contains(row({"1", "Burger\n汉堡", "", "$6.00"}))) << texts.join("\n").toStdString();
  // A modifier's names stand side by side, unlike an item's, which take a line each. Its quantity
  // of 2 follows as "x2".
  EXPECT_TRUE(texts.contains(QStringLiteral("Cheese 芝士 x2")));
  // The line is for dining in while the order is to go, so the receipt marks it with its own order
  // type, in both of the printer's languages.
  EXPECT_TRUE(texts.contains(QStringLiteral("※ ") +
                             ReceiptOrderStrings::getOrderTypeString(QStringLiteral("stay"), false, 1) +
                             QLatin1Char(' ') +
                             ReceiptOrderStrings::getOrderTypeString(QStringLiteral("stay"), false, 3)));
  // The quantity cell is blank for a single item, whereas the burger above, with its splitCount of
  // 2, shows its "1".
  EXPECT_TRUE(texts.contains(row({"", "Fries", "", "$3.50"})));
  EXPECT_TRUE(texts.contains(row({"", "Birthday Cake", "", "$20.00"})));
  // Without a typed name the open item falls back to a general caption with its id.
  EXPECT_TRUE(texts.contains(row({"", "Misc Item - 104", "", "$5.00"})));
  // A deleted line prints nothing but is counted.
  EXPECT_FALSE(texts.join("\n").contains(QStringLiteral("$1.00")));
  // All five lines are counted, the deleted one included. The subtotal is the order's own field,
  // not set here, and is not summed from the lines.
  EXPECT_TRUE(texts.contains(row({"Items: 5", "Subtotal", "$0.00"})));
}

// A break before the first item draws nothing, and two in a row draw a single rule.
TEST_F(SalesReceiptLayoutTest, BreakLinesDrawOneRuleBetweenGroups) {
  const Order::Ptr o = order(R"({
    "id": "o1", "orderNumber": "6", "orderType": "to go", "orderStatus": "open",
    "seatList": [{"seat": 0, "detailsList": [
      {"breakLine": true, "quantity": 1},
      {"menuItemID": 102, "quantity": 1, "subtotalAmount": 3.5},
      {"breakLine": true, "quantity": 1},
      {"breakLine": true, "quantity": 1},
      {"menuItemID": 106, "quantity": 1, "subtotalAmount": 2.0}]}]})");
  // Rules do not appear in texts(), so the rows are taken from layoutRows().
  const QStringList rows = layoutRows(render(*o));
  const qsizetype fries = rows.indexOf(row({"", "Fries", "", "$3.50"}));
  const qsizetype soda = rows.indexOf(row({"", "Soda", "", "$2.00"}));
  ASSERT_GT(fries, 0);
  ASSERT_GT(soda, fries);
  // Only the stretch between the two items is counted; rules further down, such as those around
  // the totals, must not affect the result.
  EXPECT_EQ(rows.mid(fries, soda - fries).count(QStringLiteral("solid 2")), 1);
  EXPECT_FALSE(rows.mid(0, fries).contains(QStringLiteral("solid 2")));
}

// The same order is drawn under four sets of switches, and only the rows between the main line and
// the items line are compared.
TEST_F(SalesReceiptLayoutTest, CombosFollowTheirSwitches) {
  // The first combo part has a quantity, a price, a note, a request and a modifier, so each switch
  // has something to act on. The second one's id is not in the menu, so it prints as "Misc Item".
  const Order::Ptr o = order(R"({
    "id": "o1", "orderNumber": "6", "orderType": "to go", "orderStatus": "open",
    "seatList": [{"seat": 0, "detailsList": [
      {"menuItemID": 105, "quantity": 1, "subtotalAmount": 9.0,
       "comboDetailsList": [{"menuItemID": 106, "quantity": 3, "price": 1.5, "note": "no ice",
         "specialRequestList": [{"prefix": "no", "requestID": 503, "price": 0}],
         "modifierList": [{"modifierItemID": 502, "modifierGroupID": 601, "quantity": 1, "totalAmount": 0.5}]},
        {"menuItemID": 998, "quantity": 1, "price": 0}]}]}]})");
  struct Case {
    const char* name;
    std::function<void(SalesReceipt&)> change;
    QStringList expected;  // the rows between the main line and the items line
  };
  // With modifiers together the line's own (empty) modifier cell follows the main line;
  // with modifiers separate a line without modifiers writes none.
  const Case cases[] = {
      {"defaults", [](SalesReceipt&) {}, {"", "Soda ($1.50) x3", "* no ice", "Misc Item"}},
      {"splitSameItems",
       [](SalesReceipt& l) { l.splitSameItems = true; },
       {"", "Soda ($1.50)", "* no ice", "Soda ($1.50)", "* no ice", "Soda ($1.50)", "* no ice", "Misc Item"}},
      {"modifiers together",
       [](SalesReceipt& l) {
         // Written together, the modifier shows its quantity even when it is one, "Bacon x1
         // $0.50"; written separately it reads "Bacon $0.50". The special request appears only
         // here, where its own switch is on.
         l.showComboModifier = true;
         l.showComboModifierPrice = true;
         l.showComboSpecialRequest = true;
       },
       {"", "Soda ($1.50) x3", "- No Onions", "Bacon x1 $0.50", "* no ice", "Misc Item", ""}},
      {"modifiers separate",
       [](SalesReceipt& l) {
         l.showComboModifier = true;
         l.separateModification = true;
         l.showComboModifierPrice = true;
       },
       {"Soda ($1.50) x3", "Bacon $0.50", "* no ice", "Misc Item"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Resets the layout between cases. The order can be shared, because the cases change nothing
    // but the layout.
    SetUp();
    c.change(layout);
    const QStringList texts = render(*o).texts();
    const qsizetype main = texts.indexOf(row({"", "Lunch Combo", "", "$9.00"}));
    // "Items: 1" shows that the parts of a combo are not counted as items, not even the three
    // sodas.
    const qsizetype items = texts.indexOf(row({"Items: 1", "Subtotal", "$0.00"}));
    ASSERT_GE(main, 0);
    ASSERT_GT(items, main);
    // mid() starts after the main line, and the length leaves out the items line, so extra or
    // missing rows in between fail the comparison.
    EXPECT_EQ(texts.mid(main + 1, items - main - 1), c.expected);
  }
}

// The card price of totals whose surcharge lands just under the cent in binary is not cut a
// cent short; the canvas receipt prints the same prices (CanvasReceiptTest).
TEST_F(SalesReceiptLayoutTest, CardPriceOfCommonTotalsIsNeverACentShort) {
  // Type 0 adds a surcharge for cards. The setting, the layout's switch and the "detail" form are
  // all set, so that both the fee row and the card price are written.
  store.tipsSetting->paymentAdjustmentType = 0;
  store.tipsSetting->ccSurchargeFlag = 0;
  store.tipsSetting->ccSurchargeDisplayName = QStringLiteral("Card Fee");
  layout.showSurchargePaymentInfo = true;
  layout.paidDualPrices = QStringLiteral("detail");
  for (const CardPriceCase& c : kCardPriceCases) {
    SCOPED_TRACE(c.cardPrice);
    store.tipsSetting->ccSurchargeValue = c.percent;
    // The JSON is parsed anew for every case and given the same subtotal and total, so no tax
    // enters the surcharge.
    Json json = Json::parse(R"({"id": "o1", "orderNumber": "8", "orderType": "to go", "orderStatus": "open", "seatList": []})");
    json["subtotalAmount"] = c.total;
    json["totalAmount"] = c.total;
    // The order lives only until the end of this statement, which is enough because texts() hands
    // back strings of its own.
    const QStringList texts = render(*Order::fromJson(json), QStringLiteral("p2")).texts();
    EXPECT_TRUE(texts.contains(row({"Card Fee", QString::fromLatin1(c.surcharge)}))) << texts.join("\n").toStdString();
    EXPECT_TRUE(texts.contains(row({"Credit Card Price / 信用卡费用", QString::fromLatin1(c.cardPrice)})));
  }
}

// Goes from an unpaid order with a surcharge to paid ones, then to a cash discount and finally to
// no adjustment. Settings made in one step remain in force in the next, so the steps cannot be
// reordered freely.
TEST_F(SalesReceiptLayoutTest, DualPricesInTwoPrinterLanguages) {
  store.tipsSetting->paymentAdjustmentType = 0;
  store.tipsSetting->ccSurchargeValue = 3;
  store.tipsSetting->ccSurchargeDisplayName = QStringLiteral("Card Fee");
  layout.showSurchargePaymentInfo = true;
  layout.paidDualPrices = QStringLiteral("detail");
  const Order::Ptr unpaid = order(R"({
    "id": "o1", "orderNumber": "8", "orderType": "to go", "orderStatus": "open",
    "subtotalAmount": 10.0, "totalAmount": 10.0, "seatList": []})");

  // Languages 1 and 3: English and simplified Chinese, joined and never merged.
  QStringList texts = render(*unpaid, QStringLiteral("p2")).texts();
  // 3 % of 10.00 is 0.30, so the card price is 10.30 while the cash price stays at the order's
  // total.
  EXPECT_TRUE(texts.contains(row({"Card Fee", "$0.30"}))) << texts.join("\n").toStdString();
  EXPECT_TRUE(texts.contains(row({"Credit Card Price / 信用卡费用", "$10.30"})));
  EXPECT_TRUE(texts.contains(row({"Cash Price / 现金支出", "$10.00"})));

  // Two languages on the English caption print it twice.
  StoreDataCache::instance().printers().find(QStringLiteral("p1"))->get()->languages = {
      PrinterLanguage{.languageID = 1}, PrinterLanguage{.languageID = 4}};
  texts = render(*unpaid, QStringLiteral("p1")).texts();
  // Item names that are equal in both languages are printed once, but captions are not merged.
  EXPECT_TRUE(texts.contains(row({"Cash Price / Cash Price", "$10.00"})));
  EXPECT_EQ(SalesReceiptParts::cardPriceCaption(2), QStringLiteral("信用卡費用"));
  EXPECT_EQ(SalesReceiptParts::cashPriceCaption(2), QStringLiteral("現金費用"));

  // A surcharge that computes to 0.305 is cut to 0.30; once paid, the lines need their own switch.
  store.tipsSetting->ccSurchargeValue = 3.05;
  // Differs from the unpaid order in its status and paid amount, which is enough to make the price
  // lines disappear until paidShowSurchargePaymentInfo is set.
  const Order::Ptr paid = order(R"({
    "id": "o1", "orderNumber": "8", "orderType": "to go", "orderStatus": "paid", "paidAmount": 10.0,
    "subtotalAmount": 10.0, "totalAmount": 10.0, "seatList": []})");
  EXPECT_FALSE(render(*paid).texts().join("\n").contains(QStringLiteral("Cash Price")));
  layout.paidShowSurchargePaymentInfo = true;
  texts = render(*paid).texts();
  EXPECT_TRUE(texts.contains(row({"Credit Card Price / Credit Card Price", "$10.30"})));
  EXPECT_FALSE(texts.join("\n").contains(QStringLiteral("Card Fee")));  // paid: "dualPrices" is "simple"

  // Cash discount of 4 % with its tax: 0.40 + 8.5 % of it.
  store.tipsSetting->paymentAdjustmentType = 1;
  // 4 % of 10.00 is 0.40, and its tax is 0.034, together 0.434 and printed as 0.43. From the total
  // of 10.85 this leaves 10.42.
  store.tipsSetting->cashDiscountValue = 4;
  store.tipsSetting->cashDiscountDisplayName = QStringLiteral("Cash Saving");
  // For a paid order this setting decides about the detail row, not paidDualPrices, which has been
  // "detail" all along. It is what brings the "Cash Saving" row onto the paid receipt.
  layout.dualPrices = QStringLiteral("detail");
  const Order::Ptr taxed = order(R"({
    "id": "o1", "orderNumber": "8", "orderType": "to go", "orderStatus": "paid", "paidAmount": 10.85,
    "subtotalAmount": 10.0, "totalAmount": 10.85, "seatList": [],
    "taxList": [{"name": "Sales Tax", "taxRate": 8.5, "amount": 0.85}]})");
  texts = render(*taxed).texts();
  EXPECT_TRUE(texts.contains(row({"Cash Saving", "-$0.43"})));
  EXPECT_TRUE(texts.contains(row({"Cash Price / Cash Price", "$10.42"})));

  // No adjustment: no lines whatever the layout says.
  store.tipsSetting->paymentAdjustmentType = 2;
  // "Price" is part of both the card and the cash caption, so one search covers both lines.
  EXPECT_FALSE(render(*taxed).texts().join("\n").contains(QStringLiteral("Price")));
}

// Payload and printer cache are two separate sources: settings and logo come from the payload, the
// printer list from the cache, since the payload built here sets no printers.
TEST_F(SalesReceiptLayoutTest, StoreDataComesFromTheAppliedPayloadAndThePrinterCache) {
  // Clears the payload first, so the test does not depend on what was applied before it.
  AppliedStoreData::apply(nullptr);
  EXPECT_FALSE(ReceiptStoreData::current().printerSetting.has_value());  // before the store data is loaded
  AppliedStoreData applied;
  applied.printerSetting = PrinterSetting{};
  applied.printerSetting->ccReceiptPrintAction = 2;
  applied.tipsSetting = TipsSetting{};
  applied.tipsSetting->tipsThreshold = 40;
  applied.posDisplaySetting = PosDisplaySetting{};
  applied.posDisplaySetting->displayDiscount = true;
  applied.storeLogo = QStringLiteral("bG9nbw==");
  AppliedStoreData::apply(std::make_shared<AppliedStoreData>(applied));

  const ReceiptStoreData current = ReceiptStoreData::current();
  // Removed before the checks on purpose: the snapshot in "current" must keep its data when the
  // payload is gone. It also leaves no payload behind for the tests that follow.
  AppliedStoreData::apply(nullptr);
  ASSERT_TRUE(current.printerSetting.has_value());
  EXPECT_EQ(current.printing().ccReceiptPrintAction, 2);
  EXPECT_EQ(current.tips().tipsThreshold, 40);
  EXPECT_TRUE(current.displayDiscount);
  EXPECT_EQ(current.logo, QStringLiteral("bG9nbw=="));
  // The printers in the order of the store's list, for the self-order printer.
  QStringList ids;
  for (const auto& p : current.printers) ids.append(p->id);
  // Printers without a layout or a name are in the list too; they are not filtered out at this
  // stage.
  EXPECT_EQ(ids, QStringList({"p1", "p2", "nolayout", "nameless"}));
}

// The receipt has its own function for the order time, and this test holds it to the result of the
// general formatter for the same pattern.
TEST(SalesReceiptOrderTime, WritesAsTheGeneralPatternDoes) {
  // Midnight and noon (12), one-digit and two-digit fields, years around 2000 and far ones.
  const DateTime times[] = {
      DateTime::fromFields(2024, 5, 14, 19, 32),          DateTime::fromFields(2024, 12, 31, 23, 59, 59, 999),
      DateTime::fromFields(2024, 1, 1, 0, 0),             DateTime::fromFields(2024, 1, 9, 12, 5),
      DateTime::fromFields(2000, 10, 10, 11, 59),         DateTime::fromFields(1999, 2, 28, 1, 1),
      DateTime::fromFields(2105, 7, 4, 13, 0),            DateTime::fromFields(1970, 1, 1, 0, 0, 0, 0, 0, true),
      DateTime::fromFields(1969, 12, 31, 23, 30, 0, 0, 0, true), DateTime::fromFields(2031, 3, 9, 9, 9, 0, 0, 0, true),
  };
  for (const DateTime& time : times) {
    EXPECT_EQ(ReceiptCells::orderTimeText(time), DateTimeExtension::format(time, QStringLiteral("M/d/yy hh:mm a")))
        << time.toIso().toStdString();
  }
  // A fixed text besides the comparison, which would also pass if both functions went wrong in the
  // same way. It shows month and day without a leading zero, and midnight as 12 with AM.
  EXPECT_EQ(ReceiptCells::orderTimeText(DateTime::fromFields(2024, 5, 4, 0, 7)), QStringLiteral("5/4/24 12:07 AM"));
}

// Calls the tip part directly with a base of 20, so the figures can be checked by hand and no
// order is needed.
TEST(SalesReceiptTipSuggestion, OneSuggestionALineThenTheBoxes) {
  struct Case {
    const char* name;
    double threshold;
    bool boxes;
    QStringList texts;
  };
  const Case cases[] = {
      {"percentages above the threshold", 0, false,
       {"Tip Suggestion", "15.0% (Tip: $3.00 Total: $23.00)\n20.0% (Tip: $4.00 Total: $24.00)"}},
      {"amounts up to the threshold", 50, false, {"Tip Suggestion", "Tip: $2.00 Total: $22.00\nTip: $5.00 Total: $25.00"}},
      {"with boxes", 50, true,
       {"Tip Suggestion",
        "□ Tip: $2.00 Total: $22.00\n□ Tip: $5.00 Total: $25.00\n\n□ $__________  $_________\n   Custom Tip   Total"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TipsSetting tips;
    tips.tipsThreshold = c.threshold;
    // Base and total are both 20, and the 1.5 in the call shows up in none of the expected
    // figures.
    tips.isTipBeforeTax = true;
    // The larger tip is deliberately in the first pair of fields, yet the smaller is expected on
    // the first line. 15 % of 20 is 3.00, total 23.00; the fixed amount of 2 gives 22.00.
    tips.tip1Perc = 20;
    tips.tip2Perc = 15;
    tips.tip1Amt = 5;
    tips.tip2Amt = 2;
    RecordingBuilder b;
    TipSuggestion::write(b, tips, QStringLiteral("stay"), c.boxes, 20, 1.5, 20);
    // All suggestions and boxes form one text with line breaks under the heading, so each case
    // expects exactly two entries.
    EXPECT_EQ(b.texts(), c.texts);
  }
  // No suggestion set: the boxes alone, or an empty text.
  const TipsSetting none;
  RecordingBuilder boxes;
  TipSuggestion::write(boxes, none, QStringLiteral("stay"), true, 20, 1.5, 20);
  // Without suggestions the heading is left out as well, and the text begins with a line break
  // before the box.
  EXPECT_EQ(boxes.texts(), QStringList{"\n□ $__________  $_________\n   Custom Tip   Total"});
  RecordingBuilder plain;
  TipSuggestion::write(plain, none, QStringLiteral("stay"), false, 20, 1.5, 20);
  // One row with an empty text is still written; the result is not an empty list.
  EXPECT_EQ(plain.texts(), QStringList{QString()});
}
