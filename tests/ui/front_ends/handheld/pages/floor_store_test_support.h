#pragma once

// The hand-held's floor as its tests open it: signed in by the passcode, the main menu's tables
// button, a table tapped; and the same against the local store server, its tables' states those
// of the orders made there by another terminal.
#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "tools/store_server/store_server_test_support.h"
#include "ui/front_ends/handheld/handheld_test_base.h"
#include "ui/front_ends/handheld/pages/dine_in_page/dine_in_page.h"
#include "ui/front_ends/handheld/pages/home_page/home_page.h"
#include "ui/front_ends/handheld/widgets/enter_guest_number/enter_guest_number.h"

class HandposDineInTest : public HandheldTest {
 protected:
  // Signed in as the manager, then the main menu's tables button.
  handpos::DineInPage* openDineIn(const char* passcode = "1234") {
    storeDemoBranch();
    openHandheld({720, 1280});
    if (!waitForPage("/passcode")) return nullptr;
    enterPasscode(QString::fromLatin1(passcode));
    if (!waitForPage("/main")) return nullptr;
    tap(page<handpos::HomePage>(), "HomePageDineIn");
    if (!waitForPage("/dine-in")) return nullptr;
    return page<handpos::DineInPage>();
  }
  handpos::DineInTable* table(handpos::DineInPage* dineIn, const QString& name) {
    return dineIn->findChild<handpos::DineInTable*>(QStringLiteral("DineInTable_") + name);
  }
  // The guest-count sheet while it is open.
  EnterGuestNumber* guestSheet() const {
    Route* top = nav()->top();
    return top && top->name() == QLatin1String("EnterGuestNumber") ? qobject_cast<EnterGuestNumber*>(top->widget())
                                                                     : nullptr;
  }
  void typeGuests(const QString& digits) {
    EnterGuestNumber* sheet = guestSheet();
    ASSERT_NE(sheet, nullptr);
    for (const QChar d : digits) tap(sheet, QStringLiteral("PinpadNumber-") + d);
    tap(sheet, "EnterGuestNumberConfirm");
  }
};

// The floor against the local store server, the hand-held's store ("pos-1" here), its tables'
// states those of the orders made there.
class HandposDineInStoreTest : public HandposDineInTest {
 protected:
  void SetUp() override {
    HandposDineInTest::SetUp();
    ASSERT_TRUE(data.isValid());
    ASSERT_NO_FATAL_FAILURE(startStore());
  }
  void TearDown() override {
    // Every request went to the store server: the scripted peer heard none.
    for (const FakeRequest& r : server->requests())
      ADD_FAILURE() << "a request went to the scripted peer: " << r.method.toStdString() << " " << r.path.toStdString();
    HandposDineInTest::TearDown();
    local.reset();
  }
  void startStore(const std::function<void(Json&)>& edit = {}) {
    local.reset();
    const QString dir = data.path() + QStringLiteral("/run-%1").arg(++_runs);
    ASSERT_TRUE(QDir().mkpath(dir));
    local = std::make_unique<store_server_test::LocalServer>(dir, store_server_test::testKey(), QString(),
                                                             edit ? store_server_test::writeStore(dir, edit) : QString());
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
  }
  // A table order made at another terminal: a Spring Rolls line, sent or paid as asked, its check
  // asked for when `check`; its id.
  QString tableOrder(const char* table, bool sent, bool paid, bool check = false) {
    const QString other = QStringLiteral("pos-2");
    const store_server_test::Answer made = local->call(
        "POST", QStringLiteral("/api/order?order_type=stay&staff=Sam&guests=2&table_name=%1").arg(QString::fromLatin1(table)),
        QByteArray(), other);
    EXPECT_EQ(made.status, 200) << made.text().toStdString();
    EXPECT_EQ(local->call("POST", "/v3/details", Json{{"itemId", 1001}, {"quantity", 1}, {"seat", 0}, {"menuId", 1}, {"staff", "Sam"}},
                          other).status, 200);
    if (sent) {
      EXPECT_EQ(local->call("POST", "/v2/details/send/new", QByteArray(), other).status, 200);
    }
    if (paid) {
      EXPECT_EQ(local->call("POST", "/v2/payment/cash?paid_amount=50", QByteArray(), other).status, 200);
    }
    if (check) {
      EXPECT_EQ(local->call("POST", "/v2/party/check-requested", QByteArray(), other).status, 200);
    }
    EXPECT_EQ(local->call("GET", "/api/order/unlock", QByteArray(), other).status, 200);
    return QString::fromStdString(made.json()["id"].get<std::string>());
  }
  // The parties the store has at `table`.
  Json partiesAt(const char* table) const {
    const store_server_test::Answer a = local->call("GET", QStringLiteral("/v2/party/table/%1").arg(QString::fromLatin1(table)),
                                                    QByteArray(), QStringLiteral("pos-9"));
    EXPECT_EQ(a.status, 200) << a.text().toStdString();
    return a.status == 200 ? a.json() : Json::array();
  }
  // The orders the store holds at `table`.
  QList<Json> ordersAt(const char* table) const {
    QList<Json> out;
    const store_server_test::Answer listed = local->call(
        "GET", "/api/order/date?start=2000-01-01%2000%3A00%3A00.000&end=2100-01-01%2000%3A00%3A00.000", QByteArray(), QStringLiteral("pos-9"));
    if (listed.status == 200)
      for (const Json& o : listed.json())
        if (o.value("tableName", Json()) == table) out << *local->order(QString::fromStdString(o["id"].get<std::string>()));
    return out;
  }

  QTemporaryDir data;
  std::unique_ptr<store_server_test::LocalServer> local;

 private:
  int _runs = 0;
};
