#pragma once

// What the orders overview tests share: the fixture against the fake store server and the order
// builders.
#include "ui/front_ends/landscape/pages/orders_overview_page/orders_overview_page.h"
#include "ui/runtime/guarded_action.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>

#include "providers/all_order_provider/all_order_provider.h"
#include "providers/udp_event_provider/store_event_cipher.h"
#include "providers/udp_event_provider/store_event_fixtures.h"
#include "services/payment_terminal/card_terminal_client.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "ui/front_ends/landscape/landscape_test_support.h"
#include "ui/front_ends/landscape/pages/payment_page/scripted_terminal.h"
#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"
#include "ui/front_ends/landscape/pages/orders_overview_page/orders_overview_page_date_range_picker.h"
#include "ui/front_ends/landscape/pages/orders_overview_page/orders_overview_preview_actions.h"
#include "ui/front_ends/landscape/widgets/order_preview/order_preview.h"
#include "ui/runtime/status_alert.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "tools/store_server/store_server_test_support.h"
#include "ui/shared_widgets/confirm_dialog.h"

using namespace landscape;

namespace {

// One row of the overview list as the store server sends it.
inline Json _overviewRow(const QString& id, const QString& number, const QString& status = "open",
                  const QString& type = "to go", const QString& name = "") {
  return Json{{"id", id.toStdString()},
              {"orderStatus", status.toStdString()},
              {"orderType", type.toStdString()},
              {"orderNumber", number.toStdString()},
              {"serverName", "Manager"},
              {"customerName", name.toStdString()},
              {"customerPhone", "(555) 010-22" + number.right(2).toStdString()},
              {"totalAmount", 12.5},
              {"origin", "POS"},
              {"created", "2026-05-14T19:32:00.000Z"},
              {"createdTimeForDisplay", "2026-05-14T19:32:00.000Z"}};
}

inline Json _overviewRows(int count) {
  Json rows = Json::array();
  for (int i = 0; i < count; ++i)
    rows.push_back(_overviewRow(QString("o%1").arg(i), QString("%1").arg(100 + i, 3, 10, QChar('0'))));
  return rows;
}

}  // namespace

class OrdersOverviewPageTest : public LandscapeTest {
 protected:
  void SetUp() override {
    LandscapeTest::SetUp();
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    server->reply("GET", "/api/report/last-closeout-time", FakeReply::text("2026-05-14T06:00:00.000Z"));
    server->reply("GET", "/api/order/schedule", FakeReply::empty(404));
    server->reply("POST", "/api/log/*", FakeReply::empty(200));
    server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(Json::array()));
    // 2026-05-14 15:00 local.
    clock.setNowMicrosUtc(QDateTime(QDate(2026, 5, 14), QTime(15, 0), Qt::LocalTime).toMSecsSinceEpoch() * 1000);
  }
  void TearDown() override {
    PaymentTerminalApi::setDriverOverrideForTesting(nullptr);
    LandscapeTest::TearDown();
  }
  OrdersOverviewPage* page() const {
    Route* top = nav()->topPage();
    return top ? qobject_cast<OrdersOverviewPage*>(top->widget()) : nullptr;
  }
  static void pump(int rounds = 6) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  void press(QWidget* root, const QString& key) {
    tap(root, key);
    pump();
  }
  // The demo store with every detail line on the tiles of every order type.
  static Json storeWithFormats() {
    Json store = payload();
    Json formats = Json::array();
    for (int type = 1; type <= 6; ++type)
      for (int id : {1, 6, 7, 2, 4, 3, 9}) formats.push_back(Json{{"orderDetailDisplayFormatId", id}, {"orderTypeId", type}});
    store["posDisplaySetting"]["orderDetailDisplayFormats"] = formats;
    return store;
  }
  // Home with the store answered, the manager signed in, then the overview with these rows.
  void openOverview(const Json& rows, Json store = storeWithFormats(), QSize size = {1280, 800}) {
    server->reply("GET", "/api/data", FakeReply::json(store));
    server->reply("GET", "/api/order/date", FakeReply::json(rows));
    open(size);
    ASSERT_TRUE(waitForHome());
    signIn(staffWithPin("1234"));
    nav()->pushRoute(LandscapePosRouter::byPath("/orders-overview"));
    ASSERT_TRUE(waitFor([&] { return page() != nullptr; }));
    advance(10, 1);
    ASSERT_TRUE(waitFor([&] {
      const OrdersOverviewDTO& state = AllOrderProvider::read()->state();
      return page()->isStarted() && state.newOrders.size() == qsizetype(rows.size()) &&
             tiles() == std::min<int>(int(state.filteredOrders.size()), 25);
    }));
    pump();
  }
  // The tiles on show (replaced ones wait hidden for their deletion).
  int tiles() const { return page() ? int(tileIds().size()) : 0; }
  QStringList tileIds() const {
    QStringList out;
    for (auto* tile : page()->findChildren<OrdersOverviewPageOrder*>())
      if (tile->isVisibleTo(page())) out.append(tile->order().id);
    return out;
  }
  QStringList alerts(const char* kind = "FailedAlert") const {
    QStringList out;
    for (auto* alert : nav()->findChildren<StatusAlertView*>(kind))
      if (alert->isVisible()) out.append(alert->message());
    return out;
  }
  // Taps a tile and waits for the preview of its order.
  OrderPreview* openPreview(const QString& id) {
    // The last preview's run ends a little after its order is released; a tap before that is
    // (rightly) swallowed by the one-at-a-time guard, so the test waits as a person would.
    waitFor([&] {
      auto* run = page() ? page()->findChild<GuardedAction*>(QStringLiteral("OrdersOverviewPreviewAction")) : nullptr;
      return !run || !run->isRunning();
    });
    press(page(), "PreviewOrder-" + id);
    OrderPreview* preview = nullptr;
    waitFor([&] {
      preview = dialogOf<OrderPreview>();
      return preview && preview->order();
    });
    pump();
    return preview;
  }
};

// The overview against the local store server, which this terminal ("pos-1") uses as its store:
// the demo store with every detail line on the tiles, its orders made at a second terminal
// ("pos-2") an hour before the terminal's clock and left there for any terminal to open.
class OrdersOverviewStoreTest : public OrdersOverviewPageTest {
 protected:
  static inline const QString kDevice = QStringLiteral("pos-1");
  static inline const QString kOther = QStringLiteral("pos-2");

  void SetUp() override {
    OrdersOverviewPageTest::SetUp();
    ASSERT_TRUE(data.isValid());
    const QString store = store_server_test::writeStore(data.path(), [](Json& d) { d = storeWithFormats(); });
    local = std::make_unique<store_server_test::LocalServer>(data.path() + "/server", store_server_test::testKey(), QString(), store);
    local->server->orders().setNow([] { return QDateTime(QDate(2026, 5, 14), QTime(14, 0), Qt::LocalTime); });
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
  }
  void TearDown() override {
    OrdersOverviewPageTest::TearDown();
    local.reset();
  }
  // A to-go order of Spring Rolls made at the other terminal, paid there in cash when `paid`,
  // and released; its id.
  QString orderMadeElsewhere(bool paid = false) {
    const store_server_test::Answer made =
        local->call("POST", "/api/order?order_type=to%20go&staff=Manager&guests=1", QByteArray(), kOther);
    EXPECT_EQ(made.status, 200) << made.text().toStdString();
    const store_server_test::Answer line = local->call(
        "POST", "/v3/details", Json{{"itemId", 1001}, {"quantity", 1}, {"seat", 0}, {"menuId", 1}, {"staff", "Manager"}}, kOther);
    EXPECT_EQ(line.status, 200) << line.text().toStdString();
    if (paid) {
      const store_server_test::Answer cash = local->call("POST", "/v2/payment/cash?paid_amount=10", QByteArray(), kOther);
      EXPECT_EQ(cash.status, 200) << cash.text().toStdString();
    }
    EXPECT_EQ(local->call("GET", "/api/order/unlock", QByteArray(), kOther).status, 200);
    return QString::fromStdString(made.json()["id"].get<std::string>());
  }
  // Home with the store's own answer, the manager signed in, then the overview with its `count`
  // orders on show.
  void openStoreOverview(int count) {
    open();
    ASSERT_TRUE(waitForHome());
    signIn(staffWithPin("1234"));
    nav()->pushRoute(LandscapePosRouter::byPath("/orders-overview"));
    ASSERT_TRUE(waitFor([&] { return page() != nullptr; }));
    advance(10, 1);
    ASSERT_TRUE(waitFor([&] {
      const OrdersOverviewDTO& state = AllOrderProvider::read()->state();
      return page()->isStarted() && state.newOrders.size() == qsizetype(count) &&
             tiles() == std::min<int>(int(state.filteredOrders.size()), 25);
    })) << AllOrderProvider::read()->state().newOrders.size();
    pump();
    local->faults().clearRequests();
  }

  QTemporaryDir data;
  std::unique_ptr<store_server_test::LocalServer> local;
};
