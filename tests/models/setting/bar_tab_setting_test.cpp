/*
 * Pins the JSON form of a bar tab record and the three decisions computed from it: the initial
 * amount to authorise, whether a send counts as large, and how much to add later. The decisions
 * build on each other, since the incremental amount first depends on whether the send is large.
 * The computations are driven from tables of worked rows, and mode names select the rule in each.
 */
#include "models/setting/bar_tab_setting.h"

#include <gtest/gtest.h>

#include "../record_checks.h"
#include "utils/json.h"

namespace {

TEST(BarTabSetting, DefaultRecordAndKeys) {
  const BarTabSetting none = BarTabSetting::fromJson(Json::object());
  EXPECT_EQ(none, BarTabSetting{});
  EXPECT_EQ(none.toJson().dump(),
            R"({"enableBarTabPreAuthorization":false,"defaultTabName":"",)"
            R"("initailPreAuthorization":"","initailPreAuthorizationFixAmount":0.0,)"
            R"("incrementalAuthTrigger":"","incrementalAuthTriggerFixAmount":0.0,)"
            R"("incrementalAuthTriggerBufferAmount":0.0,"largeTransactionAuthTrigger":"",)"
            R"("largeTransactionAuthFixAmount":0.0,"largeTransactionAmount":0.0})");
  // The text form names the fields, not the keys.
  EXPECT_TRUE(none.toString().contains("initialAuthMode: , initialAuthAmount: 0.0"));
}

TEST(BarTabSetting, FixtureRoundTripsUnderItsOwnKeys) {
  const Json fixture = Json::parse(R"({"enableBarTabPreAuthorization": true,
      "defaultTabName": "Tab", "initailPreAuthorization": "120_percent_first",
      "initailPreAuthorizationFixAmount": 50, "incrementalAuthTrigger": "fixed_buffer",
      "incrementalAuthTriggerFixAmount": 25, "incrementalAuthTriggerBufferAmount": 10,
      "largeTransactionAuthTrigger": "fixed", "largeTransactionAuthFixAmount": 100,
      "largeTransactionAmount": 50})");
  const BarTabSetting setting = BarTabSetting::fromJson(fixture);
  // Two keys land in fields with different names: largeTransactionAuthFixAmount is the limit of
  // 100 that a send must exceed in fixed mode, and largeTransactionAmount is the 50 to add once it
  // does.
  EXPECT_EQ(setting.largeTransactionAuthTriggerAmount, 100.0);
  EXPECT_EQ(setting.largeTransactionIncrement, 50.0);
  EXPECT_EQ(setting.initialAuthMode, "120_percent_first");
  EXPECT_EQ(setting.incrementalAuthBuffer, 10.0);
  config_test::expectKeysKept(fixture, setting.toJson());
  config_test::expectValueRoundTrip<BarTabSetting>(fixture);
  // A number sent as text is refused rather than converted.
  EXPECT_THROW(BarTabSetting::fromJson(Json::parse(R"({"largeTransactionAmount": "50"})")),
               RecordError);
}

TEST(BarTabSetting, InitialPreAuthorisation) {
  struct Case {
    const char* mode;
    double fixed;
    double sendTotal;
    double expected;
  };
  // Results are whole and at least 1: a fixed 49.01 goes up to 50, a fixed 0 becomes 1, and 10.01
  // × 1.2 = 12.012 becomes 13. An unknown mode ignores the fixed 80 and gives 1.
  const Case cases[] = {
      {"fixed", 50, 12.3, 50},
      {"fixed", 49.01, 0, 50},
      {"fixed", 0, 30, 1},
      {"first", 0, 12.3, 13},
      {"first", 0, 12.0, 12},
      {"first", 0, 0.2, 1},
      {"120_percent_first", 0, 10, 12},  // 1.2 × 10 is not 12.000…1 here
      {"120_percent_first", 0, 10.01, 13},
      {"other", 80, 30, 1},
      {"", 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const BarTabSetting setting{.initialAuthMode = c.mode, .initialAuthAmount = c.fixed};
    EXPECT_EQ(setting.initialPreAuthAmount(c.sendTotal), c.expected)
        << c.mode << " " << c.sendTotal;
  }
}

TEST(BarTabSetting, LargeTransactions) {
  struct Case {
    const char* mode;
    double sendTotal;
    bool large;
  };
  const BarTabSetting base{.incrementalAuthIncrement = 25,
                           .largeTransactionAuthTriggerAmount = 100};
  // The limit is exclusive, and the mode picks it: 100 for fixed, the increment of 25 for
  // inc_fixed, and 2 × 25 = 50 for twice_inc_fixed. Mode names are case-sensitive, so Fixed is not
  // large even at 1000.
  for (const Case& c :
       {Case{"fixed", 100, false}, Case{"fixed", 100.01, true}, Case{"inc_fixed", 25, false},
        Case{"inc_fixed", 26, true}, Case{"twice_inc_fixed", 50, false},
        Case{"twice_inc_fixed", 51, true}, Case{"", 1000, false}, Case{"Fixed", 1000, false}}) {
    const BarTabSetting setting =
        base.copyWith([&](BarTabSetting& s) { s.largeTransactionAuthMode = c.mode; });
    EXPECT_EQ(setting.isLargeTransaction(c.sendTotal), c.large) << c.mode << " " << c.sendTotal;
  }
}

TEST(BarTabSetting, IncrementalAuthorisation) {
  struct Case {
    const char* incremental;
    const char* large;
    double sendTotal;
    double orderTotal;
    double authorized;
    double expected;
  };
  // The large check on the send total takes precedence. 150 exceeds 100, so 49.5 is rounded up to
  // 50 and the excess is not used; at 90 the excess rule applies, 400 - 60 = 340. In the last row
  // 30 exceeds the increment of 25, so 50 is due although the order total is 0.
  const Case cases[] = {
      {"excess", "", 10, 80.4, 60, 21},  // 20.40 up to 21
      {"excess", "", 10, 50, 60, 0},     // already covered
      {"fixed", "", 10, 1, 60, 25},      // any positive total
      {"fixed", "", 0, 0, 0, 0},
      {"fixed_buffer", "", 10, 70, 60, 0},  // within the buffer of 10
      {"fixed_buffer", "", 10, 70.01, 60, 25},
      {"none", "", 10, 500, 0, 0},
      {"excess", "fixed", 150, 400, 60, 50},  // large: the large increment instead
      {"excess", "fixed", 90, 400, 60, 340},
      {"", "inc_fixed", 30, 0, 0, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.incremental);
    const BarTabSetting setting{.incrementalAuthMode = c.incremental,
                                .incrementalAuthIncrement = 25,
                                .incrementalAuthBuffer = 10,
                                .largeTransactionAuthMode = c.large,
                                .largeTransactionAuthTriggerAmount = 100,
                                .largeTransactionIncrement = 49.5};
    EXPECT_EQ(setting.incrementalAuthAmount(c.sendTotal, c.orderTotal, c.authorized), c.expected)
        << c.incremental << "/" << c.large << " " << c.sendTotal << " " << c.orderTotal;
  }
}

}  // namespace
