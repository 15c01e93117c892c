#include "models/certificate/certificate.h"

#include <gtest/gtest.h>

#include "../record_checks.h"
#include "utils/json.h"

namespace {

TEST(Certificate, DefaultsFixtureAndConversions) {
  const Certificate empty = Certificate::fromJson(Json::object());
  EXPECT_EQ(empty, Certificate{});
  EXPECT_EQ(empty.toJson().dump(), R"({"id":0,"companyID":null,"name":"","price":0.0})");

  const Json fixture =
      Json::parse(R"({"id": 7.9, "companyID": "c-9", "name": "$25 Gift", "price": 25})");
  const Certificate c = Certificate::fromJson(fixture);
  EXPECT_EQ(c.id, 7);
  EXPECT_EQ(c.price, 25.0);
  EXPECT_EQ(c.toJson().dump(), R"({"id":7,"companyID":"c-9","name":"$25 Gift","price":25.0})");
  config_test::expectValueRoundTrip<Certificate>(fixture);
  EXPECT_EQ(c.toString(), "Certificate(id: 7, companyID: c-9, name: $25 Gift, price: 25.0)");

  for (const char* bad :
       {R"({"id": "7"})", R"({"price": "25"})", R"({"name": 1})", R"({"companyID": 2})"}) {
    EXPECT_THROW(Certificate::fromJson(Json::parse(bad)), RecordError) << bad;
  }
}

}  // namespace
