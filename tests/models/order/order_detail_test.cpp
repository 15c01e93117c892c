/*
 * Checks one order line, and briefly a seat, read from JSON: defaults, amounts and display texts.
 * Most tests feed table rows through lineFrom or OrderDetail::fromJson and compare one getter per
 * row. Some texts depend on state outside the line: the scoped clock for send texts, the installed
 * catalogue and translation hook for names, and the stored language when getName is given none.
 * Tests that change such state have to put it back, because later tests in the same process would
 * see it.
 */
#include "models/order/order_detail.h"

#include <gtest/gtest.h>

#include <cmath>

#include "models/order/catalogue_names_fake.h"
#include "models/order/order_seat.h"
#include "utils/async/fake_clock.h"
#include "utils/json.h"
#include "utils/sp_utils.h"
#include "utils/translation_hook.h"

namespace {

OrderDetail::Ptr lineFrom(const char* text) { return OrderDetail::fromJson(Json::parse(text)); }

TEST(OrderDetailJson, EmptyLineDefaults) {
  const OrderDetail::Ptr line = OrderDetail::fromJson(Json::object());
  EXPECT_EQ(line->menuItemID, 0);
  EXPECT_EQ(line->quantity, 0);
  EXPECT_EQ(line->splitCount, 0);
  EXPECT_EQ(line->weight, 0.0);
  EXPECT_EQ(line->index, 0);
  EXPECT_FALSE(line->breakLine);
  EXPECT_FALSE(line->usingMembershipPrice);
  EXPECT_FALSE(line->id.has_value());
  EXPECT_FALSE(line->sendStatus.has_value());
  EXPECT_TRUE(line->modifierList.isEmpty());
  const Json written = line->toJson();
  // A line read from nothing still writes all 44 keys, so an absent originalPrice comes out as
  // null instead of being dropped. Adding or removing a written field changes this count.
  EXPECT_EQ(written.size(), 44u);
  EXPECT_TRUE(written["originalPrice"].is_null());
  EXPECT_EQ(written.begin().key(), "id");
  // end() lies one past the last key, so it is stepped back once. Together with the check on "id"
  // this pins where the key order starts and ends.
  EXPECT_EQ((--written.end()).key(), "index");

  const OrderSeat::Ptr seat = OrderSeat::fromJson(Json::object());
  EXPECT_EQ(seat->seat, 0);
  EXPECT_TRUE(seat->detailsList.isEmpty());
  EXPECT_EQ(seat->toJson().dump(), R"({"seat":0,"name":null,"updateTime":null,"detailsList":[]})");
}

TEST(OrderSeatText, SeatLabels) {
  struct Case {
    const char* json;
    const char* text;
  };
  // Seat 0 and negative seats share one label and their name is ignored. An empty name counts as a
  // missing one, so "Seat 2" gets no dangling dash.
  const Case cases[] = {
      {R"({"seat": 0, "name": "Window"})", "Shared"},
      {R"({"seat": -1})", "Shared"},
      {R"({"seat": 2, "name": "Window"})", "Seat 2 - Window"},
      {R"({"seat": 2, "name": ""})", "Seat 2"},
      {R"({"seat": 2})", "Seat 2"},
  };
  for (const Case& c : cases) EXPECT_EQ(OrderSeat::fromJson(Json::parse(c.json))->toString(), c.text) << c.json;
}

TEST(OrderDetailTests, DeletedLinesAndCombos) {
  struct Case {
    const char* json;
    bool deleted;
  };
  // Either condition deletes a line: a quantity of zero or less, or a non-empty deletedBy. An
  // empty deletedBy leaves a line with quantity 2 alive.
  const Case cases[] = {
      {R"({"quantity": 0})", true},
      {R"({"quantity": -1})", true},
      {R"({"quantity": 2, "deletedBy": ""})", false},
      {R"({"quantity": 2, "deletedBy": "Ann"})", true},
      {R"({"quantity": 1})", false},
  };
  for (const Case& c : cases) EXPECT_EQ(lineFrom(c.json)->isDeleted(), c.deleted) << c.json;

  const OrderDetail::Ptr line = lineFrom(R"({"comboDetailsList": [
      {"id": "c1", "quantity": 1}, {"id": "c2", "quantity": 2}, {"id": "c2", "quantity": 3}]})");
  // Two combo items share the id "c2"; the first in list order is returned, hence quantity 2 and
  // not 3.
  EXPECT_EQ(line->getCombo("c2")->quantity, 2);
  EXPECT_FALSE(line->getCombo("c9").has_value());
}

TEST(OrderDetailAmounts, OptionTotalsAndMemberPrice) {
  const OrderDetail::Ptr plain = lineFrom("{}");
  EXPECT_EQ(plain->modifiersTotal(), 0.0);
  EXPECT_EQ(plain->specialRequestTotal(), 0.0);
  EXPECT_EQ(plain->comboTotal(), 0.0);

  // The second special request has a price but no totalAmount, so it adds nothing and that sum
  // stays 0.75. With the options added, the price is 10 + 1.75 + 0.75 + 6.5 = 19.
  const OrderDetail::Ptr options = lineFrom(R"({"originalPrice": 10,
      "modifierList": [{"totalAmount": 1.5}, {"totalAmount": 0.25}],
      "specialRequestList": [{"totalAmount": 0.75}, {"price": 9}],
      "comboDetailsList": [{"subtotalAmount": 4}, {"subtotalAmount": 2.5}]})");
  EXPECT_DOUBLE_EQ(options->modifiersTotal(), 1.75);
  EXPECT_DOUBLE_EQ(options->specialRequestTotal(), 0.75);
  EXPECT_DOUBLE_EQ(options->comboTotal(), 6.5);
  EXPECT_DOUBLE_EQ(options->originalPriceWithOptions(), 19.0);

  struct Case {
    const char* json;
    double discount;
  };
  // The saving is (originalPrice − price ÷ splitCount) × quantity, and zero unless
  // usingMembershipPrice is set. A weight multiplies it after being cut to two decimals: (10 − 8)
  // × 3 = 6, then 6 × 1.23 = 7.38 for a weight of 1.234. Split over two checks, 10 − 8 ÷ 2 gives 6
  // for one piece.
  const Case cases[] = {
      {R"({"usingMembershipPrice": false, "originalPrice": 10, "price": 8, "splitCount": 1, "quantity": 3})", 0.0},
      {R"({"usingMembershipPrice": true, "originalPrice": 10, "price": 8, "splitCount": 1, "quantity": 3})", 6.0},
      {R"({"usingMembershipPrice": true, "originalPrice": 10, "price": 8, "splitCount": 1, "quantity": 3,
           "weight": 1.234})", 6.0 * 1.23},
      // (originalPrice − price ÷ splitCount): a line shared by two checks.
      {R"({"usingMembershipPrice": true, "originalPrice": 10, "price": 8, "splitCount": 2, "quantity": 1})", 6.0},
      // Without a split count the line counts as on one check.
      {R"({"usingMembershipPrice": true, "originalPrice": 10, "price": 8, "quantity": 3})", 6.0},
      {R"({"usingMembershipPrice": true, "originalPrice": 10, "price": 8, "splitCount": 0, "quantity": 3})", 6.0},
      // Without a regular price there is no saving to show.
      {R"({"usingMembershipPrice": true, "price": 8, "splitCount": 1, "quantity": 3})", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const double discount = lineFrom(c.json)->membershipDiscountAmount();
    // A split count of zero, given or defaulted, would turn the division into infinity, so the
    // result is checked for being finite as well as for its value.
    EXPECT_TRUE(std::isfinite(discount)) << c.json;
    EXPECT_DOUBLE_EQ(discount, c.discount) << c.json;
  }
}

TEST(OrderDetailTexts, NoteString) {
  struct Case {
    const char* json;
    const char* text;
  };
  // A price suffix appears for a positive notePrice; zero and negative prices leave the bare note.
  // The suffix brings its own leading space, so a price without a note yields text that starts
  // with a space.
  const Case cases[] = {
      {R"({"note": "no ice", "notePrice": 0})", "no ice"},
      {R"({"notePrice": 0})", ""},
      {R"({"notePrice": 1.5})", " (+$1.50)"},
      {R"({"note": "extra", "notePrice": 2})", "extra (+$2.00)"},
      {R"({"note": "x", "notePrice": -1})", "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(lineFrom(c.json)->getNoteString(), c.text) << c.json;
}

class DelaySend : public ::testing::Test {
 protected:
  // Now is 2024-05-01 12:00:00 on the local clock.
  DelaySend() : _clock(DateTime::fromFields(2024, 5, 1, 12, 0).epochMicros()), _scope(_clock) {}

  // A null status or an empty offset leaves its key out of the JSON, so the line has no value
  // there. The send time is counted from the same noon the clock is set to, and travels as ISO
  // text.
  static QString textFor(const char* status, std::optional<qint64> secondsFromNow) {
    Json json = Json::object();
    if (status) json["sendStatus"] = status;
    if (secondsFromNow) {
      json["sendTime"] = DateTime::fromFields(2024, 5, 1, 12, 0).addSeconds(*secondsFromNow).toIso().toStdString();
    }
    return OrderDetail::fromJson(json)->GetDelaySendString();
  }

  // _scope is built from _clock, so _clock must stay declared first: members are built in
  // declaration order and destroyed in reverse, which ends the scope while the clock still exists.
  FakeClock _clock;
  ScopedClock _scope;
};

TEST_F(DelaySend, SendStateTexts) {
  struct Case {
    const char* status;
    std::optional<qint64> seconds;
    const char* text;
  };
  // "hold" wins over a send time, while "sent" and "modified" show the time without a countdown.
  // For "new" the minutes left are rounded down: 5 × 60 + 59 seconds is 5 mins and 90 seconds is
  // 1. Less than a full minute, or a time already past, reads "<1". Thirteen hours ahead is 780
  // mins, with no hint that the time falls on the next day.
  const Case cases[] = {
      {"hold", std::nullopt, "Hold"},
      {"hold", 300, "Hold"},
      {"new", std::nullopt, ""},
      {nullptr, std::nullopt, ""},
      {"sent", -3600, "Sent 11:00 AM"},
      {"modified", 5, "Sent 12:00 PM"},
      {"new", 5 * 60 + 59, "12:05 PM (in 5 mins)"},
      {"new", 90, "12:01 PM (in 1 mins)"},
      {"new", 59, "12:00 PM (in <1 mins)"},
      {"new", 45, "12:00 PM (in <1 mins)"},
      {"new", -120, "11:58 AM (in <1 mins)"},
      {"new", 13 * 3600, "1:00 AM (in 780 mins)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    EXPECT_EQ(textFor(c.status, c.seconds), c.text) << (c.status ? c.status : "null") << " " << c.seconds.value_or(0);
  }
}

TEST_F(DelaySend, MinutesLeftFollowTheClock) {
  const OrderDetail::Ptr line = OrderDetail::fromJson(
      Json{{"sendStatus", "new"}, {"sendTime", DateTime::fromFields(2024, 5, 1, 12, 10).toIso().toStdString()}});
  EXPECT_EQ(line->GetDelaySendString(), "12:10 PM (in 10 mins)");
  // The clock advances in milliseconds. After 4 min 30 s, 5 min 30 s are left, shown as 5; another
  // 5 minutes leave 30 s, shown as "<1".
  _clock.advance(4 * 60 * 1000 + 30 * 1000);
  EXPECT_EQ(line->GetDelaySendString(), "12:10 PM (in 5 mins)");
  _clock.advance(5 * 60 * 1000);
  EXPECT_EQ(line->GetDelaySendString(), "12:10 PM (in <1 mins)");
}

TEST(OrderDetailTexts, NamesFromTheCatalogue) {
  const FakeCatalogueNames names;
  // Keys other than "to go" come back unchanged, so "[To Go]" proves that the hook was used. The
  // hook stays in place until it is replaced, which is why the test ends by installing nullptr.
  TranslationHook::install([](const QString& key) { return key == "to go" ? QStringLiteral("To Go") : key; });
  struct Case {
    const char* json;
    std::optional<qint64> language;
    std::optional<QString> ordersType;
    const char* text;
  };
  // The order type is put in front when the caller passes one and the line's own type differs; a
  // line without a type then shows empty brackets. A weight of zero is left out, 2 prints as
  // "2.0", and the unit comes from weightUnit, which knows just item 101 here. An open item shows
  // its stored menuItemName unless that is empty; for item 5 the stored name is ignored in favour
  // of the catalogue.
  const Case cases[] = {
      {R"({"menuItemID": 5})", 1, std::nullopt, "item5"},
      {R"({"menuItemID": 5})", 2, std::nullopt, "item5/2"},
      {R"({"menuItemID": 5, "orderType": "to go"})", 1, QStringLiteral("stay"), "[To Go] item5"},
      {R"({"menuItemID": 5, "orderType": "stay"})", 1, QStringLiteral("stay"), "item5"},
      {R"({"menuItemID": 5})", 1, QStringLiteral("stay"), "[] item5"},
      {R"({"menuItemID": 5, "orderType": "to go"})", 1, std::nullopt, "item5"},
      {R"({"menuItemID": 5, "variantID": 7})", 2, std::nullopt, "item5/2 (var7/2)"},
      {R"({"menuItemID": 101, "weight": 1.5})", 1, std::nullopt, "item101 (1.5lb)"},
      {R"({"menuItemID": 101, "weight": 2})", 1, std::nullopt, "item101 (2.0lb)"},
      {R"({"menuItemID": 101, "weight": 0})", 1, std::nullopt, "item101"},
      {R"({"menuItemID": 5, "weight": 0.75})", 1, std::nullopt, "item5 (0.75)"},
      {R"({"menuItemID": 999, "menuItemName": "Cake for Sam"})", 1, std::nullopt, "Cake for Sam"},
      {R"({"menuItemID": 999, "menuItemName": ""})", 1, std::nullopt, "item999"},
      {R"({"menuItemID": 5, "menuItemName": "Other name"})", 1, std::nullopt, "item5"},
      {R"({"menuItemID": 950})", 1, std::nullopt, "Not found Item"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(lineFrom(c.json)->getName(c.language, c.ordersType), c.text) << c.json;
  }
  TranslationHook::install(nullptr);
}

TEST(OrderDetailTexts, NamesBeforeTheCatalogueIsLoadedAndTheStoredLanguage) {
  // This check has to come before `names` is built: with no tables installed, the item and the
  // variant each fall back to the placeholder text.
  EXPECT_EQ(lineFrom(R"({"menuItemID": 5, "variantID": 1})")->getName(1), "Not found Item (Not found Item)");
  const FakeCatalogueNames names;
  SpUtil::getInstance();
  EXPECT_TRUE(SpUtil::putInt("currentLanguage", 2));
  EXPECT_EQ(lineFrom(R"({"menuItemID": 5})")->getName(), "item5/2");
  // getName() without a language looks up currentLanguage on each call, so the same JSON now gives
  // another name. The value is stored outside the test, which therefore ends on 1, the language
  // without a suffix.
  EXPECT_TRUE(SpUtil::putInt("currentLanguage", 1));
  EXPECT_EQ(lineFrom(R"({"menuItemID": 5})")->getName(), "item5");
}

}  // namespace
