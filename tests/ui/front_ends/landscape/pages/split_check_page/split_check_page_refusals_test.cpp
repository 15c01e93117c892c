// Left-over units ask first, and a refused split leaves the split-check page.
#include "ui/front_ends/landscape/pages/split_check_page/split_check_page_test_support.h"

// An item split with units left over asks first: "No" sends nothing and keeps the page, "Yes"
// sends the checks as they are, the empty ones included. A split the store server answers with
// no checks leaves the page without the wait overlay.
TEST_F(SplitCheckPageTest, LeftOverUnitsAskFirstAndARefusedSplitLeavesThePage) {
  ASSERT_TRUE(openSignedIn());
  Json order = _fourSeats();
  Json rule = _splitLine("r1", 1, 0);
  rule["breakLine"] = true;
  order["seatList"][0]["detailsList"].push_back(rule);
  server->reply("POST", "/v2/order/split/item", FakeReply::json(Json::array()));
  openSplit(order);
  press(page(), "SplitTab-splitDish");
  ASSERT_NE(page()->findChild<QWidget*>("SplitDishBreakLine"), nullptr) << "the break line is a rule";
  for (const char* unit : {"SplitDishUnit0", "SplitDishUnit2", "SplitDishUnit3", "SplitDishUnit4"}) press(page(), unit);
  press(page(), "SplitDishCheck0");
  EXPECT_EQ(text("SplitDishCheck0Title"), "Check : 1");

  press(page(), "confirmSplit");
  ASSERT_TRUE(waitFor([&] { return dialogOf<NoticeDialog>() != nullptr; })) << "one unit is on no check";
  press(dialogOf<NoticeDialog>(), "NoticeDialogCancel");
  settle(100);
  EXPECT_TRUE(server->requests("POST", "/v2/order/split/item").isEmpty());
  EXPECT_EQ(LandscapePosRouter::currentPath(nav()), "/split-check");

  press(page(), "SplitDishUnit5");
  press(page(), "SplitDishCheck1");
  press(page(), "confirmSplit");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/order/split/item"));
  settle(100);
  EXPECT_EQ(dialogOf<NoticeDialog>(), nullptr) << "every unit is on a check, the break line needs none";
  EXPECT_EQ(server->requests("POST", "/v2/order/split/item").first().json()["splits"].size(), 2u);
  EXPECT_EQ(LandscapePosRouter::currentPath(nav()), "/split-check");
  ASSERT_NE(OverlayHost::current(), nullptr);
  EXPECT_EQ(OverlayHost::current()->shown(), OverlayHost::Shown::nothing) << "no wait overlay";
  EXPECT_TRUE(server->requests("GET", "/api/order").isEmpty());

  // Deleting check 1 of three gives its units back; the cards are numbered by position, and
  // the next check made is named by the count before it.
  press(page(), "SplitDishNewCheck");
  press(page(), "SplitDishCheck0Delete");
  auto* dish = view<SplitDishView>();
  ASSERT_EQ(dish->checks().size(), 2);
  EXPECT_EQ(dish->checks()[0].checkNumber, "2");
  EXPECT_EQ(text("SplitDishCheck0Title"), "Check : 1");
  EXPECT_EQ(text("SplitDishCheck1Title"), "Check : 2");
  press(page(), "SplitDishNewCheck");
  EXPECT_EQ(dish->checks()[2].checkNumber, "3");
  server->clearRequests();
  press(page(), "confirmSplit");
  ASSERT_TRUE(waitFor([&] { return dialogOf<NoticeDialog>() != nullptr; }));
  press(dialogOf<NoticeDialog>(), "NoticeDialogConfirm");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/order/split/item"));
  const Json body = server->requests("POST", "/v2/order/split/item").first().json();
  ASSERT_EQ(body["splits"].size(), 3u);
  EXPECT_EQ(body["splits"][0], Json::array({Json{{"id", "c1"}, {"splits", 1}}}));
  EXPECT_EQ(body["splits"][1], Json::array()) << "an empty check is sent too";
}

// Both confirm buttons run through one guarded action: "Confirm" then "Confirm and print" (or
// the same one twice) while the store server forms the checks splits the order once, and the
// other button waits meanwhile.
TEST_F(SplitCheckPageTest, TwoConfirmTapsWhileASplitRunsSplitOnce) {
  ASSERT_TRUE(openSignedIn());
  usePrinting(false);
  const Json formed = Json::array({_groupCheck("c1", 1, 20.0), _groupCheck("c2", 2, 25.9)});
  server->reply("POST", "/v2/order/split/evenly", FakeReply::json(formed).after(400));
  const struct {
    const char* name;
    const char* second;
  } rows[] = {{"confirm twice", "confirmSplit"}, {"confirm then confirm and print", "confirmSplitPrint"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    server->clearRequests();
    openSplit(_fourSeats());
    auto* second = page()->findChild<QAbstractButton*>(row.second);
    ASSERT_NE(second, nullptr);
    press(page(), "confirmSplit");
    ASSERT_TRUE(server->waitForRequests("POST", "/v2/order/split/evenly"));
    EXPECT_FALSE(second->isEnabled()) << "the other button waits for the split";
    second->click();  // a tap that beat the wait
    spawn(page()->confirmSplitOnClicked(true), page());
    ASSERT_TRUE(waitFor([&] { return LandscapePosRouter::currentPath(nav()) == "/payment"; }, 5000));
    settle(500);
    EXPECT_EQ(server->requests("POST", "/v2/order/split/evenly").size(), 1);
    nav()->popUntil([](Route* r) { return r->isPage() && r->name() == "MainRoute"; });
    pump();
  }
}
