/*
 * Gives the tests of the customer-facing display a common fixture and common sample data. The
 * fixture resets language, scale and screen layout before each test, and its helpers process
 * pending events and read label texts. The sample order is plain JSON, which tests copy, alter and
 * wrap in a route message. Its amounts are quoted as literal texts in the tests, so a changed
 * number here has to be changed there as well.
 */
#pragma once

#include <QCoreApplication>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/presentation_display.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "utils/json.h"

// The presentation display on its design canvas (1280 × 720), with a second screen attached.
class SecondaryScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test compares texts that
    // were not loaded.
    ASSERT_TRUE(Translations::instance().load());
    Translations::instance().setLocale("en_US");
    // Screen and design size are equal, which gives a scale of 1: a length of 45 in the design is
    // 45 pixels.
    ScreenUtil::init(QSizeF(1280, 720), QSizeF(1280, 720));
    PresentationDisplay::setScreenSource([] { return QList<QRect>{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 720)}; });
  }
  void TearDown() override { PresentationDisplay::setScreenSource({}); }

 public:
  // Several rounds, because handling one event, such as a layout request, can post further ones.
  // It is public so that free helper functions outside the fixture can call it.
  static void pump() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

 protected:

  // The texts of the labels of that name under the widget, in layout order.
  static QStringList texts(QWidget* root, const QString& name) {
    QStringList out;
    for (QLabel* label : root->findChildren<QLabel*>(name)) out.append(label->text());
    return out;
  }
};

// A sample order in the store server's form: two seats, a break line, a member-price line, a
// combo with ordered modifiers, a modifier's own request, order-level reductions and fees.
inline Json sampleOrder() {
  // Carries one of each kind of entry a line can have. The subtotal covers both pieces: 2 x 12.5 =
  // 25.0.
  const Json burger = {
      {"id", "d-1"},
      {"quantity", 2},
      {"displayName", "Harbour Burger"},
      {"note", "no onions"},
      {"notePrice", 0.5},
      {"subtotalAmount", 25.0},
      {"price", 12.5},
      {"splitCount", 1},
      {"modifierList",
       Json::array({{{"displayName", "Extra Cheese"},
                     {"specialRequestList", Json::array({{{"displayName", "On the side"}}})}}})},
      {"specialRequestList", Json::array({{{"displayName", "Well done"}}})},
      {"promotionList", Json::array({{{"name", "Lunch Deal"}, {"amount", 2.0}}})},
      {"discountList", Json::array({{{"name", "Staff 10%"}, {"amount", 1.25}}})}};
  const Json breakLine = {{"id", "d-2"}, {"quantity", 1}, {"displayName", "----"}, {"breakLine", true}};
  const Json member = {{"id", "d-3"},
                       {"quantity", 1},
                       {"displayName", "Garden Salad"},
                       {"usingMembershipPrice", true},
                       {"originalPrice", 9.0},
                       {"price", 7.5},
                       {"splitCount", 1},
                       {"subtotalAmount", 7.5}};
  // The indices are out of order and one is absent on purpose, so that sorting changes the
  // sequence.
  const Json combo = {
      {"id", "d-4"},
      {"quantity", 1},
      {"displayName", "Family Box"},
      {"subtotalAmount", 30.0},
      {"comboDetailsList",
       Json::array({{{"displayName", "Fries"},
                     {"modifierList", Json::array({{{"displayName", "Salt"}, {"orderIndex", 3}},
                                                   {{"displayName", "Pepper"}},
                                                   {{"displayName", "Vinegar"}, {"orderIndex", 1}}})},
                     {"specialRequestList", Json::array({{{"displayName", "Crispy"}}})}}})}};
  // The subtotal before discounts is the sum of the lines, 25.0 + 7.5 + 30.0 = 62.5. The total is
  // not a sum of the other amounts; it shows that the figure is taken as sent, and it is large
  // enough to need a thousands separator.
  return Json{{"id", "o-1"},
              {"orderNumber", "A-107"},
              {"seatList", Json::array({{{"seat", 1}, {"detailsList", Json::array({burger, breakLine})}},
                                        {{"seat", 2}, {"detailsList", Json::array({member, combo})}}})},
              {"discountList", Json::array({{{"name", "Happy Hour"}, {"amount", 3.0}}})},
              {"promotionList", Json::array({{{"name", "Spring Promo"}, {"amount", 1.5}}})},
              {"surchargeList", Json::array({{{"name", "Card Fee"}, {"amount", 0.75}}})},
              {"taxList", Json::array({{{"name", "State Tax"}, {"amount", 4.12}}, {{"amount", 0.3}}})},
              {"serviceChargeAmount", 2.0},
              {"gratutityAmount", 0.0},
              {"deliveryFee", 0.0},
              {"tipsAmount", 5.0},
              {"preDiscountSubtotalAmount", 62.5},
              {"totalAmount", 1234.56}};
}

inline Json orderMessage(Json order, const QString& themeColor, bool discountsBeforeSubtotal = false,
                         Json ads = Json::array()) {
  return Json{{"routeName", "order"},
              {"data",
               {{"order", std::move(order)},
                {"adImageUrls", std::move(ads)},
                {"themeColor", themeColor.toStdString()},
                {"displayDiscountBeforeSubtotal", discountsBeforeSubtotal}}}};
}
