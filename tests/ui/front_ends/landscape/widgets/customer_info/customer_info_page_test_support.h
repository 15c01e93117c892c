/*
 * Drives the customer info page against two fakes on the loopback: a store server that takes the
 * orders and a customer cloud that keeps the customers. SetUp prepares the answers of both and
 * fixes the clock, and a test may replace an answer before it opens the page. After openPage, or
 * lockOpenOrder and a pushed route, the helpers type into the form by field name and read back
 * which requests arrived. The sample customer and the sample open order share an id, a phone and
 * an address, so the form can match one to the other.
 */
#pragma once

// What the customer info page tests share: the fixture against the fake store server and the form
// helpers.
#include "ui/front_ends/landscape/widgets/customer_info/customer_info_page.h"

#include <QRegularExpression>

#include "ui/front_ends/landscape/landscape_test_support.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_cloud_support.h"
#include "ui/front_ends/landscape/widgets/customer_info/customer_phone_input.h"
#include "ui/front_ends/landscape/widgets/customer_info/customer_search_view.h"
#include "ui/front_ends/landscape/widgets/customer_info/customer_time_due_input.h"
#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/shared_widgets/pop_over_date_picker.h"
#include "ui/shared_widgets/three_section_time_picker.h"
#include "ui/shared_widgets/toggle_switch.h"

using namespace landscape;
namespace {

// The first number has no extension and the first address no second line, while the second entries
// have both. This lets a test tell which entry the form picked.
inline Json _infoAda() {
  return Json{{"id", "c-1"},
              {"fName", "Ada"},
              {"lName", "Lane"},
              {"notes", "Gate code 4"},
              {"phoneNumbers", Json::array({Json{{"id", 1}, {"customerID", "c-1"}, {"phone", "5550102233"}},
                                            Json{{"id", 2}, {"customerID", "c-1"}, {"phone", "5550104455"}, {"extension", "12"}}})},
              {"addresses", Json::array({Json{{"id", 10}, {"street", "12 Larch Lane"}, {"city", "Fairview"}, {"state", "OR"},
                                              {"postalCode", "97024"}, {"index", 0}},
                                         Json{{"id", 11}, {"street", "9 Elm Row"}, {"address2", "Apt 2"}, {"city", "Gresham"},
                                              {"organization", "Kiln Co"}, {"index", 1}}})}};
}

// Phone and address are those of Ada's second entries, written as the order's flat texts, so they
// have to be decoded and matched. The empty state and zip leave the two spaces at the end.
inline Json _infoOpenOrder(const char* type) {
  Json o = FakeStoreServer::newOrder("o-5");
  o["orderType"] = type;
  o["customerID"] = "c-1";
  o["customerName"] = "Ada Lane";
  o["customerPhone"] = "5550104455x12";
  o["customerAddress"] = "Kiln Co, 9 Elm Row, Apt 2, Gresham,  ";
  o["deliveryFee"] = 3.0;
  o["timeDue"] = "2026-12-17T18:30:00.000";
  return o;
}

}  // namespace

// --- the page -------------------------------------------------------------------------------

class CustomerInfoPageTest : public LandscapeTest {
 protected:
  void SetUp() override {
    LandscapeTest::SetUp();
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    server->reply("POST", "/api/log/*", FakeReply::empty(200));
    server->reply("GET", "/api/order/schedule", FakeReply::empty(404));
    // What the order-entry page asks on its way in.
    server->reply("GET", "/v2/order/prep-time", FakeReply::json(Json{{"value", 20}}));
    // Each of these handlers writes the request into the locked order and returns no reply of its
    // own, so the fake store goes on to answer and later reads see the change.
    server->onLockedOrder("POST", "/v2/order/due-time", [](Json& order, const FakeRequest& r) -> std::optional<FakeReply> {
      order["timeDue"] = r.json()["dueTime"];
      return std::nullopt;
    });
    server->onLockedOrder("POST", "/api/order/note", [](Json& order, const FakeRequest& r) -> std::optional<FakeReply> {
      order["note"] = r.query("note").value_or("").toStdString();
      return std::nullopt;
    });
    server->onLockedOrder("POST", "/api/order/delivery-fee", [](Json& order, const FakeRequest& r) -> std::optional<FakeReply> {
      order["deliveryFee"] = r.query("delivery_fee").value_or("0").toDouble();
      return std::nullopt;
    });
    server->onLockedOrder("POST", "/api/order/customer", [](Json& order, const FakeRequest& r) -> std::optional<FakeReply> {
      order["customerID"] = r.query("customer_id").value_or("").toStdString();
      order["customerName"] = r.query("name").value_or("").toStdString();
      order["customerPhone"] = r.query("phone").value_or("").toStdString();
      order["customerAddress"] = r.query("address").value_or("").toStdString();
      return std::nullopt;
    });
    cloud = std::make_unique<FakeCustomerCloud>();
    fake().reply("POST", "/api/v1/customers", FakeCustomerCloud::envelope(0));
    // 2026-12-17 10:00 local time.
    clock.setNowMicrosUtc(DateTime::fromFields(2026, 12, 17, 10, 0).epochMicros());
    HttpClient::setDefaultDeadlineMs(600000);
  }
  // The base class is torn down first, while the fake cloud still exists, and the cloud goes last.
  void TearDown() override {
    LandscapeTest::TearDown();
    cloud.reset();
  }
  FakeCloudServer& fake() const { return *cloud->server; }
  // The home page with a store whose default delivery fee is 4.50, a signed-in staff member and
  // the customer-info page on top.
  void openPage(RouteSettings route) {
    // The settings have to be in place before open(), because the store's data is read on the way
    // to the home page.
    Json data = payload();
    data["posDeliverySetting"] = Json{{"defaultDeliveryFee", 4.5}};
    server->reply("GET", "/api/data", FakeReply::json(data));
    open();
    ASSERT_TRUE(waitForHome());
    signIn(staffWithPin("1234"));
    nav()->pushRoute(std::move(route));
    ASSERT_TRUE(waitFor([&] { return page() && page()->isReady(); }));
    // The due-time input becomes ready separately from the page, so both are waited for.
    ASSERT_TRUE(waitFor([&] { return form()->dueTimeInput()->isReady(); }));
    QCoreApplication::processEvents();
  }
  int lookups() const { return int(fake().requests("GET", "/api/v1/customers/pos").size()); }
  // Null while another page is on top. form(), field() and type() go through this result, so they
  // need the customer info page in front.
  CustomerInfoPage* page() const {
    Route* top = nav()->topPage();
    return top ? qobject_cast<CustomerInfoPage*>(top->widget()) : nullptr;
  }
  CustomerFieldView* form() const { return page()->form(); }
  QLineEdit* field(const QString& name) const { return form()->field(name); }
  void type(const QString& name, const QString& text, bool replace = false) {
    QLineEdit* edit = field(name);
    ASSERT_NE(edit, nullptr) << name.toStdString();
    edit->setFocus();
    // With "12" in the field, typing "99" gives 99 when replacing and otherwise adds to the end.
    if (replace) edit->selectAll();
    else edit->end(false);
    QTest::keyClicks(edit, text);
    QCoreApplication::processEvents();
  }
  // The store's order calls in the order they came.
  QStringList orderCalls() const {
    // Other POSTs, such as log entries, are left out. An order call on a new path stays invisible
    // to the tests until it is listed here.
    static const QStringList paths{"/api/order", "/v2/order/due-time", "/api/order/note", "/api/order/delivery-fee",
                                   "/api/order/customer"};
    QStringList out;
    for (const FakeRequest& r : server->requests())
      if (r.method == "POST" && paths.contains(r.path)) out.append(r.path);
    return out;
  }
  bool onOrderEntry() const { return !pageNames().isEmpty() && pageNames().last() == "TakingOrderRoute"; }
  void lockOpenOrder(const Json& order) {
    // The order must be in the store before it is locked, since the lock names it by id. It is
    // then put on screen, where the page looks for an open order.
    server->putOrder(order);
    server->lock("pos-1", QString::fromStdString(order["id"].get<std::string>()));
    putOrderOnScreen(order);
  }

  // Created in SetUp and released in TearDown; fake() may be called only between the two.
  std::unique_ptr<FakeCustomerCloud> cloud;
};
