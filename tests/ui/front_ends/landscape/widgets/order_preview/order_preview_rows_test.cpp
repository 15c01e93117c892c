// The order detail preview's rows: seats, lines and their sub-lines by depth, and what the flags
// leave out.
#include "ui/front_ends/landscape/widgets/order_preview/order_preview_test_support.h"
#include "support/order_json.h"

namespace {


TEST(OrderDetailPreviewRows, SeatsLinesAndTheirSubLinesByDepth) {
  // Several expected texts are English literals, such as "Shared" and "*Promo* Lunch", so the
  // language is fixed before rows are built.
  Translations::instance().load();
  Translations::instance().setLocale("en_US");
  // The note is empty but has a price of 1.50, and a modifierNote row is still expected for it.
  Json modifierWithPrice = {{"name", "Extra egg"}, {"note", ""}, {"notePrice", 1.5},
                            {"specialRequestList", Json::array({{{"name", "Soft"}}})}};
  // One entry in each sub-list, so each kind of sub-line appears once under this line and a
  // missing or doubled row shows up in the count. The line is sent, which the sent flag of its
  // rows depends on.
  Json line1 = {{"id", "l1"}, {"menuItemID", 11}, {"menuItemName", "Beef noodles"}, {"quantity", 2},
                {"subtotalAmount", 24.0}, {"sendStatus", "sent"}, {"note", "No onion"},
                {"specialRequestList", Json::array({{{"name", "Spicy"}}})},
                {"modifierList", Json::array({modifierWithPrice})},
                {"promotionList", Json::array({{{"name", "Lunch"}, {"amount", 2.0}}})},
                {"discountList", Json::array({{{"name", "Staff 10%"}, {"amount", 2.4}}})},
                {"surchargeList", Json::array({{{"name", "Large bowl"}, {"amount", 1.0}}})}};
  // The combo nests as deep as the rows go: combo at indent 48, its request and modifier at 60,
  // and the modifier's own request at 72.
  Json combo = {{"name", "Side soup"}, {"note", "Hot"}, {"notePrice", 0},
                {"specialRequestList", Json::array({{{"name", "Less salt"}}})},
                {"modifierList", Json::array({{{"name", "Tofu"}, {"note", ""}, {"notePrice", 0},
                                               {"specialRequestList", Json::array({{{"name", "Cubed"}}})}}})}};
  // Unlike the modifier above, a combo with an empty note gets no note row, even though it has a
  // price of 1.00.
  Json comboPriceOnly = {{"name", "Side salad"}, {"note", ""}, {"notePrice", 1.0}};
  // With the membership price in use the row shows the original 15.00, not the subtotal of 13.00.
  Json line2 = {{"id", "l2"}, {"menuItemID", 12}, {"menuItemName", "Lunch set"}, {"quantity", 1},
                {"usingMembershipPrice", true}, {"originalPrice", 15.0}, {"subtotalAmount", 13.0},
                {"sendStatus", "new"}, {"comboDetailsList", Json::array({combo, comboPriceOnly})}};
  // Carries a quantity, a note and a modifier on purpose: one bare breakLine row is expected, with
  // none of them shown.
  Json breakLine = {{"id", "b1"}, {"breakLine", true}, {"quantity", 1}, {"note", "ignored"},
                    {"modifierList", Json::array({{{"name", "Hidden"}}})}};
  Json o = order_json::order("o1");
  o["orderType"] = "stay";
  o["note"] = "Birthday";
  // Seat 0 is headed "Shared". Seat 1 has a name, which joins its number as "Seat 1 - Window".
  o["seatList"] = Json::array({{{"seat", 0}, {"detailsList", Json::array({line1})}},
                               {{"seat", 1}, {"name", "Window"}, {"detailsList", Json::array({breakLine, line2})}}});
  const Order order = _previewOrder(o);
  const OrderDetail& first = *order.seatList[0]->detailsList[0];
  // Index 1, because the break line takes index 0 of this seat. These references point into order,
  // which therefore has to outlive them.
  const OrderDetail& second = *order.seatList[1]->detailsList[1];
  const OrderModifierDetail& egg = first.modifierList[0];
  const OrderComboDetail& soup = second.comboDetailsList[0];
  using Row = OrderDetailPreview::Row;
  // Fields left out of a row take the defaults of Row and are compared too, so an omitted sent
  // means that false is expected. That is the case for the headings and for the whole of the
  // second line, whose status is "new".
  const QList<Row> expected = {
      {.kind = Kind::seatHeading, .text = "Shared", .fontSize = 16},
      {.kind = Kind::line, .quantity = "2", .text = first.getName(std::nullopt, QString("stay")), .money = "$24.00",
       .sent = true, .fontSize = 16},
      {.kind = Kind::note, .indent = 36, .text = first.getNoteString(), .sent = true, .fontSize = 16},
      {.kind = Kind::request, .indent = 48, .text = "- " + first.specialRequestList[0].getDetailString(), .sent = true},
      {.kind = Kind::modifier, .indent = 48, .text = egg.getDetailString(), .sent = true},
      {.kind = Kind::modifierNote, .indent = 48, .text = "Note: " + egg.getNoteString(), .sent = true},
      {.kind = Kind::request, .indent = 60, .text = "- " + egg.specialRequestList[0].getDetailString(), .sent = true},
      {.kind = Kind::promotion, .indent = 36, .text = "*Promo* Lunch", .money = "-$2.00", .red = true, .sent = true},
      {.kind = Kind::discount, .indent = 36, .text = "Staff 10%", .money = "-$2.40", .red = true, .sent = true},
      {.kind = Kind::surcharge, .indent = 36, .text = "Large bowl", .money = "$1.00", .red = true, .sent = true},
      {.kind = Kind::seatHeading, .text = "Seat 1 - Window", .fontSize = 16},
      {.kind = Kind::breakLine},
      {.kind = Kind::line, .quantity = "1", .text = second.getName(std::nullopt, QString("stay")), .money = "$15.00",
       .fontSize = 16},
      {.kind = Kind::combo, .indent = 48, .text = soup.getDetailString(), .fontSize = 15},
      {.kind = Kind::comboNote, .indent = 48, .text = i18n("note") + ": " + soup.getNoteString(), .fontSize = 15},
      {.kind = Kind::request, .indent = 60, .text = "- " + soup.specialRequestList[0].getDetailString()},
      {.kind = Kind::modifier, .indent = 60, .text = soup.modifierList[0].getDetailString()},
      {.kind = Kind::request, .indent = 72, .text = "- " + soup.modifierList[0].specialRequestList[0].getDetailString()},
      {.kind = Kind::combo, .indent = 48, .text = second.comboDetailsList[1].getDetailString(), .fontSize = 15},
      {.kind = Kind::orderNote, .text = "Birthday", .fontSize = 16},
  };
  const QList<Row> rows = OrderDetailPreview::rowsOf(order, {.showOrderNote = true, .highlightSentLines = true});
  // Stops the test on a wrong count, since the loop reads expected at the indices of rows.
  ASSERT_EQ(rows.size(), expected.size());
  for (int i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].kind, expected[i].kind);
    EXPECT_EQ(rows[i].indent, expected[i].indent);
    EXPECT_EQ(rows[i].quantity, expected[i].quantity);
    EXPECT_EQ(rows[i].text, expected[i].text);
    EXPECT_EQ(rows[i].money, expected[i].money);
    EXPECT_EQ(rows[i].red, expected[i].red);
    EXPECT_EQ(rows[i].sent, expected[i].sent);
    EXPECT_EQ(rows[i].fontSize, expected[i].fontSize);
  }
  // The table takes its expected note text from the same getter as the rows, so it cannot tell
  // whether the price is in it. This checks the number itself.
  EXPECT_TRUE(egg.getNoteString().contains("1.50")) << "the price part of an empty modifier note";
}

// A single seat gives no heading, so the line is the first row in all cases and got[0] can stand
// for it. The line is sent and has a send time, and the order has a note, so what is missing from
// a result is missing because of the options.
TEST(OrderDetailPreviewRows, OneSeatNoHeadingAndTheFlagsLeaveOutWhatTheyGovern) {
  Json line = {{"id", "l1"}, {"menuItemID", 11}, {"menuItemName", "Tea"}, {"quantity", 1}, {"subtotalAmount", 3.0},
               {"sendStatus", "sent"}, {"sendTime", "2025-03-07T14:05:00.000"}};
  Json o = order_json::order("o1");
  o["note"] = "Birthday";
  o["seatList"] = Json::array({{{"seat", 1}, {"detailsList", Json::array({line})}}});
  const Order order = _previewOrder(o);
  const QString delay = order.seatList[0]->detailsList[0]->GetDelaySendString();
  // The text is compared with the delaySend row further down; an empty one would let a row without
  // text pass.
  ASSERT_FALSE(delay.isEmpty());
  // kinds is the full list of rows expected, in order; sent is the flag expected on the first row.
  // The line has been sent in all four cases, yet the flag is set just where highlightSentLines
  // asks for it.
  const struct {
    const char* name;
    OrderDetailPreview::Options options;
    QList<Kind> kinds;
    bool sent;
  } rows[] = {
      {"all off", {}, {Kind::line}, false},
      {"send time and note", {.showOrderNote = true, .showSendTime = true}, {Kind::line, Kind::delaySend, Kind::orderNote}, false},
      {"sent lines grey", {.highlightSentLines = true}, {Kind::line}, true},
      {"a font size for every row", {.showSendTime = true, .fontSize = 20}, {Kind::line, Kind::delaySend}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto got = OrderDetailPreview::rowsOf(order, row.options);
    QList<Kind> kinds;
    for (const auto& r : got) kinds.append(r.kind);
    EXPECT_EQ(kinds, row.kinds);
    EXPECT_EQ(got[0].sent, row.sent);
    // Without a font size in the options the line uses 16, as in the test above; the last case
    // sets 20 and expects 20.
    EXPECT_EQ(got[0].fontSize, row.options.fontSize.value_or(16));
    // Cases without showSendTime have no such row and pass through here unchecked; the comparison
    // of kinds has already covered them.
    for (const auto& r : got)
      if (r.kind == Kind::delaySend) {
        EXPECT_EQ(r.text, delay);
        EXPECT_TRUE(r.red);
      }
  }
}

}  // namespace
