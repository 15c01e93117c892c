/*
 * Drives the customer display in one process against a fake store server and a fake PAX terminal.
 * Messages go in through onEventFromWindow and taps as mouse clicks; results are read from the
 * widgets, from what the fakes recorded and from the messages collected in toMain. Time runs on
 * two clocks: the tests advance the fake one for debounces and pauses, while sockets and
 * animations need real time. Replies of the fakes have to be queued before the message or tap that
 * uses them. Three plain tests need no display window and check text sizes, total rows and the
 * picture carousel.
 */
#include "ui/general/landscape_pos/customer_facing_display/customer_facing_display_page.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "local_storage/local_storage.h"
#include "models/vesk/data/data.h"
#include "services/payment_terminal/payment_test_base.h"
#include "services/secondary_screen_service/customer_facing_display_relay.h"
#include "services/vesk/data/data_service.h"
#include "support/fake_pax_terminal.h"
#include "ui/general/app_startup.h"
#include "ui/general/landscape_pos/customer_facing_display/pages/customer_facing_display_secondary_page.h"
#include "ui/general/landscape_pos/customer_facing_display/pages/customer_facing_display_swipe_card_page.h"
#include "ui/general/landscape_pos/customer_facing_display/widgets/cfd_widgets.h"
#include "ui/shared_widgets/credit_card_page_swipe_alert.h"
#include "ui/general/landscape_pos/customer_facing_display/widgets/secondary_screen_header.h"
#include "ui/general/landscape_pos/customer_facing_display/widgets/secondary_screen_credit_card_error_alert.h"
#include "ui/general/landscape_pos/widgets/dialogs/number_input_popup.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_test_support.h"
#include "ui/shared_widgets/left_right_text.h"
#include "ui/shared_widgets/signature_pad.h"
#include "utils/async/debouncer.h"
#include "utils/async/fake_clock.h"
#include "utils/math_utils.h"

namespace {

const QString kOrderId = QStringLiteral("o-cfd-0042");
const QString kCreditCard = QStringLiteral("/v2/payment/credit-card");


// Builds the terminal's answer to a sale, with amounts in cents: the 200 comes back as a tip of
// 2.00 in the recorded payment. A code other than the default, such as "000100", makes it a
// declined card whose message the customer sees.
QByteArray paxSale(const QByteArray& code = "000000", const QByteArray& message = "OK") {
  return FakePaxTerminal::frame({"0", "T01", "1.28", code, message, FakePaxTerminal::group({"000000", "APPROVAL", "AUTH42", "HREF"}), "01",
                                 FakePaxTerminal::group({"5434", "", "200"}), FakePaxTerminal::group({"1111", "1", "1230", "", "", "", "01", "JANE SAMPLE"}),
                                 FakePaxTerminal::group({"7", "ABC123", "20240102"}), "", "", "", "EDCTYPE=CREDIT"});
}

// An order of two lines with a discount, a surcharge, a tax and a card payment.
Json orderJson(const char* status = "open") {
  Json order = FakeStoreServer::newOrder(kOrderId);
  order["orderNumber"] = "42";
  order["orderStatus"] = status;
  order["subtotalAmount"] = 40.0;
  order["totalTaxAmount"] = 3.5;
  // The amounts are set by hand and do not add up: 40 - 2 + 1.5 + 3.5 is 43. A total shown as
  // $50.00 therefore has to come from this field and not from summing the rows.
  order["totalAmount"] = 50.0;
  // A paid order was handed 60 for a total of 50, which is where the change of 10 comes from.
  order["paidAmount"] = std::string(status) == "paid" ? 60.0 : 0.0;
  order["changeAmount"] = std::string(status) == "paid" ? 10.0 : 0.0;
  order["tipsAmount"] = 0.0;
  order["discountList"] = Json::array({Json{{"name", "Happy Hour"}, {"amount", 2.0}}});
  order["surchargeList"] = Json::array({Json{{"name", "Patio"}, {"amount", 1.5}}});
  order["taxList"] = Json::array({Json{{"name", "Sales Tax"}, {"amount", 3.5}}});
  return order;
}

// Gives a marker with the name when there is no such label, so a failed comparison tells which
// widget was absent instead of crashing on null.
QString text(QWidget* root, const QString& name) {
  if (auto* label = root->findChild<QLabel*>(name)) return label->text();
  return QStringLiteral("<none: %1>").arg(name);
}

// Holds the window, the fake terminal and the fake clock behind the window's timers. The window
// and the terminal are pointers so that TearDown can end them in a chosen order.
class CustomerFacingDisplayTest : public PaymentTestBase {
 protected:
  // Puts the settings, the store data, the server's replies and the clock in place before the
  // window is built, so whatever it reads or starts while opening already belongs to the test.
  void SetUp() override {
    PaymentTestBase::SetUp();
    AppStartup::installSeams();
    Translations::instance().load();
    Translations::instance().setLocale("en_US");
    // This process plays the customer's window, so it reports that it is not the main one, and
    // registering the device succeeds without a request.
    DataService::setHooks({.registerDevice = []() -> QCoro::Task<bool> { co_return true; }, .isMainWindow = [] { return false; }});
    // Has to exist before the settings are stored, because they take its address.
    pax = std::make_unique<FakePaxTerminal>();
    setting.paymentSetting.terminalType = QStringLiteral("pax");
    setting.paymentSetting.ipAddress = pax->host();
    setting.paymentSetting.requestTip = true;
    setting.paymentSetting.requestSignature = true;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
    auto data = std::make_shared<Data>();
    TipsSetting tips;
    tips.tipsThreshold = 20;
    // The suggestion buttons count from 0, so these 15 percent belong to CFDTipSuggestion-0 and
    // the 20 percent of tip3Perc to CFDTipSuggestion-2.
    tips.tip1Perc = 15;
    tips.tip2Perc = 18;
    tips.tip3Perc = 20;
    tips.tip4Perc = 25;
    tips.paymentAdjustmentType = 2;
    data->tipsSetting = tips;
    PosDisplaySetting display;
    display.customerDisplayType = 2;
    data->posDisplaySetting = display;
    DataService::setStoreData(data);
    // A fetch of the store data fails, so no served payload can take the place of the data set
    // just above.
    server->reply("GET", "/api/data", FakeReply::empty(500));
    server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(Json::array()));
    server->putOrder(orderJson());
    server->lock(QStringLiteral("pos-1"), kOrderId);
    // Installed before the window is created, so that the timers it starts run on the fake clock
    // and not on real time.
    _scoped = std::make_unique<ScopedClock>(clock);
    // The colour is the one the tests look for in the pixels of the header and footer, and the 3
    // turns up in the greeting that answers a message.
    root = std::make_unique<CustomerFacingDisplayRoot>(QStringList{}, QStringLiteral("#6CBEBF"), 3);
    root->resize(1920, 1080);
    root->show();
    QCoreApplication::processEvents();
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use page()
    // without checking it again.
    ASSERT_NE(root->page(), nullptr);
  }
  // Removes the window first, while the clock, the store data, the hooks and the terminal it works
  // with still exist, and then gives its remaining work 100 ms to end. The debouncer is reset
  // while the fake clock is still installed.
  void TearDown() override {
    root.reset();
    settle(100);
    LoadingWidget::dismiss();
    Debouncer::reset();
    _scoped.reset();
    DataService::setStoreData(nullptr);
    DataService::setHooks({});
    pax.reset();
    PaymentTestBase::TearDown();
  }
  CustomerFacingDisplayPage* page() const { return root->page(); }
  // Delivers a message as the main window would and returns the window's answer. The events are
  // processed before returning, so callers can look at the new view at once. Without arguments a
  // JSON null is sent.
  QString send(const QString& method, const Json& arguments = nullptr) {
    const QString answer = root->onEventFromWindow(method, arguments);
    QCoreApplication::processEvents();
    return answer;
  }
  // The order travels as a JSON string that holds the dumped order, not as a nested object.
  QString sendOrder(const char* method, const Json& order) { return send(method, Json(order.dump())); }
  template <class W>
  W* shown() const {
    // Null when a view of another type is showing, which is why the tests assert on the result
    // before using it.
    return qobject_cast<W*>(page()->currentView());
  }
  // Taps the middle of the named widget. A missing widget fails the test, but the assertion leaves
  // just this helper and the caller runs on.
  void click(const QString& name) {
    QWidget* target = root->findChild<QWidget*>(name);
    ASSERT_NE(target, nullptr) << name.toStdString();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    QCoreApplication::processEvents();
  }
  // Moves the fake clock in small steps, letting the network and the event loop run.
  void pass(qint64 ms, qint64 step = 50) {
    for (qint64 done = 0; done < ms; done += step) {
      // The last step is cut to what is left: pass(120) advances by 50, 50 and 20, so the clock
      // never runs past the time asked for.
      clock.advance(std::min(step, ms - done));
      QCoreApplication::processEvents();
    }
  }
  // Waits on real time for the network, moving the fake clock only over the pauses of the
  // steps (a debounce, the pause between recording tries, the alert's five seconds) once one
  // has begun, so that no request's deadline runs out while it is on its way.
  bool settleUntil(const std::function<bool()>& done, int timeoutMs = 15000) {
    return waitFor(
        [&] {
          // Checked before the clock is touched, so a condition that already holds costs no fake
          // time.
          if (done()) return true;
          for (const qint64 pause : {CustomerFacingDisplaySecondaryPage::kDebounceMs,
                                     CustomerFacingDisplaySecondaryPage::kSignatureDebounceMs,
                                     CustomerDisplayPayment::kRecordRetryMs, SecondaryScreenCreditCardErrorAlert::kShownMs})
            if (clock.hasTimerDueIn(pause)) {
              // Skips one pause per poll and then leaves the loop, so that the event loop can act
              // on the timer that fired before another pause is skipped.
              clock.advance(pause);
              break;
            }
          return done();
        },
        timeoutMs);
  }
  // Gives the route on top when it is a dialog. With a page on top the result is null, so
  // comparing with null checks that no dialog is open.
  Route* topDialog() const {
    Route* top = root->navigator()->top();
    return top && !top->isPage() ? top : nullptr;
  }

  // Declared before the window and _scoped, so it is destroyed after them.
  FakeClock clock;
  // Kept as stored in SetUp, so a test can change one field and store the whole again.
  PosTerminalSetting setting;
  std::unique_ptr<FakePaxTerminal> pax;
  std::unique_ptr<CustomerFacingDisplayRoot> root;
  // Stands for the main window: the payment tests install a sender that appends here. TearDown
  // destroys the window, and with it the payment, while this list still exists.
  QStringList toMain;

 private:
  std::unique_ptr<ScopedClock> _scoped;
};

// Type 1 and a missing type share the smallest sizes. The third size is that of the total: 24 for
// type 2, which the page test measures on screen.
TEST(CustomerFacingDisplaySizes, OrderColumnTextSizesByDisplayType) {
  using Sizes = CFDOrderPreviewWidget::TextSizes;
  const struct {
    std::optional<qint64> type;
    Sizes sizes;
  } rows[] = {{2, {16, 18, 24, 16}}, {3, {18, 24, 30, 20}}, {1, {14, 14, 20, 14}}, {std::nullopt, {14, 14, 20, 14}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type.value_or(-1));
    EXPECT_EQ(CFDOrderPreviewWidget::textSizes(row.type), row.sizes);
  }
}

TEST(CustomerFacingDisplaySizes, TotalRowsShowOnlyWhatTheOrderHas) {
  using Row = CFDOrderPreviewWidget::TotalRow;
  Json json = orderJson();
  Order::Ptr plain = Order::fromJson(json);
  // The order has a tipsAmount of 0.0 and gets no Tips row, so zero counts as nothing to show.
  // Discounts carry the minus sign before the dollar sign, and the flag marks the total.
  EXPECT_EQ(CFDOrderPreviewWidget::totalRows(*plain),
            (QList<Row>{{"Subtotal", "$40.00"}, {"Happy Hour", "-$2.00"}, {"Patio", "$1.50"}, {"Sales Tax", "$3.50"},
                        {"Total", "$50.00", true}}));
  json["serviceChargeAmount"] = 4.0;
  json["deliveryFee"] = 5.0;
  // The Gratuity row below depends on exactly this spelling of the key.
  json["gratutityAmount"] = 6.0;
  json["tipsAmount"] = 7.0;
  json["promotionList"] = Json::array({Json{{"name", "Lunch Deal"}, {"amount", 1.0}}});
  const QList<Row> all = CFDOrderPreviewWidget::totalRows(*Order::fromJson(json));
  QStringList names;
  for (const Row& row : all) names.append(row.name);
  // Pins the order of the rows: promotions come before discounts, the service charge before the
  // tax, and the total last.
  EXPECT_EQ(names, (QStringList{"Subtotal", "Lunch Deal", "Happy Hour", "Patio", "Service Charge", "Sales Tax",
                                "Delivery Fee", "Gratuity", "Tips", "Total"}));
  EXPECT_EQ(all[1].money, "-$1.00");
}

// The carousel: two or more pictures play by themselves, 3 s each, and loop; one stands still
// with a bar for its mark. (The pictures are handed in here; fetching them is the image cache's.)
TEST(CustomerFacingDisplayAds, TwoOrMorePicturesPlayByThemselvesAndOneStandsStill) {
  FakeClock clock;
  // Has to be in place before the carousel is made, so that its timer runs on the fake clock.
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
  // Tests the edge: one millisecond short of the stay the first picture still shows, and the next
  // millisecond brings the second.
  clock.advance(AdImages::kStayMs - 1);
  EXPECT_EQ(ads->current(), 0);
  clock.advance(1);
  EXPECT_EQ(ads->current(), 1);
  QTest::qWait(AdImages::kSlideMs + 150);  // the slide runs on the animation clock
  const QImage second = screenshot(ads, "customer_display_ads");
  EXPECT_EQ(second.pixelColor(400, 300), colours[1]) << "scaled to cover";
  // Covering 800 by 600 doubles the 400 square picture to 800 and cuts 100 off at top and bottom.
  // Fitted inside, it would be 600 wide with bare sides, and this corner would not be blue.
  EXPECT_EQ(second.pixelColor(5, 5), colours[1]);
  EXPECT_GT(pixelsNear(second.copy(0, 560, 800, 40), AppTheme::color(theme.primaryColor), 10), 20) << "the current dot";
  // Two more stays lead from picture 1 to 2 and then back to 0.
  clock.advance(2 * AdImages::kStayMs);
  EXPECT_EQ(ads->current(), 0) << "it loops";

  auto* one = frame.place(new AdImages({"ad-one"}, theme), QPoint(0, 0), QSize(800, 600));
  QPixmap picture(400, 400);
  picture.fill(colours[2]);
  one->setPicture(0, picture);
  EXPECT_FALSE(one->isPlaying());
  clock.advance(4 * AdImages::kStayMs);
  EXPECT_EQ(one->current(), 0);
  const QImage still = one->grab().toImage();
  // Samples the middle of the mark, whose foot lies 10 pixels above the lower edge of the 600 high
  // widget.
  EXPECT_EQ(still.pixelColor(400, 590 - AdImages::kMarkSize / 2), AppTheme::color(theme.primaryColor)) << "a bar";
}

// Each message shows its page and is answered with the greeting; the settings change nothing
// on screen; an unknown name shows the pictures like "reset".
TEST_F(CustomerFacingDisplayTest, EachMessageShowsItsPage) {
  EXPECT_EQ(page()->currentView()->objectName(), "CustomerFacingDisplayAdPage");
  EXPECT_EQ(page()->findChild<SecondaryScreenHeader*>(), nullptr) << "no header at start";
  EXPECT_EQ(page()->findChild<CFDFooterWidget*>(), nullptr);
  screenshot(root.get(), "customer_display_start");

  const QString answer = sendOrder("order", orderJson());
  EXPECT_TRUE(answer.startsWith("Hello from ")) << answer.toStdString();
  // The 3 is the number given to the window in SetUp.
  EXPECT_TRUE(answer.contains("3"));
  EXPECT_EQ(page()->currentView()->objectName(), "CustomerFacingDisplayOrderPage");
  EXPECT_NE(page()->findChild<SecondaryScreenHeader*>(), nullptr);
  EXPECT_NE(page()->findChild<CFDFooterWidget*>(), nullptr);
  EXPECT_EQ(page()->findChild<CFDOrderCompleteWidget*>(), nullptr);
  auto* total = page()->findChild<LeftRightText*>("CFDOrderPreviewTotal");
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->rightLabel()->text(), "$50.00");
  EXPECT_EQ(total->rightLabel()->font().pixelSize(), 24) << "display type 2";
  const QImage order = screenshot(root.get(), "customer_display_order");
  EXPECT_EQ(order.pixelColor(1000, 5), QColor(0x6C, 0xBE, 0xBF)) << "the header in the store's colour";
  EXPECT_EQ(order.pixelColor(1000, 1075), QColor(0x6C, 0xBE, 0xBF)) << "the footer";

  sendOrder("order", orderJson("paid"));
  auto* banner = page()->findChild<CFDOrderCompleteWidget*>();
  ASSERT_NE(banner, nullptr);
  // The banner covers the whole page, header and footer included.
  EXPECT_EQ(banner->geometry(), page()->rect());
  EXPECT_EQ(text(banner, "CFDOrderCompleteNumber"), "#42");
  auto* type = banner->findChild<LeftRightText*>("CFDOrderCompletePaymentType");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->rightLabel()->text(), "Free") << "no payment text";
  EXPECT_EQ(banner->findChild<LeftRightText*>("CFDOrderCompleteChange")->rightLabel()->text(), "$10.00");
  screenshot(root.get(), "customer_display_paid");

  // Changes a copy, so that the stored value read below can only have come through the message.
  PosTerminalSetting changed = setting;
  changed.paymentSetting.requestSignature = false;
  QWidget* before = page()->currentView();
  EXPECT_TRUE(send("update_settings", Json(rec::jsonText(changed))).startsWith("Hello from "));
  // The same pointer as before means that the view was kept, not rebuilt with equal contents.
  EXPECT_EQ(page()->currentView(), before) << "nothing redrawn";
  EXPECT_FALSE(LocalStorage::posTerminalSetting()->paymentSetting.requestSignature);

  send("swipe_card");
  ASSERT_NE(shown<CustomerFacingDisplaySwipeCardPage>(), nullptr);
  EXPECT_EQ(text(page(), "CustomerFacingDisplaySwipeCardPrompt"), "Please swipe or insert your card");
  EXPECT_EQ(page()->findChild<SecondaryScreenSecondaryHeader*>()->title(), "Credit Card");
  screenshot(root.get(), "customer_display_swipe");

  for (const char* name : {"reset", "something_else"}) {
    SCOPED_TRACE(name);
    // Shows the order again in each round. Otherwise the second name would pass on the pictures
    // that "reset" had left on screen.
    sendOrder("order", orderJson());
    EXPECT_TRUE(send(name).startsWith("Hello from "));
    EXPECT_EQ(page()->currentView()->objectName(), "CustomerFacingDisplayAdPage");
    // The page keeps the name as it was sent, also when it falls back to the pictures.
    EXPECT_EQ(page()->message().method, name);
  }
  sendOrder("order", Json("not an order"));
  EXPECT_EQ(page()->currentView()->objectName(), "CustomerFacingDisplayAdPage") << "no order: the pictures";
}

// The whole card payment by taps: a suggested tip, then No Tip, a custom tip, Pay at the PAX
// terminal behind the card prompt, the signature (Done on an empty pad refused), a recording the
// store server refuses once and takes the second time, and the thank-you step.
TEST_F(CustomerFacingDisplayTest, ACardPaymentWithTipAndSignature) {
  sendOrder("credit_card_payment", orderJson());
  auto* steps = shown<CustomerFacingDisplaySecondaryPage>();
  ASSERT_NE(steps, nullptr);
  // Replaces the way to the main window before the payment can finish, so its messages land in
  // toMain.
  steps->payment()->setMainWindowSender([this](const QString& message) { toMain.append(message); });
  EXPECT_EQ(steps->title(), "Select Tip");
  // The first suggestion, 15 percent, is chosen from the start. The tip is reckoned on 43.5, which
  // is the subtotal of 40 plus the tax of 3.5, so the total is 56.525 before formatting.
  EXPECT_EQ(text(page(), "CFDTipTotal"), "Total: " + MathUtils::currencyFormat(50 + 0.15 * 43.5));
  screenshot(root.get(), "customer_display_tips");

  click("CFDTipSuggestion-2");
  // 20 percent of 43.5 is 8.70.
  EXPECT_DOUBLE_EQ(steps->payment()->tip(), 0.2 * 43.5);
  auto* chosen = page()->findChild<CFDTipSuggestionButton*>("CFDTipSuggestion-2");
  ASSERT_NE(chosen, nullptr);
  EXPECT_TRUE(chosen->isSelected());
  click("CFDNoTip");
  EXPECT_DOUBLE_EQ(steps->payment()->tip(), 0);
  EXPECT_EQ(qobject_cast<QPushButton*>(page()->findChild<QWidget*>("CFDCustomTip"))->text(), "Custom");

  // A repeated hand-over keeps the step and the tip.
  sendOrder("credit_card_payment", orderJson());
  EXPECT_EQ(shown<CustomerFacingDisplaySecondaryPage>(), steps);
  // A payment begun anew would be back at the 15 percent tip, so a tip still at 0 shows that the
  // customer's choice survived.
  EXPECT_DOUBLE_EQ(steps->payment()->tip(), 0);

  click("CFDCustomTip");
  // The popup opens after the quiet time, which passes on the fake clock alone.
  pass(CustomerFacingDisplaySecondaryPage::kDebounceMs + 50);
  ASSERT_NE(topDialog(), nullptr);
  auto* popup = qobject_cast<landscape::NumberInputPopup*>(topDialog()->widget());
  ASSERT_NE(popup, nullptr);
  // The digits fill up from the cents: 3, 0, 0 makes 3.00.
  for (const char* key : {"NumberInputButton_3", "NumberInputButton_0", "NumberInputButton_0", "NumberInputConfirmButton"}) {
    QWidget* k = popup->findChild<QWidget*>(key);
    ASSERT_NE(k, nullptr) << key;
    QTest::mouseClick(k, Qt::LeftButton, {}, k->rect().center());
    QCoreApplication::processEvents();
  }
  pass(50);
  EXPECT_EQ(topDialog(), nullptr) << "the entry closed";
  EXPECT_DOUBLE_EQ(steps->payment()->tip(), 3.0);
  EXPECT_EQ(qobject_cast<QPushButton*>(page()->findChild<QWidget*>("CFDCustomTip"))->text(), "$3.00");

  // Queued before the tap, so the answer is ready when the sale reaches the terminal.
  pax->replyOnce(paxSale());
  click("CFDTipPay");
  click("CFDTipPay");  // a second press within the quiet time counts once
  pass(CustomerFacingDisplaySecondaryPage::kDebounceMs + 50);
  // The sale goes over a real socket, so this waits in real time instead of just advancing the
  // clock.
  ASSERT_TRUE(settleUntil([&] { return steps->payment()->step() == CustomerDisplayPayment::Step::signature; }));
  ASSERT_EQ(pax->frames().size(), 1);
  // The terminal takes cents: 50.00 is sent as 5000 and the tip of 3.00 as 300.
  EXPECT_TRUE(pax->frames()[0].contains("5000")) << "the order's total";
  EXPECT_TRUE(pax->frames()[0].contains("300")) << "the custom tip";
  EXPECT_EQ(topDialog(), nullptr) << "the card prompt is closed";
  EXPECT_EQ(steps->title(), "Signature");
  EXPECT_TRUE(server->requests("POST", kCreditCard).isEmpty()) << "recorded with the signature";

  click("CFDSignatureDone");
  EXPECT_EQ(steps->payment()->step(), CustomerDisplayPayment::Step::signature) << "an empty pad is no signature";
  auto* pad = page()->findChild<SignaturePad*>("CFDSignaturePad");
  ASSERT_NE(pad, nullptr);
  EXPECT_DOUBLE_EQ(pad->penWidth(), 5);
  // The pad grows on real time. Its height is read after that, or the stroke would be placed by
  // the measures of a half-grown pad.
  QTest::qWait(CustomerFacingDisplaySignatureContent::kGrowMs + 100);
  const int y = pad->height() / 2;
  QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(40, y));
  // Draws a zigzag: x 60 gives 3, an odd number, and goes 20 below the middle, while x 80 gives 4
  // and goes 20 above it.
  for (int x = 60; x < pad->width() - 40; x += 20) QTest::mouseMove(pad, QPoint(x, y + (x / 20 % 2 ? 20 : -20)));
  QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(pad->width() - 40, y));
  screenshot(root.get(), "customer_display_signature");

  // The first recording meets this single failure, and the standing reply below answers the second
  // try.
  server->replyOnce("POST", kCreditCard, FakeReply::text("store busy", 500));
  Json paid = orderJson("paid");
  server->reply("POST", kCreditCard, FakeReply::json(paid));
  click("CFDSignatureDone");
  pass(CustomerFacingDisplaySecondaryPage::kSignatureDebounceMs + 50);
  ASSERT_TRUE(settleUntil([&] { return steps->payment()->step() == CustomerDisplayPayment::Step::thankyou; }));
  const QList<FakeRequest> posts = server->requests("POST", kCreditCard);
  ASSERT_EQ(posts.size(), 2);
  // The signature travels as the Base64 text of a PNG, so it is decoded back into an image here.
  const QImage png = QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(posts[1].json()["signature"].get<std::string>())), "PNG");
  EXPECT_FALSE(png.isNull()) << "the signature as PNG";
  // The 2.00 is the 200 cents in the terminal's answer, not the 3.00 the customer typed.
  EXPECT_DOUBLE_EQ(posts[1].json()["tipAmount"].get<double>(), 2.0) << "the terminal's answer as it is";
  EXPECT_EQ(toMain, QStringList{"payment_complete"});
  EXPECT_EQ(steps->title(), "Confirmation");
  EXPECT_EQ(text(page(), "CFDThankYouOrderNumber"), i18n("kiosk.receipt.orderNo", {{"args", "42"}}));
  screenshot(root.get(), "customer_display_thank_you");
}

// Without the tip step the sale starts at once; a declined card shows its message for 5 s and
// then ends the payment with "cancel".
TEST_F(CustomerFacingDisplayTest, ADeclinedCardWithoutTheTipStepCancelsAfterTheAlert) {
  setting.paymentSetting.requestTip = false;
  // Stored before the payment message, because the first step is chosen when that message arrives.
  EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  pax->replyOnce(paxSale("000100", "DECLINE"));
  sendOrder("credit_card_payment", orderJson());
  auto* steps = shown<CustomerFacingDisplaySecondaryPage>();
  ASSERT_NE(steps, nullptr);
  // The sale has already begun here, but "cancel" follows only after the alert, so the sender is
  // in place in time.
  steps->payment()->setMainWindowSender([this](const QString& message) { toMain.append(message); });
  EXPECT_EQ(steps->title(), "Credit Card");
  // Waits without moving the fake clock, so the alert still has its whole time to run when the
  // checks below begin.
  ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }, 15000));
  auto* alert = qobject_cast<SecondaryScreenCreditCardErrorAlert*>(topDialog()->widget());
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->text(), "DECLINE");
  screenshot(root.get(), "customer_display_declined");
  // Stops 200 ms before the alert ends, when nothing may have been sent yet. The 300 ms that
  // follow go 100 ms past the end.
  pass(SecondaryScreenCreditCardErrorAlert::kShownMs - 200);
  EXPECT_TRUE(toMain.isEmpty());
  pass(300);
  ASSERT_TRUE(waitFor([&] { return !toMain.isEmpty(); }));
  EXPECT_EQ(toMain, QStringList{"cancel"});
  EXPECT_EQ(pax->frames().size(), 1) << "one sale per entry into the step";
  EXPECT_EQ(steps->payment()->step(), CustomerDisplayPayment::Step::swipecard);
}

// Without the signature step a recording that fails twice is reported: no thank-you step, the
// customer is told, and Pay records the same approval again instead of charging the card.
TEST_F(CustomerFacingDisplayTest, AFailedRecordingWithoutASignatureIsNoThankYou) {
  setting.paymentSetting.requestSignature = false;
  EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  sendOrder("credit_card_payment", orderJson());
  auto* steps = shown<CustomerFacingDisplaySecondaryPage>();
  ASSERT_NE(steps, nullptr);
  steps->payment()->setMainWindowSender([this](const QString& message) { toMain.append(message); });
  pax->replyOnce(paxSale());
  // Two failures use up the first try and its one repeat, so the recording is given up.
  server->replyOnce("POST", kCreditCard, FakeReply::text("store busy", 500));
  server->replyOnce("POST", kCreditCard, FakeReply::text("store busy", 500));
  click("CFDTipPay");
  ASSERT_TRUE(settleUntil([&] { return !toMain.isEmpty(); }));
  EXPECT_EQ(toMain, QStringList{CustomerDisplayPayment::kNotRecordedMessage});
  // Back at the tip step the Pay button is there again, which the second half of the test needs.
  EXPECT_EQ(steps->payment()->step(), CustomerDisplayPayment::Step::tips);
  // The alert may open after the message has gone out. Once it is seen the clock is left alone, so
  // it is still open for the check of its text.
  ASSERT_TRUE(settleUntil([&] { return topDialog() && qobject_cast<SecondaryScreenCreditCardErrorAlert*>(topDialog()->widget()); }));
  EXPECT_EQ(qobject_cast<SecondaryScreenCreditCardErrorAlert*>(topDialog()->widget())->text(),
            CustomerDisplayPayment::kNotRecorded);
  pass(SecondaryScreenCreditCardErrorAlert::kShownMs + 100);
  EXPECT_EQ(topDialog(), nullptr);

  server->reply("POST", kCreditCard, FakeReply::json(orderJson("paid")));
  click("CFDTipPay");
  ASSERT_TRUE(settleUntil([&] { return steps->payment()->step() == CustomerDisplayPayment::Step::thankyou; }));
  // The second Pay sent nothing to the terminal: the one frame is from the first, and its approval
  // was recorded now.
  EXPECT_EQ(pax->frames().size(), 1) << "the card is charged once";
  // The whole list is compared, so a repeated or extra message to the main window would fail here.
  EXPECT_EQ(toMain, (QStringList{CustomerDisplayPayment::kNotRecordedMessage, "payment_complete"}));
}

}  // namespace
