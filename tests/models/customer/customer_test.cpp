#include "models/customer/customer.h"

#include <gtest/gtest.h>

#include "models/customer/customer_address_map_dto.h"
#include "utils/json.h"

namespace {

Customer::Ptr read(const char* text) { return Customer::fromJson(Json::parse(text)); }

TEST(Customer, ListsAndNamesWhenMissing) {
  const Customer::Ptr c = read(R"({"fName": null, "lName": "Lee", "visits": 3.9})");
  EXPECT_TRUE(c->phoneNumbers.isEmpty());
  EXPECT_FALSE(c->addresses.has_value());
  EXPECT_EQ(c->fName, "");
  EXPECT_EQ(c->getFullName(), "");
  EXPECT_EQ(c->visits, 3);
  const Json j = c->toJson();
  EXPECT_EQ(j.size(), 53u);
  EXPECT_EQ(j["phoneNumbers"], Json::array());
  EXPECT_TRUE(j["addresses"].is_null());
  EXPECT_TRUE(j["customerMembership"].is_null());
  EXPECT_EQ(j["fName"], "");
}

TEST(Customer, FullName) {
  struct Case {
    const char* first;
    const char* last;
    const char* full;
  };
  for (const Case& c : {Case{"Ann", "Lee", "Ann Lee"}, Case{"Ann", "", "Ann"}, Case{"", "Lee", ""},
                        Case{" Ann", "Lee ", "Ann Lee"}}) {
    EXPECT_EQ((Customer{.fName = c.first, .lName = c.last}.getFullName()), c.full);
  }
}

TEST(Customer, UnconvertedValuesAreKeptAsTheyCame) {
  const Json in = Json::parse(R"({"notes": "likes it hot", "groups": [1, "a"], "branch": {"id": "b"},
      "referralCode": 42, "groupOptions": [null, 3, {"x": 1}], "image": false})");
  const Customer::Ptr c = Customer::fromJson(in);
  EXPECT_EQ(c->notes, "likes it hot");
  const Json out = c->toJson();
  for (const char* key : {"notes", "groups", "branch", "referralCode", "groupOptions", "image"}) {
    EXPECT_EQ(out[key], in[key]) << key;
  }
  EXPECT_TRUE(out["invoices"].is_null());
  EXPECT_THROW(read(R"({"groupOptions": {"a": 1}})"), RecordError);
}

TEST(Customer, WrongKindsFailTheWholeRead) {
  for (const char* text : {R"({"fName": 5})", R"({"visits": "3"})", R"({"isMember": 1})",
                           R"({"phoneNumbers": [null]})", R"({"phoneNumbers": ["555"]})",
                           R"({"addresses": [{"street": 12}]})", R"({"birthday": "May 1"})",
                           R"({"customerMembership": {"points": "5"}})",
                           R"({"customerMembership": {"rewardLv": []}})"}) {
    EXPECT_THROW(read(text), RecordError) << text;
  }
}

TEST(Customer, RoundTripWithNestedRecords) {
  const Json in = Json::parse(R"({"id": "c1", "fName": "Ann", "createDate": "2024-05-01T13:45:00.250391Z",
      "phoneNumbers": [{"id": 0, "customerID": "c1", "phone": "5551234", "extension": "12"}],
      "addresses": [{"id": 1, "street": "12 Main St", "index": 0, "latitude": 40}],
      "customerMembership": {"customerID": "c1", "points": 10.7, "rewardLv": {"id": "l1", "name": "Gold"}}})");
  const Customer::Ptr c = Customer::fromJson(in);
  ASSERT_TRUE(c->customerMembership);
  EXPECT_EQ(c->customerMembership->points, 10);
  EXPECT_EQ(c->customerMembership->rewardLv->name, "Gold");
  const Json out = c->toJson();
  EXPECT_EQ(out["createDate"], "2024-05-01T13:45:00.250391Z");
  EXPECT_EQ(Customer::fromJson(out)->toJson(), out);
  EXPECT_EQ(out["addresses"][0]["latitude"], 40.0);

  // Compared by identity; a copy with changes shares the nested lists.
  EXPECT_FALSE(Customer::fromJson(in) == c);
  const Customer::Ptr renamed = c->copyWith([](Customer& x) { x.fName = "Bo"; });
  EXPECT_EQ(renamed->fName, "Bo");
  EXPECT_EQ(c->fName, "Ann");
  EXPECT_EQ(renamed->phoneNumbers[0], c->phoneNumbers[0]);
}

TEST(Customer, DefaultPhoneChoosesByPhone) {
  Customer c;
  EXPECT_EQ(c.getDefaultPhoneNumber(), "");
  c.phoneNumbers = {std::make_shared<PhoneNumber>(PhoneNumber{.phone = "", .extension = "12"}),
                    std::make_shared<PhoneNumber>(PhoneNumber{.phone = "5551234"}),
                    std::make_shared<PhoneNumber>(PhoneNumber{.phone = "5550000", .extension = "9"})};
  EXPECT_EQ(c.getDefaultPhoneNumber(), "5551234");
  EXPECT_EQ(c.getDefaultExtNumber(), "");
  c.phoneNumbers.removeAt(1);
  EXPECT_EQ(c.getDefaultPhoneNumber(), "5550000");
  EXPECT_EQ(c.getDefaultExtNumber(), "9");
}

TEST(Customer, DecodesThePhoneText) {
  auto phone = [](std::optional<QString> p) { return std::make_shared<PhoneNumber>(PhoneNumber{.phone = p}); };
  const auto piece = phone("555");
  const auto exact = phone("5551234");
  const auto other = phone("7770000");
  const auto absent = phone(std::nullopt);
  struct Case {
    QList<PhoneNumber::Ptr> numbers;
    const char* text;
    PhoneNumber::Ptr expected;
  };
  const Case cases[] = {
      {{other, exact}, "5551234x12", exact},
      {{piece, exact}, "5551234x12", piece},   // first in list order, even a piece of the number
      {{other, absent, exact}, "5551234", absent},  // an absent phone matches any text
      {{other, exact}, "12x5551234", exact},    // any part may hold it
      {{other, exact}, "", nullptr},            // the empty text matches only empty phones
      {{}, "5551234", nullptr},
      {{other}, "5551234", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - std::data(cases)));
    const Customer customer{.phoneNumbers = c.numbers};
    EXPECT_EQ(customer.decodeFromPhoneString(c.text), c.expected) << c.text;
  }
  const auto empty = phone("");
  EXPECT_EQ((Customer{.phoneNumbers = {other, empty}}.decodeFromPhoneString("")), empty);
}

TEST(Customer, DecodesTheAddressText) {
  auto address = [](std::optional<QString> street) {
    return std::make_shared<CustomerAddress>(CustomerAddress{.street = street});
  };
  const auto main = address("12 Main St");
  const auto elm = address("9 Elm Rd");
  const auto noStreet = address(std::nullopt);
  struct Case {
    std::optional<QList<CustomerAddress::Ptr>> addresses;
    const char* text;
    CustomerAddress::Ptr expected;
  };
  const Case cases[] = {
      {QList{elm, main}, "Acme, 12 Main St, Springfield, IL 62701", main},
      {QList{elm, main}, "12 Main St Apt 4, Springfield", main},
      {QList{elm, main}, "12 main st, Springfield", nullptr},
      {QList{elm, noStreet, main}, "12 Main St", noStreet},
      {QList<CustomerAddress::Ptr>{}, "12 Main St", nullptr},
      {std::nullopt, "12 Main St", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - std::data(cases)));
    const Customer customer{.addresses = c.addresses};
    EXPECT_EQ(customer.decodeFromAddressString(c.text), c.expected) << c.text;
  }
}

TEST(Customer, AddressWithStreetMatchesExactly) {
  const auto a = std::make_shared<CustomerAddress>(CustomerAddress{
      .street = "12 Main St", .city = "Springfield", .state = "IL", .postalCode = "62701"});
  const auto b = std::make_shared<CustomerAddress>(CustomerAddress{
      .street = "12 Main St", .city = "Springfield", .state = "IL", .postalCode = "62701",
      .address2 = "Apt 4"});
  const Customer c{.addresses = QList{a, b}};
  EXPECT_EQ(c.getAddressWithStreet("12 Main St", ""), "12 Main St, Springfield, IL 62701");
  EXPECT_EQ(c.getAddressWithStreet("12 Main St", "Apt 4"), "12 Main St, Apt 4, Springfield, IL 62701");
  EXPECT_EQ(c.getAddressWithStreet("12 main st", ""), std::nullopt);
  EXPECT_EQ(c.getAddressWithStreet("12 Main St ", ""), std::nullopt);
  EXPECT_EQ(Customer{}.getAddressWithStreet("", ""), std::nullopt);
}

TEST(CustomerAddress, FullAddress) {
  struct Case {
    CustomerAddress address;
    const char* full;
  };
  const Case cases[] = {
      {{.street = " 12 Main St", .city = "Springfield", .state = "IL", .postalCode = "62701",
        .organization = "Acme ", .address2 = ""},
       "Acme, 12 Main St, Springfield, IL 62701"},
      {{.street = "12 Main St", .city = "Springfield", .state = "IL", .postalCode = "62701",
        .organization = "   "},
       ", 12 Main St, Springfield, IL 62701"},
      {{.street = "12 Main St", .city = " Springfield", .state = "IL", .postalCode = "62701",
        .address2 = " Apt 4 "},
       "12 Main St, Apt 4,  Springfield, IL 62701"},
      {{}, ", ,  "},
  };
  for (const Case& c : cases) EXPECT_EQ(c.address.getFullAddress(), c.full);
}

TEST(CustomerMembership, DefaultsAndDeepEquality) {
  const CustomerMembership m = CustomerMembership::fromJson(Json::object());
  EXPECT_EQ(m.customerID, "");
  EXPECT_EQ(m.points, 0);
  EXPECT_EQ(m.prepaidAmt, 0.0);
  EXPECT_EQ(m.lifetimePoints, 0);
  const Json j = m.toJson();
  EXPECT_EQ(j["points"], 0);
  EXPECT_EQ(j.dump().find(R"("prepaidAmt":0.0)") != std::string::npos, true) << j.dump();
  EXPECT_EQ(j["lifetimePoints"], 0);
  EXPECT_EQ(j.size(), 15u);

  const auto a = CustomerMembership::fromJson(Json::parse(R"({"referralReference": {"a": 1, "b": [1, 2]}})"));
  const auto b = CustomerMembership::fromJson(Json::parse(R"({"referralReference": {"b": [1, 2], "a": 1}})"));
  const auto c = CustomerMembership::fromJson(Json::parse(R"({"referralReference": {"a": 1, "b": [2, 1]}})"));
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hashValue(), b.hashValue());
  EXPECT_FALSE(a == c);
  EXPECT_FALSE(a == CustomerMembership::fromJson(Json::parse(
                        R"({"referralReference": {"a": 1, "b": [1, 2]}, "rewardLv": {"name": "Gold"}})")));
}

TEST(CustomerAddressMapDto, WritesItsThreeKeys) {
  const CustomerAddressMapDto reset;
  EXPECT_EQ(reset.toJson().dump(), R"({"toggleMap":false,"lng":null,"lat":null})");
  const CustomerAddressMapDto shown{.toggleMap = true, .lng = -73.5, .lat = 40.0};
  EXPECT_EQ(shown.toJson().dump(), R"({"toggleMap":true,"lng":-73.5,"lat":40.0})");
  EXPECT_FALSE(shown == reset);
  EXPECT_EQ(shown, (CustomerAddressMapDto{.toggleMap = true, .lng = -73.5, .lat = 40.0}));
}

}  // namespace
