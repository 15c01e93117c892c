#include <gtest/gtest.h>

#include "models/payment/credit_card_summary.h"
#include "models/payment/credit_card_transaction.h"
#include "models/payment/payment_detail.h"
#include "models/payment/payment_type_sort.h"
#include "utils/async/fake_clock.h"
#include "utils/json.h"

namespace {

PaymentDetail payment(const char* text) { return PaymentDetail::fromJson(Json::parse(text)); }

TEST(PaymentDetailJson, DefaultsAndKeys) {
  const PaymentDetail empty = payment("{}");
  EXPECT_EQ(empty.paymentType, "");
  EXPECT_EQ(empty.giftCardNumber, "");
  EXPECT_EQ(empty.rate, 0.0);
  EXPECT_FALSE(empty.isDeposit);
  EXPECT_FALSE(empty.paymentTime || empty.eBTType || empty.customerID || empty.couponType);
  const Json written = empty.toJson();
  EXPECT_EQ(written.size(), 22u);
  EXPECT_EQ(written.begin().key(), "paymentTime");
  EXPECT_TRUE(written["paymentTime"].is_null());
  EXPECT_EQ(PaymentDetail::fromJson(written), empty);

  const PaymentDetail full = payment(R"({"paymentTime": "2024-05-01T13:00:00Z", "paymentType": "credit",
      "gratuityAmount": 2, "tipsAmount": 1.5, "customerID": "c"})");
  EXPECT_EQ(PaymentDetail::fromJson(full.toJson()), full);
  EXPECT_EQ(PaymentDetail::fromJson(full.toJson()).hashValue(), full.hashValue());
  EXPECT_FALSE(full == empty);
}

TEST(PaymentDetailTexts, PaymentNames) {
  struct Case {
    const char* json;
    const char* name;
    const char* capitalized;
  };
  const Case cases[] = {
      {R"({"paymentType": "credit", "paymentTypeNote": "VISA", "cardNumber": "1234"})", "Credit Card - VISA 1234", "Credit Card"},
      {R"({"paymentType": "credit", "paymentTypeNote": "Online Order"})", "Credit Card", "Credit Card"},
      {R"({"paymentType": "credit", "paymentTypeNote": "QR Order", "cardNumber": "9"})", "Credit Card - 9", "Credit Card"},
      {R"({"paymentType": "credit", "cardNumber": "5678", "eBTType": "food"})", "5678", "Credit Card"},
      {R"({"paymentType": "credit", "eBTType": "cash"})", "", "Credit Card"},
      {R"({"paymentType": "credit", "eBTType": ""})", "Credit Card", "Credit Card"},
      {R"({"paymentType": "gift card", "giftCardNumber": "GC001234"})", "Gift Card - 1234", "Gift Card"},
      {R"({"paymentType": "gift card"})", "Gift Card", "Gift Card"},
      {R"({"paymentType": "gift card", "giftCardNumber": "12"})", "Gift Card - 12", "Gift Card"},
      {R"({"paymentType": "coupon", "couponType": "percent", "rate": 0.15})", "Coupon - 15.0%", "Coupon"},
      {R"({"paymentType": "coupon", "couponType": "percent", "rate": 0.1})", "Coupon - 10.0%", "Coupon"},
      {R"({"paymentType": "coupon", "couponType": "percent", "rate": 0.125})", "Coupon - 12.5%", "Coupon"},
      {R"({"paymentType": "coupon", "couponType": "amount", "rate": 5})", "Coupon - $5.00", "Coupon"},
      {R"({"paymentType": "coupon", "couponType": "amount", "rate": 0})", "Coupon", "Coupon"},
      {R"({"paymentType": "coupon", "rate": 5})", "Coupon", "Coupon"},
      {R"({"paymentType": "house account", "paymentTypeNote": "Acme"})", "House Account - Acme", "House Account"},
      {R"({"paymentType": "house account"})", "House Account", "House Account"},
      {R"({"paymentType": "house comp", "paymentTypeNote": "Manager"})", "House Comp - Manager", "House Comp"},
      {R"({"paymentType": "membership"})", "Membership", "Membership"},
      {R"({"paymentType": "citcon", "paymentTypeNote": "WeChat"})", "Citcon - WeChat", "Citcon"},
      {R"({"paymentType": "voucher"})", "Voucher", "Voucher"},
      {R"({"paymentType": "voucher", "paymentTypeNote": "V-9"})", "V-9", "Voucher"},
      {R"({"paymentType": "certificate"})", "Gift-Certificate", "Certificate"},
      {R"({"paymentType": "third party account"})", "Third Party Account", ""},
      {R"({"paymentType": "third party account", "paymentTypeNote": "Acme Eats"})", "Acme Eats", "Acme Eats"},
      {R"({"paymentType": "cash", "paymentTypeNote": "ignored"})", "Cash", "Cash"},
      {R"({"paymentType": "barter"})", "barter", "Payment"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(payment(c.json).getPaymentName(), c.name) << c.json;
    EXPECT_EQ(payment(c.json).getCapitalizedPaymentType(), c.capitalized) << c.json;
  }
}

TEST(PaymentTypes, TenderButtonsAndCustomTenders) {
  const auto empty = PaymentTypeSort::fromJson(Json::object());
  EXPECT_EQ(empty->unicode, "0030");
  EXPECT_EQ(empty->name, "");
  EXPECT_EQ(empty->typeID, 0);
  EXPECT_EQ(empty->index, 0);
  const Json button = Json::parse(R"({"branchID": "b", "companyID": "c", "name": "Cash", "icon": null,
      "unicode": "f0d6", "typeID": 1, "index": 3})");
  const auto a = PaymentTypeSort::fromJson(button);
  EXPECT_EQ(a->toJson(), button);
  EXPECT_FALSE(a == PaymentTypeSort::fromJson(button));

  const auto blank = CustomPaymentType::fromJson(Json::object());
  EXPECT_FALSE(blank.name || blank.icon || blank.unicode || blank.index);
  EXPECT_EQ(blank, CustomPaymentType{});
  EXPECT_EQ(blank.hashValue(), CustomPaymentType{}.hashValue());
}

TEST(TerminalReports, SummaryAndEbtReaders) {
  const auto summary = CreditCardSummary::fromJson(Json::object());
  EXPECT_EQ(summary, CreditCardSummary{});
  EXPECT_EQ(summary.toJson().dump(),
            R"({"saleAmount":0.0,"returnAmount":0.0,"voidAmount":0.0,"totalAmount":0.0,"count":0,"terminalIP":"","terminalPort":""})");
  const auto read = CreditCardSummary::fromJson(Json::parse(R"({"saleAmount": 100, "count": 4.9, "terminalIP": "127.0.0.5"})"));
  EXPECT_EQ(read.saleAmount, 100.0);
  EXPECT_EQ(read.count, 4);
  EXPECT_THROW(CreditCardSummary::fromJson(Json::parse(R"({"count": "4"})")), RecordError);

  const auto ebt = EbtBalanceInquiry::fromJson(Json::object());
  EXPECT_FALSE(ebt.isSuccess);
  EXPECT_EQ(ebt.ebtFoodBalance, 0.0);
  EXPECT_EQ(ebt.message, "");
  EXPECT_EQ(EbtBalanceInquiry::fromJson(ebt.toJson()), ebt);
}

// A terminal's answer with the same field names as the payment bridge's record.
struct Answer {
  std::optional<QString> transactionTime;
  QString transactionType = QStringLiteral("SALE");
  std::optional<QString> authCode = QStringLiteral("A1");
  std::optional<QString> ecrRefNum = QStringLiteral("ecr-1");
  std::optional<QString> transactionNumber = QStringLiteral("tx-9");
  std::optional<QString> signature;
  std::optional<QString> additionalInfo;
  std::optional<QString> cardNum = QStringLiteral("4111");
  std::optional<QString> cardType = QStringLiteral("VISA");
  std::optional<QString> nameOnCard;
  std::optional<QString> expDate = QStringLiteral("1226");
  std::optional<QString> terminalIP = QStringLiteral("127.0.0.7");
  std::optional<QString> terminalPort = QStringLiteral("10009");
  std::optional<QString> terminalType = QStringLiteral("pax");
  double totalAmount = 103;
  double tipAmount = 0;
  double saleAmount = 100;
  double feeAmount = 0;
};

TEST(CreditCardTransactionTest, FromPaymentResponse) {
  FakeClock clock(DateTime::fromFields(2024, 5, 1, 9, 30).epochMicros());
  ScopedClock scope(clock);

  const auto tx = CreditCardTransaction::fromPaymentResponse(Answer{}, 3.0);
  EXPECT_DOUBLE_EQ(tx.saleAmount, 97.0);
  EXPECT_DOUBLE_EQ(*tx.creditCardSurchargeCharge, 3.0);
  EXPECT_EQ(tx.totalAmount, 103.0);
  EXPECT_EQ(tx.refNum, "tx-9");
  EXPECT_EQ(tx.transactionNumber, "tx-9");
  EXPECT_EQ(tx.creditTerminalType, "pax");
  EXPECT_EQ(tx.transactionType, "SALE");
  EXPECT_EQ(tx.transactionTime, DateTime::fromFields(2024, 5, 1, 9, 30));  // now, no time in the answer
  EXPECT_FALSE(tx.companyID || tx.invoiceId || tx.staffId || tx.tableName);

  Answer timed;
  timed.transactionTime = QStringLiteral("2024-04-30T22:15:00Z");
  EXPECT_EQ(CreditCardTransaction::fromPaymentResponse(timed, 0).transactionTime, DateTime::parse("2024-04-30T22:15:00Z"));
  timed.transactionTime = QStringLiteral("30/04/2024");
  EXPECT_FALSE(CreditCardTransaction::fromPaymentResponse(timed, 0).transactionTime.has_value());

  const Json written = tx.toJson();
  EXPECT_EQ(written.size(), 39u);
  const char* keys[] = {"ID", "id", "companyID", "branchID", "paymentId", "invoiceId", "invoiceNumber", "orderIndex",
                        "staffId", "invoiceType", "tableName", "serverID", "guestNum", "saleAmount", "totalAmount",
                        "authCode", "cardNum", "cardType", "cardTypeID", "ecrRefNum", "expDate", "isBatchClosed",
                        "nameOnCard", "refNum", "status", "statusID", "taxAmount", "tipAmount", "transactionTime",
                        "signature", "additionalInfo", "creditTerminalType", "posName", "terminalIP", "terminalPort",
                        "lastModified", "creditCardSurchargeCharge", "transactionNumber", "transactionType"};
  std::size_t i = 0;
  for (auto it = written.begin(); it != written.end(); ++it, ++i) EXPECT_EQ(it.key(), keys[i]);
  EXPECT_EQ(written["transactionTime"], "2024-05-01T09:30:00.000");
  EXPECT_EQ(written["saleAmount"].dump(), "97.0");

  // "lastModified" always goes out as null.
  const auto modified = CreditCardTransaction{.lastModified = DateTime::fromFields(2024, 1, 1)};
  EXPECT_TRUE(modified.toJson()["lastModified"].is_null());

  EXPECT_EQ(tx, CreditCardTransaction::fromPaymentResponse(Answer{}, 3.0));
  EXPECT_EQ(tx.hashValue(), CreditCardTransaction::fromPaymentResponse(Answer{}, 3.0).hashValue());
  EXPECT_FALSE(tx == CreditCardTransaction::fromPaymentResponse(Answer{}, 2.0));
  EXPECT_TRUE(tx.toString().startsWith("CreditCardTransaction(ID: null, id: null"));
}

// The text form goes to log lines: it never shows the card data, while the JSON sent to
// the store server keeps it whole.
TEST(CreditCardTransactionTest, TextFormMasksTheCardData) {
  const auto tx = CreditCardTransaction{.cardNum = QStringLiteral("4111111111111234"),
                                        .expDate = QStringLiteral("1229"),
                                        .nameOnCard = QStringLiteral("JANE Q SAMPLE"),
                                        .signature = QStringLiteral("iVBORw0KGgoSIGNATURE")};
  const QString text = tx.toString();
  for (const char* secret : {"4111111111111234", "411111", "1229", "JANE", "SAMPLE", "iVBORw0KGgo"}) {
    SCOPED_TRACE(secret);
    EXPECT_FALSE(text.contains(QLatin1String(secret)));
  }
  EXPECT_TRUE(text.contains(QLatin1String("1234")));
  EXPECT_EQ(tx.toJson()["cardNum"], "4111111111111234");
  EXPECT_EQ(tx.toJson()["nameOnCard"], "JANE Q SAMPLE");
}

}  // namespace
