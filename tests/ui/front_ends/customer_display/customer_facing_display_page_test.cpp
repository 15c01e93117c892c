/*
 * Checks what the customer window draws for each message, screen size and theme. The plain tests
 * need no page: they call the order column's static functions or run the picture carousel alone on
 * a fake clock. The fixture's tests hand messages to a live page through send and sendOrder, then
 * look at the current view's object name, its child widgets and pixels of a screenshot. A message
 * or a resize can replace the whole view, so widgets are looked up again after each one instead of
 * being kept.
 */
#include "ui/front_ends/customer_display/customer_facing_display_page_test_support.h"
#include "ui/shared_widgets/button.h"

namespace {


// Types 2 and 3 have sizes of their own; type 1 and a terminal with no type set share the smallest
// ones.
TEST(CustomerFacingDisplaySizes, OrderColumnTextSizesByDisplayType) {
  using Sizes = CFDOrderPreviewWidget::TextSizes;
  const struct {
    std::optional<qint64> type;
    Sizes sizes;
  } rows[] = {{2, {16, 18, 24, 16}}, {3, {18, 24, 30, 20}}, {1, {14, 14, 20, 14}}, {std::nullopt, {14, 14, 20, 14}}};
  for (const auto& row : rows) {
    // An order display without a type is traced as -1, since an empty optional has no value to
    // print.
    SCOPED_TRACE(row.type.value_or(-1));
    EXPECT_EQ(CFDOrderPreviewWidget::textSizes(row.type), row.sizes);
  }
}

// Amounts the order lacks give no row at all, not a row of $0.00: the plain order has five rows,
// the one with every amount filled has ten.
TEST(CustomerFacingDisplaySizes, TotalRowsShowOnlyWhatTheOrderHas) {
  using Row = CFDOrderPreviewWidget::TotalRow;
  Json json = orderJson();
  Order::Ptr plain = Order::fromJson(json);
  EXPECT_EQ(CFDOrderPreviewWidget::totalRows(*plain),
            (QList<Row>{{"Subtotal", "$40.00"}, {"Happy Hour", "-$2.00"}, {"Patio", "$1.50"}, {"Sales Tax", "$3.50"},
                        {"Total", "$50.00", true}}));
  json["serviceChargeAmount"] = 4.0;
  json["deliveryFee"] = 5.0;
  // The key is spelled this way in the order's JSON; with another spelling the "Gratuity" row
  // expected below would not appear.
  json["gratutityAmount"] = 6.0;
  json["tipsAmount"] = 7.0;
  json["promotionList"] = Json::array({Json{{"name", "Lunch Deal"}, {"amount", 1.0}}});
  const QList<Row> all = CFDOrderPreviewWidget::totalRows(*Order::fromJson(json));
  QStringList names;
  for (const Row& row : all) names.append(row.name);
  // The order of the rows is part of the check: promotions come before the happy hour discount,
  // and tips stand last before the total.
  EXPECT_EQ(names, (QStringList{"Subtotal", "Lunch Deal", "Happy Hour", "Patio", "Service Charge", "Sales Tax",
                                "Delivery Fee", "Gratuity", "Tips", "Total"}));
  // A promotion's amount is positive in the order (1.0) and gets its minus sign when the row is
  // made.
  EXPECT_EQ(all[1].money, "-$1.00");
}

// The carousel: two or more pictures play by themselves, 3 s each, and loop; one stands still
// with a bar for its mark. (The pictures are handed in here; fetching them is the image cache's.)
TEST(CustomerFacingDisplayAds, TwoOrMorePicturesPlayByThemselvesAndOneStandsStill) {
  // The clock is put in place before the carousel exists, so its stays run on this clock and move
  // when the test advances it. Locals are destroyed in reverse, so the frame and its widgets go
  // before the clock does.
  FakeClock clock;
  ScopedClock scoped(clock);
  KitFrame frame(QSize(1920, 1080), QSizeF(1920, 1080));
  const AppTheme theme = kitTheme();
  const QList<QColor> colours = {QColor(0xC0, 0x30, 0x30), QColor(0x30, 0x30, 0xC0), QColor(0x30, 0xA0, 0x30)};
  auto* ads = frame.place(new AdImages({"ad-red", "ad-blue", "ad-green"}, theme), QPoint(0, 0), QSize(800, 600));
  for (int i = 0; i < colours.size(); ++i) {
    QPixmap picture(400, 400);
    picture.fill(colours[i]);
    ads->setPicture(i, picture);
  }
  EXPECT_TRUE(ads->isPlaying());
  EXPECT_EQ(ads->current(), 0);
  // One millisecond short of the stay the first picture must still be current; the next
  // millisecond changes it.
  clock.advance(AdImages::kStayMs - 1);
  EXPECT_EQ(ads->current(), 0);
  clock.advance(1);
  EXPECT_EQ(ads->current(), 1);
  QTest::qWait(AdImages::kSlideMs + 150);  // the slide runs on the animation clock
  const QImage second = screenshot(ads, "customer_display_ads");
  // A 400 x 400 picture covering 800 x 600 grows to 800 x 800 and loses 200 of its height. Fitted
  // inside instead it would be 600 x 600 with 100 free on each side, and the corner pixel below
  // would not have the picture's colour.
  EXPECT_EQ(second.pixelColor(400, 300), colours[1]) << "scaled to cover";
  EXPECT_EQ(second.pixelColor(5, 5), colours[1]);
  // The marks are looked for in the bottom 40 pixels; more than 20 pixels close to the primary
  // colour count as the current one's mark.
  EXPECT_GT(pixelsNear(second.copy(0, 560, 800, 40), AppTheme::color(theme.primaryColor), 10), 20) << "the current dot";
  // From index 1, two stays go to 2 and then round to 0.
  clock.advance(2 * AdImages::kStayMs);
  EXPECT_EQ(ads->current(), 0) << "it loops";

  auto* one = frame.place(new AdImages({"ad-one"}, theme), QPoint(0, 0), QSize(800, 600));
  QPixmap picture(400, 400);
  picture.fill(colours[2]);
  one->setPicture(0, picture);
  EXPECT_FALSE(one->isPlaying());
  // Long enough for four changes if the single picture were playing.
  clock.advance(4 * AdImages::kStayMs);
  EXPECT_EQ(one->current(), 0);
  const QImage still = one->grab().toImage();
  // Samples the middle of the width, half a mark's height above y = 590, where the single
  // picture's mark is drawn.
  EXPECT_EQ(still.pixelColor(400, 590 - AdImages::kMarkSize / 2), AppTheme::color(theme.primaryColor)) << "a bar";
}

// Each message shows its page and is answered with the greeting; the settings change nothing
// on screen; an unknown name shows the pictures like "reset".
TEST_F(CustomerFacingDisplayTest, EachMessageShowsItsPage) {
  // Before any message the page shows the pictures, without header or footer.
  EXPECT_EQ(page()->currentView()->objectName(), "CustomerFacingDisplayAdPage");
  EXPECT_EQ(page()->findChild<SecondaryScreenHeader*>(), nullptr) << "no header at start";
  EXPECT_EQ(page()->findChild<CFDFooterWidget*>(), nullptr);
  screenshot(root.get(), "customer_display_start");

  const QString answer = sendOrder("order", orderJson());
  EXPECT_TRUE(answer.startsWith("Hello from ")) << answer.toStdString();
  EXPECT_TRUE(answer.contains("3"));
  EXPECT_EQ(page()->currentView()->objectName(), "CustomerFacingDisplayOrderPage");
  EXPECT_NE(page()->findChild<SecondaryScreenHeader*>(), nullptr);
  EXPECT_NE(page()->findChild<CFDFooterWidget*>(), nullptr);
  // The paid banner must be absent for an open order, so that finding it after the paid one below
  // means something.
  EXPECT_EQ(page()->findChild<CFDOrderCompleteWidget*>(), nullptr);
  auto* total = page()->findChild<LeftRightText*>("CFDOrderPreviewTotal");
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->rightLabel()->text(), "$50.00");
  // 24 is the third size in the type 2 row of the sizes test above.
  EXPECT_EQ(total->rightLabel()->font().pixelSize(), 24) << "display type 2";
  const QImage order = screenshot(root.get(), "customer_display_order");
  EXPECT_EQ(order.pixelColor(1000, 5), QColor(0x6C, 0xBE, 0xBF)) << "the header in the store's colour";
  EXPECT_EQ(order.pixelColor(1000, 1075), QColor(0x6C, 0xBE, 0xBF)) << "the footer";

  sendOrder("order", orderJson("paid"));
  auto* banner = page()->findChild<CFDOrderCompleteWidget*>();
  ASSERT_NE(banner, nullptr);
  // The banner lies over the whole page, header and footer included, not just over the order view.
  EXPECT_EQ(banner->geometry(), page()->rect());
  EXPECT_EQ(text(banner, "CFDOrderCompleteNumber"), "#42");
  auto* type = banner->findChild<LeftRightText*>("CFDOrderCompletePaymentType");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->rightLabel()->text(), "Free") << "no payment text";
  EXPECT_EQ(banner->findChild<LeftRightText*>("CFDOrderCompleteChange")->rightLabel()->text(), "$10.00");
  screenshot(root.get(), "customer_display_paid");

  // A changed copy is sent, so the fixture's own setting stays as it was.
  PosTerminalSetting changed = setting;
  changed.paymentSetting.requestSignature = false;
  QWidget* before = page()->currentView();
  EXPECT_TRUE(send("update_settings", Json(rec::jsonText(changed))).startsWith("Hello from "));
  // Comparing the view's address shows that the settings did not cause a rebuild; the line after
  // it reads the storage to show that they were taken all the same.
  EXPECT_EQ(page()->currentView(), before) << "nothing redrawn";
  EXPECT_FALSE(LocalStorage::posTerminalSetting()->paymentSetting.requestSignature);

  send("swipe_card");
  ASSERT_NE(shown<CustomerFacingDisplaySwipeCardPage>(), nullptr);
  EXPECT_EQ(text(page(), "CustomerFacingDisplaySwipeCardPrompt"), "Please swipe or insert your card");
  EXPECT_EQ(page()->findChild<SecondaryScreenSecondaryHeader*>()->title(), "Credit Card");
  screenshot(root.get(), "customer_display_swipe");

  for (const char* name : {"reset", "something_else"}) {
    SCOPED_TRACE(name);
    // An order is put on screen first in each round, so the pictures seen afterwards come from the
    // message and not from the round before.
    sendOrder("order", orderJson());
    EXPECT_TRUE(send(name).startsWith("Hello from "));
    EXPECT_EQ(page()->currentView()->objectName(), "CustomerFacingDisplayAdPage");
    // The page keeps the message's name as it came, even one it does not know.
    EXPECT_EQ(page()->message().method, name);
  }
  sendOrder("order", Json("not an order"));
  EXPECT_EQ(page()->currentView()->objectName(), "CustomerFacingDisplayAdPage") << "no order: the pictures";
}

}  // namespace

// The order view is drawn again for a new screen size and in the new theme after a theme change;
// the card payment's page is left with its steps.
TEST_F(CustomerFacingDisplayTest, TheOrderViewFollowsSizeAndTheme) {
  sendOrder("order", orderJson());
  // Kept for comparing addresses after the resize, when the old view may be gone and must not be
  // used. The header's height is saved as a number for the same reason.
  QWidget* before = page()->currentView();
  ASSERT_EQ(before->objectName(), "CustomerFacingDisplayOrderPage");
  const int headerHeight = page()->findChild<SecondaryScreenHeader*>()->height();

  // Two thirds of the first size in both directions, so the header has to come out lower.
  root->resize(1280, 720);
  settle(50);
  EXPECT_NE(page()->currentView(), before) << "built again";
  ASSERT_NE(page()->findChild<SecondaryScreenHeader*>(), nullptr);
  EXPECT_LT(page()->findChild<SecondaryScreenHeader*>()->height(), headerHeight) << "the lengths of the new scale";
  // Back to full size before the pixel checks: the footer is sampled at y = 1075, which lies
  // outside a window 720 high.
  root->resize(1920, 1080);
  settle(50);

  // Only the primary colour differs from the theme in use, so the header and footer pixels can be
  // traced to that one change.
  AppTheme rose = ThemeScope::current();
  rose.primaryColor = QColor(0xE5, 0x92, 0xA8).rgba();
  ThemeScope::set(root.get(), rose, FrontEnd::customerDisplay);
  settle(50);
  const QImage shot = screenshot(root.get(), "customer_display_order_new_theme");
  EXPECT_EQ(shot.pixelColor(1000, 5), QColor(0xE5, 0x92, 0xA8)) << "the header in the new colour";
  EXPECT_EQ(shot.pixelColor(1000, 1075), QColor(0xE5, 0x92, 0xA8)) << "the footer";
}

// A new theme reaches each of the display's views already on screen: the pictures' and the
// order's grounds, the paid banner's card and number band, the footer's texts, the card
// page's ground and the card payment's tip step take the new theme's colours.
TEST_F(CustomerFacingDisplayTest, ANewThemeReachesTheViewOnScreen) {
  // Kept so that each row can begin in the old theme and the last line can put it back.
  const AppTheme start = ThemeScope::current();
  AppTheme other = start;
  other.primaryColor = 0xFF8E24AA;
  other.cardFillColor = 0xFFFCE4EC;
  other.colorScheme.onPrimary = 0xFFFFF59D;
  other.customerChoiceFillColor = 0xFFE1BEE7;
  // A widget passes when its style sheet names all the given colours. A missing widget counts as
  // not having them, so the callers need no null check of their own.
  const auto has = [](const QWidget* widget, std::initializer_list<quint32> colours) {
    if (!widget) return false;
    for (quint32 colour : colours)
      if (!widget->styleSheet().contains(KitStyle::css(QColor::fromRgba(colour)))) return false;
    return true;
  };
  // Gives null when another view is on screen, so a row fails if its message led to the wrong
  // page.
  const auto view = [&](const char* name) -> QWidget* {
    QWidget* shown = page()->currentView();
    return shown && shown->objectName() == name ? shown : nullptr;
  };
  // Searches the current view at each call, because the theme change may build the view anew while
  // a row is being polled.
  const auto child = [&](const char* name) -> QWidget* {
    QWidget* shown = page()->currentView();
    return shown ? shown->findChild<QWidget*>(name) : nullptr;
  };
  // For each view, show brings it on screen and shows tells whether it wears the new theme. The
  // first row has nothing to send because the page starts with the pictures.
  const struct {
    const char* name;
    std::function<void()> show;
    std::function<bool()> shows;
  } rows[] = {
      {"pictures' ground", [] {}, [&] { return has(view("CustomerFacingDisplayAdPage"), {other.cardFillColor}); }},
      {"order's ground and footer", [&] { sendOrder("order", orderJson()); },
       [&] { return has(view("CustomerFacingDisplayOrderPage"), {other.cardFillColor}) &&
                    has(child("CFDFooterPoweredBy"), {other.colorScheme.onPrimary}) &&
                    has(child("CFDFooterPhone"), {other.colorScheme.onPrimary}); }},
      {"paid banner", [&] { sendOrder("order", orderJson("paid")); },
       [&] { return has(child("CFDOrderCompleteCard"), {other.cardFillColor}) &&
                    has(child("CFDOrderCompleteNumber"), {other.primaryColor, other.colorScheme.onPrimary}); }},
      {"card page's ground", [&] { send("swipe_card"); },
       [&] { return has(view("CustomerFacingDisplaySwipeCardPage"), {other.cardFillColor}); }},
      {"card payment's tip step", [&] { sendOrder("credit_card_payment", orderJson()); },
       [&] {
         // These buttons are judged by their face colour and not by a style sheet. All three are
         // tested for null before the colours are read, and && stops at the first that is missing.
         auto* cancel = child("CFDTipCancel") ? qobject_cast<Button*>(child("CFDTipCancel")) : nullptr;
         auto* pay = child("CFDTipPay") ? qobject_cast<Button*>(child("CFDTipPay")) : nullptr;
         auto* custom = child("CFDCustomTip") ? qobject_cast<Button*>(child("CFDCustomTip")) : nullptr;
         return has(view("CustomerFacingDisplaySecondaryPage"), {other.cardFillColor}) && cancel && pay && custom &&
                cancel->faceColor() == AppTheme::color(other.cardFillColor) &&
                pay->faceColor() == AppTheme::color(other.primaryColor) &&
                custom->faceColor() == AppTheme::color(other.customerChoiceFillColor);
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The old theme is set before the view is shown, so the view is built in the old colours and
    // has to change while it is on screen.
    ThemeScope::set(root.get(), start, FrontEnd::customerDisplay);
    settle(20);
    row.show();
    settle(20);
    // Without this check a row could pass on colours that were there from the start. A missing
    // widget also reads as false here; the wait after the change is what catches it.
    ASSERT_FALSE(row.shows()) << "the old theme's colours before the change";
    ThemeScope::set(root.get(), other, FrontEnd::customerDisplay);
    EXPECT_TRUE(waitFor(row.shows));
  }
  ThemeScope::set(root.get(), start, FrontEnd::customerDisplay);
}
