// Demo mode's pricing: line discounts and surcharges before tax, and a line's options priced into
// its unit.
#include "providers/order_provider/demo_mode_test_support.h"

// A line discount or surcharge of a demo order, in dollars or as a fraction of the line, comes
// off or goes on before tax; a discount never takes more than the line, a new one replaces the
// last, 0 takes it off, and a negative one or one above the whole line is refused and changes
// nothing.
TEST_F(DemoModeTest, LineDiscountsAndSurchargesArePricedBeforeTax) {
  run(holder->createDemoOrder());
  run(holder->addDemoItem(demoItem(11, 10.00)));
  run(holder->addDemoItem(demoItem(12, 2.50)));
  auto pick = [&](qint64 item) {
    for (const OrderDetail::Ptr& l : now().detailList())
      if (l->menuItemID == item) return SelectedOrderItem::fromOrderDetail(0, *l);
    ADD_FAILURE() << item;
    return SelectedOrderItem::Ptr();
  };
  auto line = [&](qint64 item) {
    for (const OrderDetail::Ptr& l : now().detailList())
      if (l->menuItemID == item) return l;
    return OrderDetail::Ptr();
  };
  auto cents = [](double dollars) { return qRound64(dollars * 100); };
  struct Row {
    const char* name;
    std::function<void()> step;
    qint64 discount, subtotal, tax, total, orderTotal;  // of item 11 in cents; the order's total
  };
  const QList<Row> rows{
      {"2.00 off", [&] { run(holder->discountItems({pick(11)}, "Regular", "amount", 2.00)); }, 200, 800, 71, 871, 1143},
      {"more than the line is held to it",
       [&] { run(holder->discountItems({pick(11)}, "Regular", "amount", 12.00)); }, 1000, 0, 0, 0, 272},
      {"25 % replaces it", [&] { run(holder->discountItems({pick(11)}, "Quarter", "percent", 0.25)); }, 250, 750, 67, 817,
       1089},
      // The order's tax is one rounding of 8.875 % on $11.00 ($0.98), not the lines' $0.75 + $0.22.
      {"a 1.00 surcharge on top", [&] { run(holder->surchargeItems({pick(11)}, "Late", "amount", 1.00)); }, 250, 850, 75,
       925, 1198},
      {"0 takes the discount off", [&] { run(holder->discountItems({pick(11)}, "Quarter", "percent", 0)); }, 0, 1100, 98,
       1198, 1470},
      {"a 10 % surcharge replaces the 1.00", [&] { run(holder->surchargeItems({pick(11)}, "Late", "percent", 0.10)); }, 0,
       1100, 98, 1198, 1470},
      {"a negative discount is refused",
       [&] { EXPECT_THROW(run(holder->discountItems({pick(11)}, "Bad", "amount", -1.00)), TakingOrderError); }, 0, 1100,
       98, 1198, 1470},
      {"more than 100 % is refused",
       [&] { EXPECT_THROW(run(holder->discountItems({pick(11)}, "Bad", "percent", 1.5)), TakingOrderError); }, 0, 1100,
       98, 1198, 1470},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    r.step();
    const OrderDetail::Ptr l = line(11);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(cents(l->totalDiscountAmount.value_or(0)), r.discount);
    EXPECT_EQ(cents(l->subtotalAmount), r.subtotal);
    EXPECT_EQ(cents(l->taxAmount.value_or(-1)), r.tax);
    EXPECT_EQ(cents(l->totalAmount.value_or(-1)), r.total);
    EXPECT_EQ(cents(now().totalAmount), r.orderTotal);
    EXPECT_EQ(cents(line(12)->totalAmount.value_or(-1)), 272) << "the other line is untouched";
  }
  EXPECT_TRUE(server->requests().isEmpty()) << "demo mode calls no store server";
}

// The options of a demo line come from the store data and are priced into the line as the
// store server sums them: a modifier and a combo choice (with its own modifier, variant and
// priced request) raise the line's unit; an option the item does not offer is refused and
// changes nothing.
TEST_F(DemoModeTest, OptionsOfALineArePricedIntoItsUnit) {
  auto group = std::make_shared<ModifierGroup>();
  group->id = 5;
  ModifierItem topping;
  topping.id = 501;
  topping.price = 1.25;
  group->modifierItems = {topping};
  OrderedMap<qint64, std::shared_ptr<MenuItem>> items;
  for (qint64 id : {21, 31}) {
    auto item = std::make_shared<MenuItem>();
    item->id = id;
    auto link = std::make_shared<MenuItemModifierGroup>();
    link->modifierGroupID = 5;
    link->modifierGroup = group;
    item->modifierGroups = {link};
    items.insert(id, item);
  }
  StoreDataCache::instance().setMenuItemMap(items);
  run(holder->createDemoOrder());
  run(holder->addDemoItem(demoItem(21, 10.00)));
  const QString lineId = now().detailList().first()->id.value_or("");
  auto line = [&] { return now().getDetail(lineId); };
  auto cents = [](double dollars) { return qRound64(dollars * 100); };
  const auto detail = [&] { return SelectedOrderItem::fromOrderDetail(0, *line()); };
  selection().replaceSelectionWithOne(detail());
  SelectedOrderItem::Ptr choice;

  struct Row {
    const char* name;
    std::function<void()> step;
    qint64 lineSubtotal, comboSubtotal;  // cents; the combo choice's -1 when there is none
  };
  const QList<Row> rows{
      {"a topping of 1.25", [&] { run(holder->addModifier(detail(), 501)); }, 1125, -1},
      {"a combo choice at 2.00, then selected",
       [&] {
         ComboItem item;
         item.sectionId = QStringLiteral("s1");
         item.menuItemId = 31;
         item.price = 2.00;
         run(holder->addComboItem(item));
         ASSERT_EQ(selection().state().size(), 1);
         choice = selection().state().first();
         EXPECT_EQ(choice->rowType, "combo_detail");
         EXPECT_EQ(choice->parentPath.value_or(""), lineId);
       },
       1325, 200},
      {"the choice's own topping", [&] { run(holder->addModifier(choice, 501)); }, 1450, 325},
      {"its variant keeps the price",
       [&] {
         run(holder->setVariant(choice, 9));
         EXPECT_EQ(line()->comboDetailsList.first().variantID, 9);
       },
       1450, 325},
      {"a request of 0.75 on the choice",
       [&] { run(holder->addSpecialRequest({choice}, "ADD", 777, 0.75)); }, 1525, 400},
      {"a request without price on the line",
       [&] {
         run(holder->addSpecialRequest({detail()}, "NO", 778));
         ASSERT_EQ(line()->specialRequestList.size(), 1);
         EXPECT_EQ(line()->specialRequestList.first().prefix, "NO");
         EXPECT_EQ(line()->specialRequestList.first().requestID, 778);
       },
       1525, 400},
      {"a request on the topping row alone is refused",
       [&] {
         ASSERT_FALSE(line()->modifierList.isEmpty());
         const OrderModifierDetail topping = line()->modifierList.first();
         const auto onTopping = SelectedOrderItem::fromModifier(lineId, 21, topping);
         EXPECT_THROW(run(holder->addSpecialRequest({onTopping}, "NO", 779)), TakingOrderError);
         EXPECT_EQ(line()->specialRequestList.size(), 1);
       },
       1525, 400},
      {"an option the item does not offer is refused",
       [&] { EXPECT_THROW(run(holder->addModifier(detail(), 999)), TakingOrderError); }, 1525, 400},
      {"the topping tapped again comes off", [&] { run(holder->addModifier(detail(), 501)); }, 1400, 400},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    r.step();
    ASSERT_NE(line(), nullptr);
    EXPECT_EQ(cents(line()->subtotalAmount), r.lineSubtotal);
    if (r.comboSubtotal >= 0) {
      ASSERT_EQ(line()->comboDetailsList.size(), 1);
      EXPECT_EQ(cents(line()->comboDetailsList.first().subtotalAmount), r.comboSubtotal);
    }
  }
  // 14.00 before tax: tax 1.24, total 15.24, on the line and on the order.
  EXPECT_EQ(cents(line()->taxAmount.value_or(-1)), 124);
  EXPECT_EQ(cents(line()->totalAmount.value_or(-1)), 1524);
  EXPECT_EQ(cents(now().totalAmount), 1524);
  EXPECT_TRUE(server->requests().isEmpty()) << "demo mode calls no store server";
  StoreDataCache::instance().setMenuItemMap({});
}

// A combo choice asked for while the selected row is not a line or a combo choice (an option
// row) adds nothing: the answer is the order as it was, and the order on screen stays.
TEST_F(DemoModeTest, AComboChoiceWithoutItsLineLeavesTheOrderAsItWas) {
  run(holder->createDemoOrder());
  run(holder->addDemoItem(demoItem(21, 10.00)));
  const Order::Ptr before = holder->state();
  ASSERT_NE(before, nullptr);
  const QString lineId = now().detailList().first()->id.value_or("");
  const OrderModifierDetail topping;
  selection().replaceSelectionWithOne(SelectedOrderItem::fromModifier(lineId, 21, topping));
  ComboItem item;
  item.sectionId = QStringLiteral("s1");
  item.menuItemId = 31;
  const Order::Ptr answer = run(holder->addComboItem(item));
  EXPECT_EQ(answer, before);
  EXPECT_EQ(holder->state(), before) << "the order on screen is still the order";
}
