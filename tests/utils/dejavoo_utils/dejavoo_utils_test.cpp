/*
 * Checks the exact request text the DejavooUtils builders produce and what its readers take out of
 * reply text, with no terminal involved. In the request half, a small factory fills a
 * PaymentTerminalRequest, a builder turns it into an optional string, and that string is compared
 * whole; further cases cover a missing reference and escaping. In the reader half, the element and
 * ExtData lookups are tried alone first, then complete replies go through the payment, balance and
 * report parsers. The tests share only the two helper functions.
 */
#include "utils/dejavoo_utils/dejavoo_utils.h"

#include <gtest/gtest.h>

namespace {

// Sets just the amount, tip and reference; cases that need a signature or an EBT type set those
// fields on the result. The reference is optional so that a test can pass none at all.
PaymentTerminalRequest dejavooRequest(double amount, std::optional<double> tip, std::optional<QString> ref = QStringLiteral("R1")) {
  PaymentTerminalRequest r;
  r.amount = amount;
  r.tip = tip;
  r.ecrRefNum = ref;
  return r;
}

TEST(DejavooRequestTest, BuildersWriteTheirElementsInOrder) {
  // A sale takes the amount without the tip and adds the two: 10.00 and 1.50 go out as Amount
  // 11.50. Its Tip element reads 1.5 or 2.0 rather than having two fixed decimals, and a tip of
  // 0.0 leaves the element out.
  PaymentTerminalRequest signedSale = dejavooRequest(10.00, 1.50);
  signedSale.requestSignature = true;
  PaymentTerminalRequest food = dejavooRequest(0, std::nullopt);
  // Upper case here and lower case for cash below, while the expected payment types are EBT_Food
  // and EBT_Cash, so the builder cannot simply copy this text.
  food.ebtType = QStringLiteral("FOOD");
  PaymentTerminalRequest cash = dejavooRequest(0, std::nullopt);
  cash.ebtType = QStringLiteral("cash");
  struct Case {
    const char* name;
    std::optional<QString> built;
    const char* expected;
  };
  // The builders run while this table is filled, before the loop starts. Tip adjustment reads the
  // amount the opposite way to a sale, as a total that already holds the tip: 25.00 with a tip of
  // 3.00 gives Amount 22.00 and Tip 3.00.
  const Case cases[] = {
      {"sale with tip", DejavooUtils::getSaleString(signedSale),
       "<request><PaymentType>Credit</PaymentType><TransType>Sale</TransType><Amount>11.50</Amount><Tip>1.5</Tip>"
       "<RefId>R1</RefId><SigCapture>Yes</SigCapture><PrintReceipt>No</PrintReceipt></request>\""},
      {"sale without tip", DejavooUtils::getSaleString(dejavooRequest(10, 0.0)),
       "<request><PaymentType>Credit</PaymentType><TransType>Sale</TransType><Amount>10.00</Amount>"
       "<RefId>R1</RefId><SigCapture>No</SigCapture><PrintReceipt>No</PrintReceipt></request>\""},
      {"whole tip", DejavooUtils::getSaleString(dejavooRequest(10, 2.0)),
       "<request><PaymentType>Credit</PaymentType><TransType>Sale</TransType><Amount>12.00</Amount><Tip>2.0</Tip>"
       "<RefId>R1</RefId><SigCapture>No</SigCapture><PrintReceipt>No</PrintReceipt></request>\""},
      {"status", DejavooUtils::getStatusString(QStringLiteral("R1")),
       "<request><PaymentType>Credit</PaymentType><TransType>Status</TransType><RefId>R1</RefId>"
       "<SigCapture>No</SigCapture><PrintReceipt>No</PrintReceipt></request>\""},
      {"void", DejavooUtils::getVoidString(dejavooRequest(7.5, std::nullopt)),
       "<request><PaymentType>Credit</PaymentType><TransType>Void</TransType><Amount>7.50</Amount><RefId>R1</RefId>"
       "<SigCapture>No</SigCapture><PrintReceipt>No</PrintReceipt></request>\""},
      {"return", DejavooUtils::getReturnString(dejavooRequest(7.5, std::nullopt)),
       "<request><PaymentType>Credit</PaymentType><TransType>Return</TransType><Amount>7.50</Amount><RefId>R1</RefId>"
       "<PrintReceipt>No</PrintReceipt></request>\""},
      {"tip adjust takes the tip out of the total", DejavooUtils::getTipAdjustString(dejavooRequest(25.00, 3.00)),
       "<request><PaymentType>Credit</PaymentType><TransType>TipAdjust</TransType><Amount>22.00</Amount><Tip>3.00</Tip>"
       "<RefId>R1</RefId><SigCapture>No</SigCapture><PrintReceipt>No</PrintReceipt></request>\""},
      {"EBT food", DejavooUtils::getEbtBalanceString(food),
       "<request><PaymentType>EBT_Food</PaymentType><TransType>Balance</TransType><RefId>R1</RefId></request>\""},
      {"EBT cash", DejavooUtils::getEbtBalanceString(cash),
       "<request><PaymentType>EBT_Cash</PaymentType><TransType>Balance</TransType><RefId>R1</RefId></request>\""},
      {"settle", DejavooUtils::getSettleString(),
       "<request><PaymentType>Credit</PaymentType><TransType>Settle</TransType><PrintReceipt>No</PrintReceipt>"
       "<Param>Force</Param></request>\""},
      {"report", DejavooUtils::getReportString(),
       "<request><ReportType>Summary</ReportType><TransType>Report</TransType></request>\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Must come before the comparison, because dereferencing an empty optional is undefined. It
    // ends the test at the first builder that returns nothing.
    ASSERT_TRUE(c.built.has_value());
    EXPECT_EQ(*c.built, QString::fromLatin1(c.expected));
  }
}

TEST(DejavooRequestTest, MissingReferenceGivesNoRequest) {
  // No reference and a null string must be treated alike, so a request that could not be matched
  // to its reply is not built.
  for (const std::optional<QString>& ref : {std::optional<QString>(), std::optional<QString>(QString())}) {
    const PaymentTerminalRequest r = dejavooRequest(5, 1.0, ref);
    EXPECT_FALSE(DejavooUtils::getSaleString(r));
    EXPECT_FALSE(DejavooUtils::getVoidString(r));
    EXPECT_FALSE(DejavooUtils::getReturnString(r));
    EXPECT_FALSE(DejavooUtils::getTipAdjustString(r));
    EXPECT_FALSE(DejavooUtils::getEbtBalanceString(r));
    // This builder takes a plain string, so the absent reference becomes a null QString and both
    // passes give it the same input.
    EXPECT_FALSE(DejavooUtils::getStatusString(ref.value_or(QString())));
  }
}

TEST(DejavooRequestTest, ValuesAreXmlEscaped) {
  // Holds the five characters XML reserves. The ampersand has to be escaped before the others, or
  // the ones added by their entities would be escaped a second time.
  const std::optional<QString> sale = DejavooUtils::getSaleString(dejavooRequest(1, 0.0, QStringLiteral("a<&\"'>b")));
  ASSERT_TRUE(sale);
  EXPECT_TRUE(sale->contains(QStringLiteral("<RefId>a&lt;&amp;&quot;&apos;&gt;b</RefId>"))) << sale->toStdString();
  EXPECT_FALSE(sale->contains(QStringLiteral("a<&")));
  // A reference cannot close its element and open another.
  const std::optional<QString> forged = DejavooUtils::getVoidString(dejavooRequest(1, 0.0, QStringLiteral("x</RefId><Amount>999")));
  ASSERT_TRUE(forged);
  // The one Amount left is the builder's own; the one inside the reference has become text.
  EXPECT_EQ(forged->count(QStringLiteral("<Amount>")), 1);
}

TEST(DejavooReaderTest, XmlAndExtDataLookups) {
  // The first match wins when an element repeats. The next three cases give an empty string rather
  // than an error: an element that is never closed, a closing tag that comes before the opening
  // one, and a name that does not occur.
  EXPECT_EQ(DejavooUtils::getValueFromXml(QStringLiteral("<a>1</a><a>2</a>"), QStringLiteral("a")), "1");
  EXPECT_EQ(DejavooUtils::getValueFromXml(QStringLiteral("<a>1"), QStringLiteral("a")), "");
  EXPECT_EQ(DejavooUtils::getValueFromXml(QStringLiteral("</a>x<a>"), QStringLiteral("a")), "");
  EXPECT_EQ(DejavooUtils::getValueFromXml(QStringLiteral("<b>1</b>"), QStringLiteral("a")), "");
  EXPECT_EQ(DejavooUtils::getValueFromExtData(QStringLiteral("A=1,B=2"), QStringLiteral("B")), "2");
  EXPECT_EQ(DejavooUtils::getValueFromExtData(QStringLiteral("A=1,B=2"), QStringLiteral("A")), "1");
  EXPECT_EQ(DejavooUtils::getValueFromExtData(QStringLiteral("A=1"), QStringLiteral("C")), "");
}

// Builds a reply whose ExtData ends with the card type. The extra text is appended straight after
// it, so it has to begin with its own comma.
QString reply(const QString& code, const QString& cardType, const QString& extra = {}) {
  // QString::arg also sees %20 in the name as a place marker. It survives because the four
  // arguments go to the four lowest markers, %1 to %4; a further argument without a lower marker
  // of its own would replace it.
  return QStringLiteral("<response><RefId>R1</RefId><ResultCode>%1</ResultCode><Message>%2</Message><AuthCode>A9</AuthCode>"
                        "<PaymentType>EBT-Food</PaymentType><TransType>Sale</TransType><TransNum>12</TransNum><Sign>SIG</Sign>"
                        "<ExtData>Amount=10.00,TotalAmt=11.50,Tip=1.50,TaxAmount=x,AcntLast4=4242,Name=JANE%20DOE,"
                        "CardType=%3%4</ExtData></response>")
      .arg(code, code == u"0" ? QStringLiteral("Approved") : QStringLiteral("Declined"), cardType, extra);
}

TEST(DejavooReaderTest, PaymentReplies) {
  // A result code other than 0 gives a null pointer here, so callers must test the pointer before
  // reading the response.
  EXPECT_EQ(DejavooUtils::parsePaymentResponse(reply(QStringLiteral("1"), QStringLiteral("VISA")), {}), nullptr);

  const PaymentResponse::Ptr r = DejavooUtils::parsePaymentResponse(reply(QStringLiteral("0"), QStringLiteral("EBT")),
                                                                    QStringLiteral("10.0.0.8"));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->transactionType, "credit");  // the test is case-sensitive
  EXPECT_EQ(r->cardType, "EBT");
  EXPECT_EQ(r->terminalIP, "10.0.0.8");
  // The port and the terminal type are in neither the reply nor the arguments; the parser supplies
  // them.
  EXPECT_EQ(r->terminalPort, "8443");
  EXPECT_EQ(r->terminalType, "dejavoo");
  // The reply carries JANE%20DOE, so the name is percent-decoded.
  EXPECT_EQ(r->nameOnCard, "JANE DOE");
  EXPECT_EQ(r->cardNum, "4242");
  EXPECT_EQ(r->authCode, "A9");
  EXPECT_EQ(r->ecrRefNum, "R1");
  EXPECT_EQ(r->transactionNumber, "12");
  EXPECT_EQ(r->signature, "SIG");
  // Stays empty on approval even though the reply's Message element says Approved.
  EXPECT_EQ(r->message, "");
  EXPECT_EQ(r->statusID, 5);
  EXPECT_DOUBLE_EQ(r->totalAmount, 11.50);
  EXPECT_DOUBLE_EQ(r->tipAmount, 1.50);
  EXPECT_DOUBLE_EQ(r->saleAmount, 10.00);
  // TaxAmount is sent as x, and a number that cannot be read counts as 0 instead of failing the
  // whole reply.
  EXPECT_DOUBLE_EQ(r->taxAmount, 0);

  const PaymentResponse::Ptr ebt = DejavooUtils::parsePaymentResponse(
      reply(QStringLiteral("0"), QStringLiteral("ebt"), QStringLiteral(",EBTFSAvailBalance=20.5,EBTCashAvailBalance=3")), {});
  EXPECT_EQ(ebt->transactionType, "ebt");
  // In lower case the card type is replaced by one that names the EBT kind, where the upper-case
  // reply above kept its text as sent.
  EXPECT_EQ(ebt->cardType, "EBT Food");
  EXPECT_DOUBLE_EQ(ebt->ebtFoodBalance, 20.5);
  EXPECT_DOUBLE_EQ(ebt->ebtCashBalance, 3);
}

TEST(DejavooReaderTest, BalanceAndReportReplies) {
  // Unlike a declined payment, a refused balance inquiry still returns a response, with isSuccess
  // false and the decoded reason. The fragment has no root element, so the lookups do not depend
  // on one.
  const PaymentResponse::Ptr refused = DejavooUtils::parseEbtBalanceResponse(QStringLiteral(
      "<ResultCode>2</ResultCode><RespMSG>Card%20declined</RespMSG><ExtData>EBTFSAvailBalance=x,AcntLast4=9</ExtData>"));
  EXPECT_EQ(refused->isSuccess, false);
  EXPECT_EQ(refused->message, "Card declined");
  EXPECT_DOUBLE_EQ(refused->ebtFoodBalance, 0);
  EXPECT_EQ(refused->account, "9");

  // Reports follow the payment rule: a non-zero code gives a null pointer.
  EXPECT_EQ(DejavooUtils::parseReportResponse(QStringLiteral("<ResultCode>1</ResultCode>"), {}), nullptr);
  const PaymentResponse::Ptr report = DejavooUtils::parseReportResponse(
      QStringLiteral("<ResultCode>0</ResultCode><TransReport>TrnsCnt=many,TotalAmt=100.5,SaleAmt=90,VoidAmt=5,ReturnAmt=5.5"
                     "</TransReport>"),
      QStringLiteral("10.0.0.8"));
  ASSERT_NE(report, nullptr);
  // TrnsCnt=many is not a number and becomes 0, while the amounts beside it are still read.
  EXPECT_EQ(report->count, 0);
  EXPECT_DOUBLE_EQ(report->totalAmount, 100.5);
  EXPECT_DOUBLE_EQ(report->saleAmount, 90);
  EXPECT_DOUBLE_EQ(report->voidAmount, 5);
  EXPECT_DOUBLE_EQ(report->returnAmount, 5.5);
  EXPECT_EQ(report->terminalPort, "8443");
  // A report that has only a count is accepted; the missing amounts do not make it null.
  EXPECT_EQ(DejavooUtils::parseReportResponse(QStringLiteral("<ResultCode>0</ResultCode><TransReport>TrnsCnt=4</TransReport>"), {})
                ->count,
            4);
}

}  // namespace
