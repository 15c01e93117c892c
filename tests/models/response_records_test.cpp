/*
 * Tests three response records that share little beyond reading or writing JSON. CustomResponse is
 * read, compared and hashed, with attention to its free-form data. FailedAlertMessage is built
 * directly and written. PaxHttpResponse is built from its required fields alone, to show what the
 * writer produces for parts that were never filled in.
 */
#include <gtest/gtest.h>

#include "models/custom_response.h"
#include "models/error/failed_alert_message.h"
#include "models/pax_http_response.h"
#include "utils/json.h"

namespace {

TEST(CustomResponse, ReadsCodeAsIntegerAndWritesAllKeys) {
  // The code may arrive as 200.0 and becomes the integer 200. Absent message and data have no
  // value, yet both are written as null.
  const CustomResponse r = CustomResponse::fromJson(Json::parse(R"({"code": 200.0})"));
  EXPECT_EQ(r.code, 200);
  EXPECT_EQ(r.message, std::nullopt);
  EXPECT_EQ(r.data, std::nullopt);
  EXPECT_EQ(r.toJson().dump(), R"({"code":200,"message":null,"data":null})");
  EXPECT_EQ(r.toString(), "CustomResponse(code: 200, message: null, data: null)");
}

TEST(CustomResponse, ReaderFailures) {
  // The code is required and must be a number, so a missing key, null and "200" all fail. The last
  // two inputs have a valid code, which shows that the optional fields are checked as well: a
  // number is no message, and a list is no data.
  for (const char* bad : {R"({})", R"({"code": null})", R"({"code": "200"})", R"({"code": 200, "message": 5})",
                          R"({"code": 200, "data": [1]})"})
    EXPECT_THROW(CustomResponse::fromJson(Json::parse(bad)), RecordError) << bad;
}

TEST(CustomResponse, EqualityAndHashByContent) {
  // The two data objects hold the same entries in a different key order, and must be equal and
  // hash alike. A hash taken over the dumped text in written order would break this.
  const CustomResponse a = CustomResponse::fromJson(
      Json::parse(R"({"code": 500, "message": "Something wrong, please try later", "data": {"x": [1, {"y": 2}], "z": 1}})"));
  const CustomResponse b = CustomResponse::fromJson(
      Json::parse(R"({"code": 500, "message": "Something wrong, please try later", "data": {"z": 1, "x": [1, {"y": 2}]}})"));
  EXPECT_EQ(a, b);
  EXPECT_EQ(qHash(a), qHash(b));
  // Order inside a list does count: [1, {"y": 2}] and [{"y": 2}, 1] are different data.
  const CustomResponse c = CustomResponse::fromJson(
      Json::parse(R"({"code": 500, "message": "Something wrong, please try later", "data": {"z": 1, "x": [{"y": 2}, 1]}})"));
  EXPECT_NE(a, c);
}

TEST(FailedAlertMessage, TextFormEqualityAndWriter) {
  const FailedAlertMessage m{.message = "Below minimum"};
  EXPECT_EQ(m.toString(), "FailedAlertMessage(message: Below minimum)");
  EXPECT_EQ(m, FailedAlertMessage{.message = "Below minimum"});
  EXPECT_NE(m, FailedAlertMessage{.message = "Other"});
  EXPECT_EQ(m.toJson(), Json::parse(R"({"message": "Below minimum"})"));
}

TEST(PaxHttpResponse, RequiredFieldsOnlyWritesEmptyParts) {
  const PaxHttpResponse r{.status = "0", .command = "B01", .version = "1.28", .responseCode = "000000",
                          .responseMessage = "OK"};
  const Json out = r.toJson();
  // The keys are collected in written order, so the comparison also fails when two of them change
  // places.
  std::vector<std::string> keys;
  for (auto it = out.begin(); it != out.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"status", "command", "version", "responseCode", "responseMessage",
                                            "transactionType", "hostInformation", "amountInformation",
                                            "accountInformation", "traceInformation", "additionalInformation"}));
  // Sizes are kept per part because an unfilled part is still written as a full object, with empty
  // text under each key and no null.
  const struct {
    const char* part;
    size_t size;
  } parts[] = {{"hostInformation", 6}, {"amountInformation", 8}, {"accountInformation", 11}, {"traceInformation", 3}};
  for (const auto& p : parts) {
    // Fatal, since the size and the values below have meaning only for an object.
    ASSERT_TRUE(out[p.part].is_object());
    EXPECT_EQ(out[p.part].size(), p.size) << p.part;
    for (const auto& v : out[p.part]) EXPECT_EQ(v, "") << p.part;
  }
  EXPECT_EQ(out["amountInformation"].begin().key(), "approveAmount");
  EXPECT_TRUE(out["amountInformation"].contains("merchantFee_surchargeFee"));
  EXPECT_EQ(out["transactionType"], "");
}

}  // namespace
