#pragma once

// The kiosk's tests with the demo store served with chosen self-order settings, by the local
// store server (serveLocally) with the kiosk's orders made there as the kiosk makes them.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/store/payment/payment_printer.h"
#include "support/run_task.h"
#include "tools/store_server/store_server_test_support.h"
#include "ui/front_ends/kiosk/kiosk_test_base.h"
#include "ui/front_ends/kiosk/pages/menu_page/kiosk_menu_page.h"
#include "ui/front_ends/kiosk/pages/view_order_page/kiosk_view_order_page.h"

class KioskStoreTest : public KioskTest {
 protected:
  void SetUp() override {
    // The payments print through the print dispatch, as start-up sets it.
    PaymentPrinter::install(std::make_shared<DispatchPaymentPrinter>());
    KioskTest::SetUp();
  }
  void TearDown() override {
    KioskTest::TearDown();
    local.reset();
    PaymentPrinter::install(nullptr);
  }
  // The demo store with these self-order flags, pictures and top-level fields.
  void serveStore(std::optional<bool> stayToGo, std::optional<bool> rewards, Json ads = Json::array(),
                  Json selfOrder = Json::object(), Json extra = Json::object()) {
    Json payload = demoPayload();
    Json& self = payload["selfOrderSetting"];
    if (stayToGo) self["showStayToGo"] = *stayToGo;
    else self.erase("showStayToGo");
    if (rewards) self["enableRewards"] = *rewards;
    else self.erase("enableRewards");
    self["kioskADImagesList"] = ads;
    for (auto it = selfOrder.begin(); it != selfOrder.end(); ++it) {
      if (it.value().is_null()) self.erase(it.key());  // a null takes the field away
      else self[it.key()] = it.value();
    }
    for (auto it = extra.begin(); it != extra.end(); ++it) payload[it.key()] = it.value();
    _payload = payload;
    server->reply("GET", "/api/data", FakeReply::json(payload));
  }
  const Json& payload() const { return _payload; }
  // The store server's line edits on the locked order: a quantity, a delete and a note.
  void serveLineEdits() {
    auto each = [](Json& o, const std::function<bool(Json& line)>& edit) {
      for (Json& seat : o["seatList"]) {
        Json kept = Json::array();
        for (Json& line : seat["detailsList"])
          if (edit(line)) kept.push_back(line);
        seat["detailsList"] = kept;
      }
    };
    server->onLockedOrder("POST", "/api/details/quantity", [each](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      const std::string id = r.query("detail_id").value_or("").toStdString();
      const qint64 quantity = r.query("quantity").value_or("0").toLongLong();
      each(o, [&](Json& line) {
        if (line["id"] == id) {
          line["quantity"] = quantity;
          line["subtotalAmount"] = 5.0 * double(quantity);
        }
        return true;
      });
      return std::nullopt;
    });
    server->onLockedOrder("DELETE", "/api/details", [each](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      const Json body = r.json();
      each(o, [&](Json& line) {
        for (const Json& id : body["detailIDs"])
          if (line["id"] == id) return false;
        return true;
      });
      return std::nullopt;
    });
    server->onLockedOrder("PATCH", "/v2/order/update/notes", [each](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      const Json body = r.json();
      each(o, [&](Json& line) {
        if (line["id"] == body[0]["itemID"]) line["note"] = body[0]["note"];
        return true;
      });
      return std::nullopt;
    });
  }
  // The store server adds a line of the item asked for to the locked order (5.00 each, on the
  // seat asked for) and prices the order in cents.
  void serveOrderLines() {
    server->onLockedOrder("POST", "/v3/details", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      const Json body = r.json();
      const qint64 item = body["itemId"].get<qint64>();
      const qint64 seat = body["seat"].is_number() ? body["seat"].get<qint64>() : 0;
      const qint64 quantity = body["quantity"].is_number() ? body["quantity"].get<qint64>() : 1;
      const qint64 at = std::max<qint64>(seat, 0);
      while (qint64(o["seatList"].size()) <= at)
        o["seatList"].push_back(Json{{"seat", qint64(o["seatList"].size())}, {"detailsList", Json::array()}});
      Json& lines = o["seatList"][at]["detailsList"];
      const std::string id = "line-" + std::to_string(item) + "-" + std::to_string(lines.size());
      lines.push_back(Json{{"id", id}, {"menuID", 1}, {"menuItemID", item}, {"quantity", quantity},
                           {"price", 5.0}, {"subtotalAmount", 5.0 * double(quantity)}, {"sendStatus", "new"}});
      qint64 cents = 0;
      for (const Json& s : o["seatList"])
        for (const Json& line : s["detailsList"]) cents += 500 * line["quantity"].get<qint64>();
      o["subtotalAmount"] = double(cents) / 100.0;
      o["totalAmount"] = double(cents) / 100.0;
      o["balanceAmount"] = double(cents) / 100.0;
      return std::nullopt;
    });
  }
  static Json ad(const std::string& url, int type) { return Json{{"url", url}, {"type", type}}; }

  // The store as chosen (serveStore; the demo store when nothing was chosen) served by a local
  // store server of its own, stored as this kiosk's store server. Each call starts a new one
  // with a data folder of its own.
  void serveLocally() { serveLocally(_payload.is_null() ? demoPayload() : _payload); }
  // The same with the store's data as given.
  void serveLocally(const Json& chosen) {
    ASSERT_TRUE(_data.isValid());
    local.reset();
    const QString dir = _data.path() + QStringLiteral("/run-%1").arg(++_runs);
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString file = store_server_test::writeStore(dir, [&](Json& d) { d = chosen; });
    if (!receiptPrinterAddress.isEmpty()) {
      ASSERT_NO_FATAL_FAILURE(mapReceiptPrinter(file));
    }
    local = std::make_unique<store_server_test::LocalServer>(dir, store_server_test::testKey(), QString(), file);
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
  }
  // The store file's receipt printer ("demo-receipt") mapped to receiptPrinterAddress.
  void mapReceiptPrinter(const QString& file) {
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    Json store = Json::parse(in.readAll().toStdString());
    in.close();
    for (Json& printer : store["printerAddresses"])
      if (printer.value("id", std::string()) == "demo-receipt") printer["ip"] = receiptPrinterAddress.toStdString();
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QByteArray bytes = QByteArray::fromStdString(store.dump());
    ASSERT_EQ(out.write(bytes), bytes.size());
  }
  // An order of this kiosk made at the local store server as the kiosk makes one (of `type`, one
  // line of each item, by the self-order staff), locked by the kiosk and taken up as its order.
  void makeOrder(const QString& type, const QList<qint64>& items) {
    ASSERT_NE(local, nullptr);
    const QString device = LocalStorage::deviceId();
    const store_server_test::Answer made = local->call(
        "POST", QStringLiteral("/api/order?order_type=%1&staff=Self%20order&guests=1").arg(QString::fromLatin1(QUrl::toPercentEncoding(type))),
        QByteArray(), device);
    ASSERT_EQ(made.status, 200) << made.text().toStdString();
    orderId = QString::fromStdString(made.json()["id"].get<std::string>());
    sequence = made.json()["sequenceNumber"].get<qint64>();
    for (const qint64 item : items) {
      const store_server_test::Answer added =
          local->call("POST", "/v3/details", Json{{"itemId", item}, {"quantity", 1}, {"seat", 0}, {"menuId", 1}}, device);
      ASSERT_EQ(added.status, 200) << added.text().toStdString();
    }
    runTask(OrderService::read()->getOrderById(orderId));
    ASSERT_TRUE(OrderService::read()->state() && OrderService::read()->state()->id == orderId);
  }
  // A guest's tap on a plain item's tile of the menu, in whatever category holds it; waits for
  // its line in the cart.
  void addFromMenu(qint64 item) {
    auto* menu = page<kiosk::KioskMenuPage>();
    ASSERT_TRUE(waitFor([&] { return menu && menu->isLoaded(); }, 10000));
    int category = -1;
    for (int i = 0; i < menu->menu().categories.size() && category < 0; ++i)
      for (const auto& entry : menu->menu().itemsOf(i))
        if (entry->menuItemId == item) category = i;
    ASSERT_GE(category, 0) << "item " << item << " is on the kiosk's menu";
    if (menu->categoryIndex() != category) {
      tapShown(QStringLiteral("KioskMenuPageCategory-%1").arg(category));
      ASSERT_TRUE(waitFor([&] { return menu->categoryIndex() == category; }));
    }
    kiosk::KioskMenuPageItemGrid* grid = nullptr;
    int row = -1;
    ASSERT_TRUE(waitFor([&] {
      grid = shown<kiosk::KioskMenuPageItemGrid>("KioskMenuPageItemGrid");
      if (!grid) return false;
      for (int i = 0; i < grid->items().size(); ++i)
        if (grid->items().at(i)->menuItemId == item) row = i;
      return row >= 0;
    }));
    const int lines = kiosk::KioskViewOrderPage::cartLines().size();
    grid->scrollTo(row);
    settle(50);
    QTest::mouseClick(grid->cards(), Qt::LeftButton, {}, grid->cardRect(row).center());
    ASSERT_TRUE(waitFor([&] { return kiosk::KioskViewOrderPage::cartLines().size() == lines + 1; }, 10000)) << item;
  }
  // The kiosk's order as the store keeps it (an empty object when there is none).
  Json kept() const { return local ? local->order(orderId).value_or(Json::object()) : Json::object(); }
  QString keptText(const char* key) const {
    const Json order = kept();
    return order.contains(key) && order[key].is_string() ? QString::fromStdString(order[key].get<std::string>()) : QString();
  }
  QString keptLineStatus() const {
    const Json order = kept();
    for (const Json& seat : order.value("seatList", Json::array()))
      for (const Json& l : seat["detailsList"]) return QString::fromStdString(l.value("sendStatus", std::string()));
    return {};
  }

  std::unique_ptr<store_server_test::LocalServer> local;
  QString orderId;
  qint64 sequence = 0;
  // Where the local store server maps the store's receipt printer; empty: the store file's address.
  QString receiptPrinterAddress;

 private:
  Json _payload;
  QTemporaryDir _data;
  int _runs = 0;
};
