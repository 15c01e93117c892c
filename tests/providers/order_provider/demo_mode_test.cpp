#include <gtest/gtest.h>

#include "local_storage/store_data_cache.h"
#include "models/general/menu/menu.h"
#include "models/general/menu/menu_category.h"
#include "models/general/menu/menu_item.h"
#include "models/general/menu/menu_item_modifier_group.h"
#include "models/general/menu/modifier_group.h"
#include "order_road.h"

using namespace order_road;

namespace {

MenuMenuItem::Ptr demoItem(qint64 itemId, double price, qint64 menuId = 1, qint64 categoryId = 5) {
  auto item = std::make_shared<MenuMenuItem>();
  item->menuId = menuId;
  item->menuItemId = itemId;
  item->menuCategoryId = categoryId;
  item->defaultPrice = price;
  item->menuItem = std::make_shared<MenuItem>();
  item->menuItem->id = itemId;
  item->menuItem->nameList = {MenuItemName{.languageID = 2, .localName = QStringLiteral("Item %1").arg(itemId)}};
  return item;
}

}  // namespace

// Demo mode: the order lives on the terminal only, with one sales tax of 8.875 %.
class DemoModeTest : public OrderRoadTest {
 protected:
  void SetUp() override {
    OrderRoadTest::SetUp();
    EXPECT_TRUE(LocalStorage::setIsDemoMode(true));
    auto menu = std::make_shared<Menu>();
    menu->id = 1;
    menu->nameList = {MenuName{.localName = QStringLiteral("Lunch")}};
    StoreDataCache::instance().setMenus({menu});
    OrderedMap<qint64, MenuCategory> categories;
    MenuCategory mains;
    mains.id = 5;
    mains.nameList = ReadOnlyList<MenuCategoryName>{MenuCategoryName{.localName = QStringLiteral("Mains")}};
    categories.insert(5, mains);
    StoreDataCache::instance().setMenuCategories(categories);
    TakingOrder::setDemoOrderCounter(100);
  }
  void TearDown() override {
    StoreDataCache::instance().setMenus({});
    StoreDataCache::instance().setMenuCategories({});
    OrderRoadTest::TearDown();
  }
  const Order& now() const { return *holder->state(); }
};

TEST_F(DemoModeTest, LinesTaxAndTotalsFollowEachEdit) {
  run(holder->createDemoOrder());
  EXPECT_EQ(now().orderNumber, "100");
  EXPECT_EQ(now().orderType, "to go");
  EXPECT_EQ(now().serverName, "Manager");
  run(holder->addDemoItem(demoItem(11, 10.00)));
  const OrderDetail::Ptr line = now().detailList().first();
  EXPECT_EQ(line->menuItemName, "Item 11");
  EXPECT_EQ(line->menuName, "Lunch");
  EXPECT_EQ(line->menuCategory, "Mains");
  EXPECT_EQ(line->sendStatus, "new");
  auto entry = SelectedOrderItem::fromOrderDetail(0, *line);

  struct Row {
    const char* name;
    std::function<void()> step;
    double lineTax, lineTotal, subtotal, tax, total;
    qsizetype lines;
  };
  const QList<Row> rows{
      {"one line at 10.00", [] {}, 0.89, 10.89, 10.00, 0.89, 10.89, 1},
      {"quantity 3", [&] { run(holder->setDemoItemQuantity({{entry, 3}})); }, 2.67, 32.67, 30.00, 2.67, 32.67, 1},
      {"a second item at 2.50", [&] { run(holder->addDemoItem(demoItem(12, 2.50))); }, 2.67, 32.67, 32.50, 2.89, 35.39, 2},
      {"quantity 0 removes the line", [&] { run(holder->setDemoItemQuantity({{entry, 0}})); }, 0.22, 2.72, 2.50, 0.22, 2.72, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    r.step();
    ASSERT_EQ(now().detailList().size(), r.lines);
    const OrderDetail::Ptr first = now().detailList().first();
    EXPECT_NEAR(*first->taxAmount, r.lineTax, 1e-9);
    EXPECT_NEAR(*first->totalAmount, r.lineTotal, 1e-9);
    EXPECT_NEAR(now().subtotalAmount, r.subtotal, 1e-9);
    EXPECT_NEAR(now().preDiscountSubtotalAmount, r.subtotal, 1e-9);
    EXPECT_NEAR(now().totalTaxAmount, r.tax, 1e-9);
    EXPECT_NEAR(now().totalAmount, r.total, 1e-9);
    EXPECT_NEAR(now().balanceAmount, r.total, 1e-9);
    ASSERT_EQ(now().taxList.size(), 1);
    EXPECT_EQ(now().taxList[0].name, "Tax");
    EXPECT_EQ(now().taxList[0].taxRate, 8.875);
    EXPECT_NEAR(now().taxList[0].amount, r.tax, 1e-9);
  }
  EXPECT_TRUE(server->requests().isEmpty()) << "demo mode calls no store server";
}

TEST_F(DemoModeTest, PaymentsCloseTheOrderOnceTheyCoverTheTotal) {
  struct Row {
    const char* name;
    QList<double> payments;
    QString status;
    double paid, balance;
  };
  const QList<Row> rows{
      {"part", {5.00}, "open", 5.00, 5.89},
      {"part then the rest", {5.00, 5.89}, "paid", 10.89, 0},
      {"more than the total", {20.00}, "paid", 20.00, -9.11},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    run(holder->createDemoOrder());
    run(holder->addDemoItem(demoItem(11, 10.00)));
    for (double amount : r.payments) EXPECT_TRUE(holder->demoPay(QStringLiteral("cash"), amount));
    EXPECT_EQ(now().orderStatus, r.status);
    EXPECT_NEAR(now().paidAmount, r.paid, 1e-9);
    EXPECT_NEAR(now().balanceAmount, r.balance, 1e-9);
    EXPECT_EQ(now().paymentList.size(), r.payments.size());
    EXPECT_EQ(now().paymentList.last().paymentType, "cash");
  }
}

TEST_F(DemoModeTest, CounterSendDeleteReleaseAndValidationStayOnTheTerminal) {
  run(holder->createDemoOrder());
  const QString first = now().orderNumber;
  run(holder->createDemoOrder());
  EXPECT_EQ(now().orderNumber.toLongLong(), first.toLongLong() + 1) << "consecutive numbers";

  run(holder->addDemoItem(demoItem(11, 10.00)));
  holder->demoSendAll();
  run(holder->addDemoItem(demoItem(12, 1.00)));
  QList<OrderDetail::Ptr> lines = now().detailList();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0]->sendStatus, "sent");
  EXPECT_TRUE(lines[0]->sendTime);
  EXPECT_EQ(lines[1]->sendStatus, "new");

  // a selected line whose row is still shown goes; one whose row was released stays
  SelectedOrderItems& s = selection();
  s.setSelectionMode(SelectionMode::MULTI);
  s.addToSelection(SelectedOrderItem::fromOrderDetail(0, *lines[0]));
  s.addToSelection(SelectedOrderItem::fromOrderDetail(0, *lines[1]));
  s.upsertReference(*lines[0]->id, lines[0]);
  s.upsertReference(*lines[1]->id, std::make_shared<int>(0));  // a row already gone
  run(holder->deleteDemoItem());
  ASSERT_EQ(now().detailList().size(), 1);
  EXPECT_EQ(now().detailList()[0]->id, lines[1]->id);

  EXPECT_TRUE(run(holder->unsubscribeFromOrder()));
  EXPECT_TRUE(holder->state()) << "release in demo mode leaves the order";
  const std::optional<OrderInvalidResponse> valid = run(holder->validateOrder());
  ASSERT_TRUE(valid);
  EXPECT_FALSE(valid->hasInvalidReason());
  EXPECT_TRUE(server->requests().isEmpty());

  auto noMenu = demoItem(13, 1.00, 99);
  const Order::Ptr before = holder->state();
  EXPECT_THROW(run(holder->addDemoItem(noMenu)), TakingOrderError);
  EXPECT_EQ(holder->state(), before);
}

// A demo order takes the type of the action that started it; its kitchen send hands the new
// lines to the ticket printer before marking them sent, and lines already sent are not printed
// again. The store server hears nothing.
TEST_F(DemoModeTest, TheDemoSendPrintsTheNewLinesFirstAndATypedOrderKeepsItsType) {
  for (const QString& type : {QStringLiteral("stay"), QStringLiteral("sale"), QStringLiteral("to go")}) {
    run(holder->createDemoOrder(type));
    EXPECT_EQ(now().orderType, type);
  }
  run(holder->addDemoItem(demoItem(11, 10.00)));
  run(holder->addDemoItem(demoItem(12, 2.00)));
  run(holder->demoSend());
  ASSERT_EQ(printer->calls.size(), 2);
  EXPECT_EQ(printer->calls[0].what, "runner");
  EXPECT_EQ(printer->calls[1].what, "packer");
  EXPECT_EQ(printer->calls[0].lineIds.size(), 2);
  for (const OrderDetail::Ptr& line : now().detailList()) EXPECT_EQ(line->sendStatus, "sent");
  EXPECT_TRUE(orderDetailsSnapshot().contains(now().detailList().first()->id.value_or("")));

  run(holder->addDemoItem(demoItem(13, 3.00)));
  printer->calls.clear();
  run(holder->demoSend());
  ASSERT_EQ(printer->calls.size(), 2);
  EXPECT_EQ(printer->calls[0].lineIds, QList<QString>{now().detailList().last()->id.value_or("")});
  // A ticket that does not print never holds back the send.
  run(holder->addDemoItem(demoItem(14, 3.00)));
  printer->failRunner = true;
  run(holder->demoSend());
  EXPECT_EQ(now().detailList().last()->sendStatus, "sent");
  EXPECT_TRUE(server->requests().isEmpty());
}

// The line edits a cashier makes on a demo order change the local order as the store server
// would: guests add seats, lines move between seats, new lines go to the chosen seat, and the
// variant, a price set by hand and a priced note reach the line with the totals at the demo tax.
TEST_F(DemoModeTest, LineEditsChangeTheLocalOrderLikeTheStoreServer) {
  run(holder->createDemoOrder("stay"));
  EXPECT_TRUE(now().created.has_value()) << "the tickets print the order's time";
  run(holder->addDemoItem(demoItem(11, 10.00)));
  run(holder->addDemoItem(demoItem(12, 2.50)));
  auto lineOf = [&](qint64 item) -> OrderDetail::Ptr {
    for (const OrderDetail::Ptr& l : now().detailList())
      if (l->menuItemID == item) return l;
    return nullptr;
  };
  auto pick = [&](qint64 item) {
    const OrderDetail::Ptr l = lineOf(item);
    EXPECT_NE(l, nullptr) << item;
    return SelectedOrderItem::fromOrderDetail(0, *l);
  };
  auto seatOf = [&](qint64 item) -> qint64 {
    for (const OrderSeat::Ptr& s : now().seatList)
      for (const OrderDetail::Ptr& l : s->detailsList)
        if (l->menuItemID == item) return s->seat;
    return -1;
  };

  struct Row {
    const char* name;
    std::function<void()> step;
    qsizetype seats;
    qint64 seatOf11, seatOf12;
    double price11, total11, total12, orderTotal;
  };
  const QList<Row> rows{
      {"two lines on the shared seat", [] {}, 1, 0, 0, 10.00, 10.89, 2.72, 13.61},
      {"two guests give seats 1 and 2", [&] { run(holder->setGuests(2)); }, 3, 0, 0, 10.00, 10.89, 2.72, 13.61},
      {"the first line moves to seat 2", [&] { run(holder->reseatItems({pick(11)}, 2)); }, 3, 2, 0, 10.00, 10.89,
       2.72, 13.61},
      {"a variant changes the line, not its price",
       [&] {
         run(holder->setVariant(pick(12), 7));
         EXPECT_EQ(lineOf(12)->variantID, 7);
       },
       3, 2, 0, 10.00, 10.89, 2.72, 13.61},
      {"a price set by hand at 8.00", [&] { run(holder->priceOverrideItems({pick(11)}, 8.00)); }, 3, 2, 0, 8.00, 8.71,
       2.72, 11.43},
      {"a note with a price of 0.50",
       [&] {
         run(holder->addItemNote({pick(12)}, "no onions", 0.50));
         EXPECT_EQ(lineOf(12)->note.value_or(""), "no onions");
       },
       3, 2, 0, 8.00, 8.71, 3.27, 11.98},
      {"a negative price is refused and changes nothing",
       [&] { EXPECT_THROW(run(holder->priceOverrideItems({pick(11)}, -1.00)), TakingOrderError); }, 3, 2, 0, 8.00,
       8.71, 3.27, 11.98},
      {"quantity 2 keeps the seat and the price set by hand",
       [&] { run(holder->setDemoItemQuantity({{pick(11), 2}})); }, 3, 2, 0, 8.00, 17.42, 3.27, 20.69},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    r.step();
    EXPECT_EQ(now().seatList.size(), r.seats);
    EXPECT_EQ(seatOf(11), r.seatOf11);
    EXPECT_EQ(seatOf(12), r.seatOf12);
    ASSERT_NE(lineOf(11), nullptr);
    EXPECT_DOUBLE_EQ(lineOf(11)->price, r.price11);
    EXPECT_DOUBLE_EQ(lineOf(11)->totalAmount.value_or(-1), r.total11);
    EXPECT_DOUBLE_EQ(lineOf(12)->totalAmount.value_or(-1), r.total12);
    EXPECT_NEAR(now().totalAmount, r.orderTotal, 1e-9);
  }

  // A new line goes to the seat the cashier chose.
  SeatNumber::read()->setState(1);
  run(holder->addDemoItem(demoItem(13, 1.00)));
  EXPECT_EQ(seatOf(13), 1);
  EXPECT_EQ(seatOf(11), 2) << "the other lines stay where they were";
  SeatNumber::read()->resetSeatNumber();
}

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
      {"a 1.00 surcharge on top", [&] { run(holder->surchargeItems({pick(11)}, "Late", "amount", 1.00)); }, 250, 850, 75,
       925, 1197},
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
