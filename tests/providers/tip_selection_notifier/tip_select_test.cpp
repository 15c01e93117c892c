/*
 * Checks which tips are offered for an amount and an order type, first through the static
 * suggestion functions and then through the provider. Small builders make a general setting and
 * suggestions for given order types, and texts() turns a result into short strings that the tables
 * compare. A suggestion that names the order type replaces the general choices, while the general
 * threshold still decides between percentages and fixed amounts. The fixture sets up the providers
 * and the store data, so the provider tests depend on the current order and on teardown clearing
 * both.
 */
#include "providers/tip_selection_notifier/tip_select.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "models/store/data/data.h"
#include "providers/order_provider/taking_order.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "utils/async/providers.h"
#include "utils/json.h"

namespace {

// A choice as the rows write it: "18%=6.00*" is 18 % giving 6.00, the default; "$2.00" a
// fixed amount. The list's order gives the indexes.
QStringList texts(const QList<TipSelection>& choices) {
  QStringList out;
  for (qsizetype i = 0; i < choices.size(); ++i) {
    const TipSelection& c = choices[i];
    EXPECT_EQ(c.index, i) << "choices are numbered in list order";
    QString text = c.percentage ? QString::number(*c.percentage) + QStringLiteral("%=") : QStringLiteral("$");
    text += QString::number(c.tip, 'f', 2);
    // Rounded to cents, not only printed so.
    EXPECT_DOUBLE_EQ(c.tip, std::round(c.tip * 100) / 100) << text.toStdString();
    if (c.isDefault) text += QLatin1Char('*');
    out.append(text);
  }
  return out;
}

// Default indexes count slots from 1, unlike the choices' own index, which starts at 0. Percentage
// default 2 therefore marks 18% and amount default 1 marks $1.00. Many expected lists below are
// worked from these numbers, so a change here shifts them.
TipsSetting general() {
  TipsSetting s;
  s.tipsThreshold = 20;
  s.tip1Perc = 15;
  s.tip2Perc = 18;
  s.tip3Perc = 20;
  s.tip4Perc = 25;
  s.tip1Amt = 1;
  s.tip2Amt = 2;
  s.tip3Amt = 3;
  s.tip4Amt = 4;
  s.defaultTipPercIndex = 2;
  s.defaultTipAmtIndex = 1;
  return s;
}

// A percentage given as nullopt is a slot the store left unfilled. The amounts are fixed at 5 to 8
// with slot 4 as default, so "$8.00*" shows that a suggestion's own amounts were used and not the
// general 1 to 4. Without defaultPerc no percentage is marked.
std::shared_ptr<SpecificTipSuggestion> own(QList<qint64> orderTypeIds, std::optional<double> p1, std::optional<double> p2,
                                           std::optional<double> p3, std::optional<double> p4,
                                           std::optional<qint64> defaultPerc = std::nullopt) {
  auto s = std::make_shared<SpecificTipSuggestion>();
  s->orderTypeIds = std::move(orderTypeIds);
  s->tip1Perc = p1;
  s->tip2Perc = p2;
  s->tip3Perc = p3;
  s->tip4Perc = p4;
  s->tip1Amt = 5;
  s->tip2Amt = 6;
  s->tip3Amt = 7;
  s->tip4Amt = 8;
  s->defaultTipPercIndex = defaultPerc;
  s->defaultTipAmtIndex = 4;
  return s;
}

// Takes the setting by value, so the change reaches only the returned copy. The copy still shares
// its suggestion objects through their pointers, so a row must not alter toGo here; a row that
// needs another suggestion builds one with own().
TipsSetting with(TipsSetting s, const std::function<void(TipsSetting&)>& change) {
  change(s);
  return s;
}

TipsSetting withOwn(QList<std::shared_ptr<SpecificTipSuggestion>> suggestions) {
  return with(general(), [&](TipsSetting& s) { s.specificTipSuggestionList = std::move(suggestions); });
}

const std::shared_ptr<SpecificTipSuggestion> toGo = own({3}, 10, 12, std::nullopt, 30, 2);

TEST(TipSelect, SuggestionsForAnAmount) {
  // Every ordering comparison with NaN is false, so a test written as "amount < threshold" would
  // send it to the percentages. The row below expects the fixed amounts.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    const char* name;
    TipsSetting setting;
    std::optional<QString> orderType;
    double amount;
    QStringList choices;
  };
  // A default belongs to its slot, not to its place in the list: with slot 2 at 0 and default 3,
  // 20% is the second choice and still carries the mark. Rounding must allow for binary fractions:
  // 1.005 is stored slightly below its decimal value, so multiplying by 100 and rounding would
  // give 1.00 where $1.01 is expected. Zero amounts stay in the general list, but zero percentages
  // drop out.
  const QList<Row> rows = {
      {"amount at the threshold: percentages", general(), std::nullopt, 20, {"15%=3.00", "18%=3.60*", "20%=4.00", "25%=5.00"}},
      {"just below the threshold: the four amounts", general(), std::nullopt, 19.99, {"$1.00*", "$2.00", "$3.00", "$4.00"}},
      {"an amount that is not a number is below it", general(), std::nullopt, nan, {"$1.00*", "$2.00", "$3.00", "$4.00"}},
      {"a 0 slot is left out and the default follows its slot",
       with(general(), [](TipsSetting& s) { s.tip2Perc = 0; s.tip3Perc = 20; s.defaultTipPercIndex = 3; }),
       std::nullopt, 100, {"15%=15.00", "20%=20.00*", "25%=25.00"}},
      {"negative percentages are left out", with(general(), [](TipsSetting& s) { s.tip1Perc = -5; }), std::nullopt, 100,
       {"18%=18.00*", "20%=20.00", "25%=25.00"}},
      {"no percentage above 0: no choice", with(general(), [](TipsSetting& s) { s.tip1Perc = s.tip2Perc = s.tip3Perc = s.tip4Perc = 0; }),
       std::nullopt, 50, {}},
      {"amounts always four, zeros too", with(general(), [](TipsSetting& s) { s.tip2Amt = 0; }), std::nullopt, 5,
       {"$1.00*", "$0.00", "$3.00", "$4.00"}},
      {"no default amount", with(general(), [](TipsSetting& s) { s.defaultTipAmtIndex = std::nullopt; }), std::nullopt, 5,
       {"$1.00", "$2.00", "$3.00", "$4.00"}},
      {"a default outside the slots marks nothing", with(general(), [](TipsSetting& s) { s.defaultTipPercIndex = 5; }),
       std::nullopt, 40, {"15%=6.00", "18%=7.20", "20%=8.00", "25%=10.00"}},
      {"18% of 33.33 is 6.00", with(general(), [](TipsSetting& s) { s.tip1Perc = 18; s.tip2Perc = s.tip3Perc = s.tip4Perc = 0; }),
       std::nullopt, 33.33, {"18%=6.00"}},
      {"half a cent rounds up", with(general(), [](TipsSetting& s) { s.tip1Perc = 10; s.tip2Perc = s.tip3Perc = s.tip4Perc = 0; }),
       std::nullopt, 20.05, {"10%=2.01"}},
      {"amounts are rounded to cents", with(general(), [](TipsSetting& s) { s.tip1Amt = 1.005; s.tip2Amt = 2.499; }),
       std::nullopt, 1, {"$1.01*", "$2.50", "$3.00", "$4.00"}},
      {"a stay order without a suggestion of its own", withOwn({toGo}), "stay", 50,
       {"15%=7.50", "18%=9.00*", "20%=10.00", "25%=12.50"}},
      {"a to go order gets its own percentages", withOwn({toGo}), "to go", 50, {"10%=5.00", "12%=6.00*", "30%=15.00"}},
      {"its own amounts below the threshold", withOwn({toGo}), "to go", 10, {"$5.00", "$6.00", "$7.00", "$8.00*"}},
      {"its own percentages all 0: an empty list, not the general one", withOwn({own({3}, 0, 0, 0, 0)}), "to go", 50, {}},
      {"its own negative percentage is left out", withOwn({own({3}, -10, 12, 0, std::nullopt, 1)}), "to go", 50,
       {"12%=6.00"}},
      {"its missing amount is left out",
       withOwn({[] { auto s = own({3}, 10, 0, 0, 0); s->tip2Amt = std::nullopt; s->defaultTipAmtIndex = 3; return s; }()}),
       "to go", 10, {"$5.00", "$7.00*", "$8.00"}},
      {"the first suggestion that names the type", withOwn({own({1, 2}, 5, 0, 0, 0), own({2, 3}, 7, 0, 0, 0), toGo}),
       "to go", 100, {"7%=7.00"}},
      {"without an order type the suggestions are not read", withOwn({own({0, 1, 2, 3, 4, 5, 6}, 7, 0, 0, 0)}),
       std::nullopt, 100, {"15%=15.00", "18%=18.00*", "20%=20.00", "25%=25.00"}},
      {"the empty type is order type 0", withOwn({own({0}, 7, 0, 0, 0)}), "", 100, {"7%=7.00"}},
      {"an unknown type never matches", withOwn({own({-1, 0, 1, 2, 3, 4, 5, 6}, 7, 0, 0, 0)}), "online", 100,
       {"15%=15.00", "18%=18.00*", "20%=20.00", "25%=25.00"}},
      {"types match exactly", withOwn({own({3}, 7, 0, 0, 0)}), "To Go", 100,
       {"15%=15.00", "18%=18.00*", "20%=20.00", "25%=25.00"}},
      {"the general threshold decides for a suggestion too", with(withOwn({toGo}), [](TipsSetting& s) { s.tipsThreshold = 60; }),
       "to go", 50, {"$5.00", "$6.00", "$7.00", "$8.00*"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(texts(TipSelect::suggest(row.setting, row.orderType, row.amount)), row.choices);
  }
}

// No value and an empty list mean different things. No value says that no suggestion names the
// type, and suggest() then uses the general choices; an empty list says one does but offers no
// percentage above 0, and suggest() returns it as it is.
TEST(TipSelect, SuggestionOfTheOrderTypeOrNone) {
  EXPECT_EQ(TipSelect::suggestByOrderType(general(), "to go", 50), std::nullopt) << "no suggestions at all";
  EXPECT_EQ(TipSelect::suggestByOrderType(withOwn({toGo}), "stay", 50), std::nullopt);
  EXPECT_EQ(TipSelect::suggestByOrderType(withOwn({toGo}), std::nullopt, 50), std::nullopt);
  const auto empty = TipSelect::suggestByOrderType(withOwn({own({3}, 0, 0, 0, 0)}), "to go", 50);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->isEmpty());
}

// Two lists that differ only in which choice is the default compare equal. That is why the tables
// compare texts(), where the mark is a star, and not the choices themselves.
TEST(TipSelect, EqualityLeavesTheDefaultMarkOut) {
  const TipSelection a{.percentage = 18, .tip = 3.6, .index = 1, .isDefault = true};
  EXPECT_EQ(a, (TipSelection{.percentage = 18, .tip = 3.6, .index = 1, .isDefault = false}));
  EXPECT_NE(a, (TipSelection{.percentage = 18, .tip = 3.6, .index = 2, .isDefault = true}));
  EXPECT_NE(a, (TipSelection{.percentage = std::nullopt, .tip = 3.6, .index = 1, .isDefault = true}));
  EXPECT_NE(a, (TipSelection{.percentage = 18, .tip = 3.61, .index = 1, .isDefault = true}));
}

// The provider's state, from the store data in use and the current order.
class TipSelectProviderTest : public ::testing::Test {
 protected:
  // The store data is set through a static call and would carry over into later tests, so TearDown
  // puts it back to null and resets the providers again.
  void SetUp() override {
    Providers::reset();
    TakingOrder::defineProviders();
    OrderService::defineProvider();
    TipSelect::defineProvider();
    auto data = std::make_shared<Data>();
    data->tipsSetting = withOwn({toGo});
    DataService::setStoreData(data);
  }
  void TearDown() override {
    DataService::setStoreData(nullptr);
    Providers::reset();
  }

  // With tax and discount at 0 the expected tips follow from the subtotal alone: 50 for a to go
  // order gives 10%=5.00.
  static Order::Ptr order(const char* id, const char* type, double subtotal) {
    return Order::fromJson(Json{{"id", id},
                                {"orderStatus", "open"},
                                {"orderType", type},
                                {"seatList", Json::array()},
                                {"paymentList", Json::array()},
                                {"subtotalAmount", subtotal},
                                {"totalTaxAmount", 0.0},
                                {"orderDiscountAmount", 0.0}});
  }
};

TEST_F(TipSelectProviderTest, StateIsForTheOrderOnScreenElseTheOrderServices) {
  // The failed read must leave nothing behind that blocks a later one: the next read, once the
  // order service holds an order, has to succeed.
  EXPECT_THROW(TipSelect::read(), TipSelectError) << "no order anywhere";

  OrderService::read()->setState(order("o1", "stay", 10));
  EXPECT_EQ(texts(TipSelect::read()->state()), (QStringList{"$1.00*", "$2.00", "$3.00", "$4.00"}));

  // The order service still holds o1, so the to go choices show that the order on screen comes
  // first.
  TakingOrder::read()->updateState(order("o2", "to go", 50));
  EXPECT_EQ(texts(TipSelect::read()->state()), (QStringList{"10%=5.00", "12%=6.00*", "30%=15.00"}))
      << "made anew for the next reader";

  {
    // The watch lasts until the end of this block. While it is held, a new current order does not
    // replace the provider object, so both reads return the same pointer.
    const ProviderWatch watch = Providers::watch(TipSelect::providerName, nullptr, [] {});
    const std::shared_ptr<TipSelect> watched = TipSelect::read();
    TakingOrder::read()->updateState(order("o3", "stay", 100));
    EXPECT_EQ(TipSelect::read(), watched) << "kept while watched";
  }
  // With the watch gone, the state is that of o3. A stay order has no suggestion of its own here,
  // so 100 gives the general 15%=15.00.
  EXPECT_EQ(texts(TipSelect::read()->state()), (QStringList{"15%=15.00", "18%=18.00*", "20%=20.00", "25%=25.00"}));
}

TEST_F(TipSelectProviderTest, NoStoreDataOrTipsSettingIsAnError) {
  // An order is in place first, so that the read below fails for the missing tips setting and not
  // for a missing order.
  TakingOrder::read()->updateState(order("o1", "stay", 10));
  // Store data that exists without a tips setting is tried first, then no store data at all; both
  // must end in the same error type.
  DataService::setStoreData(std::make_shared<Data>());
  EXPECT_THROW(TipSelect::getTipsSuggestion("stay", 10), TipSelectError);
  EXPECT_THROW(TipSelect::getTipsSuggestionByOrderType("stay", 10), TipSelectError);
  EXPECT_THROW(TipSelect::read(), TipSelectError);
  DataService::setStoreData(nullptr);
  EXPECT_THROW(TipSelect::getTipsSuggestion(std::nullopt, 10), TipSelectError);

  auto data = std::make_shared<Data>();
  data->tipsSetting = general();
  DataService::setStoreData(data);
  EXPECT_EQ(texts(TipSelect::getTipsSuggestion("stay", 40)), (QStringList{"15%=6.00", "18%=7.20*", "20%=8.00", "25%=10.00"}));
  // A tips setting without suggestions is no error for this call: it answers with no value, while
  // the call above gives the general choices, such as 18% of 40 as 7.20.
  EXPECT_EQ(TipSelect::getTipsSuggestionByOrderType("stay", 40), std::nullopt);
}

}  // namespace
