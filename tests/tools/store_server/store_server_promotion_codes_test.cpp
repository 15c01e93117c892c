// Promotion codes on the local store server: the store file's codes, each with its offer, taken
// off the held order's lines before tax; a code the store does not have is refused, and taking
// the code off prices the order as before.
#include "store_server_test_support.h"

#include <QTemporaryDir>

using namespace store_server_test;

namespace {

class StoreServerPromotionCodesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.isValid() && files.isValid());
    const QString store = writeStore(files.path(), [](Json& d) {
      d["promotionCodes"] = Json::array({{{"code", "SAVE10"}, {"name", "Ten off"}, {"rate", 0.1}},
                                         {{"code", "FIVE"}, {"name", "Five off"}, {"amount", 5.0}}});
    });
    server = std::make_unique<LocalServer>(data.path(), testKey(), QString(), store);
    // Spring Rolls 6.95 and Scallion Pancake 7.25, sales tax 8.875 %: 15.46.
    ASSERT_EQ(server->call("POST", "/api/order?order_type=to%20go&staff=Manager", QByteArray()).status, 200);
    for (const int item : {1001, 1003})
      ASSERT_EQ(server->call("POST", "/v3/details", Json{{"itemId", item}, {"quantity", 1}, {"menuId", 1}}).status, 200);
  }
  Json held() { return server->call("GET", "/api/order", QByteArray()).json(); }

  QTemporaryDir data, files;
  std::unique_ptr<LocalServer> server;
};

TEST_F(StoreServerPromotionCodesTest, ACodeOfTheStoreRepricesTheHeldOrderAndOnlyThatOne) {
  ASSERT_DOUBLE_EQ(money(held(), "totalAmount"), 15.46);
  EXPECT_FALSE(server->call("GET", "/api/data", QByteArray()).json().contains("promotionCodes")) << "not served";

  struct Row {
    const char* code;
    double off;
    double total;
  };
  // 14.20 less 1.42 is 12.78, and 1.13 tax; 14.20 less 5.00 is 9.20, and 0.82 tax.
  for (const Row& row : {Row{"SAVE10", 1.42, 13.91}, Row{"FIVE", 5.0, 10.02}}) {
    SCOPED_TRACE(row.code);
    const Answer applied = server->call("POST", QStringLiteral("/v2/promotion?code=") + row.code, QByteArray());
    ASSERT_EQ(applied.status, 200) << applied.text().toStdString();
    const Json order = applied.json();
    EXPECT_EQ(order["promotionCode"], row.code);
    ASSERT_EQ(order["promotionList"].size(), 1u) << "a new code replaces the last";
    EXPECT_DOUBLE_EQ(money(order["promotionList"][0], "amount"), row.off);
    EXPECT_DOUBLE_EQ(money(order, "totalAmount"), row.total);
    EXPECT_EQ(held(), order) << "kept as answered";
  }

  for (const char* code : {"save10", "WRONG", ""}) {
    SCOPED_TRACE(code);
    const Answer refused = server->call("POST", QStringLiteral("/v2/promotion?code=") + code, QByteArray());
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.text(), "This code is not valid");
    EXPECT_EQ(held()["promotionCode"], "FIVE") << "the order keeps its code";
  }

  const Answer removed = server->call("DELETE", "/v2/promotion", QByteArray());
  ASSERT_EQ(removed.status, 200);
  EXPECT_TRUE(removed.json()["promotionCode"].is_null());
  EXPECT_DOUBLE_EQ(money(removed.json(), "totalAmount"), 15.46);
  EXPECT_EQ(server->call("DELETE", "/v2/promotion", QByteArray()).status, 200) << "an order without a code stays as it is";

  // Another terminal's order is not this terminal's to change; nor is a paid one.
  EXPECT_EQ(server->call("POST", "/v2/promotion?code=SAVE10", QByteArray(), QStringLiteral("pos-C")).status, 400);
  ASSERT_EQ(server->call("POST", "/v2/payment/cash?paid_amount=20", QByteArray()).status, 200);
  const Answer paid = server->call("POST", "/v2/promotion?code=SAVE10", QByteArray());
  EXPECT_EQ(paid.status, 400);
  EXPECT_EQ(paid.text(), "The order is paid and cannot change");
}

}  // namespace
