/*
 * Drives the option panels against a fake store server, from tap to request to redraw. The first
 * test follows one full screen panel through a size change, a topping put on and taken off, and
 * Done. The second runs the full screen and the mini panel through the same table of rows at and
 * below a group's maximum. Both start from showNoodleOrder and selectLine, and since requests are
 * answered later, they wait for the request first and then for the look of the button.
 */
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/full_screen_modifier_view_test_support.h"

// The cashier changes the size, adds a topping and taps it again, then closes the panel; each
// tap is one call naming the line, and the panel redraws from the answered order.
TEST_F(OptionPanelsTest, FullScreenPanelSendsEachTapAndRedrawsFromTheAnswer) {
  showNoodleOrder(true);
  FullScreenModifierView* view = placeFullScreen(selectLine("d1"));
  ASSERT_TRUE(view->hasContent());
  EXPECT_EQ(optionKeys(view->variantButtons()), (QStringList{"variantButton_3001", "variantButton_3002"}));
  const QStringList headers = view->headerTexts();
  // Stops the test here if the count differs, because the lines below index up to headers[3].
  ASSERT_EQ(headers.size(), 4);
  EXPECT_EQ(headers[0], "Size");
  EXPECT_TRUE(headers[1].endsWith("(Choose 1)")) << headers[1].toStdString();
  EXPECT_TRUE(headers[3].endsWith("(Choose up to 3)")) << headers[3].toStdString();
  auto* small = view->findChild<OptionButton*>("variantButton_3001");
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->look().fill, AppTheme::color(kitTheme().primaryColor));

  click(view->findChild<OptionButton*>("variantButton_3002"));
  ASSERT_TRUE(server->waitForRequests("POST", "/api/details/variant"));
  auto request = server->last("POST", "/api/details/variant");
  EXPECT_EQ(request->query("detail_id"), "d1");
  EXPECT_EQ(request->query("variant_id"), "3002");
  // The button is looked up by name on each poll instead of being kept from before the tap, so the
  // check holds whether the redraw reuses the buttons or builds new ones. The null test covers a
  // poll that finds none.
  ASSERT_TRUE(waitFor([&] {
    pump();
    auto* large = view->findChild<OptionButton*>("variantButton_3002");
    return large && large->look().fill == AppTheme::color(kitTheme().primaryColor);
  }));

  click(view->findChild<OptionButton*>("modifierButton_2022"));
  ASSERT_TRUE(server->waitForRequests("POST", "/api/modifier/toggle"));
  request = server->last("POST", "/api/modifier/toggle");
  EXPECT_EQ(request->query("detail_id"), "d1");
  EXPECT_EQ(request->query("modifier_id"), "2022");
  EXPECT_EQ(request->query("is_combo"), "false");
  ASSERT_TRUE(waitFor([&] {
    pump();
    auto* egg = view->findChild<OptionButton*>("modifierButton_2022");
    return egg && egg->look().ink == QColor(Qt::white);
  }));
  // The same call again: the server takes the topping off.
  click(view->findChild<OptionButton*>("modifierButton_2022"));
  // Waits for two requests because the first toggle is still recorded; waiting for one would
  // succeed before the second tap had sent anything.
  ASSERT_TRUE(server->waitForRequests("POST", "/api/modifier/toggle", 2));
  ASSERT_TRUE(waitFor([&] {
    pump();
    auto* egg = view->findChild<OptionButton*>("modifierButton_2022");
    return egg && egg->look().ink != QColor(Qt::white);
  }));

  click(view->findChild<QWidget*>("FullScreenModifierDone"));
  pump();
  EXPECT_FALSE(flag->state());
  EXPECT_FALSE(view->hasContent());
  EXPECT_FALSE(view->isVisible());
  // Done closes the panel but leaves the line selected.
  EXPECT_EQ(selection().size(), 1);
}

// A group at its maximum refuses the next option on the client, visibly, and sends nothing; an
// option already chosen can still be taken off. Both panels keep the same rule.
TEST_F(OptionPanelsTest, AGroupAtItsMaximumRefusesTheNextOptionWithoutARequest) {
  struct Row {
    const char* name;
    QList<qint64> chosen;  // toppings already on the line (group 203, up to 3)
    qint64 tapped;
    bool refused;
  };
  const QList<Row> rows = {
      {"below the maximum", {2021, 2022}, 2023, false},
      {"at the maximum, another one", {2021, 2022, 2023}, 2024, true},
      {"at the maximum, a chosen one comes off", {2021, 2022, 2023}, 2022, false},
  };
  for (bool fullScreen : {true, false}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (fullScreen ? " (full screen)" : " (mini)"));
      showNoodleOrder(fullScreen);
      // The toppings go into a copy of the order, which is then both stored on the server and
      // shown, so the toggle handler and the panel start from the same line.
      Json o = shown;
      Json& mods = o["seatList"][0]["detailsList"][0]["modifierList"];
      for (qint64 id : row.chosen)
        mods.push_back(Json{{"id", "m" + std::to_string(id)}, {"modifierItemID", id}, {"modifierGroupID", 203}, {"quantity", 1}});
      server->putOrder(o);
      show(o);
      const SelectedOrderItem::Ptr picked = selectLine("d1");
      // The server is shared by the rows. Without this, the toggle sent by the first row would
      // break the empty check of the refused one.
      server->clearRequests();
      QWidget* view = nullptr;
      if (fullScreen) {
        view = placeFullScreen(picked);
      } else {
        auto item = *LocalStorage::menuItemMap().find(1021);
        view = place(new MiniModifierView(picked, item), QRect(464, 500, kWidth - 464, 300));
        pump();
      }
      const QString key = QStringLiteral("%1_%2").arg(fullScreen ? "modifierButton" : "miniModifierButton").arg(row.tapped);
      click(view->findChild<OptionButton*>(key));
      if (row.refused) {
        ASSERT_TRUE(waitFor([&] {
          for (auto* alert : nav->findChildren<StatusAlertView*>())
            if (alert->isVisible() && alert->message().contains("no more than 3")) return true;
          return false;
        }));
        // The alert alone does not prove that nothing was sent, so a late request gets time to
        // arrive before the check.
        settle(200);
        EXPECT_TRUE(server->requests("POST", "/api/modifier/toggle").isEmpty());
      } else {
        ASSERT_TRUE(server->waitForRequests("POST", "/api/modifier/toggle"));
        EXPECT_EQ(server->last("POST", "/api/modifier/toggle")->query("modifier_id"), QString::number(row.tapped));
      }
      // The next row places its own panel and must raise its own alert. A "no more than 3" left
      // visible from the full screen pass would satisfy the wait of the mini pass.
      delete view;
      LoadingWidget::dismiss();
      for (auto* alert : nav->findChildren<StatusAlertView*>()) alert->hide();
    }
  }
}
