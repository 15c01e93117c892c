/*
 * Checks two small print settings and the static rule that decides whether accepting an order
 * prints a sales receipt. Both records read a missing flag as false and write it back as false,
 * not null. The rule takes two platform flags and three optional settings, and the case table
 * shows which setting decides when several are present.
 */
#include "models/setting/third_party_order_setting.h"

#include <gtest/gtest.h>

#include "../record_checks.h"
#include "utils/json.h"

namespace {

TEST(ThirdPartyOrderSetting, ReadersAndWriters) {
  EXPECT_EQ(ThirdPartyOrderSetting::fromJson(Json::object()), ThirdPartyOrderSetting{});
  EXPECT_EQ(ThirdPartyOrderSetting{}.toJson().dump(),
            R"({"autoPrintSalesReceipts":false,"autoPrintReceipt":false})");
  EXPECT_EQ(BrelmOnlineOrderSetting::fromJson(Json::object()).toJson().dump(),
            R"({"autoPrintReceipt":false})");
  config_test::expectValueRoundTrip<ThirdPartyOrderSetting>(
      Json::parse(R"({"autoPrintSalesReceipts": true, "autoPrintReceipt": false})"));
  config_test::expectValueRoundTrip<BrelmOnlineOrderSetting>(
      Json::parse(R"({"autoPrintReceipt": true})"));
  EXPECT_THROW(ThirdPartyOrderSetting::fromJson(Json::parse(R"({"autoPrintReceipt": 1})")),
               RecordError);
}

TEST(ThirdPartyOrderSetting, PrintOnAccept) {
  using TP = ThirdPartyOrderSetting;
  // An absent setting and one with both flags false are different inputs: the first lets the rule
  // move on to the online setting, the second stops it.
  const std::optional<TP> none;
  const std::optional<TP> off = TP{};
  const std::optional<TP> sales = TP{.autoPrintSalesReceipts = true};
  const std::optional<TP> receipt = TP{.autoPrintReceipt = true};
  const std::optional<BrelmOnlineOrderSetting> onlineOn =
      BrelmOnlineOrderSetting{.autoPrintReceipt = true};
  const std::optional<BrelmOnlineOrderSetting> onlineOff = BrelmOnlineOrderSetting{};
  struct Case {
    const char* what;
    bool thirdParty;
    bool own;
    std::optional<TP> deliverect;
    std::optional<BrelmOnlineOrderSetting> online;
    std::optional<TP> brelm;
    bool prints;
  };
  // For outside orders a present deliverect setting decides alone, so the second case prints
  // nothing although online is on; online counts only when deliverect is absent. For own-platform
  // orders the brelm setting decides alone, and its autoPrintReceipt flag is enough. With neither
  // platform, three settings that are on still print nothing.
  const Case cases[] = {
      {"outside, deliverect on", true, false, sales, onlineOff, none, true},
      {"outside, deliverect off wins over online", true, false, off, onlineOn, receipt, false},
      {"outside, no deliverect, online on", true, false, none, onlineOn, none, true},
      {"outside, nothing", true, false, none, std::nullopt, receipt, false},
      {"own platform, brelm on", false, true, off, onlineOff, receipt, true},
      {"own platform, brelm off", false, true, sales, onlineOn, off, false},
      {"own platform, no brelm", false, true, sales, onlineOn, none, false},
      {"neither platform", false, false, sales, onlineOn, sales, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TP::printsSalesReceiptOnAccept(c.thirdParty, c.own, c.deliverect, c.online, c.brelm),
              c.prints)
        << c.what;
  }
}

}  // namespace
