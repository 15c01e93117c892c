// Every line action of the taking-order column with its mask, its guards, the rights it asks and
// the selection after it.
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/taking_order_page_middle_test_support.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/menu_view_widget_test_support.h"
#include "ui/shared_widgets/dialogs/delete_reason_view.h"

namespace {

// A dine-in order of one seat: a new line with a modifier, a line sent with 2 (and still at 2)
// with a modifier and a request, a break line, a new line of 3 and a line sent with 2 and
// raised to 3. The break line is the newest line so far.
Json lineActionOrder(bool paid) {
  Json fresh = OrderWidgetsTest::line("a1", 1001, 1, 6.95);
  fresh["modifierList"] = Json::array({Json{{"id", "am"}, {"modifierItemID", 2001}, {"name", "Extra egg"}, {"quantity", 1}}});
  Json sent = OrderWidgetsTest::line("s2", 1002, 2, 17.0, "sent");
  sent["modifierList"] = Json::array({Json{{"id", "sm"}, {"modifierItemID", 2002}, {"name", "Extra sauce"}, {"quantity", 1}}});
  sent["specialRequestList"] = Json::array({Json{{"id", "ssr"}, {"name", "No onions"}, {"quantity", 1}}});
  Json rule = OrderWidgetsTest::line("b3", 0, 1, 0);
  rule["breakLine"] = true;
  rule["updateTime"] = "2026-12-16T09:00:00";
  Json raised = OrderWidgetsTest::line("s5", 1004, 3, 27.0, "sent");
  Json o = OrderWidgetsTest::order(
      "dinein", Json::array({OrderWidgetsTest::seat(0, Json::array({fresh, sent, rule, OrderWidgetsTest::line("n4", 1003, 3, 21.75), raised}))}));
  for (Json& l : o["seatList"][0]["detailsList"])
    if (!l.contains("updateTime")) l["updateTime"] = "2026-12-16T08:00:00";
  if (paid) o["paymentList"] = Json::array({Json{{"id", "p1"}, {"paymentTypeID", 1}, {"amount", 2.0}}});
  return o;
}

// The rows of a change request's body: a list of them, or one.
QList<Json> lineActionEntries(const FakeRequest& r) {
  QList<Json> out;
  Json body;
  try {
    body = r.json();
  } catch (const std::exception&) {
    return out;
  }
  if (body.is_array())
    for (const Json& e : body) out.append(e);
  else if (body.is_object())
    out.append(body);
  return out;
}

// Applies quantity changes and removals to the stored order as the store server would: by the
// line's or modifier's id (a modifier is also named by its modifier item's id); a quantity
// below 1 removes.
void lineActionApply(Json& order, const FakeRequest& r, bool remove) {
  for (const Json& entry : lineActionEntries(r)) {
    if (!entry.contains("itemID") || !entry["itemID"].is_string()) continue;
    const std::string id = entry["itemID"].get<std::string>();
    const qint64 quantity = entry.contains("quantity") && entry["quantity"].is_number() ? entry["quantity"].get<qint64>() : 0;
    const bool drop = remove || quantity < 1;
    for (Json& s : order["seatList"]) {
      Json& lines = s["detailsList"];
      for (auto it = lines.begin(); it != lines.end();) {
        if ((*it)["id"] == id) {
          if (drop) {
            it = lines.erase(it);
            continue;
          }
          (*it)["quantity"] = quantity;
        } else if (it->contains("modifierList")) {
          Json& modifiers = (*it)["modifierList"];
          for (auto m = modifiers.begin(); m != modifiers.end();) {
            const bool named = (*m)["id"] == id || std::to_string((*m)["modifierItemID"].get<qint64>()) == id;
            if (named && drop) {
              m = modifiers.erase(m);
              continue;
            }
            if (named) (*m)["quantity"] = quantity;
            ++m;
          }
        }
        ++it;
      }
    }
  }
}

}  // namespace

// Every line action as a cashier presses it, one row each: the row tapped first (or none), who
// is signed in and whether the order holds a payment; then whether the button is enabled and
// what the press does: the one change it sends, the dialog it opens, the alert that refuses it
// or the page's dialog it hands over to; and, after a removal, which row is selected. Casey is
// a cashier without the rights to comp, delete, reduce or transfer; the Manager has them all.
TEST_F(OrderWidgetsTest, EveryLineActionWithItsMaskGuardsRightsAndReselection) {
  Json data = payload();
  data["posDisplaySetting"]["delaySend"] = true;
  data["posDisplaySetting"]["orderBySeat"] = true;
  for (const char* right : {"comp", "deleteItem", "qtyReduction", "transferItem"}) {
    for (Json& staff : data["staffs"])
      if (staff["nickName"] == "Casey")
        for (Json& held : staff["permissionsList"]) held["staffType"][right] = false;
    for (Json& type : data["staffTypes"])
      if (type["id"] == 13) type[right] = false;
  }
  useStore(data);
  LocalStorage::specialRequestGroups({std::make_shared<ModifierGroup>()});
  server->reply("GET", "/api/order/is-valid", FakeReply::empty(204));
  answerEditsWithTheOrder();
  server->onLockedOrder("PATCH", "/v2/order/update/quantities", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    lineActionApply(o, r, false);
    return std::nullopt;
  });
  server->onLockedOrder("DELETE", "/v2/order/delete/items", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    lineActionApply(o, r, true);
    return std::nullopt;
  });
  // A break line asked for comes in as the newest line, at the end of the seat.
  server->onLockedOrder("POST", "/v2/details/break-line", [](Json& o, const FakeRequest&) -> std::optional<FakeReply> {
    Json rule = OrderWidgetsTest::line("b9", 0, 1, 0);
    rule["breakLine"] = true;
    rule["updateTime"] = "2026-12-16T10:00:00";
    o["seatList"][0]["detailsList"].push_back(rule);
    return std::nullopt;
  });

  QStringList handedOver;
  auto hand = [&](const char* name) { return [&handedOver, name](const TakingOrderPageMiddle::Context&) { handedOver.append(name); }; };

  struct Row {
    const char* name;
    QString button;
    QString tap;              // the selection id of the row tapped first; empty: none
    QString staff = "Manager";
    bool paid = false;
    bool enabled = true;
    QString sends;            // a part of the path of the change sent; empty: none
    QString sendsText;        // a part of its body
    QString opens;            // the dialog that opens: "passcode" or the dialog's name
    QString refuses;          // the failure alert
    QString handsOver;        // the page's dialog the press hands over to, or "toggle"
    QString selectedAfter;    // the one row selected afterwards, "-" for none; empty: not looked at
  };
  const QString paidText = TakingOrderPageMiddle::kPaidMessage;
  const QList<Row> rows = {
      {.name = "special request on a line", .button = "specialRequest", .tap = "a1", .handsOver = "toggle"},
      {.name = "special request on a request", .button = "specialRequest", .tap = "ssr", .enabled = false},
      {.name = "add with nothing selected", .button = "add", .enabled = false},
      {.name = "add on a line", .button = "add", .tap = "a1", .sends = "/update/quantities", .sendsText = "\"quantity\":2"},
      {.name = "add on a paid order still sends", .button = "add", .tap = "n4", .paid = true, .sends = "/update/quantities",
       .sendsText = "\"quantity\":4"},
      {.name = "minus to 0 on the first line selects the new first line", .button = "minus", .tap = "a1",
       .sends = "/update/quantities", .sendsText = "\"quantity\":0", .selectedAfter = "s2"},
      {.name = "minus on a line never sent asks nobody", .button = "minus", .tap = "n4", .staff = "Casey",
       .sends = "/update/quantities", .sendsText = "\"quantity\":2"},
      {.name = "minus on a line at its sent quantity asks for the right", .button = "minus", .tap = "s2", .staff = "Casey",
       .opens = "passcode"},
      {.name = "minus on a line raised above its sent quantity asks nobody", .button = "minus", .tap = "s5",
       .staff = "Casey", .sends = "/update/quantities", .sendsText = "\"quantity\":2"},
      {.name = "minus to 0 on a modifier of a sent line selects its line", .button = "minus", .tap = "sm", .staff = "Casey",
       .sends = "/update/quantities", .selectedAfter = "s2"},
      {.name = "delete with nothing selected", .button = "delete", .enabled = false},
      {.name = "delete of an unsent line selects the row above", .button = "delete", .tap = "n4", .staff = "Casey",
       .sends = "/delete/items", .selectedAfter = "b3"},
      {.name = "delete of a sent line needs the right", .button = "delete", .tap = "s2", .staff = "Casey", .opens = "passcode"},
      {.name = "delete of a sent line asks why", .button = "delete", .tap = "s2", .opens = "DeleteReasonView"},
      {.name = "delete of a sent line's modifier asks neither", .button = "delete", .tap = "sm", .staff = "Casey",
       .sends = "/delete/items", .selectedAfter = "s2"},
      {.name = "delete of a break line selects the first line", .button = "delete", .tap = "b3", .sends = "/delete/items",
       .selectedAfter = "a1"},
      {.name = "delay send after the order check", .button = "delaySend", .handsOver = "delaySend"},
      {.name = "delay send on a request", .button = "delaySend", .tap = "ssr", .enabled = false},
      {.name = "assign seat with one seat turns on seats", .button = "assignSeat", .tap = "a1", .sends = "/order-by-seat"},
      {.name = "discount of the order", .button = "discount", .handsOver = "discount"},
      {.name = "discount of a paid order", .button = "discount", .paid = true, .refuses = paidText},
      {.name = "discount on a modifier", .button = "discount", .tap = "am", .enabled = false},
      {.name = "surcharge of a paid order", .button = "surcharge", .tap = "a1", .paid = true, .refuses = paidText},
      {.name = "surcharge of a line", .button = "surcharge", .tap = "a1", .handsOver = "surcharge"},
      {.name = "comp without the right", .button = "comp", .staff = "Casey", .opens = "passcode"},
      {.name = "comp of the whole order", .button = "comp", .sends = "/discount/comp"},
      {.name = "comp of a line", .button = "comp", .tap = "a1", .sends = "/update/comps", .sendsText = "a1"},
      {.name = "break line selects the newest break line", .button = "breakline", .tap = "a1", .sends = "/break-line",
       .selectedAfter = "b9"},
      {.name = "note on a modifier", .button = "note", .tap = "am", .handsOver = "note"},
      {.name = "note on a paid order", .button = "note", .tap = "a1", .paid = true, .refuses = paidText},
      {.name = "note on a request", .button = "note", .tap = "ssr", .enabled = false},
      {.name = "price override on a request", .button = "priceOverride", .tap = "ssr", .handsOver = "priceOverride"},
      {.name = "price override on a paid order", .button = "priceOverride", .tap = "a1", .paid = true, .refuses = paidText},
      {.name = "price override with nothing selected", .button = "priceOverride", .enabled = false},
      {.name = "transfer without the right", .button = "transferItem", .staff = "Casey", .opens = "passcode"},
      {.name = "transfer", .button = "transferItem", .handsOver = "transferItem"},
      {.name = "transfer with a line selected", .button = "transferItem", .tap = "a1", .enabled = false},
      {.name = "to go", .button = "togo", .tap = "a1", .sends = "/order-type", .sendsText = "a1"},
      {.name = "to go on a modifier", .button = "togo", .tap = "am", .enabled = false},
      {.name = "weight on a paid order", .button = "orderDetailOperations.scale", .tap = "a1", .paid = true, .refuses = paidText},
      {.name = "weight without the right", .button = "orderDetailOperations.scale", .tap = "a1", .staff = "Casey",
       .opens = "passcode"},
      {.name = "weight", .button = "orderDetailOperations.scale", .tap = "a1", .opens = "scaleOverride"},
      {.name = "weight with nothing selected", .button = "orderDetailOperations.scale", .enabled = false},
  };

  placeAll(false);
  middle->setDialogs({.discount = hand("discount"),
                      .surcharge = hand("surcharge"),
                      .note = hand("note"),
                      .priceOverride = hand("priceOverride"),
                      .transferItem = hand("transferItem"),
                      .delaySend = [&](QWidget*) -> QCoro::Task<> {
                        handedOver.append("delaySend");
                        co_return;
                      }});
  auto isChange = [](const FakeRequest& r) { return r.path != "/api/order/is-valid"; };
  auto changes = [&] {
    QList<FakeRequest> out;
    for (const FakeRequest& r : server->requests())
      if (isChange(r)) out.append(r);
    return out;
  };
  auto dialogIs = [&](const QString& name) {
    Route* top = topDialog();
    if (!top) return false;
    if (name == "passcode") return qobject_cast<landscape::PosStaffPasscode*>(top->widget()) != nullptr;
    return top->name() == name;
  };

  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The order as it stands before every press.
    const Json shown = lineActionOrder(row.paid);
    server->putOrder(shown);
    server->lock("pos-1", "o1");
    show(shown);
    orderDetailsSnapshot().clear();
    for (const char* sentId : {"s2", "s5"}) {
      auto atKitchen = std::make_shared<OrderDetail>(*Order::fromJson(shown)->getDetail(sentId));
      atKitchen->quantity = 2;
      orderDetailsSnapshot().insert(sentId, atKitchen);
    }
    signIn(row.staff);
    SelectedOrderItems::read()->clearSelection();
    SeatNumber::read()->setState(0);
    specialRequestToggles = 0;
    handedOver.clear();
    pump();
    if (!row.tap.isEmpty()) {
      tapRow(list->rowIndex(row.tap));
      ASSERT_EQ(selection().size(), 1);
      ASSERT_EQ(selection().first()->rowId, row.tap);
    }
    pump();
    server->clearRequests();

    QWidget* button = middle->button(row.button);
    ASSERT_NE(button, nullptr) << "not shown";
    EXPECT_EQ(button->isEnabled(), row.enabled);
    click(button);
    if (!row.enabled) {
      settle(30);
      EXPECT_TRUE(server->requests().isEmpty());
      EXPECT_EQ(topDialog(), nullptr);
      EXPECT_TRUE(handedOver.isEmpty());
      continue;
    }
    if (!row.sends.isEmpty()) {
      ASSERT_TRUE(waitFor([&] { return !changes().isEmpty(); }));
      const FakeRequest sent = changes().first();
      EXPECT_TRUE(sent.path.contains(row.sends)) << sent.method.toStdString() << " " << sent.path.toStdString();
      EXPECT_NE(sent.body.indexOf(row.sendsText.toUtf8()), -1) << sent.body.toStdString();
      EXPECT_EQ(topDialog(), nullptr) << topDialog()->name().toStdString();
    }
    if (!row.opens.isEmpty()) {
      ASSERT_TRUE(waitFor([&] { return dialogIs(row.opens); }));
      nav->popUntil([](Route* r) { return r->isPage(); });  // closed: nothing changes
    }
    if (!row.refuses.isEmpty()) {
      ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(row.refuses); }));
    }
    if (row.handsOver == "toggle") {
      EXPECT_EQ(specialRequestToggles, 1);
    } else if (!row.handsOver.isEmpty()) {
      ASSERT_TRUE(waitFor([&] { return handedOver == QStringList{row.handsOver}; }));
    }
    if (row.sends.isEmpty()) {
      settle(50);
      EXPECT_TRUE(changes().isEmpty()) << changes().first().path.toStdString();
    }
    if (row.handsOver.isEmpty()) {
      EXPECT_TRUE(handedOver.isEmpty());
    }
    if (!row.selectedAfter.isEmpty()) {
      const QString want = row.selectedAfter == "-" ? QString() : row.selectedAfter;
      EXPECT_TRUE(waitFor([&] {
        const auto s = selection();
        return want.isEmpty() ? s.isEmpty() : (s.size() == 1 && s.first()->rowId == want);
      })) << (selection().isEmpty() ? std::string("nothing") : selection().first()->rowId.toStdString());
    }
    nav->popUntil([](Route* r) { return r->isPage(); });
    settle(50);
  }
}

// A demo order's line the kitchen has is voided as against a store server: the cashier without
// the right is asked for a passcode, the manager for the reason, and the line goes (it used to
// fail with "voided with a reason" and ask nobody).
TEST_F(OrderWidgetsTest, ADemoLineTheKitchenHasIsVoidedWithTheRightAndAReason) {
  Json data = payload();
  for (Json& staff : data["staffs"])
    if (staff["nickName"] == "Casey")
      for (Json& held : staff["permissionsList"]) held["staffType"]["deleteItem"] = false;
  for (Json& type : data["staffTypes"])
    if (type["id"] == 13) type["deleteItem"] = false;
  data["deleteItemReasons"] = Json::array({Json{{"id", 1}, {"name", "Guest left"}}, Json{{"id", 2}, {"name", "Wrong item"}, {"default", true}}});
  data["voidReasons"] = Json::array({Json{{"id", 9}, {"name", "Walked out"}}});
  useStore(data);
  EXPECT_TRUE(LocalStorage::setIsDemoMode(true));
  run(TakingOrder::read()->createDemoOrder());
  placeAll();
  click(menu->findChild<landscape::ItemButton*>("ItemButton_1001"));
  ASSERT_TRUE(waitFor([] { return orderOnScreen() && orderOnScreen()->detailList().size() == 1; }));
  run(TakingOrder::read()->demoSend());
  ASSERT_TRUE(waitFor([] { return orderOnScreen()->detailList().first()->sendStatus.value_or("") != "new"; }));
  const QString lineId = orderOnScreen()->detailList().first()->id.value_or("");

  for (const char* staff : {"Casey", "Manager"}) {
    SCOPED_TRACE(staff);
    signIn(staff);
    SelectedOrderItems::read()->clearSelection();
    pump();
    tapRow(list->rowIndex(lineId));
    ASSERT_EQ(selection().size(), 1);
    click(middle->button("delete"));
    if (QString(staff) == "Casey") {
      ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<landscape::PosStaffPasscode*>(topDialog()->widget()); }));
      nav->popUntil([](Route* r) { return r->isPage(); });
      settle(30);
      EXPECT_EQ(orderOnScreen()->detailList().size(), 1) << "nothing voided without the right";
      continue;
    }
    QWidget* reason = nullptr;
    ASSERT_TRUE(waitFor([&] { return (reason = topDialog() ? topDialog()->widget() : nullptr) && topDialog()->name() == "DeleteReasonView"; }));
    // The store's line-delete reasons (not its void reasons), its default chosen at first.
    auto* reasons = qobject_cast<DeleteReasonView*>(reason);
    ASSERT_NE(reasons, nullptr);
    EXPECT_EQ(reasons->chosen(), "Wrong item");
    EXPECT_EQ(reasons->findChildren<QPushButton*>(QRegularExpression("^DeleteReasonViewReason")).size(), 2);
    tap(reason, "DeleteReasonViewReason0");
    EXPECT_EQ(reasons->chosen(), "Guest left");
    tap(reason, "DeleteReasonViewOk");
    ASSERT_TRUE(waitFor([] { return orderOnScreen()->detailList().isEmpty(); }));
  }
  EXPECT_TRUE(server->requests("DELETE", "/v2/order/delete/items").isEmpty()) << "a demo order stays on the terminal";
}

// The weight pads closed with their close glyph change nothing: a weighed item tapped on a
// terminal without a scale adds no line, and a line's weight override keeps the weight. Typed
// and confirmed, each sends what was typed.
TEST_F(OrderWidgetsTest, AWeightPadClosedWithItsGlyphAddsAndChangesNothing) {
  Json data = payload();
  itemOf(data, 1001)["useScale"] = true;
  itemOf(data, 1001)["unitType"] = "lb";
  useStore(data);
  signIn("Manager");
  server->reply("GET", "/api/order/is-valid", FakeReply::empty(204));
  answerEditsWithTheOrder();
  const Json shown = lineActionOrder(false);
  server->putOrder(shown);
  server->lock("pos-1", "o1");
  show(shown);
  placeAll();
  auto changes = [&] {
    QList<FakeRequest> out;
    for (const FakeRequest& r : server->requests())
      if (r.path != "/api/order/is-valid") out.append(r);
    return out;
  };

  server->clearRequests();
  click(menu->findChild<landscape::ItemButton*>("ItemButton_1001"));
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "enterWeight"; }));
  tap(topDialog()->widget(), "NumberInputDialogClose");
  ASSERT_TRUE(waitFor([&] { return !topDialog(); }));
  settle(200);
  EXPECT_TRUE(changes().isEmpty()) << "a line weighed at 0 was added: " << changes().first().path.toStdString();

  SelectedOrderItems::read()->clearSelection();
  pump();
  tapRow(list->rowIndex("a1"));
  ASSERT_EQ(selection().size(), 1);
  server->clearRequests();
  click(middle->button("orderDetailOperations.scale"));
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "scaleOverride"; }));
  tap(topDialog()->widget(), "NumberInputDialogClose");
  ASSERT_TRUE(waitFor([&] { return !topDialog(); }));
  settle(200);
  EXPECT_TRUE(changes().isEmpty()) << "the weight was set to 0: " << changes().first().path.toStdString();

  click(middle->button("orderDetailOperations.scale"));
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "scaleOverride"; }));
  QWidget* pad = topDialog()->widget();
  for (const char* key : {"2", "5"}) tap(pad, QStringLiteral("NumberInputButton_") + key);
  tap(pad, "NumberInputConfirmButton");
  ASSERT_TRUE(waitFor([&] { return !changes().isEmpty(); }));
  EXPECT_TRUE(changes().first().path.contains("/update/ptn")) << changes().first().path.toStdString();
}
