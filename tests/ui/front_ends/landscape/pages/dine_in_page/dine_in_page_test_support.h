#pragma once

// What the dine-in page tests share: the floor's fixtures and the table helpers.
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_page.h"
#include "ui/front_ends/landscape/landscape_test_support.h"

#include "providers/udp_event_provider/store_event_fixtures.h"
#include "providers/udp_event_provider/store_event_cipher.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dialogs/show_share_table.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_page_footer.h"
#include "ui/front_ends/landscape/pages/dine_in_page/floor_plan/floor_plan_geometry.h"
#include "ui/front_ends/landscape/pages/dine_in_page/floor_plan/floor_table.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/shared_widgets/dialogs/text_input_dialog.h"
#include "ui/front_ends/landscape/widgets/order_preview/order_preview.h"
#include "services/payment_terminal/card_terminal_client.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "ui/front_ends/landscape/pages/payment_page/scripted_terminal.h"
#include "ui/runtime/status_alert.h"
#include "support/fake_cloud_server.h"
#include <QSslCertificate>
#include <QMouseEvent>
#include "ui/shared_widgets/confirm_dialog.h"

namespace events = store_event_fixtures;
using landscape::DineInPage;

namespace {

// The demo store's main dining room as the store server answers for it, with a table in each
// state.
inline Json _floorMain(const Json& payload) {
  Json section = payload["floorSections"][0];
  const char* states[] = {"seated", "sent", "check", "paid", "share", "available", "seated", "reserved"};
  for (size_t i = 0; i < section["tableList"].size() && i < std::size(states); ++i) {
    Json& t = section["tableList"][i];
    t["tableStatus"] = states[i];
    if (std::string(states[i]) != "available") {
      t["guests"] = int(i) + 2;
      t["orderNumber"] = "10" + std::to_string(i);
      t["server"] = "Sam";
      t["orderTotal"] = 12.5 * double(i + 1);
      t["duration"] = 65 + double(i);
    }
  }
  section["tableList"][0]["customerName"] = "Ana";
  section["tableList"][6]["hasQROrder"] = true;
  return section;
}

inline Json _party(const QString& id, const QList<std::pair<QString, QString>>& orders) {
  Json list = Json::array();
  for (const auto& [orderId, status] : orders)
    list.push_back({{"orderID", orderId.toStdString()}, {"orderNum", "A" + orderId.toStdString()}, {"orderStatus", status.toStdString()},
                    {"staffName", "Sam"}, {"amountDue", 20.0}, {"partySize", 2}});
  return {{"id", id.toStdString()}, {"partySize", 2}, {"tables", Json::array({"T1"})}, {"createdBy", "Sam"},
          {"seatDuration", 125}, {"amountDue", 20.0}, {"orders", list}};
}

}  // namespace

class DineInPageTest : public LandscapeTest {
 protected:
  void SetUp() override {
    LandscapeTest::SetUp();
    store = payload();
    server->reply("GET", "/api/floor/fs-main", FakeReply::json(_floorMain(store)));
  }
  // Home (on the demo store unless told), then the dine-in button; the page shows the store
  // server's copy of the main room.
  bool openFloor(const std::optional<Json>& data = std::nullopt) {
    if (data) {
      server->reply("GET", "/api/data", FakeReply::json(*data));
      open();
      if (!waitForHome()) return false;
    } else if (!openHome()) {
      return false;
    }
    tap(top(), "homeButton_dinein");
    if (!waitFor([&] { return page() != nullptr; })) return false;
    return waitFor([&] {
      const auto shown = page()->shownSection()->state();
      return shown && !shown->tableList.isEmpty() && shown->tableList.first()->tableStatus == "seated";
    });
  }
  QWidget* top() const { return nav()->top() ? nav()->top()->widget() : nullptr; }
  DineInPage* page() const {
    Route* r = nav()->topPage();
    return r ? qobject_cast<DineInPage*>(r->widget()) : nullptr;
  }
  QString path() const { return nav()->topPage() ? nav()->topPage()->path() : QString(); }
  // A tap on a table, then its 200-ms settling time.
  void tapTable(const QString& name) {
    tap(page(), "TableButton_" + name);
    advance(DineInPage::kTableDebounceMs);
  }
  void enterPasscode(const QString& pin) {
    ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::PosStaffPasscode>() != nullptr; }));
    for (QChar c : pin) tap(top(), QString("PosPasscodeNumberButton_") + c);
    tap(top(), "PosPasscodeEnterButton");
    advance(landscape::PosStaffPasscode::kSubmitDebounceMs + 100);
  }
  void enterNumber(const QString& digits) {
    ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::NumberInputPopup>() != nullptr; }));
    for (QChar c : digits) tap(top(), QString("NumberInputButton_") + c);
    tap(top(), "NumberInputConfirmButton");
  }

  QStringList failedAlerts() const {
    QStringList out;
    for (auto* alert : nav()->findChildren<StatusAlertView*>("FailedAlert"))
      if (alert->isVisible()) out.append(alert->message());
    return out;
  }

  Json store;
};

// ---- the preview's actions: lock, action, release at the store server ----

class DineInActionsTest : public DineInPageTest {
 protected:
  void TearDown() override {
    PaymentTerminalApi::setDriverOverrideForTesting(nullptr);
    DineInPageTest::TearDown();
  }
  // The preview of order `id` of party p1 at T1, opened by a tap of the staff member with `pin`
  // (the manager unless told). Signed in already, they open the table without the pad; anyone
  // else signed in has signed out first, and the pad signs them in.
  void openPreview(const QString& id, const QString& status, const QString& pin = QStringLiteral("1234"),
                   const QString& server_ = QStringLiteral("Casey")) {
    Json order = FakeStoreServer::newOrder(id);
    order["orderStatus"] = status.toStdString();
    order["tableName"] = "T1";
    order["serverName"] = server_.toStdString();
    server->putOrder(order);
    server->reply("GET", "/v2/party/table/T1", FakeReply::json(Json::array({_party("p1", {{id, status}})})));
    const bool alreadyIn = signedIn() && signedIn()->posPin == pin;
    if (!alreadyIn) signIn(std::nullopt);
    tapTable("T1");
    if (alreadyIn) {
      EXPECT_EQ(dialogOf<landscape::PosStaffPasscode>(), nullptr) << "the signed-in staff member is not asked again";
    } else {
      enterPasscode(pin);
    }
    ASSERT_TRUE(waitFor([&] { return signedIn() && signedIn()->posPin == pin; }));
    ASSERT_TRUE(waitFor([&] {
      auto* preview = dialogOf<landscape::OrderPreview>();
      return preview && preview->order();
    }));
  }
  void press(const QString& action) { tap(top(), "OrderPreviewActionButton_" + action); }
  // The paths of the store API's requests from the lock on, in order. The copy of the store
  // payload that the terminal sends the relay port after the home page's load is no part of an
  // action's road: it goes on its own, and a loaded machine still has it on its way when the
  // action locks the order.
  QStringList roadFrom(const QString& lockPath) const {
    QStringList out;
    bool on = false;
    for (const FakeRequest& r : server->requests()) {
      if (r.port != FakeStoreServer::kApiPort) continue;
      if (r.path == lockPath) on = true;
      if (on) out.append(r.method + " " + r.path);
    }
    return out;
  }
};

// ---- the floor editor: taps and drags, then the publish at the customer cloud ----

class DineInEditorTest : public DineInPageTest {
 protected:
  void SetUp() override {
    DineInPageTest::SetUp();
    cloud = std::make_unique<FakeCloudServer>();
    HttpClient::setExtraCaCertificates(QSslCertificate::fromData(cloud->caPem(), QSsl::Pem));
    _oldHost = qgetenv("POS_CLOUD_HOST");
    qputenv("POS_CLOUD_HOST", cloud->authority().toUtf8());
  }
  void TearDown() override {
    if (_oldHost.isEmpty()) qunsetenv("POS_CLOUD_HOST");
    else qputenv("POS_CLOUD_HOST", _oldHost);
    HttpClient::setExtraCaCertificates({});
    DineInPageTest::TearDown();
    cloud.reset();
  }
  landscape::EditFloorPlanPage* editor() const { return page()->floorPlan()->area()->editor(); }
  bool openEditor() {
    if (!openFloor()) return false;
    signIn(staffWithPin("1234"));
    tap(page(), "FloorPlanEditButton");
    return waitFor([&] { return editor() != nullptr; });
  }
  FloorSectionTable::Ptr table(const QString& name) const {
    for (const auto& t : page()->shownSection()->state()->tableList)
      if (t->name == name) return t;
    return nullptr;
  }
  // A drag of a table's box (or of its handle) by `delta` screen units, as the pointer reports it.
  void drag(QWidget* what, QPoint delta) {
    // The pointer's screen points are fixed at the start; the widget under it moves on the way.
    const QPointF start = what->mapToGlobal(QPointF(what->rect().center()));
    auto send = [what, start](QEvent::Type type, QPointF offset, Qt::MouseButtons buttons) {
      const QPointF global = start + offset;
      QMouseEvent event(type, what->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
      QCoreApplication::sendEvent(what, &event);
    };
    send(QEvent::MouseButtonPress, {}, Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(delta) / 2, Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(delta), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPointF(delta), Qt::NoButton);
  }
  std::unique_ptr<FakeCloudServer> cloud;

 private:
  QByteArray _oldHost;
};
