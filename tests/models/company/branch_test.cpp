#include "models/company/branch.h"

#include <gtest/gtest.h>

#include "models/stored_prefs_fixture.h"
#include "models/company/company.h"
#include "models/company/company_order_type.h"
#include "models/company/company_payment_type.h"
#include "utils/json.h"

namespace {

std::vector<std::string> keysOf(const Json& j) {
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  return keys;
}

TEST(Branch, FormattedAddressJoinsThePresentParts) {
  struct Case {
    std::optional<QString> street, city, state, zip;
    const char* expected;
  };
  const Case cases[] = {
      {"12 Main St", "Springfield", "IL", "62701", "12 Main St, Springfield, IL, 62701"},
      {std::nullopt, "Springfield", "IL", "62701", ", Springfield, IL, 62701"},
      {"12 Main St", "", std::nullopt, "62701", "12 Main St, 62701"},
      {"", std::nullopt, "", std::nullopt, ""},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - std::data(cases)));
    const Branch b{.street = c.street, .city = c.city, .state = c.state, .country = "US", .zip = c.zip};
    EXPECT_EQ(b.getFormattedAddress(), c.expected);
  }
}

TEST(Branch, SignInEntryReadsThreeFieldsAndWritesAllKeys) {
  const Branch b = Branch::fromJson(Json::parse(R"({"id": "b1", "name": "Main", "companyID": "c1", "extra": 1})"));
  EXPECT_EQ(b, (Branch{.id = "b1", .companyID = "c1", .name = "Main"}));
  EXPECT_TRUE(b.adImages.isEmpty());
  const Json j = b.toJson();
  EXPECT_EQ(keysOf(j), (std::vector<std::string>{
                           "id", "companyID", "name", "street", "city", "state", "country", "zip",
                           "website", "email", "phone", "fax", "imageID", "status", "isParent",
                           "isDeleted", "doAutoCloseout", "autoCloseOutTime", "isThisBranch", "mid",
                           "latitude", "longitude", "adImages"}));
  int nulls = 0;
  for (const auto& [key, value] : j.items()) nulls += value.is_null();
  EXPECT_EQ(nulls, 19);  // every key but the three given and adImages
  EXPECT_EQ(j["adImages"], Json::array());
}

TEST(Branch, NumbersDatesAndImagesRoundTrip) {
  const Json in = Json::parse(R"({
    "imageID": 7.9, "status": -1.5, "latitude": 40, "longitude": -73.25,
    "autoCloseOutTime": "2024-05-01T03:00:00.123456Z",
    "adImages": [{"branchId": "b1", "imageId": 3, "image": "a.png", "adImageType": 1}, {"imageId": 4}]})");
  const Branch b = Branch::fromJson(in);
  EXPECT_EQ(b.imageID, 7);
  EXPECT_EQ(b.status, -1);
  EXPECT_EQ(b.latitude, 40.0);
  ASSERT_EQ(b.adImages.size(), 2);
  EXPECT_EQ(b.adImages[1].imageId, 4);
  const Json out = b.toJson();
  EXPECT_EQ(out["autoCloseOutTime"], "2024-05-01T03:00:00.123456Z");
  EXPECT_NE(out.dump().find(R"("latitude":40.0)"), std::string::npos);
  EXPECT_EQ(Branch::fromJson(out), b);
  EXPECT_EQ(Branch::fromJson(out).hashValue(), b.hashValue());

  Json swapped = in;
  std::swap(swapped["adImages"][0], swapped["adImages"][1]);
  EXPECT_FALSE(Branch::fromJson(swapped) == b);
}

TEST(Branch, WrongKindsFailTheWholeRead) {
  for (const char* text : {R"({"name": 5})", R"({"imageID": "7"})", R"({"isParent": 1})",
                           R"({"adImages": {}})", R"({"adImages": [null]})", R"({"adImages": [3]})",
                           R"({"autoCloseOutTime": "tomorrow"})", R"({"latitude": "40"})"}) {
    EXPECT_THROW(Branch::fromJson(Json::parse(text)), RecordError) << text;
  }
}

TEST(Branch, ListOfAdImagesIsReadOnly) {
  const Branch b = Branch::fromJson(Json::parse(R"({"adImages": [{"imageId": 1}]})"));
  Branch copy = b;
  EXPECT_THROW(copy.adImages.append(AdImage{}), UnsupportedOperationError);
  EXPECT_EQ(copy, b);
}

TEST(Company, ReadsIdsAndWritesEveryKey) {
  const Company c = Company::fromJson(Json::parse(R"({"id": "c1", "imageID": 12.0, "companyName": "Pho"})"));
  EXPECT_EQ(c.id, "c1");
  EXPECT_EQ(c.imageID, 12);
  EXPECT_EQ(c.toJson().size(), 15u);
  EXPECT_TRUE(c.toJson()["fax"].is_null());
  EXPECT_TRUE(c.toString().startsWith("Company(id: c1, companyName: Pho, headquarter: null"));
  EXPECT_THROW(Company::fromJson(Json::parse(R"({"imageID": "12"})")), RecordError);

  const auto p = CompanyPaymentType::fromJson(Json::parse(R"({"companyID": "c1", "paymentTypeID": 2.5, "isEnabled": true})"));
  EXPECT_EQ(p, (CompanyPaymentType{.companyID = "c1", .paymentTypeID = 2, .isEnabled = true}));
}

TEST(CompanyOrderType, NestsTheOrderType) {
  const Json in = Json::parse(R"({"companyID": "c1", "orderTypeID": 3.9, "isEnabled": false,
      "orderType": {"id": 3, "name": "to go"}})");
  const CompanyOrderType t = CompanyOrderType::fromJson(in);
  EXPECT_EQ(t.orderTypeID, 3);
  ASSERT_TRUE(t.orderType);
  EXPECT_EQ(t.orderType->name, "to go");
  EXPECT_EQ(CompanyOrderType::fromJson(t.toJson()), t);
  EXPECT_FALSE(t == CompanyOrderType::fromJson(Json::parse(R"({"companyID": "c1", "orderTypeID": 3,
      "isEnabled": false, "orderType": {"id": 3, "name": "stay"}})")));

  const CompanyOrderType bare = CompanyOrderType::fromJson(Json::parse(R"({"orderType": null})"));
  EXPECT_FALSE(bare.orderType.has_value());
  EXPECT_EQ(bare.toJson().dump(), R"({"companyID":null,"orderTypeID":null,"isEnabled":null,"orderType":null})");
  EXPECT_THROW(CompanyOrderType::fromJson(Json::parse(R"({"orderType": [1]})")), RecordError);
  EXPECT_THROW(CompanyOrderType::fromJson(Json::parse(R"({"orderType": {"name": 5}})")), RecordError);
}

using StoredBranch = StoredPrefsTest;

TEST_F(StoredBranch, NameOfTheStoredBranch) {
  EXPECT_EQ(storedBranchName(), "");
  storeBranch("c1", "b1", "Downtown");
  EXPECT_EQ(storedBranchName(), "Downtown");
  ASSERT_TRUE(SpUtil::putObject(kStoredBranchKey, Branch{.id = "b1"}));
  EXPECT_EQ(storedBranchName(), "");
  // A damaged stored text reads as no branch rather than failing the caller.
  ASSERT_TRUE(SpUtil::putString(kStoredBranchKey, "[1, 2]"));
  EXPECT_EQ(storedBranchName(), "");
  ASSERT_TRUE(SpUtil::putString(kStoredBranchKey, R"({"name": 5})"));
  EXPECT_EQ(storedBranchName(), "");
}

}  // namespace
