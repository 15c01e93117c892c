/*
 * Gives the membership tests a signed-in POS whose customer cloud answers the lookup with one
 * fixed member or with none. SetUp starts from no member and an empty history, serveMember swaps
 * the lookup answer, and openForMember chains the sign-in, that answer and the opening of the
 * page. The lookup runs as the page opens, so its answer has to be in place before the route is
 * pushed.
 */
#pragma once

// What the membership page tests share: the fixture against the customer cloud and the member
// builders.
#include "ui/front_ends/landscape/pages/card_order_page/card_order_membership_page.h"

#include <QLabel>
#include <QPushButton>

#include "extensions/date_time_extension.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "ui/front_ends/landscape/pages/card_order_page/card_order_hub_page.h"
#include "ui/front_ends/landscape/pages/card_order_page/card_order_test_support.h"
#include "ui/front_ends/landscape/pages/card_order_page/membership_redeem_dialog.h"
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/card_payment_page.h"
#include "ui/front_ends/landscape/widgets/dialogs/notice_dialog.h"

using namespace landscape;

class MembershipPageTest : public CardOrderTest {
 protected:
  void SetUp() override {
    CardOrderTest::SetUp();
    // A null data with code 0 is a lookup that succeeded and found nobody, not a failed request.
    cloud->reply("GET", "/api/v1/reward-customer/find", FakeReply::json(Json{{"code", 0}, {"data", nullptr}}));
    cloud->reply("GET", "/api/v1/reward-transaction", FakeReply::json(Json{{"code", 0}, {"data", {{"Count", 0}, {"rewardTransactions", Json::array()}}}}));
  }
  static Json member(qint64 points, double credit) {
    return Json{{"id", "m-1"},
                {"fName", "Ana"},
                {"lName", "Reyes"},
                {"phoneNumbers", Json::array({Json{{"id", 1}, {"phone", ""}}, Json{{"id", 2}, {"phone", "5550199"}}})},
                {"customerMembership",
                 {{"customerID", "m-1"}, {"points", points}, {"prepaidAmt", credit}, {"rewardLv", {{"name", "Gold"}}}}}};
  }
  void serveMember(qint64 points, double credit) {
    cloud->reply("GET", "/api/v1/reward-customer/find", FakeReply::json(Json{{"code", 0}, {"data", member(points, credit)}}));
  }
  CardOrderMembershipPage* page() const { return top<CardOrderMembershipPage>(); }
  QString shown(const QString& key) const {
    auto* label = page()->findChild<QLabel*>(key);
    return label ? label->text() : QStringLiteral("<none>");
  }
  // Opens the page for the customer "m-1" and waits for the member.
  void openForMember(const QStringList& rights, qint64 points = 120, double credit = 35.5) {
    // A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_TRUE(openSignedIn(cardOrderStaff(701, "Robin", rights)));
    serveMember(points, credit);
    nav()->pushRoute(LandscapePosRouter::cardOrderMembershipRoute(QString("m-1")));
    ASSERT_TRUE(waitFor([&] { return page() && page()->member() != nullptr; }));
    pump();
  }
};
