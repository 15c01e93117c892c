/*
 * Checks the bytes sent to a payment terminal and the values read from its replies. Requests go
 * through the PaxUtils frame builders and are compared byte for byte with text in which markers
 * such as <FS> stand for control bytes. Replies are built by FakePaxTerminal, which adds the
 * framing and the check byte, and then go through the parsers, which find a section by its
 * position. Amounts cross the wire in cents, except the EBT balances. A reply with broken framing
 * must throw PaxReplyError, while a whole reply that reports an error is still parsed.
 */
#include "utils/pax_utils/pax_utils.h"

#include <gtest/gtest.h>

#include <QImage>

#include "support/fake_pax_terminal.h"
#include "utils/async/fake_clock.h"

namespace {

// "<STX>T00<FS>…" written out as bytes.
QByteArray bytes(QByteArray text) {
  // A marker turns into one byte: <FS> becomes 0x1c between sections and <US> 0x1f between the
  // units within a section. The check byte is not computed here, so callers write it themselves or
  // compare without it.
  text.replace("<STX>", "\x02").replace("<ETX>", "\x03").replace("<FS>", "\x1c").replace("<US>", "\x1f");
  return text;
}

PaymentTerminalRequest request(double amount, std::optional<double> tip, QString ref = QStringLiteral("ABC123")) {
  PaymentTerminalRequest r;
  r.amount = amount;
  r.tip = tip;
  r.ecrRefNum = ref;
  return r;
}

TEST(PaxFrameTest, WorkedSaleFrameIsByteExact) {
  PaymentTerminalRequest r = request(12.34, 2.00);
  r.requestTip = true;
  r.requestSignature = false;
  const QByteArray frame = PaxUtils::commandFrame(QStringLiteral("Sale"), r);
  // 12.34 travels as 1234 and the tip of 2.00 as 200, in one section with 0x1f between them. 0x65
  // is the XOR of the bytes after STX up to and including ETX.
  const QByteArray expected = bytes(
      "<STX>T00<FS>1.28<FS>01<FS>1234<US>200<FS><US><US><US><US><US>1<FS>ABC123<US><US><US>"
      "<FS><FS><FS><FS><FS>SIGN=0<US>TIPREQ=1<US>GETSIGN=0<US>RECEIPTPRINT=0<ETX>") + char(0x65);
  EXPECT_EQ(frame, expected);
  EXPECT_EQ(frame.size(), 85);
  EXPECT_EQ(PaxUtils::getCommandBase64(QStringLiteral("Sale"), r), QString::fromLatin1(expected.toBase64()));
}

TEST(PaxFrameTest, BatchCloseIsThirteenFixedBytesWithLrcH) {
  // B00 gives 0x42, the three separators leave 0x1c, 1.28 gives 0x15 and ETX is 0x03; XORed
  // together they make 0x48, the letter H.
  const QByteArray frame = PaxUtils::batchCloseCommandFrame();
  EXPECT_EQ(frame, bytes("<STX>B00<FS>1.28<FS><FS><ETX>H"));
  EXPECT_EQ(frame.size(), 13);
  EXPECT_EQ(quint8(frame.back()), 0x48);
  EXPECT_EQ(PaxUtils::getBatchCloseCommandBase64(), PaxUtils::getBatchCloseCommandBase64());
  EXPECT_TRUE(FakePaxTerminal::wholeFrame(frame));
}

TEST(PaxFrameTest, SectionsFollowTheTransactionType) {
  struct Case {
    const char* name;
    const char* type;
    PaymentTerminalRequest request;
    QByteArray body;  // between STX and ETX
  };
  PaymentTerminalRequest voidReq = request(0, std::nullopt, QStringLiteral("R1"));
  voidReq.transactionNum = QStringLiteral("77");
  // A tip of 0.0 is present but must leave no tip unit, and requestSignature sets both SIGN and
  // GETSIGN. The flags appear in the Auth row because that type sends them.
  PaymentTerminalRequest flags = request(5, 0.0);
  flags.requestSignature = true;
  const Case cases[] = {
      {"void: empty amount and account, no additional information", "Void", voidReq,
       "T00<FS>1.28<FS>16<FS><FS><FS>R1<US><US><US>77<FS><FS><FS><FS><FS><FS>"},
      {"tip of 0 is left out", "Return", request(10, 0.0), "T00<FS>1.28<FS>02<FS>1000<FS><FS>ABC123<US><US><US><FS><FS><FS><FS><FS><FS>"},
      {"amount 0 with a tip", "Adjust", request(0, 1.5), "T00<FS>1.28<FS>06<FS><US>150<FS><FS>ABC123<US><US><US><FS><FS><FS><FS><FS><FS>"},
      {"half a cent rounds away from zero", "PostAuth", request(0.125, std::nullopt),
       "T00<FS>1.28<FS>04<FS>13<FS><FS>ABC123<US><US><US><FS><FS><FS><FS><FS><FS>"},
      {"auth carries the account and flags", "Auth", flags,
       "T00<FS>1.28<FS>03<FS>500<FS><US><US><US><US><US>1<FS>ABC123<US><US><US><FS><FS><FS><FS><FS>"
       "SIGN=1<US>TIPREQ=0<US>GETSIGN=1<US>RECEIPTPRINT=0"},
      {"incremental auth", "IncrementalAuth", request(1, std::nullopt), "T00<FS>1.28<FS>33<FS>100<FS><FS>ABC123<US><US><US><FS><FS><FS><FS><FS><FS>"},
      {"unknown type", "Refund", request(1, std::nullopt), "T00<FS>1.28<FS>00<FS>100<FS><FS>ABC123<US><US><US><FS><FS><FS><FS><FS><FS>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray frame = PaxUtils::commandFrame(QString::fromLatin1(c.type), c.request);
    const QByteArray body = bytes(c.body);
    // Skips STX in front and ETX and the check byte behind, so the table needs no check bytes;
    // wholeFrame judges those.
    EXPECT_EQ(frame.mid(1, frame.size() - 3), body);
    EXPECT_EQ(frame.front(), '\x02');
    EXPECT_EQ(frame[frame.size() - 2], '\x03');
    EXPECT_TRUE(FakePaxTerminal::wholeFrame(frame));
  }
}

TEST(PaxFrameTest, LrcOfZeroIsSentAsAZeroByte) {
  // Everything but the reference XORs to 'F', so the reference "F" cancels it.
  const QByteArray frame = PaxUtils::commandFrame(QStringLiteral("Void"), request(0, std::nullopt, QStringLiteral("F")));
  ASSERT_FALSE(frame.isEmpty());
  // The zero byte counts as part of the frame: code that took it for the end of a string would
  // send one byte too few.
  EXPECT_EQ(frame.back(), '\0');
  EXPECT_EQ(frame[frame.size() - 2], '\x03');
}

TEST(PaxFrameTest, EbtInquiryFrame) {
  // The types are given in different letter case, and cash must still give C. The letter is the
  // fourth unit of the account section, and fewer empty sections come before the flags than in a
  // T00 frame.
  for (const auto& [type, letter] : {std::pair{"Food", "F"}, std::pair{"cash", "C"}}) {
    SCOPED_TRACE(type);
    PaymentTerminalRequest r = request(0, std::nullopt);
    r.ebtType = QString::fromLatin1(type);
    const QByteArray frame = PaxUtils::ebtCommandFrame(r);
    EXPECT_EQ(frame.mid(1, frame.size() - 3),
              bytes("T04<FS>1.28<FS>23<FS><FS><US><US><US>" + QByteArray(letter) +
                    "<FS>ABC123<US><US><US><FS><FS>SIGN=0<US>TIPREQ=0<US>GETSIGN=0<US>RECEIPTPRINT=0"));
    EXPECT_TRUE(FakePaxTerminal::wholeFrame(frame));
  }
}

TEST(PaxFrameTest, AControlCharacterInAValueIsRefused) {
  // 0x1c inside the reference would start a new section and shift those after it. The literal is
  // split because the hex escape would otherwise take in the digits 01.
  EXPECT_THROW(PaxUtils::commandFrame(QStringLiteral("Sale"), request(1, 0.0, QStringLiteral("A\x1c" "01"))),
               std::invalid_argument);
}

TEST(PaxHexTest, ConversionsRoundTrip) {
  // The hex is per UTF-16 unit, so é is e9 and not its two UTF-8 bytes, and € makes the four digit
  // group 20ac.
  EXPECT_EQ(PaxUtils::stringToHex(QStringLiteral("A\x1c" "é")), "41 1c e9");
  EXPECT_EQ(PaxUtils::stringToHex(QString::fromUtf8("€")), "20ac");
  EXPECT_EQ(PaxUtils::hexToString(QStringLiteral("41  1c e9 ")), QStringLiteral("A\x1c" "é"));
  EXPECT_EQ(PaxUtils::hexToBase64(QStringLiteral("02 42 03")), "AkID");
  EXPECT_EQ(PaxUtils::base64ToHex(QStringLiteral("AkID")), "02 42 03");
  EXPECT_EQ(PaxUtils::stx().hex, "02");
  EXPECT_EQ(PaxUtils::fs().code, 28);
  EXPECT_EQ(PaxUtils::us().hex, "1F");
}

// --- replies ---

QByteArray approvedSale(QByteArray info = "EDCTYPE=CREDIT") {
  // After OK come the host section, 01, the amounts, the account, the trace, three empty sections
  // and the extra data from info. The amounts hold the total 1234, the tip 200 as third unit and
  // the tax 50 as sixth; the account holds card type 02 as seventh unit.
  return FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK", bytes("000000<US>APPROVED<US>AUTH42<US>HREF"), "01",
                                 bytes("1234<US><US>200<US><US><US>50"), bytes("1111<US>1<US>1230<US><US><US><US>02<US>JANE DOE"),
                                 bytes("7<US>ABC123<US>20240102"), "", "", "", bytes(info)});
}

TEST(PaxReplyTest, ApprovedReplyFillsTheResponse) {
  FakeClock clock;
  ScopedClock use(clock);
  const PaymentResponse::Ptr r = PaxUtils::parsePaymentResponse(approvedSale(), QStringLiteral("10.0.0.5"));
  EXPECT_EQ(r->resultCode, "000000");
  EXPECT_EQ(r->message, "OK");
  EXPECT_EQ(r->terminalIP, "10.0.0.5");
  EXPECT_EQ(r->terminalPort, "10009");
  EXPECT_EQ(r->terminalType, "pax");
  EXPECT_EQ(r->authCode, "AUTH42");
  EXPECT_EQ(r->transactionNumber, "7");
  EXPECT_EQ(r->ecrRefNum, "ABC123");
  EXPECT_EQ(r->cardNum, "1111");
  EXPECT_EQ(r->nameOnCard, "JANE DOE");
  EXPECT_EQ(r->cardType, "MasterCard");
  EXPECT_DOUBLE_EQ(r->totalAmount, 12.34);
  EXPECT_DOUBLE_EQ(r->tipAmount, 2.00);
  // The reply holds no such amount: it is the total less the tip, 12.34 - 2.00.
  EXPECT_DOUBLE_EQ(r->saleAmount, 10.34);
  EXPECT_DOUBLE_EQ(r->taxAmount, 0.50);
  EXPECT_EQ(r->statusID, 5);
  EXPECT_EQ(r->transactionType, "CREDIT");
  EXPECT_EQ(r->signature, "");
  // The time comes from the clock set above, not from the 20240102 in the trace section.
  EXPECT_EQ(r->transactionTime, clock.now().toText());
}

TEST(PaxReplyTest, ShortErrorReplyLeavesTheRestEmpty) {
  const QByteArray reply = FakePaxTerminal::frame({"0", "T01", "1.28", "100001", "ABORTED"});
  const PaxHttpResponse pax = PaxUtils::parsePaxResponse(reply);
  EXPECT_EQ(pax.responseMessage, "ABORTED");
  // Sections that the short reply ends before must equal freshly made ones.
  EXPECT_EQ(pax.hostInformation, PaxHostInformation{});
  EXPECT_EQ(pax.amountInformation, PaxAmountInformation{});
  EXPECT_EQ(pax.accountInformation, PaxAccountInformation{});
  EXPECT_EQ(pax.traceInformation, PaxTraceInformation{});
  const PaymentResponse::Ptr r = PaxUtils::parsePaymentResponse(reply, {});
  // statusID is 5 for this aborted reply as for the approved one, so it cannot tell the two apart.
  EXPECT_EQ(r->statusID, 5);
  EXPECT_EQ(r->message, "ABORTED");
  EXPECT_DOUBLE_EQ(r->totalAmount, 0);

  const PaxHttpResponse batch = PaxUtils::parseBatchCloseResponse(FakePaxTerminal::frame({"0", "B01", "1.28", "000000", "OK"}));
  EXPECT_EQ(batch.command, "B01");
  EXPECT_EQ(batch.responseCode, "000000");
}

TEST(PaxReplyTest, BrokenFramesAreRefusedNotRead) {
  const QByteArray good = approvedSale();
  struct Case {
    const char* name;
    QByteArray reply;
  };
  // The reply without its check byte still ends in ETX, so an end marker alone is not enough. In
  // the changed reply 1 becomes 9, which flips one bit and leaves the old check byte behind.
  const Case cases[] = {
      {"cut inside the fields", good.left(40)},
      {"cut before the check byte", good.left(good.size() - 1)},
      {"wrong check byte", FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK"}, false)},
      {"one byte changed", QByteArray(good).replace("1234", "9234")},
      {"no frame", "<html>busy</html>"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(PaxUtils::parsePaymentResponse(c.reply, {}), PaxReplyError);
    EXPECT_THROW(PaxUtils::parseBatchCloseResponse(c.reply), PaxReplyError);
    EXPECT_THROW(PaxUtils::parseEbtBalanceResponse(c.reply), PaxReplyError);
  }
}

TEST(PaxReplyTest, CardTypesAndExtDataLookups) {
  const std::pair<const char*, const char*> types[] = {{"01", "Visa"}, {"02", "MasterCard"}, {"03", "Amex"}, {"04", "Discover"},
                                                       {"05", "Diner Club"}, {"06", "Other"}, {"07", "JCB"}, {"", "Other"}};
  for (const auto& [code, name] : types) {
    SCOPED_TRACE(code);
    EXPECT_EQ(PaxUtils::cardTypeName(QString::fromLatin1(code)), QString::fromLatin1(name));
  }
  EXPECT_EQ(PaxUtils::getValueFromExtData(QStringLiteral("ORIGTIP=5|TIP=7"), QStringLiteral("TIP")), "5");
  EXPECT_EQ(PaxUtils::getValueFromExtData(QStringLiteral("A=1|B=2"), QStringLiteral("B")), "2");
  EXPECT_EQ(PaxUtils::getValueFromExtData(QStringLiteral("A=1|B=2"), QStringLiteral("C")), "");
}

TEST(PaxReplyTest, EbtBalanceIsNotDividedBy100) {
  // The balances are the seventh and eighth units of the amount section, cash first. 12.5 already
  // means 12.50, so the division used for sale amounts must not be applied.
  const QByteArray reply = FakePaxTerminal::frame({"0", "T05", "1.28", "000000", "OK", "", "", bytes("<US><US><US><US><US><US>12.5<US>40"),
                                                   bytes("4321")});
  const PaymentResponse::Ptr r = PaxUtils::parseEbtBalanceResponse(reply);
  EXPECT_EQ(r->isSuccess, true);
  EXPECT_DOUBLE_EQ(r->ebtCashBalance, 12.5);
  EXPECT_DOUBLE_EQ(r->ebtFoodBalance, 40);
  EXPECT_EQ(r->account, "4321");
}

int blackPixels(const QString& base64) {
  // These checks do not stop the helper: an image that fails to load is 0 by 0, so the count is 0
  // and the failure is already recorded.
  QImage image;
  EXPECT_TRUE(image.loadFromData(QByteArray::fromBase64(base64.toLatin1()), "PNG"));
  EXPECT_EQ(image.size(), QSize(300, 300));
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 128;
  return n;
}

TEST(PaxReplyTest, SignatureBecomesAPng) {
  EXPECT_EQ(PaxUtils::convertSignDataToBase64({}), "");
  // Fewer than three items: plain white.
  EXPECT_EQ(blackPixels(PaxUtils::convertSignDataToBase64(QStringLiteral("1,2^3,4^~"))), 0);
  // A diagonal stroke, centred and scaled to 200 pixels.
  const QString drawn = PaxUtils::convertSignDataToBase64(QStringLiteral("0,0^10,10^20,20^~"));
  // The 20 by 20 stroke is scaled by 10 and centred, so it runs from about 50 to 250 on both axes
  // and crosses (150, 150).
  EXPECT_GT(blackPixels(drawn), 200);
  QImage image;
  image.loadFromData(QByteArray::fromBase64(drawn.toLatin1()), "PNG");
  EXPECT_LT(qGray(image.pixel(150, 150)), 128);  // the middle of the stroke
  EXPECT_GT(qGray(image.pixel(30, 270)), 128);   // far off the stroke
  // Called directly, the converter throws on a point it cannot read, whereas parsePaymentResponse
  // gives an empty signature for such data.
  EXPECT_THROW(PaxUtils::convertSignDataToBase64(QStringLiteral("1,x^3,4^5,6")), PaxReplyError);
}

TEST(PaxReplyTest, SignatureInTheReply) {
  const PaymentResponse::Ptr r =
      PaxUtils::parsePaymentResponse(approvedSale("EDCTYPE=CREDIT|SIGNDATA=0,0^10,10^20,20^~"), {});
  EXPECT_GT(blackPixels(r->signature.value_or(QString())), 200);
  // Unreadable points keep the approved transaction, without its image.
  const PaymentResponse::Ptr kept = PaxUtils::parsePaymentResponse(approvedSale("SIGNDATA=a,b^c^d|EDCTYPE=CREDIT"), {});
  EXPECT_EQ(kept->signature, "");
  EXPECT_EQ(kept->resultCode, "000000");
}

}  // namespace
