// The thank-you page: its receipt line for each way in, and the return home after 5 s on the
// fake clock (none once the page has gone).
#include "ui/front_ends/tablet/pages/order_complete_page/tablet_order_complete_page.h"

#include "ui/front_ends/tablet/tablet_closing_test_base.h"

#include <QLabel>

namespace {

using tablet::TabletOrderOrderCompletePage;
using tablet::TabletOrderRouter;

// Opens the thank-you page through the router, with a title and a destination that may each be
// absent, then checks the labels it shows and the route the tablet ends on. The first test goes
// through the ways in one at a time and takes each page off the stack before the next opens. The
// second advances the fake clock around the page's return delay, once with the page left in place
// and once with it replaced early.
class TabletOrderCompleteTest : public TabletClosingTest {};

TEST_F(TabletOrderCompleteTest, TheReceiptLineSaysHowTheReceiptWent) {
  openWith();
  const struct {
    std::optional<QString> title;
    std::optional<QString> destination;
    QString line;
  } rows[] = {
      {QStringLiteral("print"), std::nullopt, QStringLiteral("Your order is complete. Please take your receipt.")},
      {QStringLiteral("sent"), QStringLiteral("guest@example.com"), QStringLiteral("Your receipt has been sent to guest@example.com")},
      {QStringLiteral("sent"), QStringLiteral("555-123-4567"), QStringLiteral("Your receipt has been sent to 555-123-4567")},
      {std::nullopt, std::nullopt, QString()},
      {QStringLiteral("other"), QStringLiteral("x"), QString()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line.toStdString());
    auto* done = openPage<TabletOrderOrderCompletePage>(TabletOrderRouter::orderComplete(row.title, row.destination));
    ASSERT_NE(done, nullptr);
    // The lookup may give null, so a row with an empty line passes whether the label is absent or
    // merely has no text.
    EXPECT_EQ(shown<QLabel>("OrderCompletePageReceiptLine") ? shown<QLabel>("OrderCompletePageReceiptLine")->text()
                                                           : QString(),
              row.line);
    EXPECT_EQ(shown<QLabel>("OrderCompletePageOrderNo")->text(), "Order #17");
    EXPECT_EQ(shown<QLabel>("OrderCompletePageThankYou")->text(), "THANK YOU!");
    // An empty optional compares unequal to a string, so the rows without a title skip this block,
    // and only the phone number row takes the pictures.
    if (row.title == QLatin1String("sent") && row.destination == QLatin1String("555-123-4567")) {
      const QImage picture = shot("tablet_order_complete");
      EXPECT_GT(pixelsNear(picture, KitStyle::ink(KitStyle::Ink::primary), 8), 3000) << "the smile in the primary colour";
      // A smaller screen than the tablet's canvas: the page scales down whole, its lines one
      // under the other inside the window.
      window->resize(1024, 768);
      settleFor(50);
      shot("tablet_order_complete_small");
      expectLaidOutInside(window.get(), {"OrderCompletePageReceiptLine", "OrderCompletePageOrderNo", "OrderCompletePageSmile",
                                         "OrderCompletePageThankYou"});
      // Back to the full canvas, because the remaining rows share this window.
      window->resize(2048, 1536);
      settleFor(50);
    }
    nav()->removeRoute(nav()->topPage());
    settleFor(20);
  }
  // Opened by path: no record, no line.
  auto* byPath = openPage<TabletOrderOrderCompletePage>(RouteSettings::named("/order-complete"));
  ASSERT_NE(byPath, nullptr);
  EXPECT_TRUE(byPath->receiptLine().isEmpty());
}

TEST_F(TabletOrderCompleteTest, AfterFiveSecondsOnlyTheHomePageIsLeftAndAPageGoneBeforeDoesNothing) {
  openWith();
  // Puts a checkout page beneath the thank-you page, so that a stack of one at the end proves the
  // return clears the history and does not just push the home page on top.
  nav()->pushRoute(RouteSettings::named("/receipt"));
  settleFor(20);
  auto* done = openPage<TabletOrderOrderCompletePage>(TabletOrderRouter::orderComplete(QStringLiteral("print"), std::nullopt));
  ASSERT_NE(done, nullptr);
  // The two waits add up to kReturnMs + 10: still on the page 100 ms before the delay ends, home
  // just after it.
  settleFor(TabletOrderOrderCompletePage::kReturnMs - 100);
  EXPECT_EQ(topPath(), "TabletOrderOrderCompleteRoute");
  settleFor(110);
  EXPECT_EQ(topPath(), "TabletOrderHomeRoute");
  ASSERT_EQ(nav()->stack().size(), 1);
  EXPECT_FALSE(nav()->maybePop()) << "back cannot return to the checkout";

  // A page that something else replaced after 3 s never navigates.
  openPage<TabletOrderOrderCompletePage>(TabletOrderRouter::orderComplete(std::nullopt, std::nullopt));
  settleFor(3000);
  nav()->replaceAll({RouteSettings::named("/receipt")});
  settleFor(20);
  ASSERT_EQ(topPath(), "TabletOrderReceiptRoute");
  // 3000 + 20 + 2500 = 5520 ms since the page opened, so a return still pending from it would have
  // fired by now.
  settleFor(2500);
  EXPECT_EQ(topPath(), "TabletOrderReceiptRoute");
  EXPECT_EQ(nav()->stack().size(), 1);
}

}  // namespace
