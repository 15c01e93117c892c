// The pay-at-counter card: its countdown and its OK on the fake clock, the order line, and the
// road home it gives its openers.
#include "ui/front_ends/tablet/widgets/cash_view/cash_view.h"

#include "ui/front_ends/tablet/tablet_closing_test_base.h"

#include <QAbstractButton>
#include <QLabel>

namespace {

using tablet::Cash;

class CashCardTest : public TabletClosingTest {};

TEST_F(CashCardTest, TheCallbackRunsOnceOnOkOrOnTheTickAfterZero) {
  openWith();
  const struct {
    const char* name;
    qint64 pressAtMs;  // -1: never pressed
    qint64 callbackAtMs;
  } rows[] = {{"no press", -1, 16000}, {"OK at 1 s left", 14000, 14300}, {"OK at once", 0, 300}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    int calls = 0;
    qint64 calledAt = -1;
    qint64 now = 0;
    auto* card = new Cash([&] {
      ++calls;
      calledAt = now;
    });
    card->setParent(window.get());
    card->show();
    EXPECT_EQ(card->okButton()->text(), "OK (15 s)");
    for (; now < 20000; now += 100) {
      if (now == row.pressAtMs) QTest::mouseClick(card->okButton(), Qt::LeftButton);
      if (now == 15000 && row.pressAtMs < 0) {
        EXPECT_EQ(card->okButton()->text(), "OK (0 s)");
      }
      if (now == 5000 && (row.pressAtMs < 0 || row.pressAtMs > 5000)) {
        EXPECT_EQ(card->okButton()->text(), "OK (10 s)");
      }
      clock.advance(100);
      QCoreApplication::processEvents();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledAt + 100, row.callbackAtMs) << "called within the 100 ms step that ends there";
    EXPECT_FALSE(card->isCounting());
    delete card;
  }
}

TEST_F(CashCardTest, TheOrderLineShowsOnlyWithAnOrderNumberAndTheCardTakesTheTabletHome) {
  openWith();
  auto* withNumber = Cash::showAndGoHome(nav()->topPage()->widget());
  ASSERT_NE(withNumber, nullptr);
  settleFor(20);
  auto* number = shown<QLabel>("CashOrderNumber");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->text(), "Order #17");
  EXPECT_EQ(shown<QLabel>("CashLine")->text(), "Please pay at the counter.");
  const QImage picture = shot("tablet_cash_card");
  EXPECT_GT(pixelsNear(picture, KitStyle::ink(KitStyle::Ink::primary), 6), 300 * 80) << "the OK button and the icon";
  EXPECT_FALSE(nav()->maybePop()) << "a tap outside or back does not close it";
  nav()->pushRoute(RouteSettings::named("/menu"));
  settleFor(20);
  Cash::showAndGoHome(nav()->topPage()->widget());
  settleFor(20);
  press("CashOk");
  settleFor(Cash::kOkDebounceMs + 20);
  ASSERT_TRUE(until([&] { return topPath() == "TabletOrderHomeRoute"; }));
  EXPECT_EQ(nav()->stack().size(), 1);

  auto empty = OrderService::build();
  empty->id = QStringLiteral("o2");
  OrderService::read()->setState(empty);
  Cash::showAndGoHome(nav()->topPage()->widget());
  settleFor(20);
  EXPECT_EQ(shown<QLabel>("CashOrderNumber"), nullptr);
  EXPECT_NE(shown<QLabel>("CashLine"), nullptr);
}

}  // namespace
