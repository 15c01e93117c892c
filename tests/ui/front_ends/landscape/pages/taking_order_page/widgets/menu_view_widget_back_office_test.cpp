// A long press on an item opens its back-office popup for staff with the right.
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/menu_view_widget_test_support.h"

// A long press on an item opens its back-office pop-up for a staff member who may change item
// information, and never counts as a tap. When the pop-up closes, its answer is shown ("success"
// as "Save successful", a failure text as it stands, nothing for a closed pop-up) and the store
// server is asked to reload the item in every case. A cashier without the right gets the
// passcode pad and no pop-up.
TEST_F(OrderWidgetsTest, ALongPressOnAnItemOpensItsBackOfficePopupForStaffWithTheRight) {
  useStore(payload());
  signIn("Manager");
  const Json shown = order("to go", Json::array({seat(0, Json::array())}));
  server->putOrder(shown);
  server->lock("pos-1", "o1");
  show(shown);
  server->reply("GET", "/v2/data/invalidate/menuitem/*", FakeReply::empty(200));
  std::optional<QVariant> popupAnswer;
  QList<qint64> opened;
  MenuViewWidget::setBackOfficePopup([&](QWidget*, std::shared_ptr<MenuMenuItem> entry) -> QCoro::Task<QVariant> {
    opened.append(entry->menuItemId.value_or(0));
    co_return popupAnswer.value_or(QVariant());
  });
  placeAll();
  auto alertsNamed = [&](const QString& name) {
    QStringList out;
    for (auto* alert : nav->findChildren<StatusAlertView*>(name))
      if (alert->isVisible()) out.append(alert->message());
    return out;
  };
  auto hold = [&](qint64 id) {
    ItemButton* button = menu->findChild<ItemButton*>(QStringLiteral("ItemButton_%1").arg(id));
    ASSERT_NE(button, nullptr);
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    clock.advance(ItemButton::kLongPressMs);
    pump();
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    pump();
  };
  struct Row {
    const char* name;
    std::optional<QVariant> answer;
    QString alert;  // the alert's object name; empty: none
    QString message;
  };
  const QList<Row> rows = {
      {"saved", QVariant(QStringLiteral("success")), "SuccessfulAlert", "Save successful"},
      {"refused by the page", QVariant(QStringLiteral("Price is required")), "InfoAlert", "Price is required"},
      {"closed", std::nullopt, "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    popupAnswer = row.answer;
    opened.clear();
    server->clearRequests();
    hold(1001);
    ASSERT_TRUE(server->waitForRequests("GET", "/v2/data/invalidate/menuitem/1001"));
    EXPECT_EQ(opened, QList<qint64>{1001});
    if (!row.alert.isEmpty()) {
      EXPECT_TRUE(waitFor([&] { return alertsNamed(row.alert).contains(row.message); })) << alertsNamed(row.alert).join(",").toStdString();
    } else {
      EXPECT_EQ(topDialog(), nullptr);
    }
    EXPECT_TRUE(server->requests("GET", "/api/order/is-valid").isEmpty()) << "the held press counted as a tap";
    EXPECT_EQ(itemsChosen, 0);
    nav->popUntil([](Route* r) { return r->isPage(); });
  }

  // Without the right: the pad, and no pop-up while it is open or after it is closed.
  signIn("Casey");
  opened.clear();
  server->clearRequests();
  hold(1001);
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<landscape::PosStaffPasscode*>(topDialog()->widget()); }));
  nav->popUntil([](Route* r) { return r->isPage(); });
  settle(50);
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_TRUE(server->requests().isEmpty());
  MenuViewWidget::setBackOfficePopup({});
}

// As the terminal has it: the long press opens the back office's page of the item in the
// pop-up's embedded web view (here a page on 127.0.0.1); the page's success closes it with
// "Save successful" and the item is reloaded.
TEST_F(OrderWidgetsTest, ALongPressShowsTheItemsBackOfficePageWhoseSuccessClosesThePopup) {
  FakeWebSite backOffice;
  qputenv("POS_BACK_OFFICE_BASE_URL", backOffice.origin().toUtf8());
  WebEngineView::install();
  MenuViewWidget::setBackOfficePopup(&landscape::MenuItemBoPopup::open);
  backOffice.page("/short-cut-operation-item/*",
                  "<html><body><script>window.posTerminal.postMessage({success: true});</script></body></html>");
  useStore(payload());
  signIn("Manager");
  const Json shown = order("to go", Json::array({seat(0, Json::array())}));
  server->putOrder(shown);
  server->lock("pos-1", "o1");
  show(shown);
  server->reply("GET", "/v2/data/invalidate/menuitem/*", FakeReply::empty(200));
  placeAll();
  ItemButton* button = menu->findChild<ItemButton*>(QStringLiteral("ItemButton_1001"));
  ASSERT_NE(button, nullptr);
  QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
  clock.advance(ItemButton::kLongPressMs);
  pump();
  QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
  pump();
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<landscape::MenuItemBoPopup*>(topDialog()->widget()); }));
  ASSERT_TRUE(server->waitForRequests("GET", "/v2/data/invalidate/menuitem/1001", 1, 20000));
  const QList<QString> paths = backOffice.paths();
  ASSERT_FALSE(paths.isEmpty());
  const std::optional<Branch> branch = LocalStorage::branch();
  ASSERT_TRUE(branch && branch->companyID && !branch->companyID->isEmpty());
  EXPECT_EQ(paths[0], QStringLiteral("/short-cut-operation-item/%1/%2/1/1001").arg(*branch->companyID, LocalStorage::branchId()));
  EXPECT_TRUE(waitFor([&] {
    for (auto* alert : nav->findChildren<StatusAlertView*>("SuccessfulAlert"))
      if (alert->isVisible() && alert->message() == "Save successful") return true;
    return false;
  }));
  EXPECT_FALSE(topDialog() && qobject_cast<landscape::MenuItemBoPopup*>(topDialog()->widget()));
  MenuViewWidget::setBackOfficePopup({});
  qunsetenv("POS_BACK_OFFICE_BASE_URL");
}
