#pragma once

// The branded tablet bound to table T1 with the "Self order" staff member signed in, holding the
// dine-in order "o-1" (through TakingOrder) locked at the fake store server, which answers the
// line bodies, quantity, delete and note batches and the kitchen send as the store does. The
// demo store's packing printer can be pointed at a fake printer to count tickets.
#include "ui/front_ends/tablet/sorvel_pages/vq_test_base.h"
#include "ui/front_ends/tablet/tablet_order_test.h"

#include <QLabel>
#include <QPushButton>

#include "providers/order_provider/order_detail_request.h"

class VqOrderTest : public TabletOrderTest<VqTest> {
 protected:
  void SetUp() override {
    TabletOrderTest<VqTest>::SetUp();
    serveLines();
  }
  void TearDown() override {
    window.reset();
    waitFor([] { return false; }, 100);
    TabletOrderTest<VqTest>::TearDown();
  }

  // The guest tablet at T1 on the branded home page with dine-in order "o-1" of these lines.
  void holdOrder(Json lines, const std::function<void(Json&)>& edit = {}) {
    bindTable("T1");
    openHome();
    Json order = FakeStoreServer::newOrder("o-1");
    order["orderType"] = "stay";
    order["tableName"] = "T1";
    order["orderNumber"] = "42";
    order["created"] = "2026-12-18T00:30:00";  // a ticket needs the order's time
    order["lastModified"] = "2026-12-18T00:31:00";
    order["seatList"] = Json::array({{{"seatNumber", 0}, {"detailsList", lines}}});
    retotal(order);
    if (edit) edit(order);
    server->putOrder(order);
    ASSERT_TRUE(runTask(TakingOrder::read()->subscribeToOrder("o-1")));
    ASSERT_TRUE(waitFor([] {
      const auto staff = StaffService::read()->state();
      return staff && staff->nickName == "Self order";
    }));
  }
  // The store's answers to what the branded pages send.
  void serveLines() {
    server->onLockedOrder("PUT", "/v2/details", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      const Json sent = r.json()[0];
      const std::string id = "new-" + std::to_string(o["seatList"][0]["detailsList"].size());
      Json added = line(id.c_str(), sent["menuItemID"].get<qint64>(), sent["quantity"].get<qint64>(), "new", 10.0);
      if (sent.contains("variantID")) added["variantID"] = sent["variantID"];
      o["seatList"][0]["detailsList"].push_back(added);
      retotal(o);
      return std::nullopt;
    });
    server->onLockedOrder("PUT", "/v2/details/*", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      const QString id = r.decodedPath.section('/', -1);
      for (Json& l : o["seatList"][0]["detailsList"])
        if (QString::fromStdString(l["id"].get<std::string>()) == id) {
          l["quantity"] = r.json()["quantity"];
          if (r.json().contains("note")) l["note"] = r.json()["note"];
        }
      retotal(o);
      return std::nullopt;
    });
    server->onLockedOrder("PATCH", "/v2/order/update/quantities", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      for (const Json& change : r.json())
        for (Json& l : o["seatList"][0]["detailsList"])
          if (l["id"] == change["itemID"]) {
            l["quantity"] = change["quantity"];
            l["subtotalAmount"] = l["price"].get<double>() * change["quantity"].get<qint64>();
          }
      retotal(o);
      return std::nullopt;
    });
    server->onLockedOrder("DELETE", "/v2/order/delete/items", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      Json kept = Json::array();
      for (const Json& l : o["seatList"][0]["detailsList"])
        if (l["id"] != r.json()[0]["itemID"]) kept.push_back(l);
      o["seatList"][0]["detailsList"] = kept;
      retotal(o);
      return std::nullopt;
    });
    serveNotesAndKitchenSend();
  }
  static std::shared_ptr<const MenuItem> item(qint64 id) {
    for (const auto& entry : DataService::storeData()->menuItems)
      if (entry->id == id) return entry;
    return nullptr;
  }
  static std::optional<OrderDetailReqBody> body() { return OrderDetailRequest::read()->state(); }
  // Taps the shown widget of that name, once it is shown (a panel built again after a store's
  // answer shows its new widgets a moment later, more so on a loaded machine).
  bool tapVisible(const QString& name) {
    QWidget* target = nullptr;
    if (!waitFor([&] { return (target = visible(name)) != nullptr; }, 15000)) return false;  // a busy machine
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    return true;
  }
  // Whether the shown chip or row of that name is chosen (false when none shows in time).
  bool shownChosen(const QString& name) const {
    QWidget* target = nullptr;
    waitFor([&] { return (target = visible(name)) != nullptr; }, 15000);
    return target && target->property("chosen").toBool();
  }
  QString textOf(const QString& name) const {
    if (auto* label = visible<QLabel>(name)) return label->text();
    if (auto* button = visible<QAbstractButton>(name)) return button->text();
    return QStringLiteral("<none>");
  }
};
