/*
 * Tests reading and writing of the whole Closeout report. Most tests start from a fresh copy of
 * the sample reply, change one part of it, and then look either at the resulting Closeout or at
 * the RecordError that readError hands back. Sections are required while lists may be missing, and
 * a single bad value anywhere makes the whole read fail. Since fullReply returns by value, a
 * change in one case does not reach the next.
 */
#include "models/report/closeout.h"

#include <gtest/gtest.h>

#include "models/record_checks.h"
#include "support/closeout_sample.h"
#include "utils/json.h"

namespace {

// A reply with every section and every list present.
Json fullReply() {
  return CloseoutSample::fullReply();
}

// These sections must each be present as an object. A new required section belongs here so that
// the missing, null and wrong-kind cases cover it.
const char* const kSections[] = {
    "closeOutSummary", "cashPaymentSummary", "creditCardPaymentSummary", "otherPaymentSummary",
    "customPaymentSummary", "giftCardPurchaseSummary", "certificatePurchaseSummary",
    "membershipPurchaseSummary", "averageSales", "foodSales", "surchargeSummary", "salesCategory",
    "taxSummary", "tipsSummary", "unpaidOrder", "cakeSummary", "pickUpCakeSummary", "taxInfo",
    "creditCardTips"};

// These keys may be missing or null and then read as empty lists, so they are kept apart from the
// required sections.
const char* const kLists[] = {"orderSummaries", "originSummaries", "payoutSummary",
                              "voidPayoutSummary", "voidOrders", "voidCardOrders",
                              "combinedOrders", "deletedDishes", "discountSummary"};

// Turns the expected exception into a value so that its path and kind can be compared. If the read
// succeeds, the test is marked as failed and a blank error is returned, which lets the caller
// carry on with its own comparisons.
RecordError readError(const Json& j) {
  try {
    Closeout::fromJson(j);
  } catch (const RecordError& e) {
    return e;
  }
  ADD_FAILURE() << "read did not fail";
  return RecordError(RecordError::Kind::Type, "", "");
}

TEST(Closeout, FullReplyReadsEverySection) {
  const Closeout c = Closeout::fromJson(fullReply());
  EXPECT_EQ(c.branchName, "Downtown");
  EXPECT_EQ(c.terminal, "");
  EXPECT_FALSE(c.from.isUtc());
  // The sample ends at 05:59:59.999999. microsecond() gives the part below the millisecond, hence
  // 999 and not 999999.
  EXPECT_EQ(c.to.microsecond(), 999);
  EXPECT_EQ(c.closeOutSummary.Return, 2.0);
  EXPECT_EQ(c.closeOutSummary.orderTypeSales.details[0].name, "stay");
  EXPECT_EQ(c.creditCardPaymentSummary.onlineDetails[0].total, 30.0);
  EXPECT_EQ(c.foodSales.orderDisount, 5.0);
  EXPECT_EQ(c.foodSales.details[0].tax, 4.0);
  EXPECT_EQ(c.voidPayoutSummary[0].Amount, 12.0);
  EXPECT_EQ(c.cakeSummary.details[0].orderNum, 105);
  EXPECT_EQ(c.discountSummary.size(), 2);
  EXPECT_EQ(c.creditCardTips.processingFee, 0.27);
  EXPECT_TRUE(c.orderSummaries[0].isStay());
  EXPECT_FALSE(c.orderSummaries[1].isStay());

  const Json out = c.toJson();
  EXPECT_EQ(out.size(), 36u);
  // A time with no microseconds is written with three decimals, and one with microseconds, as in
  // the next line, with six.
  EXPECT_EQ(out["from"], "2024-05-01T06:00:00.000");
  EXPECT_EQ(out["to"], "2024-05-02T05:59:59.999999");
  EXPECT_EQ(out["terminal"], "");
  // Reading the output again must give an equal report with an equal hash, so nothing that counts
  // in equality is lost in writing.
  EXPECT_EQ(Closeout::fromJson(out), c);
  EXPECT_EQ(Closeout::fromJson(out).hashValue(), c.hashValue());
  EXPECT_EQ(Closeout::fromJson(out).toJson(), out);
  EXPECT_TRUE(c.toString().startsWith("Closeout(from: 2024-05-01 06:00:00.000, to: 2024-05-02 05:59:59.999999, branchName: Downtown"));
}

TEST(Closeout, EveryRequiredSectionMissingOrNullOrNotAnObjectFails) {
  for (const char* key : kSections) {
    Json absent = fullReply();
    absent.erase(key);
    EXPECT_EQ(readError(absent).path, key);
    // Json() is null. Together with a list, a text and a number it covers the ways a present key
    // can fail to be an object, and each is reported under the same path as a missing key.
    for (const Json& replacement : {Json(), Json::array(), Json("x"), Json(1)}) {
      Json reply = fullReply();
      reply[key] = replacement;
      EXPECT_EQ(readError(reply).path, key) << replacement.dump();
    }
  }
  for (const char* key : {"from", "to"}) {
    Json reply = fullReply();
    reply.erase(key);
    EXPECT_EQ(readError(reply).path, key);
    // The key was erased above, so this assignment puts it back as null. Both dates must refuse
    // null as well as absence.
    reply[key] = nullptr;
    EXPECT_EQ(readError(reply).path, key);
  }
}

TEST(Closeout, ListsMayBeMissingAndAreWrittenEmpty) {
  Json reply = fullReply();
  for (const char* key : kLists) reply.erase(key);
  // Added back as null after the loop erased it, so this one list covers null while the others
  // cover absence.
  reply["voidOrders"] = nullptr;
  const Closeout c = Closeout::fromJson(reply);
  EXPECT_TRUE(c.orderSummaries.isEmpty());
  EXPECT_TRUE(c.voidOrders.isEmpty());
  const Json out = c.toJson();
  EXPECT_EQ(out.size(), 36u);
  for (const char* key : kLists) EXPECT_EQ(out[key], Json::array()) << key;
  // The positions pin the written order: orderSummaries sits at index 21 and creditCardTips closes
  // the 36 keys at index 35.
  EXPECT_EQ(config_test::keysOf(out).at(21), "orderSummaries");
  EXPECT_EQ(config_test::keysOf(out).at(35), "creditCardTips");
}

TEST(Closeout, DatesKeepTheirKindAndMicroseconds) {
  struct Case {
    const char* in;
    bool utc;
    const char* out;
  };
  // Text without a zone stays local, and Z or an offset gives UTC: 06:00 at +02:00 becomes 04:00Z.
  // Missing seconds are filled with zero, and digits past the microsecond are cut, so .1234567
  // becomes .123456.
  const Case cases[] = {
      {"2024-05-01T06:00:00", false, "2024-05-01T06:00:00.000"},
      {"2024-05-01T06:00:00Z", true, "2024-05-01T06:00:00.000Z"},
      {"2024-05-01 06:00", false, "2024-05-01T06:00:00.000"},
      {"2024-05-01T06:00:00.123456+02:00", true, "2024-05-01T04:00:00.123456Z"},
      {"2024-05-01T06:00:00.1234567", false, "2024-05-01T06:00:00.123456"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    Json reply = fullReply();
    reply["from"] = c.in;
    const Closeout report = Closeout::fromJson(reply);
    EXPECT_EQ(report.from.isUtc(), c.utc) << c.in;
    EXPECT_EQ(report.toJson()["from"], c.out) << c.in;
  }
  Json reply = fullReply();
  // Text that is no date is a Format error, while a number is a Type error, even one that could be
  // read as a timestamp.
  reply["from"] = "yesterday";
  EXPECT_EQ(readError(reply).kind, RecordError::Kind::Format);
  reply["from"] = 1714543200;
  EXPECT_EQ(readError(reply).kind, RecordError::Kind::Type);
}

TEST(Closeout, WrongKindsDeepInsideFailTheWholeReport) {
  struct Case {
    const char* pointer;
    Json value;
    const char* path;
  };
  // Each row replaces one value through a JSON pointer and expects the reader's own path notation:
  // /discountSummary/1/orderNum is reported as discountSummary[1].orderNum.
  const Case cases[] = {
      {"/voidOrders/0", Json(), "voidOrders[0]"},
      {"/voidOrders", Json::object(), "voidOrders"},
      {"/discountSummary/1/orderNum", Json(13), "discountSummary[1].orderNum"},
      {"/cakeSummary/details/0/orderNum", Json("105"), "cakeSummary.details[0].orderNum"},
      {"/taxSummary/total", Json("4.50"), "taxSummary.total"},
      {"/closeOutSummary/orderTypeSales/count", Json("4"), "closeOutSummary.orderTypeSales.count"},
      {"/creditCardPaymentSummary/onlineDetails/0", Json(3), "creditCardPaymentSummary.onlineDetails[0]"},
      {"/branchName", Json(7), "branchName"},
      {"/tipsSummary/details/0/name", Json(true), "tipsSummary.details[0].name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    Json reply = fullReply();
    reply[Json::json_pointer(c.pointer)] = c.value;
    const RecordError e = readError(reply);
    EXPECT_EQ(e.path, c.path) << c.pointer;
    EXPECT_EQ(e.kind, RecordError::Kind::Type) << c.pointer;
  }
  // The required rule also holds one level down: a missing orderTypeSales fails, and the path
  // includes the section around it.
  Json noOrderTypes = fullReply();
  noOrderTypes["closeOutSummary"].erase("orderTypeSales");
  EXPECT_EQ(readError(noOrderTypes).path, "closeOutSummary.orderTypeSales");
}

TEST(Closeout, NumbersAreCutOrWidened) {
  Json reply = fullReply();
  reply["cashPaymentSummary"]["count"] = 3.7;
  // The negative value shows that the cut goes toward zero: -1.5 gives -1, where rounding down
  // would give -2.
  reply["creditCardPaymentSummary"]["count"] = -1.5;
  reply["taxSummary"]["total"] = 5;
  const Closeout c = Closeout::fromJson(reply);
  EXPECT_EQ(c.cashPaymentSummary.count, 3);
  EXPECT_EQ(c.creditCardPaymentSummary.count, -1);
  EXPECT_EQ(c.taxSummary.total, 5.0);
  // The dumped text is compared because JSON numbers 5 and 5.0 compare equal; the text alone shows
  // that an amount keeps its decimal form.
  EXPECT_EQ(c.toJson()["taxSummary"]["total"].dump(), "5.0");
  EXPECT_EQ(c.toJson()["cashPaymentSummary"]["count"].dump(), "3");
}

TEST(Closeout, EqualityFollowsRowOrderAndListsAreReadOnly) {
  const Closeout a = Closeout::fromJson(fullReply());
  Json swapped = fullReply();
  std::swap(swapped["discountSummary"][0], swapped["discountSummary"][1]);
  EXPECT_FALSE(a == Closeout::fromJson(swapped));

  Closeout copy = a;
  EXPECT_THROW(copy.discountSummary.append(DiscountDetail{}), UnsupportedOperationError);
  EXPECT_THROW(copy.voidOrders.removeAt(0), UnsupportedOperationError);
  EXPECT_THROW(copy.taxSummary.details.clear(), UnsupportedOperationError);
  // The refused calls must leave no trace: a list changed before the throw would make the copy
  // differ from its source.
  EXPECT_EQ(copy, a);
}

}  // namespace
