#pragma once

// What the house account page tests share: the fixture against the customer cloud and the account
// builders.
#include "ui/front_ends/landscape/pages/card_order_page/card_order_house_account_page.h"

#include <QLabel>

#include "extensions/date_time_extension.h"

#include "ui/front_ends/landscape/pages/card_order_page/card_order_data_table.h"
#include "ui/front_ends/landscape/pages/card_order_page/card_order_hub_page.h"
#include "ui/front_ends/landscape/pages/card_order_page/card_order_test_support.h"
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/card_payment_page.h"
#include "ui/shared_widgets/pop_over_date_picker.h"

using namespace landscape;

class HouseAccountPageTest : public CardOrderTest {
 protected:
  void SetUp() override {
    CardOrderTest::SetUp();
    cloud->reply("GET", "/api/v1/house-account/pos", FakeReply::json(Json{{"code", 0}, {"data", nullptr}}));
    cloud->reply("GET", "/api/v1/house-account/pos/transactions", FakeReply::json(Json{{"code", 0}, {"data", Json::array()}}));
  }
  static Json account(Json phones) {
    return Json{{"code", 0},
                {"data",
                 {{"customerId", "cust-77"}, {"houseAccountNumber", "HA1002"}, {"creditLimit", 500.0},
                  {"currentBalance", 120.25}, {"currentAvailableCredit", 379.75}, {"customerName", "Mira Okafor"},
                  {"email", "mira@example.com"}, {"phones", phones}}}};
  }
  // Opens the page from the hub and finds the account "HA1002" on the first try.
  void openWithAccount(Json phones) {
    ASSERT_TRUE(openSignedIn(cardOrderStaff(601, "Robin", {"createHouseAccount"})));
    cloud->replyOnce("GET", "/api/v1/house-account/pos", FakeReply::json(account(phones)));
    nav()->pushRoute(LandscapePosRouter::byPath("/card-order-hub"));
    ASSERT_TRUE(waitFor([&] { return top<CardOrderHubPage>() != nullptr; }));
    pump();
    press(top<CardOrderHubPage>(), "CardOrderHubButton-card-order-house-account");
    ASSERT_TRUE(waitFor([&] { return top<CardOrderHouseAccountPage>() != nullptr; }));
    enterText("HA-1002");
    ASSERT_TRUE(waitFor([&] { return page() && page()->account().has_value(); }));
    pump();
  }
  CardOrderHouseAccountPage* page() const { return top<CardOrderHouseAccountPage>(); }
  QString shown(const QString& key) const {
    auto* label = page()->findChild<QLabel*>(key);
    return label ? label->text() : QStringLiteral("<none>");
  }
  // The store server's card orders: created with the id given, the line answered by `lineOrderId`.
  void serveCardOrders(int createStatus, const char* lineOrderId = "co-h1") {
    server->reply("POST", "/api/cardorder",
                  createStatus == 200 ? FakeReply::json(Json{{"id", "co-h1"}, {"cardOrderType", "house account"},
                                                             {"detailsList", Json::array()}})
                                      : FakeReply::text("busy", createStatus));
    server->reply("POST", "/api/cardorder/detail/house-account",
                  FakeReply::json(Json{{"id", lineOrderId}, {"cardOrderType", "house account"}, {"totalAmount", 20.0},
                                       {"balanceAmount", 20.0},
                                       {"detailsList", Json::array({Json{{"id", "d1"}, {"cardNumber", "HA1002"},
                                                                         {"quantity", 1}, {"subtotalAmount", 20.0},
                                                                         {"totalAmount", 20.0}}})}}));
  }
};
