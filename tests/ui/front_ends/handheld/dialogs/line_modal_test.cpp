// The line sheet's view of its line, the buttons it offers and its picture at the design size.
#include "ui/front_ends/handheld/dialogs/line_sheet_test_support.h"

#include <QScrollArea>
#include <QScrollBar>

#include <QLabel>

#include "local_storage/item_name_util.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/menu_item_variant_group.h"
#include "utils/math_utils.h"

using handpos::LineModal;
using handpos::LineModalItemDetail;
using handpos::LineOperations;
using handpos::LineOperationsPanel;
using handpos::LineSubItem;

namespace {

// One line carries every kind of extra the test knows, and subItems must flatten them into a fixed
// order: order type, note, modifiers, special requests, combo items with their own modifiers, then
// discounts and promotions. The 1 passed to subItems is the same language argument the expected
// names are built with.
TEST(LineModalItemDetailRules, SubItemsInTheirOrderWithAmountsAndQuantities) {
  LanguageCode::defineProvider();
  Json line = sheetLine("l1", 1001, 1);
  line["orderType"] = "to go";
  // A price alone is enough for a note row: the expected text has nothing between the label and
  // the "(+...)" part.
  line["notePrice"] = 2.0;
  // The amount shown is the total as stored, not multiplied by the quantity: 1.5 with quantity 3
  // reads as the price of 1.5 followed by x3. The second modifier covers the short form, where an
  // amount of 0 and a quantity of 1 both leave no trace in the text.
  line["modifierList"] = Json::array({{{"id", "m1"}, {"modifierItemID", 5}, {"quantity", 3}, {"totalAmount", 1.5}},
                                      {{"id", "m2"}, {"modifierItemID", 6}, {"quantity", 1}, {"totalAmount", 0.0}}});
  line["specialRequestList"] = Json::array({{{"id", "s1"}, {"prefix", "NO"}, {"requestID", 8}, {"quantity", 2}, {"totalAmount", 0.0}}});
  // A combo item takes its price from subtotalAmount, unlike the modifiers with their totalAmount.
  // Its nested modifier must come directly after it, as a row of its own.
  line["comboDetailsList"] = Json::array({{{"id", "c1"}, {"menuItemID", 7}, {"quantity", 1}, {"subtotalAmount", 2.0},
                                           {"modifierList", Json::array({{{"id", "cm"}, {"modifierItemID", 9}, {"quantity", 2}, {"totalAmount", 0.0}}})}}});
  // Reductions are stored as positive amounts; the minus sign belongs to the text, and these rows
  // alone carry the reduction flag.
  line["discountList"] = Json::array({{{"name", "Item Discount"}, {"amount", 0.5}}});
  line["promotionList"] = Json::array({{{"name", "Happy hour"}, {"amount", 1.0}}});
  const OrderDetail detail = *OrderDetail::fromJson(line);
  const QList<LineSubItem> items = LineModalItemDetail::subItems(detail, 1);
  const QString money15 = MathUtils::currencyFormat(1.5), money2 = MathUtils::currencyFormat(2.0);
  const QList<LineSubItem> expected = {
      {i18n("togo"), false},
      {i18n("note") + ": " + " (+" + money2 + ")", false},
      {ItemNameUtil::getModifierName(5, 1) + " (" + money15 + ") x3", false},
      {ItemNameUtil::getModifierName(6, 1), false},
      {ItemNameUtil::getPrefixName("NO", 1) + " " + ItemNameUtil::getModifierName(8, 1) + " x2", false},
      {ItemNameUtil::getItemName(7, 1) + " (" + money2 + ")", false},
      {ItemNameUtil::getModifierName(9, 1) + " x2", false},
      {"Item Discount: -" + MathUtils::currencyFormat(0.5), true},
      {"Happy hour: -" + MathUtils::currencyFormat(1.0), true},
  };
  // The sizes must match before the loop, which indexes expected by the positions of items.
  ASSERT_EQ(items.size(), expected.size());
  for (qsizetype i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].text, expected[i].text) << i;
    EXPECT_EQ(items[i].reduction, expected[i].reduction) << i;
  }
}

// The sheet is opened once and then fed new orders through TakingOrder::updateState, without
// another tap, so each later change on screen comes from the sheet following that state.
TEST_F(LineSheetTest, TheSheetShowsItsLineAndFollowsTheOrderUntilTheLineLeaves) {
  Json line = sheetLine("l1", 1001, 2);
  line["variantName"] = "Large";
  line["variantID"] = 3;
  ASSERT_TRUE(openOrder(sheetOrder(Json::array({sheetSeat(0, Json::array({line, sheetLine("l2", 1006, 1)}))}))));
  LineModal* modal = openSheet("l1");
  ASSERT_NE(modal, nullptr);
  EXPECT_EQ(selection().size(), 1);
  EXPECT_EQ(selection().first()->rowId, "l1") << "the row tap selects the one line";
  auto* quantity = modal->findChild<QLabel*>("TakingOrderPageItemModalQuantity");
  ASSERT_NE(quantity, nullptr);
  EXPECT_EQ(quantity->text(), "2");
  auto* name = modal->findChild<QLabel*>("TakingOrderPageItemModalName");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), ItemNameUtil::getItemName(1001, 1) + " (" + ItemNameUtil::getVariantName(3, 1) + ")");
  // EXPECT rather than ASSERT lets one run report every missing button by its key.
  for (const char* key : {"TakingOrderPageAdd", "TakingOrderPageMinus", "TakingOrderPageNote", "TakingOrderPageDelete",
                          "TakingOrderPageDiscount", "TakingOrderPageComp", "TakingOrderPageBreakLine",
                          "TakingOrderPageRemoveBreakLine", "TakingOrderPageSpecialRequest", "TakingOrderPageTogo",
                          "TakingOrderPagePriceOverride"})
    EXPECT_NE(modal->findChild<QWidget*>(key), nullptr) << key;
  screenshot(window.get(), "handheld_line_modal");

  // A new order from the store server with another quantity shows at once.
  Json changed = sheetOrder(Json::array({sheetSeat(0, Json::array({line, sheetLine("l2", 1006, 1)}))}));
  // Only the copy inside the new order changes; line itself keeps quantity 2.
  changed["seatList"][0]["detailsList"][0]["quantity"] = 5;
  TakingOrder::read()->updateState(Order::fromJson(changed));
  // The label is looked up afresh on every poll, so the check does not depend on the sheet keeping
  // the same label object when it redraws.
  ASSERT_TRUE(waitFor([&] {
    auto* q = modal->findChild<QLabel*>("TakingOrderPageItemModalQuantity");
    return q && q->text() == "5";
  }));
  // The line deleted elsewhere: the sheet turns empty and stays open.
  TakingOrder::read()->updateState(
      Order::fromJson(sheetOrder(Json::array({sheetSeat(0, Json::array({sheetLine("l2", 1006, 1)}))}))));
  // The missing add button is the sign of an empty sheet. The same pointer afterwards shows that
  // the sheet was neither closed nor replaced.
  ASSERT_TRUE(waitFor([&] { return modal->findChild<QWidget*>("TakingOrderPageAdd") == nullptr; }));
  EXPECT_EQ(sheet(), modal);
}

// The sheet at the hand-held's canvas and on a phone of half its size: it lies inside the
// window, and each of its buttons, scrolled to, shows whole inside its scroll area and the
// window; the last row is not cut at the bottom edge.
TEST_F(LineSheetTest, TheSheetAndItsLastRowFitTheScreen) {
  for (const QSize size : {QSize(720, 1280), QSize(360, 640)}) {
    SCOPED_TRACE(size.width());
    // The window of the previous size is destroyed before the order is opened again at the next
    // one.
    window.reset();
    pump();
    ASSERT_TRUE(openOrder(sheetOrder(Json::array({sheetSeat(0, Json::array({sheetLine("l1", 1001, 2)}))})),
                          QStringLiteral("1234"), size));
    LineModal* modal = openSheet("l1");
    ASSERT_NE(modal, nullptr);
    const QRect screen = window->rect();
    // Once it has slid up, the whole sheet is on the window.
    EXPECT_TRUE(waitFor([&] { return screen.contains(QRect(modal->mapTo(window.get(), QPoint(0, 0)), modal->size())); }))
        << "the sheet runs off the window";
    for (const char* key : {"TakingOrderPageAdd", "TakingOrderPageDelete", "TakingOrderPageSpecialRequest",
                            "TakingOrderPagePriceOverride"}) {
      SCOPED_TRACE(key);
      auto* button = modal->findChild<QWidget*>(key);
      ASSERT_NE(button, nullptr);
      QScrollArea* scroll = nullptr;
      // Climbs from the button to its nearest enclosing scroll area; scroll stays null if there is
      // none, which the next line reports.
      for (QWidget* up = button->parentWidget(); up && !scroll; up = up->parentWidget()) scroll = qobject_cast<QScrollArea*>(up);
      ASSERT_NE(scroll, nullptr);
      // Margins of 0 ask only for the button itself to come into view, without the extra space Qt
      // would add by default.
      scroll->ensureWidgetVisible(button, 0, 0);
      pump();
      // Both rectangles are mapped to window coordinates, the same system as screen, so they can
      // be compared directly. The viewport is used because it is the part of the scroll area that
      // shows content.
      const QRect at(button->mapTo(window.get(), QPoint(0, 0)), button->size());
      const QRect view(scroll->viewport()->mapTo(window.get(), QPoint(0, 0)), scroll->viewport()->size());
      EXPECT_TRUE(view.contains(at)) << "cut by the sheet's scroll area";
      EXPECT_TRUE(screen.contains(at)) << "cut at the window's edge";
    }
    // Scrolled to its end, the last row stands clear of the sheet's bottom edge.
    auto* last = modal->findChild<QWidget*>("TakingOrderPagePriceOverride");
    QScrollArea* scroll = nullptr;
    // The loop above has already ended the test if this button is missing, so last needs no null
    // check here.
    for (QWidget* up = last->parentWidget(); up && !scroll; up = up->parentWidget()) scroll = qobject_cast<QScrollArea*>(up);
    ASSERT_NE(scroll, nullptr);
    // Going to the maximum also brings any space below the last row into view, which
    // ensureWidgetVisible with margins of 0 need not do.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    pump();
    const QRect at(last->mapTo(window.get(), QPoint(0, 0)), last->size());
    const QRect view(scroll->viewport()->mapTo(window.get(), QPoint(0, 0)), scroll->viewport()->size());
    EXPECT_TRUE(view.contains(at));
    // The nearer of the two bottom edges counts. QRect::bottom() is the last row of pixels inside
    // the rectangle, so a window 1280 high has bottom 1279; if that is the nearer edge, the button
    // may end at 1268 at the latest.
    EXPECT_LT(at.bottom(), std::min(view.bottom(), screen.bottom()) - 10) << "the last row runs to the edge";
    // The width in the name keeps the pictures of the two sizes apart.
    screenshot(window.get(), QStringLiteral("handheld_line_modal_last_row_%1").arg(size.width()));
  }
}

// The second tap follows without waiting for the first one's answer, so it has to be dropped while
// the first operation is running.
TEST_F(LineSheetTest, ADoubleTapSendsOnce) {
  ASSERT_TRUE(openOrder(sheetOrder(Json::array({sheetSeat(0, Json::array({sheetLine("l1", 1001, 2)}))}))));
  answerEdits(true);
  LineModal* modal = openSheet("l1");
  ASSERT_NE(modal, nullptr);
  // Clears what opening the order and the sheet sent, so that edits() holds the taps' requests
  // alone.
  server->clearRequests();
  int ended = 0;
  QObject::connect(modal->operations(), &LineOperations::finished, modal, [&] { ++ended; });
  tap(modal, "TakingOrderPageAdd");
  tap(modal, "TakingOrderPageAdd");
  ASSERT_TRUE(waitFor([&] { return ended == 1 && !modal->operations()->isBusy(); }));
  // Gives a second request that was merely delayed time to arrive before the requests are counted.
  pump(20);
  EXPECT_EQ(edits(), QStringList{"PATCH /v2/order/update/quantities"});
  const Json body = server->last("PATCH", "/v2/order/update/quantities")->json();
  // The request carries the new quantity, not the difference: 2 plus one tap is 3, and 4 would
  // mean that both taps counted.
  EXPECT_EQ(body[0]["quantity"], 3);
}

// Any one of three things is enough for the button: a modifier group, a variant group, or type 2,
// the combo.
TEST(LineOperationsPanelRules, TheEditButtonIsForItemsWithOptionsAndCombos) {
  // The groups are added empty, so their presence alone decides. A type of nullopt stands for an
  // item that has none, which must not hide the button when there are variants.
  auto item = [](bool modifiers, bool variants, std::optional<qint64> type) {
    auto m = std::make_shared<MenuItem>();
    if (modifiers) m->modifierGroups.append(std::make_shared<MenuItemModifierGroup>());
    if (variants) m->variantGroups.append(std::make_shared<MenuItemVariantGroup>());
    m->type = type;
    return m;
  };
  EXPECT_FALSE(LineOperationsPanel::showsEdit(nullptr)) << "not in the menu book";
  EXPECT_FALSE(LineOperationsPanel::showsEdit(item(false, false, 1)));
  EXPECT_TRUE(LineOperationsPanel::showsEdit(item(true, false, 1)));
  EXPECT_TRUE(LineOperationsPanel::showsEdit(item(false, true, std::nullopt)));
  EXPECT_TRUE(LineOperationsPanel::showsEdit(item(false, false, 2))) << "a combo without options";
}

}  // namespace
