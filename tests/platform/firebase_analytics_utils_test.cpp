/*
 * Checks what the analytics and crash report helpers send to the installed AnalyticsSink, and what
 * they do when none is installed. Each test runs on a temporary preferences store, from which the
 * helpers read the terminal and branch they name in their reports. Failures are seen through an
 * ErrorLog callback that collects lines in the fixture, and successes through a
 * RecordingAnalyticsSink local to the test.
 */
#include "platform/firebase_analytics_utils.h"

#include <gtest/gtest.h>

#include "local_storage/local_storage.h"
#include "platform/analytics_sink.h"
#include "utils/error_log.h"
#include "utils/json.h"
#include "utils/temp_store_test_base.h"

namespace {

class AnalyticsTest : public TempStoreTestBase {
 protected:
  void SetUp() override {
    TempStoreTestBase::SetUp();
    SpUtil::getInstance();
    ErrorLog::install([this](const QString& line) { errorLines << line; });
  }
  // Undoes SetUp in reverse. The log callback holds this fixture's pointer and the sink was a
  // local of the finished test body, so both must be unhooked before anything else can report
  // through them.
  void TearDown() override {
    ErrorLog::install({});
    AnalyticsSink::install(nullptr);
    TempStoreTestBase::TearDown();
  }
  void forget() override {
    SpUtil::resetForTesting();
    LocalStorage::resetForTesting();
  }
  QStringList errorLines;
};

// One order line with a promotion and two modifiers, the second one free of charge.
const Json kLine = Json::parse(R"({"id": 77, "menuItemName": "Pho", "menuName": "Lunch", "variantName": "Large",
  "totalAmount": 12.5, "quantity": 2, "promotionList": [{"name": "Happy hour"}],
  "modifierList": [{"name": "Extra beef", "totalAmount": 3.0, "quantity": 1}, {"name": "No onion", "totalAmount": 0.0, "quantity": 1}]})");

TEST_F(AnalyticsTest, WithoutABackEndEachCallWritesOneErrorLine) {
  // Nothing pumps the event loop before the lines are counted, so the two tasks must have failed
  // and logged by the time the calls return.
  auto a = FirebaseAnalyticsUtils::logScreenView("MenuPage");
  auto b = FirebaseAnalyticsUtils::logTab("DeviceTab");
  FirebaseAnalyticsUtils::selectItem(kLine);
  FirebaseAnalyticsUtils::removeItem(kLine);
  FirebaseAnalyticsUtils::logBeginCheckout(Json{{"seatList", Json::array({Json{{"detailsList", Json::array({kLine})}}})}});
  FirebaseAnalyticsUtils::logPurchase(Json::object());
  const QStringList prefixes{"logScreenView", "logTab", "selectItem", "removeItem", "logBeginCheckout", "logPurchase"};
  // ASSERT, because the loop below indexes errorLines by the positions in prefixes.
  ASSERT_EQ(errorLines.size(), prefixes.size());
  for (qsizetype i = 0; i < prefixes.size(); ++i)
    EXPECT_TRUE(errorLines[i].startsWith("Firebase Analytics Failed - " + prefixes[i] + ": ")) << errorLines[i].toStdString();
  // The screen and the tab are named, so that the store server's log still tells them apart.
  EXPECT_TRUE(errorLines[0].endsWith(" (MenuPage)")) << errorLines[0].toStdString();
  EXPECT_TRUE(errorLines[1].endsWith(" (DeviceTab)")) << errorLines[1].toStdString();
}

TEST_F(AnalyticsTest, CrashReportFailsQuietlyWithoutABackEndAndNamesTheTerminalWithOne) {
  bool failed = false;
  auto attempt = [](bool* f) -> QCoro::Task<> {
    try {
      co_await FirebaseCrashlyticsUtils::recordError("boom");
    } catch (const std::exception&) {
      *f = true;
    }
  }(&failed);
  // An error report that fails must not write to the error log, unlike the event calls above.
  EXPECT_TRUE(failed);
  EXPECT_TRUE(errorLines.isEmpty());
  EXPECT_THROW(FirebaseCrashlyticsUtils::log("x"), std::runtime_error);

  RecordingAnalyticsSink sink;
  AnalyticsSink::install(&sink);
  EXPECT_TRUE(LocalStorage::setTerminalName("Front 1"));
  EXPECT_TRUE(LocalStorage::setBranchId("b1"));
  // The branch is stored without an id, so the b1 in the expected text comes from setBranchId and
  // Main St from this object.
  EXPECT_TRUE(LocalStorage::setBranch(Branch{.name = "Main St"}));
  auto ok = FirebaseCrashlyticsUtils::recordError("Send New to Kitchen Failed - orderId: 9");
  ASSERT_EQ(sink.errors.size(), 1);
  EXPECT_EQ(sink.errors[0], "T(Front 1), Branch(Main St, b1), Send New to Kitchen Failed - orderId: 9");
}

TEST_F(AnalyticsTest, CheckoutItemsCarryPromotionAndModifiers) {
  RecordingAnalyticsSink sink;
  AnalyticsSink::install(&sink);
  EXPECT_TRUE(LocalStorage::setBranchId("b9"));
  // Two seats with one line each: taking both would give two items, and the test expects one.
  const Json order = {{"seatList", Json::array({Json{{"detailsList", Json::array({kLine})}}, Json{{"detailsList", Json::array({kLine})}}})}};
  FirebaseAnalyticsUtils::logBeginCheckout(order);
  FirebaseAnalyticsUtils::selectItem(kLine);
  ASSERT_EQ(sink.events.size(), 2);
  const Json items = sink.events[0].parameters["items"];
  ASSERT_EQ(items.size(), 1u) << "only the first seat's lines";
  const Json item = items[0];
  // The numeric id 77 is sent as text.
  EXPECT_EQ(item["itemId"], "77");
  EXPECT_EQ(item["locationId"], "b9");
  EXPECT_EQ(item["promotionName"], "Happy hour");
  // Modifiers are flattened into numbered keys that count from 1, so the second entry of
  // modifierList, No onion, is modifier2.
  EXPECT_EQ(item["parameters"]["modifier2Name"], "No onion");
  EXPECT_EQ(item["parameters"]["modifier1Total"], 3.0);
  EXPECT_FALSE(sink.events[1].parameters["items"][0].contains("promotionName")) << "select items carry no promotion";
  EXPECT_TRUE(errorLines.isEmpty());
}

}  // namespace
