// The parts of the hand-held's order taking: which menus show at the schedule's edges, the path
// and mark of an item, the order check and the weight entry of the menu panel, the line list's
// seats and texts, and the options modal when a line is edited or a combo choice is made.
#include "support/recorded_alerts.h"
#include "ui/front_ends/handheld/pages/taking_order_page/taking_order_page_test_support.h"

#include "models/menu/combo_section.h"
#include "models/menu/menu.h"
#include "models/menu/menu_item_variant_group.h"
#include "models/menu/variant_group.h"
#include "support/scoped_zone.h"
#include "ui/shared_widgets/kit_test_support.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "utils/async/fake_clock.h"
#include "utils/math_utils.h"

namespace {

namespace HandposRules = handpos::HandposMenuRules;

Menu partsMenu(bool active, bool visible, std::optional<bool> usingSchedule, QList<MenuSchedule> schedules) {
  Menu m;
  m.id = 1;
  m.active = active;
  m.localVisible = visible;
  m.isUsingSchedule = usingSchedule;
  m.schedules = std::move(schedules);
  return m;
}

MenuSchedule partsSchedule(const char* day, const char* start, const char* end) {
  MenuSchedule s;
  s.dayOfWeek = QString::fromLatin1(day);
  TimePeriod p;
  p.startTime = QString::fromLatin1(start);
  p.endTime = QString::fromLatin1(end);
  s.timePeriods = ReadOnlyList<TimePeriod>{p};
  return s;
}

// A menu that follows a schedule shows only strictly inside one of its periods, on the
// program's clock; one that does not follow it shows whatever its schedules say.
TEST(HandheldMenuRulesTest, AScheduledMenuShowsOnlyInsideItsPeriodOnTheClock) {
  const ScopedZone zone("UTC");
  FakeClock clock;  // 2024-01-01 00:00 UTC, a Monday
  const ScopedClock installed(clock);
  const QList<MenuSchedule> lunch{partsSchedule("monday", "11:00", "14:00")};
  const struct {
    const char* name;
    qint64 minutes;  // after Monday midnight
    Menu menu;
    bool shown;
  } rows[] = {
      {"a minute before", 10 * 60 + 59, partsMenu(true, true, true, lunch), false},
      {"at the start", 11 * 60, partsMenu(true, true, true, lunch), false},
      {"a minute after the start", 11 * 60 + 1, partsMenu(true, true, true, lunch), true},
      {"a minute before the end", 13 * 60 + 59, partsMenu(true, true, true, lunch), true},
      {"at the end", 14 * 60, partsMenu(true, true, true, lunch), false},
      {"another day", 24 * 60 + 12 * 60, partsMenu(true, true, true, lunch), false},
      {"no schedule followed", 10 * 60, partsMenu(true, true, false, lunch), true},
      {"following none", 12 * 60, partsMenu(true, true, true, {}), false},
      {"inactive", 12 * 60, partsMenu(false, true, true, lunch), false},
      {"hidden on this terminal", 12 * 60, partsMenu(true, false, true, lunch), false},
  };
  const qint64 monday = clock.nowMicrosUtc();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    clock.setNowMicrosUtc(monday + row.minutes * 60 * 1000000);
    EXPECT_EQ(HandposRules::isMenuVisible(row.menu), row.shown);
  }
}

// The path of a tapped item and the mark of its tile.
TEST(HandheldMenuRulesTest, ThePathAndTheMarkOfAnItem) {
  const auto withVariants = [](MenuItem item, bool linked) {
    auto link = std::make_shared<MenuItemVariantGroup>();
    if (linked) link->variantGroup = std::make_shared<VariantGroup>();
    item.variantGroups = {link};
    return item;
  };
  MenuItem plain;
  MenuItem modifiers;
  modifiers.modifierGroups = {std::make_shared<MenuItemModifierGroup>()};
  MenuItem combo;
  combo.type = 2;
  combo.modifierGroups = modifiers.modifierGroups;
  MenuItem sections;
  sections.comboSections = {std::make_shared<ComboSection>()};
  MenuItem unlinked = withVariants(plain, false);
  auto later = std::make_shared<MenuItemVariantGroup>();
  later->variantGroup = std::make_shared<VariantGroup>();
  unlinked.variantGroups.append(later);
  const struct {
    const char* name;
    MenuItem item;
    HandposRules::Path path;
    HandposRules::Mark mark;
  } rows[] = {
      {"plain", plain, HandposRules::Path::plain, HandposRules::Mark::none},
      {"modifiers", modifiers, HandposRules::Path::options, HandposRules::Mark::dot},
      {"a variant group", withVariants(plain, true), HandposRules::Path::options, HandposRules::Mark::dot},
      {"a first variant link without its group, a later one complete", unlinked, HandposRules::Path::plain, HandposRules::Mark::dot},
      {"type 2 with modifiers and no sections", combo, HandposRules::Path::options, HandposRules::Mark::combo},
      {"combo sections without type 2", sections, HandposRules::Path::combo, HandposRules::Mark::none},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(HandposRules::pathOf(row.item), row.path);
    EXPECT_EQ(HandposRules::markOf(row.item), row.mark);
  }
}

class HandheldTakingOrderPartsTest : public HandheldTakingOrderTest {
 protected:
  // The store's payload with one change made to it.
  void usePayload(const std::function<void(Json&)>& change) {
    Json data = demoPayload();
    change(data);
    server->reply("GET", "/api/data", FakeReply::json(data));
  }
  NumberInputPopup* weightPopup() const {
    return nav()->top() ? qobject_cast<NumberInputPopup*>(nav()->top()->widget()) : nullptr;
  }
  static Json& itemIn(Json& data, qint64 id) {
    for (Json& item : data["menuItems"])
      if (item["id"] == id) return item;
    throw std::runtime_error("no such item");
  }
};

// One visible menu shows no menu bar; a sold-out tile does not react; an order the store
// refuses stops every tap with its reason.
TEST_F(HandheldTakingOrderPartsTest, TheMenuPanelKeepsToTheVisibleMenusAndTheOrderCheck) {
  usePayload([](Json& data) {
    data["menus"][1]["active"] = false;
    data["menus"][2]["localVisible"] = false;
    itemIn(data, 1006)["isSoldOut"] = true;
  });
  ASSERT_NE(openTakingOrder(), nullptr);
  EXPECT_FALSE(menu()->hasMenuBar());
  EXPECT_EQ(menu()->visibleMenus().size(), 1);
  auto* soldOut = menu()->tileOf(1006);
  ASSERT_NE(soldOut, nullptr);
  EXPECT_FALSE(soldOut->isEnabled());
  QTest::mouseClick(soldOut, Qt::LeftButton, {}, soldOut->rect().center());
  settle(200);
  EXPECT_TRUE(server->requests("GET", "/api/order/is-valid").isEmpty()) << "a sold-out tile does not react";

  server->replyOnce("GET", "/api/order/is-valid", FakeReply::json({{"detailID", "d9"}, {"reason", "Table A1 is closed"}}));
  tapItem(1001);
  ASSERT_TRUE(waitFor([&] { return toast() == "Table A1 is closed"; })) << toast().toStdString();
  server->replyOnce("GET", "/api/order/is-valid", FakeReply::empty(500));
  waitFor([&] { return !menu()->isBusy(); });
  {
    // A failing store is said once, by the store client's own alert; the page adds nothing.
    RecordedAlerts client;
    tapItem(1001);
    ASSERT_TRUE(waitFor([&] { return !client.failed.isEmpty(); }));
    settle(200);
    EXPECT_EQ(client.failed.size(), 1) << client.failed.join(" | ").toStdString();
    EXPECT_NE(toast(), "Oops");
    EXPECT_TRUE(client.toasts.isEmpty()) << client.toasts.join(" | ").toStdString();
  }
  EXPECT_EQ(modal(), nullptr) << "a refused check opens nothing";
  EXPECT_TRUE(server->requests("POST", "/v3/details").isEmpty());
}

// The category rows at the hand-held's canvas and on a phone of half its size: every category
// can be scrolled to and then shows whole inside its row and the window.
TEST_F(HandheldTakingOrderPartsTest, EveryCategoryCanBeScrolledToWholeAtEitherSize) {
  for (const QSize size : {QSize(720, 1280), QSize(360, 640)}) {
    SCOPED_TRACE(size.width());
    window.reset();
    pump();
    ASSERT_NE(openTakingOrder(false, size), nullptr);
    settle(100);
    screenshot(window.get(), QStringLiteral("handheld_taking_order_categories_%1").arg(size.width()));
    int seen = 0;
    for (int i = 0;; ++i) {
      auto* tab = menu()->findChild<QWidget*>(QStringLiteral("TakingOrderPageMenuCategory_%1").arg(i));
      if (!tab) break;
      ++seen;
      QScrollArea* scroll = nullptr;
      for (QWidget* up = tab->parentWidget(); up && !scroll; up = up->parentWidget()) scroll = qobject_cast<QScrollArea*>(up);
      ASSERT_NE(scroll, nullptr);
      scroll->ensureWidgetVisible(tab, 0, 0);
      pump();
      const QRect at(tab->mapTo(window.get(), QPoint(0, 0)), tab->size());
      const QRect view(scroll->viewport()->mapTo(window.get(), QPoint(0, 0)), scroll->viewport()->size());
      EXPECT_TRUE(view.contains(at)) << i;
      EXPECT_TRUE(window->rect().contains(at)) << i;
    }
    EXPECT_GE(seen, 2);
  }
}

// The quantity editor of a topping that may be taken more than once: a tap on the egg taken
// already only shows it again, "-" takes one off, and the last "-" takes the egg off the line and
// hides the editor.
TEST_F(HandheldTakingOrderPartsTest, TheLastMinusTakesTheToppingOffAndHidesTheEditor) {
  ASSERT_NE(openTakingOrder(), nullptr);
  tapIn(menu(), "TakingOrderPageMenuCategory_2");
  tapItem(1021);
  ASSERT_TRUE(waitFor([&] { return modal() != nullptr; }));
  pump();
  const auto eggs = [] {
    qint64 n = 0;
    const auto body = pendingBody();
    for (const auto& e : body->modifierList)
      if (e.modifierId == 2022) n += e.quantity;
    return n;
  };
  const double plain = pendingBody()->total;
  tapIn(modal(), "ModifierItem_2022");
  tapIn(modal(), "TakingOrderPageOptionsModalPlus");
  EXPECT_EQ(eggs(), 2);
  EXPECT_DOUBLE_EQ(pendingBody()->total, plain + 3.0);
  tapIn(modal(), "ModifierItem_2025");  // another topping: the editor follows it
  tapIn(modal(), "ModifierItem_2022");  // the egg again: shown, not taken off
  EXPECT_EQ(eggs(), 2);
  ASSERT_TRUE(modal()->showQuantityEditor());
  tapIn(modal(), "TakingOrderPageOptionsModalMinus");
  EXPECT_EQ(eggs(), 1);
  tapIn(modal(), "TakingOrderPageOptionsModalMinus");
  EXPECT_EQ(eggs(), 0);
  EXPECT_FALSE(modal()->showQuantityEditor());
  EXPECT_DOUBLE_EQ(pendingBody()->total, plain + 2.0) << "the other topping stays";
}

// An item sold by weight asks its weight: 1.25 goes with the line, 0 goes as no weight, and a
// closed entry adds nothing.
TEST_F(HandheldTakingOrderPartsTest, AWeighedItemGoesWithTheWeightEntered) {
  usePayload([](Json& data) {
    itemIn(data, 1006)["useScale"] = true;
    itemIn(data, 1006)["unitType"] = "lb";
  });
  ASSERT_NE(openTakingOrder(), nullptr);
  const auto weigh = [&](const QStringList& keys) {
    tapItem(1006);
    EXPECT_TRUE(waitFor([&] { return weightPopup() != nullptr; }));
    auto* popup = weightPopup();
    if (!popup) return;
    for (const QString& key : keys) tapIn(popup, key);
  };
  weigh({"NumberInputButton_1", "NumberInputButton_2", "NumberInputButton_5", "NumberInputConfirmButton"});
  ASSERT_TRUE(server->waitForRequests("POST", "/v3/details"));
  EXPECT_DOUBLE_EQ(server->last("POST", "/v3/details")->json()["weight"].get<double>(), 1.25);
  ASSERT_TRUE(waitFor([&] { return !menu()->isBusy(); }));
  weigh({"NumberInputButton_0", "NumberInputConfirmButton"});
  ASSERT_TRUE(server->waitForRequests("POST", "/v3/details", 2));
  EXPECT_DOUBLE_EQ(server->last("POST", "/v3/details")->json()["weight"].get<double>(), 0.0) << "0 is no weight";
  ASSERT_TRUE(waitFor([&] { return !menu()->isBusy(); }));
  tapItem(1006);
  ASSERT_TRUE(waitFor([&] { return weightPopup() != nullptr; }));
  nav()->popUntil([](Route* r) { return r->isPage(); });
  settle(200);
  EXPECT_EQ(server->requests("POST", "/v3/details").size(), 2) << "a closed entry adds nothing";
}

// The list: seats with their bars (the current one dark), "Share" and "Seat 3", deleted lines
// and lines of quantity 0 left out, the texts of modifiers, combo items and prices; a tap on a
// bar changes the seat, a tap on a line selects it and opens the line modal's hook.
TEST_F(HandheldTakingOrderPartsTest, TheListShowsTheSeatsAndLinesAsACookReadsThem) {
  ASSERT_NE(openTakingOrder(), nullptr);
  const auto line = [](const char* id, qint64 item, qint64 quantity, double subtotal) {
    return Json{{"id", id}, {"menuItemID", item}, {"quantity", quantity}, {"subtotalAmount", subtotal},
                {"breakLine", false}, {"sendStatus", "new"}, {"orderType", "stay"}};
  };
  Json soup = line("d1", 1021, 1, 18.95);
  soup["variantID"] = 3001;
  soup["variantName"] = "Small";
  soup["modifierList"] = Json::array({{{"modifierItemID", 2022}, {"quantity", 2}, {"totalAmount", 3.0}},
                                      {{"modifierItemID", 2004}, {"quantity", 1}, {"totalAmount", 0.0}}});
  Json member = line("d2", 1006, 1, 4.5);
  member["usingMembershipPrice"] = true;
  member["originalPrice"] = 5.5;
  member["orderType"] = "to go";
  Json deleted = line("d3", 1001, 1, 6.95);
  deleted["deletedBy"] = "Sam";
  Json combo = line("d4", 1111, 1, 20.0);
  combo["comboDetailsList"] = Json::array({{{"menuItemID", 1006}, {"quantity", 2}, {"subtotalAmount", 1.5}}});
  Json breakLine = line("d5", 0, 1, 0);
  breakLine["breakLine"] = true;
  Json order = FakeStoreServer::newOrder("o1");
  order["orderType"] = "stay";
  order["orderNumber"] = "17";
  order["seatList"] = Json::array({{{"seat", 0}, {"detailsList", Json::array({soup, member, deleted})}},
                                   {{"seat", 3}, {"detailsList", Json::array({combo, breakLine, line("d6", 1006, 0, 0)})}},
                                   {{"seat", 4}, {"detailsList", Json::array()}}});
  TakingOrder::read()->updateState(Order::fromJson(order));
  SeatNumber::read()->setState(1);
  click(takingPage()->bottom()->summary());
  settle(400);
  OrderDetailList* list = takingPage()->bottom()->list();
  list->rebuildNow();

  const QList<handpos::OrderDetailListSeatHeader*> bars = list->seatHeaders();
  ASSERT_EQ(bars.size(), 3);
  EXPECT_EQ(bars[0]->label(), "Share");
  EXPECT_EQ(bars[1]->label(), "Seat 3");
  EXPECT_FALSE(bars[0]->isCurrent());
  EXPECT_TRUE(bars[1]->isCurrent());
  EXPECT_EQ(list->emptySeatNotes(), QStringList{"No items in order"}) << "only the seat without lines says so";
  QStringList shown;
  for (auto* row : list->rows()) shown.append(row->line()->id.value_or(""));
  EXPECT_EQ(shown, (QStringList{"d1", "d2", "d4", "d5"})) << "deleted lines and lines of quantity 0 are left out";

  const QStringList soupTexts = list->rowOf("d1")->texts();
  ASSERT_EQ(soupTexts.size(), 3);
  EXPECT_EQ(soupTexts[0], "Beef Noodle Soup (Small)");
  EXPECT_EQ(soupTexts[1], "Fried Egg (" + MathUtils::currencyFormat(3.0) + ") x2");
  EXPECT_EQ(soupTexts[2], "Hot") << "a free modifier of quantity 1 shows its name alone";
  EXPECT_EQ(list->rowOf("d2")->texts().value(1), i18n("togo"));
  EXPECT_DOUBLE_EQ(handpos::OrderDetailTexts::shownPrice(*list->rowOf("d2")->line()), 5.5) << "the membership line shows its original price";
  EXPECT_TRUE(list->rowOf("d4")->hasComboBadge());
  EXPECT_FALSE(list->rowOf("d1")->hasComboBadge());
  EXPECT_EQ(list->rowOf("d4")->texts().value(1), "Edamame x2");
  screenshot(window.get(), "handheld_order_line_list");

  // The shared seat's bar: the seat changes and the selection goes.
  SelectedOrderItems::read()->replaceSelectionWithOne(SelectedOrderItem::fromOrderDetail(0, *list->rowOf("d1")->line()));
  pump();
  list->rebuildNow();
  tapSeatBar(list, 0);
  EXPECT_EQ(SeatNumber::read()->state(), 0);
  EXPECT_TRUE(SelectedOrderItems::read()->state().isEmpty());

  // A line: selected alone, and the line modal's hook is given its id and seat.
  std::optional<std::pair<QString, qint64>> opened;
  OrderDetailList::lineModalOpener() = [&](QWidget*, const QString& id, qint64 seat) { opened = {id, seat}; };
  list->rebuildNow();
  tapLine(list, "d4");
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->first, "d4");
  EXPECT_EQ(opened->second, 1);
  ASSERT_EQ(SelectedOrderItems::read()->state().size(), 1);
  EXPECT_EQ(SelectedOrderItems::read()->state().first()->rowId, "d4");
}

// A newer answer keeps the cards of the lines it did not change and draws the changed ones
// anew; a kept card works on the newer line, and a line moved to another seat is drawn there.
TEST_F(HandheldTakingOrderPartsTest, ANewerAnswerRedrawsOnlyTheLinesItChanged) {
  ASSERT_NE(openTakingOrder(), nullptr);
  const auto line = [](const char* id, qint64 item, qint64 quantity) {
    return Json{{"id", id}, {"menuItemID", item}, {"quantity", quantity}, {"subtotalAmount", 4.5},
                {"breakLine", false}, {"sendStatus", "new"}, {"orderType", "stay"}};
  };
  Json order = FakeStoreServer::newOrder("o1");
  order["orderType"] = "stay";
  order["orderNumber"] = "17";
  order["seatList"] = Json::array({{{"seat", 0}, {"detailsList", Json::array({line("d1", 1006, 1), line("d2", 1001, 1)})}},
                                   {{"seat", 1}, {"detailsList", Json::array({line("d3", 1006, 1)})}}});
  TakingOrder::read()->updateState(Order::fromJson(order));
  OrderDetailList* list = takingPage()->bottom()->list();
  list->rebuildNow();
  handpos::OrderDetailListRow* kept = list->rowOf("d1");
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(list->rowOf("d2"), nullptr);
  const QString firstName = list->rowOf("d2")->texts().value(0);
  EXPECT_EQ(list->rowOf("d2")->texts().size(), 1);

  order["seatList"][0]["detailsList"][1]["orderType"] = "to go";
  order["seatList"][0]["detailsList"].push_back(line("d4", 1001, 1));
  // d3 moves from seat 1 to the shared seat's end; seat 1 is left empty.
  order["seatList"][0]["detailsList"].push_back(order["seatList"][1]["detailsList"][0]);
  order["seatList"][1]["detailsList"] = Json::array();
  TakingOrder::read()->updateState(Order::fromJson(order));
  list->rebuildNow();
  QStringList shown;
  for (auto* row : list->rows()) shown.append(row->line()->id.value_or(""));
  EXPECT_EQ(shown, (QStringList{"d1", "d2", "d4", "d3"})) << "the rows follow the newer answer's order";
  // Laid out in that order too (the kept rows are placed again, not made again).
  QList<int> tops;
  for (const char* id : {"d1", "d2", "d4", "d3"}) tops.append(list->rowOf(id)->geometry().top());
  EXPECT_TRUE(std::is_sorted(tops.cbegin(), tops.cend()) && tops.front() < tops.back()) << "rows on screen in order: " << tops[0] << " " << tops[1] << " " << tops[2] << " " << tops[3];
  EXPECT_EQ(list->rowOf("d1"), kept) << "an unchanged line keeps its card";
  EXPECT_EQ(list->rowOf("d1")->line(), TakingOrder::read()->state()->getDetail("d1")) << "the kept card holds the newer line";
  EXPECT_EQ(list->rowOf("d2")->texts(), (QStringList{firstName, i18n("togo")})) << "the changed line shows what changed";
  EXPECT_EQ(list->rowOf("d3")->seatIndex(), 0) << "the moved line is drawn in its new seat";
  EXPECT_EQ(list->emptySeatNotes(), QStringList{"No items in order"});

  std::optional<std::pair<QString, qint64>> opened;
  OrderDetailList::lineModalOpener() = [&](QWidget*, const QString& id, qint64 seat) { opened = {id, seat}; };
  click(takingPage()->bottom()->summary());
  settle(400);
  tapLine(list, "d1");
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->first, "d1");
  ASSERT_EQ(SelectedOrderItems::read()->state().size(), 1);
  EXPECT_EQ(SelectedOrderItems::read()->state().first()->rowId, "d1");
  EXPECT_EQ(SelectedOrderItems::read()->reference("d1"), TakingOrder::read()->state()->getDetail("d1"));
}

// Edited from a line: the "EDITING" badge, and done replaces that line with the edited body
// (its modifier entries merged). In combo mode done sends nothing, and cancel of a new choice
// takes the item's choices out of the combo body.
TEST_F(HandheldTakingOrderPartsTest, TheModalReplacesAnEditedLineAndLeavesACombosChoiceToItsCombo) {
  ASSERT_NE(openTakingOrder(), nullptr);
  Json order = *server->order("o1");
  order["seatList"][0]["detailsList"].push_back(storeLine(1021, 3002, 1, Json::array({{{"modifierId", 2011}, {"quantity", 1}},
                                                                                     {{"modifierId", 2002}, {"quantity", 1}}}),
                                                          0));
  server->putOrder(order);
  server->onLockedOrder("PUT", "/v2/details/*", [](Json&, const FakeRequest&) -> std::optional<FakeReply> { return std::nullopt; });
  run(TakingOrder::read()->getOrderFromVesk());
  const OrderDetail::Ptr soup = lineOf(1021);
  ASSERT_NE(soup, nullptr);
  SelectedOrderItems::read()->replaceSelectionWithOne(SelectedOrderItem::fromOrderDetail(0, *soup));
  OrderDetailRequest::read()->setReqBodyWithOrderDetail(*soup);
  const std::shared_ptr<MenuItem> item = *LocalStorage::menuItemMap().find(1021);
  TakingOrderPageOptionsModal::open(takingPage(), {.menuItem = item, .menuId = 1, .isEditing = true});
  ASSERT_TRUE(waitFor([&] { return modal() != nullptr; }));
  pump();
  EXPECT_NE(modal()->findChild<QWidget*>("TakingOrderPageOptionsModalEditing"), nullptr);
  EXPECT_EQ(modal()->subtitle(), "Modify your selections below");
  EXPECT_EQ(modal()->doneCaption(), "Add to Order");
  tapIn(modal(), "ModifierItem_2022");
  tapIn(modal(), "TakingOrderPageOptionsModalPlus");
  tapIn(modal(), "TakingOrderPageOptionsModalDoneButton");
  const QString path = "/v2/details/" + soup->id.value_or("");
  ASSERT_TRUE(server->waitForRequests("PUT", path));
  ASSERT_TRUE(waitFor([&] { return modal() == nullptr; }));
  const Json replaced = server->last("PUT", path)->json();
  EXPECT_EQ(replaced["variantId"], 3002);
  std::map<qint64, qint64> modifiers;
  for (const Json& m : replaced["modifierList"]) modifiers[m["modifierId"].get<qint64>()] += m["quantity"].get<qint64>();
  EXPECT_EQ(modifiers, (std::map<qint64, qint64>{{2011, 1}, {2002, 1}, {2022, 2}}));
  EXPECT_TRUE(server->requests("PUT", "/v2/details").isEmpty()) << "an edited line is replaced, not added";

  // Combo mode: a choice of the combo body, as the combo sheet makes it: the lunch combo
  // (14.95) with the beef noodle soup as its main (2.00 more in the combo).
  OrderDetailReqBody comboBody;
  comboBody.menuId = 1;
  comboBody.menuItemId = 1111;
  comboBody.basePrice = 14.95;
  comboBody.total = 16.95;
  comboBody.quantity = 1;
  OrderDetailReqBodyComboDetail choice;
  choice.menuItemId = 1021;
  choice.comboSectionId = "cs-1111-main";
  choice.variantId = 3002;
  choice.basePrice = 2.0;
  choice.total = 2.0;
  choice.quantity = 1;
  comboBody.comboDetailsList = QList<OrderDetailReqBodyComboDetail>{choice};
  OrderDetailRequest::read()->setState(comboBody);
  server->clearRequests();
  TakingOrderPageOptionsModal::open(takingPage(), {.menuItem = item, .comboMenuItemId = 1111, .comboSectionId = QString("cs-1111-main"),
                                                   .isCombo = true});
  ASSERT_TRUE(waitFor([&] { return modal() != nullptr; }));
  pump();
  EXPECT_EQ(modal()->doneCaption(), "Add to Combo");
  for (const char* key : {"ModifierItem_2011", "ModifierItem_2002", "ModifierItem_2022"}) tapIn(modal(), key);
  ASSERT_EQ(pendingBody()->comboDetailsList.size(), 1);
  EXPECT_EQ(pendingBody()->comboDetailsList[0].modifierList.size(), 3);
  // The choice's 2.00 and the fried eggs' 1.50; the combo's 14.95 and its choice.
  EXPECT_DOUBLE_EQ(*pendingBody()->comboDetailsList[0].total, 3.5);
  EXPECT_DOUBLE_EQ(pendingBody()->total, 18.45);
  EXPECT_TRUE(pendingBody()->modifierList.isEmpty()) << "the combo's own modifiers stay";
  tapIn(modal(), "TakingOrderPageOptionsModalDoneButton");
  ASSERT_TRUE(waitFor([&] { return modal() == nullptr; }));
  settle(200);
  EXPECT_TRUE(server->requests("PUT", "/v2/details").isEmpty()) << "a combo choice waits for its combo";
  ASSERT_EQ(pendingBody()->comboDetailsList.size(), 1) << "the combo body keeps the choice";

  TakingOrderPageOptionsModal::open(takingPage(), {.menuItem = item, .comboMenuItemId = 1111, .comboSectionId = QString("cs-1111-main"),
                                                   .isCombo = true});
  ASSERT_TRUE(waitFor([&] { return modal() != nullptr; }));
  pump();
  tapIn(modal(), "TakingOrderPageOptionsModalClose");
  ASSERT_TRUE(waitFor([&] { return modal() == nullptr; }));
  EXPECT_TRUE(pendingBody()->comboDetailsList.isEmpty()) << "a cancelled new choice leaves the combo";
}

}  // namespace
