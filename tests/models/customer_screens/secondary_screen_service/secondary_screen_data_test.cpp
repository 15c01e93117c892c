#include "models/customer_screens/secondary_screen_service/secondary_screen_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/record_checks.h"
#include "models/customer_screens/secondary_screen_service/secondary_screen_payment_data.h"
#include "models/customer_screens/secondary_screen_service/secondary_screen_receipt_data.h"
#include "models/customer_screens/secondary_screen_service/secondary_screen_route_data.h"
#include "utils/json.h"

namespace {

using config_test::keysOf;

template <class T>
void expectReadFails(const Json& json, const char* path) {
  EXPECT_EQ(config_test::readError<T>(json).path, path) << json.dump();
}

const char* kPayment = R"({
  "order": {"id": "o-1", "orderNumber": "12"}, "ccSurcharge": 1, "themeColor": "#6CBEBF",
  "tipsSetting": [{"percentage": 18, "isDefaultTip": true}, {"amount": 2.5, "index": 1.9, "isDefaultTip": false}],
  "terminalName": "Front", "posId": "dev-7", "serverIp": "127.0.0.5", "versionNumber": "1.2.0",
  "companyId": "c", "branchId": "b", "terminalType": "pax", "terminalIp": "127.0.0.9",
  "hardwareSerialNumber": null, "requiredSignature": true, "requireCCSurcharge": false, "staffId": 12.0})";

const char* kReceipt = R"({
  "terminalName": "Front", "posId": "dev-7", "serverIp": "127.0.0.5", "companyId": "c",
  "branchId": "b", "branchName": "Main", "salesPrinterId": "p1"})";

TEST(SecondaryScreenRouteData, KeepsItsDataAsReceived) {
  const auto main = SecondaryScreenRouteData::fromJson(
      Json::parse(R"({"routeName": "main", "data": ["http://127.0.0.1/a.png", "http://127.0.0.1/b.png"]})"));
  EXPECT_EQ(main.routeName, "main");
  EXPECT_EQ(main.data, Json::parse(R"(["http://127.0.0.1/a.png", "http://127.0.0.1/b.png"])"));

  const auto order = SecondaryScreenRouteData::fromJson(Json::parse(R"({"routeName": "order"})"));
  EXPECT_TRUE(order.data.is_null());
  EXPECT_EQ(order.toJson().dump(), R"({"routeName":"order","data":null})");

  for (const char* data : {R"("text")", "4.5", "true", R"({"a": [1, {"b": null}]})"}) {
    const Json json = {{"routeName", "x"}, {"data", Json::parse(data)}};
    const auto route = SecondaryScreenRouteData::fromJson(json);
    EXPECT_EQ(route.toJson(), json);
    EXPECT_EQ(route, SecondaryScreenRouteData::fromJson(route.toJson()));
  }
  EXPECT_NE(main, (SecondaryScreenRouteData{.routeName = "main", .data = Json::parse(R"(["b", "a"])")}));
  expectReadFails<SecondaryScreenRouteData>(Json::object(), "routeName");
  expectReadFails<SecondaryScreenRouteData>(Json::parse(R"({"routeName": null})"), "routeName");
  expectReadFails<SecondaryScreenRouteData>(Json::parse(R"({"routeName": 3})"), "routeName");
}

TEST(SecondaryScreenData, DefaultsAndOrderByIdentity) {
  const auto empty = SecondaryScreenData::fromJson(Json::object());
  EXPECT_FALSE(empty.hasSecondaryScreen);
  EXPECT_TRUE(empty.adImageUrls.isEmpty());
  EXPECT_EQ(empty.order, nullptr);
  EXPECT_EQ(empty, SecondaryScreenData{});
  const Json written = empty.toJson();
  EXPECT_EQ(keysOf(written), (std::vector<std::string>{"currentRouterName", "hasSecondaryScreen", "adImageUrls",
                                                        "order", "themeColor", "requestCancelPayment",
                                                        "displayDiscountBeforeSubtotal"}));
  EXPECT_TRUE(written.at("order").is_null());
  EXPECT_EQ(written.at("adImageUrls"), Json::array());

  const Json full = Json::parse(R"({"currentRouterName": "order", "hasSecondaryScreen": true,
      "adImageUrls": ["a", "b"], "order": {"id": "o-1"}, "themeColor": "#112233",
      "requestCancelPayment": true, "displayDiscountBeforeSubtotal": true})");
  const auto first = SecondaryScreenData::fromJson(full);
  ASSERT_NE(first.order, nullptr);
  EXPECT_EQ(first.order->id, "o-1");
  EXPECT_EQ(first.adImageUrls.list(), (QList<QString>{"a", "b"}));
  EXPECT_EQ(first.toJson().at("order").at("id"), "o-1");

  // Equal orders that are distinct objects make unequal records; the same object, equal ones.
  const auto second = SecondaryScreenData::fromJson(full);
  EXPECT_NE(first, second);
  const auto sameOrder = second.copyWith([&](SecondaryScreenData& d) { d.order = first.order; });
  EXPECT_EQ(first, sameOrder);
  EXPECT_EQ(first.hashValue(), sameOrder.hashValue());
  EXPECT_NE(first, sameOrder.copyWith([](SecondaryScreenData& d) { d.adImageUrls = QList<QString>{"b", "a"}; }));

  EXPECT_THROW(SecondaryScreenData::fromJson(Json::parse(R"({"adImageUrls": [1]})")), RecordError);
  EXPECT_THROW(SecondaryScreenData::fromJson(Json::parse(R"({"order": []})")), RecordError);
  EXPECT_TRUE(first.toString().startsWith("SecondaryScreenData(currentRouterName: order, hasSecondaryScreen: true"));
}

TEST(SecondaryScreenPaymentData, ReadsNumbersAndRequiresItsKeys) {
  const auto payment = SecondaryScreenPaymentData::fromJson(Json::parse(kPayment));
  EXPECT_EQ(payment.staffId, 12);
  EXPECT_EQ(payment.ccSurcharge, 1.0);
  EXPECT_TRUE(payment.requiredSignature);
  EXPECT_FALSE(payment.requireCCSurcharge);
  EXPECT_FALSE(payment.hardwareSerialNumber.has_value());
  ASSERT_EQ(payment.tipsSetting.size(), 2);
  const PaymentDataTipSelection& first = payment.tipsSetting[0];
  EXPECT_EQ(first.percentage, 18.0);
  EXPECT_FALSE(first.amount.has_value());
  EXPECT_FALSE(first.index.has_value());
  EXPECT_TRUE(first.isDefaultTip);
  EXPECT_EQ(payment.tipsSetting[1].index, 1);
  EXPECT_EQ(payment.tipsSetting[1].amount, 2.5);

  const Json written = payment.toJson();
  EXPECT_EQ(keysOf(written).size(), 16u);
  EXPECT_EQ(keysOf(written).front(), "order");
  EXPECT_EQ(keysOf(written).back(), "staffId");
  EXPECT_TRUE(written.at("staffId").is_number_integer());
  EXPECT_TRUE(written.at("hardwareSerialNumber").is_null());
  EXPECT_EQ(written.at("tipsSetting")[0].dump(), R"({"percentage":18.0,"amount":null,"index":null,"isDefaultTip":true})");
  const auto again = SecondaryScreenPaymentData::fromJson(written);
  EXPECT_EQ(again.toJson().dump(), written.dump());

  for (const char* key : {"terminalName", "posId", "serverIp", "companyId", "branchId", "terminalType",
                          "terminalIp", "requiredSignature", "requireCCSurcharge", "staffId"}) {
    Json missing = Json::parse(kPayment);
    missing.erase(key);
    expectReadFails<SecondaryScreenPaymentData>(missing, key);
    Json null = Json::parse(kPayment);
    null[key] = nullptr;
    expectReadFails<SecondaryScreenPaymentData>(null, key);
  }
  Json wrong = Json::parse(kPayment);
  wrong["requiredSignature"] = "yes";
  expectReadFails<SecondaryScreenPaymentData>(wrong, "requiredSignature");
  wrong = Json::parse(kPayment);
  wrong["tipsSetting"][1].erase("isDefaultTip");
  expectReadFails<SecondaryScreenPaymentData>(wrong, "tipsSetting[1].isDefaultTip");
}

TEST(SecondaryScreenReceiptData, RequiredKeysAndRoundTrip) {
  const auto receipt = SecondaryScreenReceiptData::fromJson(Json::parse(kReceipt));
  EXPECT_EQ(receipt.branchName, "Main");
  EXPECT_EQ(receipt.order, nullptr);
  EXPECT_FALSE(receipt.versionNumber.has_value());
  EXPECT_EQ(receipt, SecondaryScreenReceiptData::fromJson(receipt.toJson()));
  EXPECT_EQ(keysOf(receipt.toJson()),
            (std::vector<std::string>{"order", "themeColor", "terminalName", "posId", "serverIp", "versionNumber",
                                      "companyId", "branchId", "branchName", "salesPrinterId"}));
  for (const char* key : {"terminalName", "posId", "serverIp", "companyId", "branchId", "branchName",
                          "salesPrinterId"}) {
    Json missing = Json::parse(kReceipt);
    missing.erase(key);
    expectReadFails<SecondaryScreenReceiptData>(missing, key);
  }
}

}  // namespace
