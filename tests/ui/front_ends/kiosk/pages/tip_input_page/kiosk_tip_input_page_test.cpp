// The tip page by taps: the default suggestion starts selected, a typed amount is read as cents
// and becomes the tip 300 ms after the last key (or at once on "confirm"), a suggestion clears
// the typed amount, and "confirm" hands the tip to the card page or sets it on the store's order
// before the QR page; the order is the kiosk's at the local store server.
#include "ui/front_ends/kiosk/pages/tip_input_page/kiosk_tip_input_page.h"

#include <QLabel>

#include "support/money_entry_cases.h"

#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "providers/surcharge_discount_provider/surcharge_discount_notifier.h"
#include "ui/front_ends/kiosk/kiosk_store_fixture.h"
#include "ui/front_ends/kiosk/widgets/kiosk_banners.h"

namespace {

class KioskTipInputPageTest : public KioskStoreTest {
 protected:
  // Percentages from a threshold of 0: 15 %, 18 % (the default when asked), 20 % and a 0 that
  // gives no tile, on a to-go order the kiosk made at the local store server:
  // Dan Dan Noodles and a Cucumber Salad, 13.50 + 6.50 = 20.00 and 1.78 tax, 21.78 in all.
  void openPage(std::optional<QString> type, bool withDefault = true, double surcharge = 0) {
    Json tips{{"tipsThreshold", 0}, {"tip1Perc", 15}, {"tip2Perc", 18}, {"tip3Perc", 20}, {"tip4Perc", 0},
              {"paymentAdjustmentType", surcharge > 0 ? 0 : 2}, {"ccSurchargeValue", surcharge}, {"ccSurchargeFlag", 1}};
    if (withDefault) tips["defaultTipPercIndex"] = 2;
    serveStore(false, false, Json::array(), Json::object(), Json{{"tipsSetting", tips}});
    ASSERT_NO_FATAL_FAILURE(serveLocally());
    openAtHome({1080, 1920});
    ASSERT_NO_FATAL_FAILURE(makeOrder(QStringLiteral("to go"), {1022, 1004}));
    if (type) {
      kiosk::KioskTipInputRouteArgs args;
      args.type = *type;
      nav()->pushRoute(RouteSettings::of("KioskTipInputRoute", QString(), args));
    } else {
      nav()->pushRoute(RouteSettings::named("/tips"));
    }
    ASSERT_TRUE(waitForPath("/tips"));
    ASSERT_TRUE(waitFor([&] { return shown<QWidget>("TipsKeyboard-1") != nullptr; }));
    settle(100);  // the surcharge is worked out 30 ms after the page opens
    local->faults().clearRequests();
  }
  kiosk::KioskTipInputPage* tipPage() const { return page<kiosk::KioskTipInputPage>(); }
  QString text(const QString& name) const {
    QCoreApplication::processEvents();  // a rebuilt page shows its new content on the next turn
    auto* label = shown<QLabel>(name);
    return label ? label->text() : QStringLiteral("<none>");
  }
  void type(const QString& keys) {
    for (const QChar key : keys) {
      if (key == QLatin1Char('<')) tapShown("KioskTipInputPageBackspace");
      else tapShown(QStringLiteral("TipsKeyboard-") + key);
    }
  }
  QString total() const {
    QCoreApplication::processEvents();
    for (auto* v : window->findChildren<kiosk::TopTotalView*>())
      if (v->isVisible()) return v->text();
    return {};
  }
};

TEST_F(KioskTipInputPageTest, TheDefaultSuggestionStartsSelectedAndTilesShowPercentAndAmount) {
  openPage(QStringLiteral("creditCard"));
  EXPECT_EQ(text("KioskTipInputPageTip-0Percent"), "15%");
  EXPECT_EQ(text("KioskTipInputPageTip-0Amount"), "$3.00");
  EXPECT_EQ(text("KioskTipInputPageTip-2Amount"), "$4.00");
  EXPECT_EQ(shown<QWidget>("KioskTipInputPageTip-3"), nullptr) << "a percentage of 0 gives no tile";
  ASSERT_TRUE(tipPage()->selectedTip().has_value());
  EXPECT_DOUBLE_EQ(tipPage()->tipInEffect(), 3.6);
  EXPECT_EQ(text("KioskTipInputPageHeading"), i18n("kiosk.tipInput.tipAmount", {{"tip", "3.60"}}));
  EXPECT_TRUE(total().contains("25.38")) << total().toStdString();
  EXPECT_EQ(text("KioskTipInputPageAmount"), "$ 0.00");
  screenshot(window.get(), "kiosk_tip_input");
  tapShown("KioskTipInputPageNoTip");
  EXPECT_FALSE(tipPage()->selectedTip().has_value());
  EXPECT_TRUE(total().contains("21.78")) << total().toStdString();
}

TEST_F(KioskTipInputPageTest, TheKeypadReadsCents) {
  // keys typed → the field, and the tip after the debounce (none: still the earlier selection).
  const struct {
    const char* keys;
    const char* field;
    double tip;
  } rows[] = {{"125", "$ 1.25", 1.25},          {"500", "$ 5.00", 5.0},     {"125<", "$ 0.12", 0.12},
              {"5<", "$ 0.00", 0.0},            {"00012", "$ 0.12", 0.12},  {"123456", "$ 1,234.56", 1234.56},
              {"12345678", "$ 12,345.67", 12345.67}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.keys);
    openPage(QStringLiteral("creditCard"), false);
    type(QString::fromLatin1(row.keys));
    EXPECT_EQ(text("KioskTipInputPageAmount"), row.field);
    EXPECT_FALSE(tipPage()->selectedTip().has_value()) << "not before the debounce";
    ASSERT_TRUE(waitFor([&] { return tipPage()->selectedTip().has_value(); }, 2000));
    EXPECT_DOUBLE_EQ(tipPage()->tipInEffect(), row.tip);
    EXPECT_EQ(text("KioskTipInputPageAmount"), row.field);
    window.reset();
    settle(50);
  }
  // The shared rows of a tip (the keypad has no "00" and no clear key).
  for (const MoneyEntryCase& row : moneyEntryCases(MoneyEntry::Field::tip, false)) {
    if (row.start != 0 || row.keys.contains(QStringLiteral("00"))) continue;
    SCOPED_TRACE(row.name);
    openPage(QStringLiteral("creditCard"), false);
    for (const QString& key : row.keys) type(key == "back" ? QStringLiteral("<") : key);
    EXPECT_EQ(text("KioskTipInputPageAmount"), kiosk::KioskTipInputPage::moneyText(row.cents));
    window.reset();
    settle(50);
  }
  // Backspace at $ 0.00 does nothing; a suggestion after typing clears the field.
  openPage(QStringLiteral("creditCard"), false);
  type("<");
  settle(400);
  EXPECT_FALSE(tipPage()->selectedTip().has_value());
  type("7");
  tapShown("KioskTipInputPageTip-0");
  EXPECT_EQ(text("KioskTipInputPageAmount"), "$ 0.00");
  settle(400);
  EXPECT_DOUBLE_EQ(tipPage()->tipInEffect(), 3.0) << "the debounce of the typed key no longer fires";
}

TEST_F(KioskTipInputPageTest, ConfirmRightAfterTypingHandsOnTheTypedTip) {
  openPage(QStringLiteral("creditCard"), true, 1.5);
  EXPECT_TRUE(total().contains("26.88")) << "total, default tip and surcharge: " << total().toStdString();
  type("500");
  tapShown("KioskTipInputPageConfirm");  // within the 300 ms
  ASSERT_TRUE(waitForPath("/cc-payment"));
  const auto* args = nav()->topPage()->args<kiosk::KioskCreditCardRouteArgs>();
  ASSERT_NE(args, nullptr);
  EXPECT_DOUBLE_EQ(args->selectedTip.value_or(-1), 5.0);
}

TEST_F(KioskTipInputPageTest, ConfirmByTypeAndWithoutOne) {
  // Card with nothing selected: a tip of 0.
  openPage(QStringLiteral("creditCard"), false);
  tapShown("KioskTipInputPageConfirm");
  ASSERT_TRUE(waitForPath("/cc-payment"));
  EXPECT_DOUBLE_EQ(nav()->topPage()->args<kiosk::KioskCreditCardRouteArgs>()->selectedTip.value_or(-1), 0.0);
  window.reset();
  settle(50);

  // QR: the tip goes to the store's order first, once for two taps; its answer is the order,
  // which holds the tip then.
  openPage(QStringLiteral("qrcode"));
  tapTwice("KioskTipInputPageConfirm");
  ASSERT_TRUE(waitForPath("/qrcodePay"));
  settle(100);
  const QList<store_server::HttpCall> sent = local->requests("POST", "/api/order/tips");
  ASSERT_EQ(sent.size(), 1);
  EXPECT_DOUBLE_EQ(sent.first().queryValue("tips").value_or(QString()).toDouble(), 3.6);
  EXPECT_DOUBLE_EQ(kept()["orderTips"].get<double>(), 3.6);
  EXPECT_DOUBLE_EQ(kept()["totalAmount"].get<double>(), 25.38);
  EXPECT_DOUBLE_EQ(OrderService::read()->state()->totalAmount, 25.38);
  window.reset();
  settle(50);

  // The store refuses the tip: the guest stays, and the order holds none.
  openPage(QStringLiteral("qrcode"));
  local->faults().refuseNext("POST", "/api/order/tips", 500, QStringLiteral("no"));
  tapShown("KioskTipInputPageConfirm");
  ASSERT_TRUE(local->waitForRequests("POST", "/api/order/tips"));
  settle(300);
  EXPECT_EQ(path(), "/tips");
  EXPECT_DOUBLE_EQ(kept().value("orderTips", 0.0), 0.0);
  window.reset();
  settle(50);

  // No type: confirm does nothing.
  openPage(std::nullopt);
  tapShown("KioskTipInputPageConfirm");
  settle(300);
  EXPECT_EQ(path(), "/tips");
}

// The guest chose QR with a tip (the store's order holds it), went back and pays by card: the
// order's tip is taken off before the card page, so that the card's own tip and the order's
// balance are what the card settles.
TEST_F(KioskTipInputPageTest, ACardAfterTheQrRoadTakesTheOrdersTipOffFirst) {
  openPage(QStringLiteral("creditCard"), false);
  // What the QR road's confirm left on the order.
  const store_server_test::Answer tipped = local->call("POST", "/api/order/tips?tips=3.6", QByteArray(), LocalStorage::deviceId());
  ASSERT_EQ(tipped.status, 200) << tipped.text().toStdString();
  OrderService::read()->setState(Order::fromJson(tipped.json()));
  ASSERT_DOUBLE_EQ(OrderService::read()->state()->getTipsRemaining(), 3.6);
  local->faults().clearRequests();
  type("200");
  tapShown("KioskTipInputPageConfirm");
  ASSERT_TRUE(waitForPath("/cc-payment"));
  const QList<store_server::HttpCall> sent = local->requests("POST", "/api/order/tips");
  ASSERT_EQ(sent.size(), 1);
  EXPECT_DOUBLE_EQ(sent.first().queryValue("tips").value_or(QString("-1")).toDouble(), 0.0);
  EXPECT_DOUBLE_EQ(kept()["orderTips"].get<double>(), 0.0);
  EXPECT_DOUBLE_EQ(kept()["balanceAmount"].get<double>(), 21.78);
  EXPECT_DOUBLE_EQ(OrderService::read()->state()->balanceAmount, 21.78);
  EXPECT_DOUBLE_EQ(nav()->topPage()->args<kiosk::KioskCreditCardRouteArgs>()->selectedTip.value_or(-1), 2.0)
      << "the card's tip rides with the sale";
  window.reset();
  settle(50);

  // Without a tip on the order nothing is asked of the store.
  openPage(QStringLiteral("creditCard"), false);
  tapShown("KioskTipInputPageConfirm");
  ASSERT_TRUE(waitForPath("/cc-payment"));
  EXPECT_TRUE(local->requests("POST", "/api/order/tips").isEmpty());
}

}  // namespace
