/*
 * Gives the all-orders tests a signed-in staff member, a clock that stands still and a fake store
 * server that answers with six fixed rows. Row and overviewRow turn a few named values into the
 * JSON of one order, and storeRows puts the six together. The fixture serves them for each date
 * request whatever range is asked for, so tests check the range through lastRange and the rows
 * through shown.
 */
#pragma once

// What the all-orders holder tests share: the fixture against the fake store server and the row
// builders.
#include "providers/all_order_provider/all_order_provider.h"

#include <gtest/gtest.h>

#include <memory>

#include "local_storage/local_storage.h"
#include "models/staff/staff.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "services/http/http_test_base.h"
#include "services/staff_service/staff_service.h"
#include "utils/async/fake_clock.h"
#include "utils/async/providers.h"
#include "services/staff_service/signed_in_staff.h"
#include "utils/json.h"
namespace {

// The defaults describe an open "to go" order without a customer, server or payment, so a row
// names just the values in which it differs.
struct Row {
  const char* id;
  const char* number;
  const char* name = "";
  const char* phone = "";
  const char* status = "open";
  const char* type = "to go";
  const char* origin = "";
  const char* parent = "";
  const char* server = "";
  QList<const char*> payments = {};
};

inline Json overviewRow(const Row& r) {
  // Starts as an array so that an order without payments is sent as an empty list and not as null.
  Json payments = Json::array();
  for (const char* p : r.payments) payments.push_back(Json{{"paymentType", p}});
  Json out{{"id", r.id},
           {"orderStatus", r.status},
           {"orderType", r.type},
           {"orderNumber", r.number},
           {"createdTimeForDisplay", "2026-12-16T11:00:00"},
           {"created", "2026-12-16T11:00:00"},
           {"serverName", r.server},
           {"customerName", r.name},
           {"customerPhone", r.phone},
           {"origin", r.origin},
           {"paymentList", payments}};
  // Tests the first character, so an empty text means no parent. Of the six rows only d has one:
  // parent 120 with sequence number 2.
  if (*r.parent) {
    out["orderGroupParent"] = r.parent;
    out["sequenceNumber"] = 2;
  }
  return out;
}

// The rows of the overview tests: a combined order (c) and a split check of it (d) among them.
inline Json storeRows() {
  return Json::array({
      overviewRow({.id = "a", .number = "105", .name = "Alice Wong", .phone = "6265551234", .server = "Ann"}),
      overviewRow({.id = "b",
                   .number = "99",
                   .name = "bob",
                   .status = "paid",
                   .type = "stay",
                   .origin = "Online Order",
                   .payments = {"Cash"}}),
      overviewRow({.id = "c", .number = "120", .name = "Carl", .status = "combined"}),
      overviewRow({.id = "d", .number = "121", .name = "Dana", .parent = "120"}),
      overviewRow({.id = "e",
                   .number = "7",
                   .name = "ann's cafe",
                   .phone = "5550000",
                   .type = "delivery",
                   .server = "Ann",
                   .payments = {"Credit Card", "Cash"}}),
      overviewRow({.id = "f", .number = "1000", .status = "voided", .server = "Ben"}),
  });
}

const QString kCloseOut = QStringLiteral("2026-12-15T04:00:00");

}  // namespace

class AllOrderProviderTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    // Holders left from before go first, then the providers are defined. signIn reads
    // StaffService, so it has to come after that definition.
    Providers::reset();
    StaffService::defineProvider();
    AllOrderProvider::defineProvider();
    signIn();
    server->reply("GET", "/api/report/last-closeout-time", FakeReply::text(kCloseOut));
    server->reply("GET", "/api/order/date", FakeReply::json(storeRows()));
  }
  void TearDown() override {
    Providers::reset();
    HttpTestBase::TearDown();
  }

  static void signIn() {
    run(StaffService::read()->setStaff(signedInStaff()));
  }
  // Reads the holder anew on each call, so a test that resets the providers is not left with a
  // reference to the old one.
  static AllOrderProvider& overview() { return *AllOrderProvider::read(); }
  static QList<QString> shown() {
    QList<QString> ids;
    for (const SimpleOrder& o : overview().state().filteredOrders) ids.append(o.id);
    return ids;
  }
  // The range of the last row request, as sent.
  std::pair<QString, QString> lastRange(const QString& path = QStringLiteral("/api/order/date")) const {
    const std::optional<FakeRequest> r = server->last("GET", path);
    // No request gives two empty texts, and a parameter absent from the request gives an empty
    // text too.
    if (!r) return {};
    return {r->query("start").value_or(QString()), r->query("end").value_or(QString())};
  }

  // 2026-12-16 15:30 on the local clock.
  FakeClock clock{DateTime::fromFields(2026, 12, 16, 15, 30).epochMicros()};
  // Declared after the clock it refers to, so it is destroyed first. Both exist before SetUp runs.
  ScopedClock useClock{clock};
};
