/*
 * Checks the messages exchanged with a payment terminal: requests written as JSON, replies read
 * from JSON, and a reply turned into the program's own payment record. Requests are compared as
 * whole strings, so key order and explicit nulls are part of what is tested. A reply needs its
 * general response, while card data and amounts may be absent but must be complete when present.
 * The conversion stamps the payment with the current time, so that test replaces the clock.
 */
#include <gtest/gtest.h>

#include "models/dto/spin/spin_request.h"
#include "models/dto/spin/spin_response.h"
#include "utils/async/clock.h"
#include "utils/async/fake_clock.h"
#include "utils/json.h"

namespace {

TEST(SPinRequestTest, EachRequestWritesItsBaseKeysFirst) {
  SPinSaleRequest sale;
  sale.tpn = "TPN-1";
  sale.referenceNumber = "E1";
  // The amount includes the tip: 5.00 + 1.50 is written as "650", and the tip is repeated
  // separately as "150".
  sale.amount = SPinFollowUpRequest::centsText(5.00 + 1.50);
  sale.tip = SPinFollowUpRequest::centsText(1.50);
  sale.requestSignature = true;
  EXPECT_EQ(sale.toJson().dump(),
            R"({"tpn":"TPN-1","paymentType":"Credit","referenceNumber":"E1","amount":"650","requestSignature":true,"tip":"150"})");

  // A follow-up request has no tip key, and its unset reference number is written as null instead
  // of being left out.
  SPinFollowUpRequest voided;
  voided.tpn = "TPN-1";
  voided.amount = SPinFollowUpRequest::centsText(0);
  EXPECT_EQ(voided.toJson().dump(),
            R"({"tpn":"TPN-1","paymentType":"Credit","referenceNumber":null,"amount":"000","requestSignature":false})");

  // The base request writes only the terminal id, which shows that payment keys come from the
  // derived requests.
  SPinBaseRequest settle;
  EXPECT_EQ(settle.toJson().dump(), R"({"tpn":null})");
  settle.tpn = "TPN-2";
  EXPECT_EQ(settle.toJson().dump(), R"({"tpn":"TPN-2"})");
}

TEST(SPinRequestTest, CentsAsDigits) {
  struct Case {
    double dollars;
    const char* text;
  };
  // Cents are rounded and padded to at least three digits, so zero gives "000" and 0.1 + 0.2,
  // slightly above 0.3 in binary, gives "030". Large amounts come out as plain digits with no
  // exponent or separators.
  for (const Case& c : {Case{3.05, "305"}, Case{1000, "100000"}, Case{0, "000"}, Case{0.1 + 0.2, "030"},
                        Case{1234567.8, "123456780"}}) {
    EXPECT_EQ(SPinFollowUpRequest::centsText(c.dollars), c.text) << c.dollars;
  }
}

TEST(SPinResponseTest, OnlyGeneralResponseGivesEmptyParts) {
  // An empty general response is enough to read a reply; without that key, reading throws, as the
  // next test shows.
  const SPinResponse read = SPinResponse::fromJson({{"generalResponse", Json::object()}});
  EXPECT_FALSE(read.amounts || read.cardData || read.signature);
  EXPECT_TRUE(read.settleDetails.isEmpty());
  for (const QString& text : {read.paymentType, read.transactionType, read.referenceId, read.serialNumber,
                              read.authCode, read.transactionNumber})
    EXPECT_TRUE(text.isEmpty());
  EXPECT_FALSE(read.voided);
  EXPECT_EQ(read.generalResponse, SPinGeneralResponse{});
  // An empty result code is not a success; a reply with "0" is.
  EXPECT_FALSE(read.generalResponse.isSuccess());

  // Writing keeps every key: absent parts become null, missing texts become "", and settleDetails
  // becomes an empty list.
  const Json written = read.toJson();
  EXPECT_EQ(written.dump(),
            R"({"amounts":null,"generalResponse":{"hostResponseMessage":"","resultCode":"","statusCode":"",)"
            R"("message":"","detailedMessage":""},"cardData":null,"settleDetails":[],"paymentType":"",)"
            R"("transactionType":"","referenceId":"","serialNumber":"","voided":false,"signature":null,)"
            R"("authCode":"","transactionNumber":""})");
}

TEST(SPinResponseTest, RequiredPartsMakeTheReplyUnreadable) {
  const Json card = {{"cardType", "VISA"}, {"entryType", "Chip"}, {"last4", "1111"}, {"first4", "4111"},
                     {"bin", "411111"},    {"expirationDate", "1229"}, {"name", "ANN%20LEE"}};
  const Json amounts = {{"totalAmount", 6.5}, {"amount", 5}, {"tipAmount", 1.5}, {"feeAmount", 0}, {"taxAmount", 0.4}};
  EXPECT_NO_THROW(SPinResponse::fromJson({{"generalResponse", Json::object()}, {"cardData", card}, {"amounts", amounts}}));
  EXPECT_EQ(SPinAmounts::fromJson(amounts).amount, 5.0);

  EXPECT_THROW(SPinResponse::fromJson(Json::object()), RecordError);
  EXPECT_THROW(SPinResponse::fromJson({{"generalResponse", nullptr}}), RecordError);
  // The amounts part as a whole is optional, but one null figure inside it rejects the entire
  // reply instead of being read as zero.
  for (const char* key : {"totalAmount", "amount", "tipAmount", "feeAmount", "taxAmount"}) {
    Json lacking = amounts;
    lacking[key] = nullptr;
    EXPECT_THROW(SPinResponse::fromJson({{"generalResponse", Json::object()}, {"amounts", lacking}}), RecordError) << key;
  }
  // Card data follows the same rule, tested here by removing keys instead of setting them to null.
  for (const char* key : {"cardType", "entryType", "last4", "first4", "bin", "expirationDate", "name"}) {
    Json lacking = card;
    lacking.erase(key);
    EXPECT_THROW(SPinResponse::fromJson({{"generalResponse", Json::object()}, {"cardData", lacking}}), RecordError) << key;
  }
  // Settle details are read as a list of maps, each with empty texts for missing keys.
  const auto settled = SPinResponse::fromJson(
      {{"generalResponse", {{"resultCode", "0"}}}, {"settleDetails", {{{"application", "CREDIT"}}, Json::object()}}});
  ASSERT_EQ(settled.settleDetails.size(), 2);
  EXPECT_EQ(settled.settleDetails[0].application, "CREDIT");
  EXPECT_TRUE(settled.settleDetails[1].hostStatus.isEmpty());
  EXPECT_TRUE(settled.generalResponse.isSuccess());
}

TEST(SPinResponseTest, ASuccessfulReplyBecomesAPaymentResponse) {
  // The fake clock stays installed for the life of the scope and must be in place before
  // toPaymentResponse runs, because transactionTime is taken from the current time.
  FakeClock clock(DateTime::fromFields(2024, 5, 1, 12, 0, 0, 0, 0, true).epochMicros());
  ScopedClock scope(clock);
  const Json reply = {
      {"amounts", {{"totalAmount", 6.5}, {"amount", 5}, {"tipAmount", 1.5}, {"feeAmount", 0.2}, {"taxAmount", 0.4}}},
      {"generalResponse", {{"resultCode", "0"}}},
      {"cardData",
       {{"cardType", "VISA"}, {"entryType", "Chip"}, {"last4", "1111"}, {"first4", "4111"}, {"bin", "411111"},
        {"expirationDate", "1229"}, {"name", "ANN%20LEE"}}},
      {"paymentType", "Credit"},
      {"transactionType", "Sale"},
      {"referenceId", "E1"},
      {"authCode", "A1"},
      {"transactionNumber", "77"},
      {"signature", "sig"}};
  const SPinResponse read = SPinResponse::fromJson(reply);
  const auto payment = read.toPaymentResponse("TPN-1");
  EXPECT_EQ(payment->totalAmount, 6.5);
  EXPECT_EQ(payment->saleAmount, 5.0);
  EXPECT_EQ(payment->tipAmount, 1.5);
  EXPECT_EQ(payment->feeAmount, 0.2);
  EXPECT_EQ(payment->taxAmount, 0.4);
  EXPECT_EQ(payment->cardNum, "1111");
  // The terminal sends the holder's name percent-encoded, so "ANN%20LEE" has to be decoded to "ANN
  // LEE".
  EXPECT_EQ(payment->nameOnCard, "ANN LEE");
  EXPECT_EQ(payment->expDate, "1229");
  // This is the status that statusOf gives for the transaction type "Sale".
  EXPECT_EQ(payment->statusID, 5);
  EXPECT_EQ(payment->ecrRefNum, "E1");
  EXPECT_EQ(payment->transactionNumber, "77");
  EXPECT_EQ(payment->terminalType, "spin");
  // The terminal id passed to toPaymentResponse is stored in the address field, and the port is
  // the fixed text "0".
  EXPECT_EQ(payment->terminalIP, "TPN-1");
  EXPECT_EQ(payment->terminalPort, "0");
  EXPECT_EQ(payment->transactionType, "credit");
  EXPECT_EQ(payment->transactionTime, Clock::instance().now().toIso());
  // Parsing the text back must give the same instant as the clock, so neither the format nor the
  // time zone may shift it.
  EXPECT_EQ(DateTime::parse(*payment->transactionTime).epochMicros(), clock.now().epochMicros());

  // The text forms never show the card holder or the leading digits.
  for (const QString& text : {read.toString(), read.cardData->toString(), payment->toString()}) {
    EXPECT_FALSE(text.contains("ANN")) << text.toStdString();
    EXPECT_FALSE(text.contains("411111")) << text.toStdString();
    EXPECT_FALSE(text.contains("1229")) << text.toStdString();
  }

  // The copy keeps the other fields, so only the card type, payment type and amounts differ from
  // the first reply.
  Json ebt = reply;
  ebt["cardData"]["cardType"] = "EBT FOOD";
  ebt["paymentType"] = "EBT_FOOD";
  ebt.erase("amounts");
  const auto ebtPayment = SPinResponse::fromJson(ebt).toPaymentResponse("TPN-1");
  EXPECT_EQ(ebtPayment->transactionType, "ebt");
  EXPECT_EQ(ebtPayment->cardType, "EBT FOOD");
  // With no amounts part, the conversion falls back to a zero total and does not fail.
  EXPECT_EQ(ebtPayment->totalAmount, 0.0);
}

TEST(SPinResponseTest, StatusOfTransactionTypes) {
  struct Case {
    const char* type;
    qint64 status;
  };
  // Names match exactly, including case: "Sale" gives 5 but "sale" gives 0, as does an empty type.
  // "Void Sale" and "Void Return" give the void status 3, not that of the sale or return they
  // cancel.
  for (const Case& c : {Case{"Purchase", 5}, Case{"Sale", 5}, Case{"Return", 4}, Case{"TipAdjust", 2},
                        Case{"Void Return", 3}, Case{"Void Sale", 3}, Case{"Void", 3}, Case{"Duplicate", 6},
                        Case{"sale", 0}, Case{"", 0}}) {
    EXPECT_EQ(SPinResponse::statusOf(c.type), c.status) << c.type;
  }
}

}  // namespace
