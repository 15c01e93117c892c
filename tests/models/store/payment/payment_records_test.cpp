/*
 * Pins down the JSON and text forms of the payment records: what the response reader accepts,
 * which keys the requests write and in what order, and how card data is hidden in text. Key order
 * is checked by comparing key lists or whole dumps. The masking rules are tested on their own and
 * again through the response and the result that holds one, while the JSON form keeps the full
 * values. Expected values are written out by hand, so a change of key, default or status number
 * shows up here.
 */
#include <gtest/gtest.h>

#include "models/store/payment/card_text_mask.h"
#include "models/store/payment/cardconnect_request.h"
#include "models/store/payment/payment_process_result.h"
#include "models/store/payment/payment_response.h"
#include "models/store/payment/payment_terminal_request.h"
#include "utils/json.h"

namespace {

// Keeps the iteration order, so comparing two such lists checks the order of the keys as well as
// their presence.
QList<std::string> keysOf(const Json& object) {
  QList<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.append(it.key());
  return keys;
}

// The order here is the order toJson has to write, not just a set of names; a new response field
// needs its key at the matching place.
const QList<std::string> kResponseKeys = {
    "message",        "transactionTime", "transactionType", "authCode",     "ecrRefNum",
    "transactionNumber", "statusID",     "totalAmount",     "tipAmount",    "taxAmount",
    "saleAmount",     "feeAmount",       "signature",       "additionalInfo", "cardNum",
    "cardType",       "nameOnCard",      "expDate",         "ebtFoodBalance", "ebtCashBalance",
    "terminalIP",     "terminalPort",    "terminalType",    "resultTxt",    "resultCode",
    "isSuccess",      "account",         "count",           "returnAmount", "voidAmount"};

TEST(PaymentResponseTest, EmptyMapReadsDefaultsAndWritesEveryKey) {
  const PaymentResponse::Ptr response = PaymentResponse::fromJson(Json::object());
  ASSERT_TRUE(response);
  // These are optionals, so the test asks whether a value is present; one holding 0 or false would
  // count as set and fail.
  EXPECT_FALSE(response->statusID || response->count || response->isSuccess || response->message ||
               response->cardNum || response->account);
  // Amounts have no absent state: a missing one reads as 0.0 and is written as a number, where the
  // optional fields are written as null.
  for (double amount : {response->totalAmount, response->tipAmount, response->taxAmount, response->saleAmount,
                        response->feeAmount, response->ebtFoodBalance, response->ebtCashBalance,
                        response->returnAmount, response->voidAmount})
    EXPECT_EQ(amount, 0.0);

  const Json written = response->toJson();
  EXPECT_EQ(keysOf(written), kResponseKeys);
  for (const char* key : {"message", "statusID", "isSuccess", "count", "cardNum", "terminalPort"})
    EXPECT_TRUE(written[key].is_null()) << key;
  EXPECT_EQ(written["totalAmount"], 0.0);
}

TEST(PaymentResponseTest, ReadsNumbersAndRefusesWrongKinds) {
  // Numbers may come in either kind: 5.0 reads as 5, 3.7 loses its fraction and gives 3, and the
  // integer 12 becomes 12.0. A null amount is treated like a missing one.
  const Json reply = {{"statusID", 5.0},   {"count", 3.7},         {"totalAmount", 12},
                      {"isSuccess", true}, {"cardNum", "1111"},    {"terminalType", "pax"},
                      {"tipAmount", nullptr}};
  const auto response = PaymentResponse::fromJson(reply);
  EXPECT_EQ(response->statusID, 5);
  EXPECT_TRUE(response->isApproved());
  EXPECT_EQ(response->count, 3);
  EXPECT_EQ(response->totalAmount, 12.0);
  EXPECT_EQ(response->tipAmount, 0.0);
  EXPECT_EQ(response->isSuccess, true);
  // Written back, the read values stay where they were.
  const auto again = PaymentResponse::fromJson(response->toJson());
  // Compared as JSON because fromJson returns pointers, and two separate reads give two different
  // objects.
  EXPECT_EQ(again->toJson(), response->toJson());

  struct Bad {
    const char* key;
    Json value;
  };
  // Missing keys are allowed, as the empty map above shows, so the single wrong value is the only
  // possible cause of the error.
  for (const Bad& bad : {Bad{"cardNum", 1111}, Bad{"totalAmount", "12.00"}, Bad{"isSuccess", "true"},
                         Bad{"statusID", "5"}}) {
    SCOPED_TRACE(bad.key);
    EXPECT_THROW(PaymentResponse::fromJson(Json{{bad.key, bad.value}}), RecordError);
  }
}

TEST(PaymentResponseTest, SetTransactionStatusMatchesExactTexts) {
  struct Case {
    std::optional<QString> type;
    qint64 status;
  };
  // Matching is by whole text and case: "Sale" gives 5, but "sale" and "Void Sale" give 0, as do
  // an empty and an absent type.
  const QList<Case> cases = {{"Purchase", 5}, {"Sale", 5},  {"Return", 4},    {"TipAdjust", 2},
                             {"Void", 3},     {"Duplicate", 6}, {"sale", 0},   {"void", 0},
                             {"Void Sale", 0}, {"", 0},     {std::nullopt, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type.value_or("null").toStdString());
    // Starting from 99 shows that an unknown type really sets the status to 0 instead of leaving
    // the old one in place.
    PaymentResponse response{.statusID = 99};
    response.setTransactionStatus(c.type);
    EXPECT_EQ(response.statusID, c.status);
  }
}

TEST(PaymentResponseTest, TextFormMasksCardData) {
  // The account has 19 characters with its dashes, so 15 stars stand before its last four digits;
  // the dashes are hidden too. The name and the expiry date shrink to three stars, which also
  // hides their length.
  const PaymentResponse response{.authCode = "A1B2",
                                 .signature = "iVBORw0KGgoAAAANSUhEUgAA",
                                 .cardNum = "4111111111111111",
                                 .nameOnCard = "ANN LEE",
                                 .expDate = "1229",
                                 .account = "4111-1111-1111-1234"};
  const QString text = response.toString();
  EXPECT_TRUE(text.startsWith("PaymentResponse(message: null")) << text.toStdString();
  // Fragments are searched instead of whole values, so a partly masked number would be caught as
  // well.
  for (const char* secret : {"411111", "ANN LEE", "1229", "iVBOR", "4111-"})
    EXPECT_FALSE(text.contains(secret)) << secret << " in " << text.toStdString();
  EXPECT_TRUE(text.contains("cardNum: ************1111"));
  EXPECT_TRUE(text.contains("account: ***************1234"));
  EXPECT_TRUE(text.contains("nameOnCard: ***"));
  EXPECT_TRUE(text.contains("authCode: A1B2"));
  EXPECT_TRUE(text.contains("expDate: ***"));
  // Absent values stay visibly absent.
  EXPECT_TRUE(PaymentResponse{}.toString().contains("cardNum: null, cardType: null, nameOnCard: null"));
  // The JSON form is untouched: the store server needs the values.
  EXPECT_EQ(response.toJson()["nameOnCard"], "ANN LEE");
}

TEST(CardTextMaskTest, KeepsOnlyTheLastFourDigits) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The text keeps its length, and what survives is the last four digits, not the last four
  // characters: "1234 ab" becomes "1234***". With four digits or fewer every digit stays, so "12"
  // comes back unchanged.
  for (const Case& c : {Case{"1111", "1111"}, Case{"", ""}, Case{"5454 5454 5454 5454", "***************5454"},
                        Case{"XXXX1234", "****1234"}, Case{"12", "12"}, Case{"1234 ab", "1234***"}}) {
    EXPECT_EQ(CardTextMask::cardNumber(c.in), c.out) << c.in;
  }
}

TEST(PaymentTerminalRequestTest, WritesElevenKeysInOrderWithNulls) {
  const PaymentTerminalRequest sale{.hsn = "HSN-1", .tip = 0.0, .amount = 12.5, .ecrRefNum = "E1", .requestTip = true};
  const Json written = sale.toJson();
  EXPECT_EQ(keysOf(written), (QList<std::string>{"hsn", "tip", "amount", "terminalIP", "terminalPort", "ecrRefNum",
                                                 "transactionNum", "ebtType", "requestTip", "requestSignature",
                                                 "invoiceNumber"}));
  // The dump also fixes the kinds: a tip of 0.0 stays a real number, unset optionals are null, and
  // the unset requestSignature is false.
  EXPECT_EQ(written.dump(),
            R"({"hsn":"HSN-1","tip":0.0,"amount":12.5,"terminalIP":null,"terminalPort":null,"ecrRefNum":"E1",)"
            R"("transactionNum":null,"ebtType":null,"requestTip":true,"requestSignature":false,"invoiceNumber":null})");
  EXPECT_EQ(PaymentTerminalRequest{}.toJson()["amount"], 0.0);
}

TEST(PaymentTerminalRequestTest, EbtTypeIsFoodOrCashInAnyCase) {
  struct Case {
    std::optional<QString> type;
    bool valid;
  };
  // Upper and lower case may mix, but the text is not trimmed, so "food " with its trailing space
  // is refused.
  for (const Case& c : {Case{"food", true}, Case{"CASH", true}, Case{"FoOd", true}, Case{"cAsH", true},
                        Case{std::nullopt, false}, Case{"", false}, Case{"snap", false}, Case{"food ", false}}) {
    EXPECT_EQ(PaymentTerminalRequest{.ebtType = c.type}.hasValidEbtType(), c.valid) << c.type.value_or("null").toStdString();
  }
}

TEST(PaymentProcessResultTest, EqualOnlyWithTheSameResponseObject) {
  const auto response = std::make_shared<PaymentResponse>(PaymentResponse{.statusID = 5, .cardNum = "4111111111111111"});
  // Holds the same content at another address, which separates comparing the pointer from
  // comparing the fields.
  const auto twin = std::make_shared<PaymentResponse>(*response);
  const PaymentProcessResult a{.isSuccess = true, .data = response};
  EXPECT_EQ(a, (PaymentProcessResult{.isSuccess = true, .data = response}));
  EXPECT_EQ(a.hashValue(), (PaymentProcessResult{.isSuccess = true, .data = response}).hashValue());
  EXPECT_FALSE(a == (PaymentProcessResult{.isSuccess = true, .data = twin}));
  // An empty message and an absent one are different values.
  EXPECT_FALSE(a == (PaymentProcessResult{.isSuccess = true, .message = "", .data = response}));

  // The first 38 characters end inside the key "data", so this checks the order of the three keys
  // without repeating the nested response.
  EXPECT_EQ(a.toJson().dump().substr(0, 38), R"({"isSuccess":true,"message":null,"data)");
  EXPECT_EQ(a.toJson()["data"], response->toJson());
  EXPECT_TRUE((PaymentProcessResult{.message = "Declined"}).toJson()["data"].is_null());
  EXPECT_TRUE(a.toString().contains("cardNum: ************1111,")) << "the nested response keeps its masking";
}

TEST(CardconnectRequestTest, CaptureAndVoidBodies) {
  // A void names just the transaction; the amount is written as null, not as 0.
  EXPECT_EQ(CardconnectRequest::voidOf("POS-7").toJson().dump(),
            R"({"amount":null,"dateTime":null,"hsn":null,"merchantID":null,"transactionID":"POS-7"})");
  // A capture without a reference sends "0" as its transaction. An empty string counts as no
  // reference too, while "R-9" passes through as given.
  EXPECT_EQ(CardconnectRequest::capture(21.5, std::nullopt).toJson().dump(),
            R"({"amount":21.5,"dateTime":null,"hsn":null,"merchantID":null,"transactionID":"0"})");
  EXPECT_EQ(CardconnectRequest::capture(21.5, QString()).toJson()["transactionID"], "0");
  EXPECT_EQ(CardconnectRequest::capture(21.5, QStringLiteral("R-9")).toJson()["transactionID"], "R-9");
}

}  // namespace
