// The split-check page in the landscape POS, driven by taps as a cashier drives it, against the
// fake store server: the tabs and views, the request of each method, the notice for units left
// over, a refused split, printing every check, and a four-seat order split by seat and paid
// check by check on the payment page.
#include "ui/front_ends/landscape/pages/split_check_page/split_check_page_test_support.h"

#include "services/theme_service/theme_utils.h"
#include "ui/runtime/screen_util.h"

// The tabs of a four-seat order, the even previews with their count and picker, the seat cards,
// and the resets on coming back to a tab; the screenshots show each view.
TEST_F(SplitCheckPageTest, TheTabsAndTheirViewsByTaps) {
  ASSERT_TRUE(openSignedIn());
  Json order = _fourSeats();
  order["seatList"][1]["detailsList"].push_back(_splitLine("a2", 1, 4.0));
  order["seatList"][1]["detailsList"][1]["deletedBy"] = "Manager";
  openSplit(order);
  EXPECT_EQ(offeredTabs(), (QStringList{"splitEvenly", "splitSeat", "splitDish", "splitCustom"}));
  EXPECT_EQ(page()->splitMethod(), ESplitMethod::evenly);
  ASSERT_NE(view<SplitEvenlyView>(), nullptr);
  EXPECT_EQ(byName<QPushButton>(page(), "SplitEvenlyCount")->text(), "3") << "the guests of the order";
  EXPECT_EQ(view<SplitEvenlyView>()->findChildren<SplitPreviewCard*>().size(), 3);
  EXPECT_EQ(text("SplitReceipt0Heading"), "Check 1");
  // 9.00, 12.30, 13.00 and 11.60 each divided by 3 and rounded: 3.00 + 4.10 + 4.33 + 3.87.
  EXPECT_EQ(text("SplitReceipt2Subtotal"), "$15.30");
  EXPECT_EQ(view<SplitEvenlyView>()->findChild<QWidget*>("SplitPreviewRowa2"), nullptr) << "a deleted line is left out";
  screenshot(window.get(), "split_check_evenly");
  EXPECT_GE(byName<QWidget>(page(), "confirmSplit")->height(), 44) << "the confirm buttons keep their height";

  press(page(), "SplitEvenlyCount");
  ASSERT_TRUE(waitFor([&] { return dialogOf<NumberPicker>() != nullptr; }));
  EXPECT_EQ(dialogOf<NumberPicker>()->pages().max, 24) << "the demo store orders by seat";
  press(dialogOf<NumberPicker>(), "NumberPicketButton_4");
  ASSERT_TRUE(waitFor([&] { return view<SplitEvenlyView>() && view<SplitEvenlyView>()->previewOrders().size() == 4; }));
  pump();
  EXPECT_EQ(page()->params()->evenlyCount, 4);
  EXPECT_EQ(byName<QPushButton>(page(), "SplitEvenlyCount")->text(), "4");

  press(page(), "SplitTab-splitSeat");
  EXPECT_EQ(page()->splitMethod(), ESplitMethod::seat);
  ASSERT_NE(page()->findChild<QWidget*>("SplitSeatView_3"), nullptr);
  EXPECT_EQ(page()->findChild<QWidget*>("SplitSeatView_4"), nullptr);
  EXPECT_EQ(text("SplitSeatView_1Heading"), "Guest 1");
  // The shared 9.00 in thirds and the guest's own 12.30; the deleted 4.00 counts nowhere.
  EXPECT_EQ(text("SplitSeatView_1Subtotal"), "$15.30");
  EXPECT_EQ(text("SplitSeatView_2Subtotal"), "$16.00");
  screenshot(window.get(), "split_check_seat");

  press(page(), "SplitTab-splitCustom");
  key("5");
  press(view<SplitCustomView>(), "checkButton");
  EXPECT_EQ(page()->params()->customAmounts, QList<double>{0.05});
  press(page(), "SplitTab-splitEvenly");
  EXPECT_EQ(page()->params()->evenlyCount, 3) << "coming back starts from the guests again";
  press(page(), "SplitTab-splitCustom");
  EXPECT_TRUE(page()->params()->customAmounts.isEmpty()) << "coming back discards the amounts";
  EXPECT_EQ(text("SplitCustomRemaining"), "$45.90");
}

// The item tab lists each unit of a line with its own share: the two units of the 13.00 line
// show 6.50 each, as the checks they go on will charge.
TEST_F(SplitCheckPageTest, TheItemTabShowsEachUnitsOwnShare) {
  ASSERT_TRUE(openSignedIn());
  openSplit(_fourSeats());
  press(page(), "SplitTab-splitDish");
  ASSERT_TRUE(waitFor([&] { return page()->findChild<QWidget*>("SplitDishUnit4") != nullptr; }));
  const struct {
    const char* unit;
    QString amount;
  } rows[] = {{"SplitDishUnit0", "$9.00"}, {"SplitDishUnit1", "$12.30"}, {"SplitDishUnit2", "$6.50"},
              {"SplitDishUnit3", "$6.50"}, {"SplitDishUnit4", "$11.60"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.unit);
    auto* unit = page()->findChild<QWidget*>(row.unit);
    ASSERT_NE(unit, nullptr);
    auto* amount = unit->findChild<QLabel*>("SplitDishUnitAmount");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->text(), row.amount);
  }
}

// Each method sends its own request; after the store server formed the checks, the order on
// screen is reloaded and the payment page opens above the split-check page.
TEST_F(SplitCheckPageTest, EachMethodSendsItsRequestAndOpensThePayment) {
  ASSERT_TRUE(openSignedIn());
  usePrinting(false);
  const Json formed = Json::array({_groupCheck("c1", 1, 20.0), _groupCheck("c2", 2, 25.9)});
  for (const char* path : {"/v2/order/split/evenly", "/v2/order/split/seat", "/v2/order/split/item", "/v2/order/split/custom"})
    server->reply("POST", path, FakeReply::json(formed));
  openSplit(_fourSeats());

  const struct {
    const char* name;
    std::function<void()> choose;
    QString path;
    std::optional<Json> body;
  } rows[] = {
      {"evenly by the guests", [] {}, "/v2/order/split/evenly", Json{{"splitCount", 3}}},
      {"by seat", [&] { press(page(), "SplitTab-splitSeat"); }, "/v2/order/split/seat", std::nullopt},
      {"by item: the noodles shared by checks 1 and 2, the rest on check 3",
       [&] {
         press(page(), "SplitTab-splitDish");
         ASSERT_TRUE(page()->findChild<QWidget*>("SplitDishCheck1"));
         press(page(), "SplitDishNewCheck");
         press(page(), "SplitDishUnit0");  // s1
         press(page(), "SplitDishCheck0");
         press(page(), "SplitDishUnit0");
         press(page(), "SplitDishCheck1");
         for (const char* unit : {"SplitDishUnit1", "SplitDishUnit2", "SplitDishUnit3", "SplitDishUnit4"}) press(page(), unit);
         press(page(), "SplitDishCheck2");
       },
       "/v2/order/split/item",
       Json{{"splits", Json::array({Json::array({Json{{"id", "s1"}, {"splits", 2}}}),
                                    Json::array({Json{{"id", "s1"}, {"splits", 2}}}),
                                    Json::array({Json{{"id", "a1"}, {"splits", 1}}, Json{{"id", "b1"}, {"splits", 1}},
                                                 Json{{"id", "b1"}, {"splits", 1}}, Json{{"id", "c1"}, {"splits", 1}}})})}}},
      {"custom: three checks of 15.30",
       [&] {
         press(page(), "SplitTab-splitCustom");
         for (int i = 0; i < 3; ++i) {
           for (const char* k : {"1", "5", "3", "0"}) key(k);
           press(view<SplitCustomView>(), "checkButton");
         }
         EXPECT_EQ(text("SplitCustomRemaining"), "$0.00");
         EXPECT_TRUE(alerts("InfoAlert").isEmpty()) << alerts("InfoAlert").join("|").toStdString();
       },
       "/v2/order/split/custom", Json::array({15.3, 15.3, 15.3})},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    server->clearRequests();
    row.choose();
    if (row.path.endsWith("custom")) screenshot(window.get(), "split_check_custom");
    if (row.path.endsWith("item")) screenshot(window.get(), "split_check_item");
    confirm("confirmSplit", row.path);
    const FakeRequest request = server->requests("POST", row.path).first();
    if (row.body) {
      EXPECT_EQ(request.json(), *row.body);
    } else {
      EXPECT_TRUE(request.body.isEmpty());
    }
    ASSERT_TRUE(waitFor([&] { return LandscapePosRouter::currentPath(nav()) == "/payment"; }));
    EXPECT_FALSE(server->requests("GET", "/api/order").isEmpty()) << "the order on screen is reloaded";
    EXPECT_EQ(pageNames().mid(pageNames().size() - 2), (QStringList{"SplitCheckRoute2", "PaymentRoute"}));
    // The fake answers the reload with the order still locked, so the page can be used again.
    backToSplit();
    ASSERT_NE(page(), nullptr);
    press(page(), "SplitTab-splitEvenly");
  }
}

// A new design scale lays the tabs and the confirm bar out at the new size, and the method's
// view keeps the amounts the cashier entered.
TEST_F(SplitCheckPageTest, ANewScaleResizesTheBarAndKeepsWhatWasEntered) {
  ASSERT_TRUE(openSignedIn());
  openSplit(_fourSeats());
  press(page(), "SplitTab-splitCustom");
  key("5");
  press(view<SplitCustomView>(), "checkButton");
  ASSERT_EQ(page()->params()->customAmounts, QList<double>{0.05});
  QWidget* shownView = page()->currentView();
  const int before = byName<QWidget>(page(), "confirmSplit")->height();

  ScreenUtil::setScreenSize({1920, 1080});
  window->resize(1920, 1080);
  settle(50);
  EXPECT_EQ(byName<QWidget>(page(), "confirmSplit")->height(), std::max(44, hi(110)));
  EXPECT_EQ(byName<QWidget>(page(), "confirmSplitPrint")->height(), std::max(44, hi(110)));
  EXPECT_NE(std::max(44, hi(110)), before) << "another scale than the first";
  EXPECT_EQ(page()->currentView(), shownView) << "the view was not built again";
  EXPECT_EQ(page()->params()->customAmounts, QList<double>{0.05});
  EXPECT_EQ(page()->splitMethod(), ESplitMethod::custom);
  ASSERT_NE(page()->findChild<QWidget*>("SplitTab-splitCustom"), nullptr);
  screenshot(window.get(), "split_check_custom_1920");
  ScreenUtil::setScreenSize({1280, 800});
  window->resize(1280, 800);
  settle(50);
}

// A new theme reaches the split page already drawn: the chosen tab's underline in the new
// primary colour, the even split's count key and a receipt card with its lines in the new card
// fill and outline.
TEST_F(SplitCheckPageTest, ANewThemeRedrawsTheTabsAndTheReceipts) {
  ASSERT_TRUE(openSignedIn());
  openSplit(_fourSeats());
  ASSERT_NE(page()->findChild<QWidget*>("SplitReceipt0"), nullptr);
  AppTheme other = ThemeUtils::getPosTheme();
  other.cardFillColor = QColor(0xFC, 0xE4, 0xEC).rgba();
  other.dividerColor = QColor(0x3E, 0x27, 0x23).rgba();
  other.primaryColor = QColor(0x8E, 0x24, 0xAA).rgba();
  ThemeScope::set(root, other);
  const auto windowIs = [&](QWidget* widget, QRgb colour) {
    return widget && widget->palette().color(QPalette::Window) == QColor::fromRgba(colour);
  };
  expectEachRowShows({
      {"chosen tab's underline",
       [&] {
         auto* tab = page()->findChild<QWidget*>("SplitTab-splitEvenly");
         return tab && windowIs(tab->findChild<QWidget*>("SplitTabUnderline"), other.primaryColor);
       }},
      {"count key", [&] { return sheetNames(page(), "SplitEvenlyCount", {other.cardFillColor}); }},
      {"receipt card", [&] { return sheetNames(page(), "SplitReceipt0", {other.cardFillColor, other.dividerColor}); }},
      {"receipt lines", [&] { return windowIs(page()->findChild<QWidget*>("SplitReceipt0Lines"), other.cardFillColor); }},
  });
  ThemeScope::set(root, ThemeUtils::getPosTheme());
}
