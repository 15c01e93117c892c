#include "models/printer/printer.h"

#include <gtest/gtest.h>

#include "../record_checks.h"
#include "utils/json.h"

namespace {

using config_test::keysOf;

// A printer entry of the store data.
const char* const kPrinterFixture = R"({
  "id": "p-kitchen", "branchID": "b-1", "name": "Kitchen", "virtualReceiptID": "vr-2",
  "copies": 1, "selfOrderPrinter": false, "printToLocal": true,
  "virtualReceipt": {"id": "vr-2", "companyID": "c-9", "name": "Kitchen", "salesReceiptID": null,
                     "kitchenReceiptID": "kr-1", "closeOutReportID": null, "labelFormatID": null,
                     "packerReceiptID": null, "receiptTypeID": 2, "orderIndex": null},
  "languages": [{"printerID": "p-kitchen", "languageID": 1, "orderIndex": 0},
                {"printerID": "p-kitchen", "languageID": 2.6, "orderIndex": 1}],
  "orderTypes": [{"printerID": "p-kitchen", "orderTypeID": 3},
                 {"printerID": "p-kitchen", "orderTypeID": 5}]
})";

Printer::Ptr withOrderTypes(QList<std::optional<qint64>> ids) {
  auto printer = std::make_shared<Printer>();
  for (const auto& id : ids) printer->orderTypes.append(PrinterOrderType{.orderTypeID = id});
  return printer;
}

TEST(Printer, EmptyObjectGivesTheDefaults) {
  const Printer::Ptr printer = Printer::fromJson(Json::object());
  EXPECT_EQ(printer->id, "");
  EXPECT_FALSE(printer->printToLocal);
  EXPECT_EQ(printer->selfOrderPrinter, std::nullopt);
  EXPECT_EQ(printer->name, std::nullopt);
  EXPECT_EQ(printer->branchID, std::nullopt);
  EXPECT_EQ(printer->virtualReceiptID, std::nullopt);
  EXPECT_EQ(printer->copies, std::nullopt);
  EXPECT_EQ(printer->virtualReceipt, std::nullopt);
  EXPECT_TRUE(printer->languages.isEmpty());
  EXPECT_TRUE(printer->orderTypes.isEmpty());
  EXPECT_EQ(printer->toJson().dump(),
            R"({"id":"","branchID":null,"name":null,"virtualReceiptID":null,"copies":null,)"
            R"("selfOrderPrinter":null,"printToLocal":false,"virtualReceipt":null,"languages":[],)"
            R"("orderTypes":[]})");
}

TEST(Printer, FixtureReadsNestedRecordsAndRoundTrips) {
  const Json fixture = Json::parse(kPrinterFixture);
  const Printer::Ptr printer = Printer::fromJson(fixture);
  EXPECT_EQ(printer->name, "Kitchen");
  EXPECT_TRUE(printer->printToLocal);
  ASSERT_TRUE(printer->virtualReceipt.has_value());
  EXPECT_EQ(printer->virtualReceipt->kitchenReceiptID, "kr-1");
  ASSERT_EQ(printer->languages.size(), 2);
  EXPECT_EQ(printer->languages[1].languageID, 2);
  EXPECT_EQ(printer->orderTypes[0].orderTypeID, 3);
  EXPECT_EQ(keysOf(printer->toJson()), keysOf(fixture));
  config_test::expectIdentityRoundTrip<Printer>(fixture);
  EXPECT_TRUE(printer->toString().startsWith("Printer(id: p-kitchen, branchID: b-1"));

  EXPECT_EQ(PrinterLanguage::fromJson(Json::object()).languageID, 0);
  EXPECT_EQ(PrinterLanguage::fromJson(Json::object()), PrinterLanguage{});
  EXPECT_EQ(PrinterOrderType::fromJson(Json::object()).toJson().dump(),
            R"({"printerID":null,"orderTypeID":null})");
}

TEST(Printer, WrongKindsFailTheWholePrinter) {
  struct Case {
    const char* json;
    const char* path;
  };
  for (const Case& c :
       {Case{R"({"languages": [1]})", "languages[0]"},
        Case{R"({"orderTypes": [{"orderTypeID": "3"}]})", "orderTypes[0].orderTypeID"},
        Case{R"({"virtualReceipt": []})", "virtualReceipt"},
        Case{R"({"printToLocal": "true"})", "printToLocal"}, Case{R"({"id": 7})", "id"}}) {
    EXPECT_EQ(config_test::readError<Printer>(Json::parse(c.json)).path, c.path) << c.json;
  }
}

TEST(Printer, ComparesByIdentityWhileItsEntriesCompareByValue) {
  const Json fixture = Json::parse(kPrinterFixture);
  const Printer::Ptr a = Printer::fromJson(fixture);
  const Printer::Ptr b = Printer::fromJson(fixture);
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a == a);
  EXPECT_EQ(a->languages, b->languages);
  EXPECT_EQ(a->virtualReceipt, b->virtualReceipt);
  // The lists are plain lists that the holder may reorder.
  a->orderTypes.swapItemsAt(0, 1);
  EXPECT_EQ(a->orderTypes[0].orderTypeID, 5);
}

TEST(Printer, HasOrderType) {
  const Printer::Ptr printer = withOrderTypes({3, 5});
  struct Case {
    const char* orderType;
    bool has;
  };
  for (const Case& c : {Case{"to go", true}, Case{"stay", true}, Case{"delivery", false},
                        Case{"pickup", false}, Case{"bar", false}, Case{"sale", false}}) {
    EXPECT_EQ(printer->hasOrderType(c.orderType), c.has) << c.orderType;
  }
  EXPECT_FALSE(withOrderTypes({std::nullopt})->hasOrderType("stay"));  // no id never matches
  EXPECT_TRUE(withOrderTypes({std::nullopt, 1})->hasOrderType("delivery"));
}

TEST(Printer, UnknownOrderTypeFailsOnlyWhenThereIsSomethingToCompare) {
  const Printer::Ptr empty = withOrderTypes({});
  for (const char* code : {"", "dinein", "To Go", "stay"}) EXPECT_FALSE(empty->hasOrderType(code));

  for (const char* code : {"", "dinein", "To Go", "retail"}) {
    try {
      withOrderTypes({std::nullopt})->hasOrderType(code);
      ADD_FAILURE() << "no error for " << code;
    } catch (const InvalidOrderTypeError& e) {
      EXPECT_STREQ(e.what(), "Not a valid order type");
    }
  }
  // A caller that only knows invalid_argument still catches it.
  EXPECT_THROW(withOrderTypes({3})->hasOrderType("x"), std::invalid_argument);
}

}  // namespace
