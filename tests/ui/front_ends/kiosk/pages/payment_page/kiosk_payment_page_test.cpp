// The payment choice by taps: which tiles show and what each reads under the store's
// adjustment and cash settings; card and QR go on to the tip page; cash goes on to the
// cash-complete page, and a cash payment the store refuses (or cannot be asked for) sends the
// guest to the counter with the order's number, and "ok" returns to the kiosk's start. All of it
// runs against the local store server, on an order the kiosk made there (its refusal and lost
// answer made by its faults).
#include "ui/front_ends/kiosk/pages/payment_page/kiosk_payment_page.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/front_ends/kiosk/kiosk_store_fixture.h"
#include "ui/front_ends/kiosk/pages/stay_togo_page/kiosk_stay_togo_page.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/status_alert.h"
#include "utils/math_utils.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "support/run_task.h"
#include "tools/store_server/store_server_test_support.h"

namespace {

// The icons the kiosk's choice tiles ask for are in the icon table, each with its drawing (an
// unknown one draws the "?" fallback).
TEST(KioskTileIconsTest, EveryTileIconHasItsDrawing) {
  const struct {
    const char* tile;
    char32_t glyph;
  } rows[] = {{"card", kiosk::KioskPaymentPage::kCardGlyph},
              {"cash", kiosk::KioskPaymentPage::kCashGlyph},
              {"to go", kiosk::KioskStayTogoPage::kToGoGlyph},
              {"stay", kiosk::KioskStayTogoPage::kStayGlyph}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.tile);
    EXPECT_TRUE(IconProvider::instance().isKnown(row.glyph));
    EXPECT_TRUE(QFile::exists(IconProvider::instance().fileFor(row.glyph)));
  }
}

class KioskPaymentPageTest : public KioskStoreTest {
 protected:
  // The kiosk on "/payment" on the store chosen, served by a local store server of its own, with
  // a to-go order of the kiosk's made there (an Edamame and a Cucumber Salad: 5.50 + 6.50, 1.07 tax,
  // 13.07 in all) and taken up.
  void openPage(Json selfOrder, Json tips) {
    Json extra = Json::object();
    if (!tips.is_null()) extra["tipsSetting"] = tips;
    serveStore(false, false, Json::array(), selfOrder, extra);
    ASSERT_NO_FATAL_FAILURE(serveLocally());
    openAtHome({1080, 1920});
    ASSERT_NO_FATAL_FAILURE(makeOrder(QStringLiteral("to go"), {1006, 1004}));
    nav()->pushRoute(RouteSettings::named("/payment"));
    ASSERT_TRUE(waitForPath("/payment"));
    ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskPaymentPageCreditCard") != nullptr; }));
    local->faults().clearRequests();
  }
  QString text(const QString& name) const {
    QCoreApplication::processEvents();  // a rebuilt page shows its new content on the next turn
    auto* label = shown<QLabel>(name);
    return label ? label->text() : QStringLiteral("<none>");
  }
  static Json tipsOf(int type, double value) {
    return Json{{"paymentAdjustmentType", type}, {"ccSurchargeValue", value}, {"ccSurchargeFlag", 1},
                {"cashDiscountValue", value}, {"cashDiscountFlag", 1}, {"ccSurchargeDisplayName", "Card fee"},
                {"cashDiscountDisplayName", "Cash saving"}};
  }
};

TEST_F(KioskPaymentPageTest, TilesAndAmountsFollowTheAdjustmentAndTheCashAndQrSettings) {
  const struct {
    const char* name;
    Json tips;
    std::optional<bool> cash, qr;
    const char* line;        // the adjustment line, or "<none>"
    const char* cardAmount;  // or "<none>"
    const char* cashAmount;  // or "<none>" (also when there is no cash tile)
    bool qrTile;
  } rows[] = {
      {"surcharge", tipsOf(0, 1.5), true, std::nullopt, "Card fee: $1.50", "$14.57", "$13.07", false},
      {"discount", tipsOf(1, 0.6), true, true, "Cash saving: $0.60", "$13.07", "$12.47", true},
      {"none", tipsOf(2, 1.5), true, false, "<none>", "<none>", "<none>", false},
      {"no tips setting", Json(nullptr), false, true, "<none>", "<none>", "<none>", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Json self = Json::object();
    self["acceptCashPmt"] = row.cash ? Json(*row.cash) : Json(nullptr);
    self["acceptCitconPmt"] = row.qr ? Json(*row.qr) : Json(nullptr);
    openPage(self, row.tips);
    EXPECT_EQ(text("KioskPaymentPageDiscountChargeText"), row.line);
    EXPECT_EQ(text("KioskPaymentPageCreditCardAmount"), row.cardAmount);
    EXPECT_EQ(text("KioskPaymentPageCashTileAmount"), row.cashAmount);
    EXPECT_EQ(shown<QWidget>("KioskPaymentPageCashTile") != nullptr, row.cash.value_or(false));
    EXPECT_EQ(shown<QWidget>("KioskPaymentPageQrCode") != nullptr, row.qrTile);
    auto* area = shown<QWidget>("KioskPaymentPageSelections");
    ASSERT_NE(area, nullptr);
    if (row.cash.value_or(false)) {
      EXPECT_EQ(area->width(), wi(700)) << "two columns in a centred band";
    } else {
      EXPECT_GT(area->width(), wi(900)) << "three columns across the page";
      if (row.qrTile) {
        // Card and QR share one row.
        EXPECT_EQ(shown<QWidget>("KioskPaymentPageQrCode")->mapTo(area, QPoint()).y(),
                  shown<QWidget>("KioskPaymentPageCreditCard")->mapTo(area, QPoint()).y());
      }
    }
    screenshot(window.get(), QStringLiteral("kiosk_payment_") + QString::fromLatin1(row.name).replace(' ', '_'));
    window.reset();
    settle(50);
  }
}

TEST_F(KioskPaymentPageTest, CardAndQrGoOnToTheTipPageWithTheirType) {
  const struct {
    const char* tile;
    const char* type;
  } rows[] = {{"KioskPaymentPageCreditCard", "creditCard"}, {"KioskPaymentPageQrCode", "qrcode"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.tile);
    openPage(Json{{"acceptCashPmt", true}, {"acceptCitconPmt", true}}, tipsOf(2, 0));
    tapShown(row.tile);
    ASSERT_TRUE(waitForPath("/tips"));
    const auto* args = nav()->topPage()->args<kiosk::KioskTipInputRouteArgs>();
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->type.value_or(QString()), row.type);
    EXPECT_TRUE(local->requests("GET", "/api/order/hold").isEmpty());
    EXPECT_EQ(keptLineStatus(), "new");
    window.reset();
    settle(50);
  }
}

TEST_F(KioskPaymentPageTest, CashHoldsTheOrderOnceAndGoesOnToTheCashCompletePage) {
  openPage(Json{{"acceptCashPmt", true}, {"directSendKitchen", false}}, tipsOf(1, 0.6));
  tapTwice("KioskPaymentPageCashTile");
  ASSERT_TRUE(waitForPath("/cash-complete"));
  settle(100);
  EXPECT_EQ(local->requests("GET", "/api/order/hold").size(), 1) << "two taps, one payment";
  EXPECT_EQ(keptLineStatus(), "hold") << "the store holds the order for the counter";
  EXPECT_EQ(exclusiveDialog(), nullptr);
}

TEST_F(KioskPaymentPageTest, ARefusedOrUnreachableCashPaymentSendsTheGuestToTheCounter) {
  const struct {
    const char* name;
    bool lost;  // the answer lost after the store held it; else refused
  } rows[] = {{"refused", false}, {"unreachable", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    openPage(Json{{"acceptCashPmt", true}, {"directSendKitchen", false}}, tipsOf(2, 0));
    if (row.lost) local->faults().dropNext("GET", "/api/order/hold", 5);
    else local->faults().refuseNext("GET", "/api/order/hold", 500, "no", 5);
    tapShown("KioskPaymentPageCashTile");
    ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskPaymentFailedDialogOk") != nullptr; }, 20000));
    EXPECT_EQ(path(), "/payment") << "never shown as paid";
    EXPECT_GE(local->faults().applied(), 1);
    EXPECT_EQ(keptLineStatus(), row.lost ? "hold" : "new") << "a refusal holds nothing; a lost answer was held";
    EXPECT_EQ(text("KioskPaymentFailedDialogNumber"), "# " + QString::number(sequence));
    EXPECT_EQ(text("KioskPaymentFailedDialogMessage"), i18n("kiosk.payment.cashPay"));
    EXPECT_FALSE(find<kiosk::KioskPaymentPage>("KioskPaymentPage")->cashAction()->isRunning()) << "the mask is down";
    if (QString::fromLatin1(row.name) == "refused") screenshot(window.get(), "kiosk_payment_cash_failed");
    tapShown("KioskPaymentFailedDialogOk");
    ASSERT_TRUE(waitForPath("/home"));
    EXPECT_EQ(nav()->stack().size(), 1) << "the whole stack is replaced";
    window.reset();
    settle(50);
  }
}

// From the guest's check-out to the payment tiles, by taps; between the two another terminal
// takes the order (the store let the kiosk's hold go and gave the order to the counter). A tap
// on any tile locks and reads the order again first: the lock is refused, the guest is told,
// the kiosk stays on the payment page, and nothing is charged, sent or held on the order.
TEST_F(KioskPaymentPageTest, ATileTapOnAnOrderAnotherTerminalTookSinceTheCheckOutPaysNothing) {
  const char* tiles[] = {"KioskPaymentPageCreditCard", "KioskPaymentPageQrCode", "KioskPaymentPageCashTile"};
  for (const char* tile : tiles) {
    SCOPED_TRACE(tile);
    serveStore(false, false, Json::array(), Json{{"acceptCashPmt", true}, {"acceptCitconPmt", true}, {"directSendKitchen", true}},
               Json{{"tipsSetting", tipsOf(2, 0)}});
    ASSERT_NO_FATAL_FAILURE(serveLocally());
    ASSERT_NO_FATAL_FAILURE(openAtHome({1080, 1920}));
    tapShown("KioskHomePageStart");
    ASSERT_TRUE(waitForPath("/menu"));
    ASSERT_NO_FATAL_FAILURE(addFromMenu(1006));
    const QString id = OrderService::read()->state()->id;
    orderId = id;
    const QString device = LocalStorage::deviceId();
    tapShown("FooterViewViewOrder");
    ASSERT_TRUE(waitForPath("/view-order"));
    tapShown("KioskViewOrderPageCheckOut");
    ASSERT_TRUE(waitForPath("/payment"));
    ASSERT_TRUE(waitFor([&] { return shown<QWidget>(QString::fromLatin1(tile)) != nullptr; }));
    ASSERT_EQ(local->lockedOrderId(device), id) << "the check-out locked the order again";

    // The counter takes the order.
    ASSERT_EQ(local->call("GET", "/api/order/unlock", QByteArray(), device).status, 200);
    ASSERT_EQ(local->call("GET", "/api/order/lock/" + id, QByteArray(), QStringLiteral("pos-2")).status, 200);
    local->faults().clearRequests();
    tapShown(QString::fromLatin1(tile));
    StatusAlertView* alert = nullptr;
    ASSERT_TRUE(waitFor([&] {
      for (auto* a : window->findChildren<StatusAlertView*>())
        if (a->isVisible()) alert = a;
      return alert != nullptr;
    }, 10000)) << "the guest is told";
    EXPECT_FALSE(alert->message().isEmpty());
    EXPECT_EQ(local->requests("GET", "/api/order/lock/" + id).size(), 1) << "the tap locked and read the order first";
    settle(200);
    EXPECT_EQ(path(), "/payment");
    for (const char* call : {"/v2/details/send/unsent", "/v2/details/send/new", "/v2/payment/credit-card"})
      EXPECT_TRUE(local->requests("POST", call).isEmpty()) << call;
    EXPECT_TRUE(local->requests("GET", "/api/order/hold").isEmpty());
    EXPECT_TRUE(local->requests("GET", "/api/order/unlock").isEmpty()) << "the counter's hold is not let go";
    EXPECT_EQ(local->lockedOrderId(QStringLiteral("pos-2")), id);
    EXPECT_EQ(keptLineStatus(), "new");
    if (QString::fromLatin1(tile) == "KioskPaymentPageCreditCard") screenshot(window.get(), "kiosk_payment_order_taken");
    window.reset();
    settle(50);
  }
}

}  // namespace
