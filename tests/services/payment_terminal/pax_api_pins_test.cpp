// The PAX terminal's EBT balance, addresses that are not IP addresses, the pinned certificates, card
// data kept out of the log lines, and the hand-held's device channel.
#include "services/payment_terminal/pax_api_test_support.h"

#include "services/payment_terminal/payment_terminal_api.h"

namespace {


TEST_F(PaxApiTest, EbtBalance) {
  PaymentTerminalRequest r = sale(0, std::nullopt);
  r.ebtType = QStringLiteral("credit");
  const PaymentResult invalid = run(PaxApi().getEbtBalance(r));
  EXPECT_FALSE(invalid.isSuccess);
  EXPECT_EQ(invalid.message, "");
  // Stops the test before the next line would use a null pointer.
  ASSERT_NE(invalid.response, nullptr);
  EXPECT_EQ(invalid.response->message, "Invalid EBT Type");
  EXPECT_TRUE(pax->requests().isEmpty());

  r.ebtType = QStringLiteral("Food");
  pax->replyOnce(FakePaxTerminal::answer(
      FakePaxTerminal::frame({"0", "T05", "1.28", "000000", "OK", "", "", sub({"", "", "", "", "", "", "7", "40"}), "4321"})));
  const PaymentResult balance = run(PaxApi().getEbtBalance(r));
  ASSERT_TRUE(balance.isSuccess);
  // The food balance is the 40 at the end of the nested field, not the 7 beside it.
  EXPECT_DOUBLE_EQ(balance.response->ebtFoodBalance, 40);
  EXPECT_EQ(onlyFrame(), PaxUtils::ebtCommandFrame(r));
}

TEST_F(PaxApiTest, AddressThatIsNotAnIpAddressSendsNothing) {
  // An empty address given outright is refused and does not fall back on the stored one. The last
  // entry starts like an IP address, but the text after it would change the URL, so the whole
  // string has to be valid.
  for (const QString& address : {QString(), QStringLiteral("pax.local"), QStringLiteral("1.2.3.4/x?")}) {
    SCOPED_TRACE(address.toStdString());
    const PaymentResult r = run(PaxApi(address).pay(sale()));
    EXPECT_FALSE(r.isSuccess);
    EXPECT_FALSE(r.message.isEmpty());
  }
  EXPECT_TRUE(pax->requests().isEmpty());
}

TEST_F(PaxApiTest, CertificateIsPinnedOnFirstUseAndAChangeIsRefused) {
  pax->reply(transactionReply("000000", "OK"));
  // No pin exists before the first sale; that sale accepts the certificate it is shown and records
  // it.
  EXPECT_FALSE(PaxCertificatePins::pinOf(pax->host()));
  ASSERT_TRUE(run(PaxApi().pay(sale())).isSuccess);
  EXPECT_EQ(PaxCertificatePins::pinOf(pax->host()), pax->fingerprint());
  EXPECT_EQ(QFileInfo(PaxCertificatePins::filePath()).dir(), QFileInfo(SpUtil::storeFilePath()).dir());
  ASSERT_TRUE(run(PaxApi().pay(sale())).isSuccess);

  // The old fingerprint is copied first, because fingerprint() returns the new one after the
  // change.
  const QString pinned = pax->fingerprint();
  pax->useNewCertificate();
  // Emptied here so that the check below sees only what the refused sale may have sent.
  pax->clearRequests();
  const PaymentResult refused = run(PaxApi().pay(sale()));
  EXPECT_FALSE(refused.isSuccess);
  EXPECT_TRUE(refused.message.contains(pax->host())) << refused.message.toStdString();
  EXPECT_TRUE(refused.message.contains(QStringLiteral("changed")));
  EXPECT_TRUE(pax->requests().isEmpty());  // nothing went over the refused connection
  // A refusal must leave the old pin in place. If it stored the new certificate, the next sale
  // would simply go through.
  EXPECT_EQ(PaxCertificatePins::pinOf(pax->host()), pinned);

  // Renewing the pin by hand lets the new certificate in.
  ASSERT_TRUE(PaxCertificatePins::forget(pax->host()));
  // With the pin forgotten, this counts as a first use again and pins the certificate now shown.
  EXPECT_TRUE(run(PaxApi().pay(sale())).isSuccess);
  EXPECT_EQ(PaxCertificatePins::pinOf(pax->host()), pax->fingerprint());
}

TEST_F(PaxApiTest, PinsAreKeptPerAddress) {
  FakePaxTerminal second;
  pax->reply(transactionReply("000000", "OK"));
  second.reply(transactionReply("000000", "OK"));
  PaymentTerminalRequest there = sale(0, std::nullopt);
  // The address in the request sends the void to the second terminal, while the sale uses the
  // stored address.
  there.terminalIP = second.host();
  ASSERT_TRUE(run(PaxApi().pay(sale())).isSuccess);
  ASSERT_TRUE(run(PaxApi().voidTransaction(there)).isSuccess);
  EXPECT_EQ(PaxCertificatePins::pinOf(pax->host()), pax->fingerprint());
  EXPECT_EQ(PaxCertificatePins::pinOf(second.host()), second.fingerprint());
  // If both fakes showed the same certificate, the two checks above could not tell separate pins
  // from a shared one.
  EXPECT_NE(pax->fingerprint(), second.fingerprint());
}

TEST_F(PaxApiTest, CertificateOfAnUnknownAuthorityIsNotPinned) {
  pax->useAuthoritySignedCertificate();
  pax->reply(transactionReply("000000", "OK"));
  const PaymentResult r = run(PaxApi().pay(sale()));
  EXPECT_FALSE(r.isSuccess);
  EXPECT_TRUE(pax->requests().isEmpty());
  // The refused certificate leaves no pin behind, so a later attempt does not find it already
  // accepted.
  EXPECT_FALSE(PaxCertificatePins::pinOf(pax->host()));
}

TEST_F(PaxApiTest, DamagedPinFileIsKeptAsideAndNotTrusted) {
  QDir dir = QFileInfo(PaxCertificatePins::filePath()).dir();
  struct Case {
    const char* name;
    QByteArray text;
  };
  // The three texts fail at different depths: JSON cut short, valid JSON of the wrong type, and an
  // object with a bad value. The last one is for another address, so a single bad entry condemns
  // the whole file.
  const Case cases[] = {
      {"not JSON", "{\"127.0.0.1\": \"ab"},
      {"not an object", "[1, 2]"},
      {"a pin that is not a fingerprint", "{\"10.0.0.1\": \"xyz\"}"},
  };
  pax->reply(transactionReply("000000", "OK"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the copy set aside by the previous case, so the count of one below belongs to this
    // case.
    for (const QString& old : dir.entryList({PaxCertificatePins::kFileName + QStringLiteral(".damaged-*")})) dir.remove(old);
    QFile file(PaxCertificatePins::filePath());
    // Opening for writing alone empties the file, which drops the pin stored by the previous
    // round.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.text);
    // Closing writes the text out before the client reads the file.
    file.close();

    // None of the damaged file's pins count, so the sale is a first use and stores a fresh pin.
    EXPECT_TRUE(run(PaxApi().pay(sale())).isSuccess);
    const QStringList aside = dir.entryList({PaxCertificatePins::kFileName + QStringLiteral(".damaged-*")});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(dir.filePath(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The copy must match byte for byte, so nothing in the damaged file is lost.
    EXPECT_EQ(kept.readAll(), c.text);
    EXPECT_EQ(PaxCertificatePins::pinOf(pax->host()), pax->fingerprint());
  }
}

TEST_F(PaxApiTest, NoCardDataInLogLines) {
  const QByteArray pan = "4111111111111111";
  // The card number reaches the client in two ways, inside an approved reply and inside the error
  // text of a 400. Both paths write log lines and both have to leave it out.
  pax->replyOnce(FakePaxTerminal::answer(transactionReply("000000", "OK", "SIGNDATA=0,0^10,10^20,20^~|EDCTYPE=CREDIT", pan)));
  pax->replyOnce(FakeReply::text(QStringLiteral("card ") + QString::fromLatin1(pan) + QStringLiteral(" refused"), 400));
  const PaymentResult approved = run(PaxApi().pay(sale()));
  ASSERT_TRUE(approved.isSuccess);
  const QString signature = approved.response->signature.value_or(QString());
  // Every string contains the empty string, so without a signature the check in the loop would say
  // nothing about leaks.
  ASSERT_FALSE(signature.isEmpty());
  EXPECT_FALSE(run(PaxApi().pay(sale())).isSuccess);
  const QStringList lines = logLines();
  ASSERT_FALSE(lines.isEmpty());
  for (const QString& line : lines) {
    SCOPED_TRACE(line.toStdString());
    EXPECT_FALSE(line.contains(QString::fromLatin1(pan)));
    EXPECT_FALSE(line.contains(QStringLiteral("JANE")));
    EXPECT_FALSE(line.contains(QStringLiteral("SIGNDATA")));
    // The first 40 characters are enough to catch a signature that was cut short in the log as
    // well.
    EXPECT_FALSE(line.contains(signature.left(40)));
  }
}

TEST_F(PaxHandheldTest, SalesAndAuthorisationsGoThroughTheDeviceChannel) {
  answer(reply("000000", "OK"));
  PaymentTerminalRequest r = sale();
  r.invoiceNumber = QStringLiteral("42");
  // One answer serves all four operations, which must fill in the result in the same way.
  for (auto call : {&PaxApi::pay, &PaxApi::auth, &PaxApi::postAuth, &PaxApi::incrementalAuth}) {
    PaxApi api;
    const PaymentResult result = run((api.*call)(r));
    ASSERT_TRUE(result.isSuccess) << result.message.toStdString();
    EXPECT_DOUBLE_EQ(result.response->tipAmount, 2.0);
    EXPECT_DOUBLE_EQ(result.response->saleAmount, 12.34);
    EXPECT_EQ(result.response->statusID, 5);
    EXPECT_EQ(result.response->transactionType, "credit");
    EXPECT_EQ(result.response->terminalType, "pax");
    EXPECT_EQ(result.response->ecrRefNum, "ABC123");
  }
  ASSERT_EQ(channel->calls.size(), 4);
  EXPECT_EQ(channel->calls[0].arguments["ticketNum"], "42");
  // The amount goes to the device as text in whole cents: 12.34 becomes 1234.
  EXPECT_EQ(channel->calls[0].arguments["saleAmount"], "1234");
  EXPECT_TRUE(pax->requests().isEmpty());

  // Void and batch close still go to the terminal over HTTPS.
  pax->reply(transactionReply("000000", "OK"));
  EXPECT_TRUE(run(PaxApi().voidTransaction(sale(0, std::nullopt))).isSuccess);
  EXPECT_EQ(pax->requests().size(), 1);
  // Still the four calls from the loop, so the void did not touch the device channel.
  EXPECT_EQ(channel->calls.size(), 4);
}

TEST_F(PaxHandheldTest, DeviceOutcomes) {
  struct Case {
    const char* name;
    Json reply;
    bool ok;
    QString message;
  };
  // Each broken reply starts from a complete one and has one thing spoiled, so a failure points at
  // that field.
  Json noInfo = reply("000000", "OK");
  noInfo.erase("additionalInfo");
  Json unreadable = reply("000000", "OK");
  unreadable["totalAmount"] = "lots";
  Json silent = reply("000100", "");
  // The field is removed altogether, which is a different case from an empty text.
  silent.erase("resultTxt");
  // A partial approval counts as a success although its code is not 000000. On the other hand,
  // 000000 is not enough by itself: without additional information, or with an amount that is not
  // a number, the result is a failure. The duplicate invoice text is replaced by the client's own
  // wording.
  const Case cases[] = {
      {"partial approval", reply("000002", "PARTIAL"), true, {}},
      {"declined", reply("000100", "DECLINED"), false, QStringLiteral("DECLINED")},
      {"declined without a text", silent, false, QStringLiteral("Unknown error")},
      {"duplicate invoice", reply("000100", "DUP INVOICE"), false, QStringLiteral("Duplicated transaction")},
      {"no additional information", noInfo, false,
       QStringLiteral("The payment application's reply has no additional information")},
      {"unreadable reply", unreadable, false, QStringLiteral("The payment application's reply could not be read")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answer(c.reply);
    const PaymentResult r = run(PaxApi().pay(sale()));
    EXPECT_EQ(r.isSuccess, c.ok);
    EXPECT_EQ(r.message, c.message);
  }
  EXPECT_TRUE(logged(QStringLiteral("] Partial Pay: transactionNumber-T9")));
}

// A hand-held on a machine without the device's payment channel (a desktop, another make) sells
// on the PAX terminal at its stored address, as the other front ends do; with the channel it
// sells on the device.
TEST_F(PaxApiTest, AHandheldSellsOnTheDeviceOnlyWhereTheDeviceHasItsPaymentChannel) {
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("handpos")));
  // The hand-held mode alone is not enough; the channel has to be installed too.
  EXPECT_FALSE(PaxApi::onDevice());
  pax->reply(transactionReply("000000", "OK"));
  for (auto call : {&PaxApi::pay, &PaxApi::auth}) {
    PaxApi api;
    const PaymentResult result = run((api.*call)(sale()));
    ASSERT_TRUE(result.isSuccess) << result.message.toStdString();
  }
  EXPECT_EQ(pax->requests().size(), 2) << "both at the terminal";

  auto channel = std::make_shared<FakeDeviceChannel>(Paxpay::channelName);
  DeviceChannel::install(channel);
  EXPECT_TRUE(PaxApi::onDevice());
  // Now the other half of the condition is taken away: the channel stays and the mode changes.
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));
  EXPECT_FALSE(PaxApi::onDevice()) << "the device's channel is the hand-held's only";
  // The channel is installed for the whole process, so it is removed here to keep it from later
  // tests.
  DeviceChannel::uninstall(Paxpay::channelName);
}


}  // namespace

// A PAX terminal swapped at the same address is refused on every sale; the renewal forgets its
// pin, pins the certificate it shows now with a read that moves no money, and gives the new
// fingerprint; sales go through again, and another change is refused again.
TEST_F(PaxApiTest, TheRenewalPinsTheCertificateOfAReplacedTerminal) {
  pax->reply(transactionReply("000000", "OK"));
  ASSERT_TRUE(run(PaxApi().pay(sale())).isSuccess);
  pax->useNewCertificate();
  EXPECT_FALSE(run(PaxApi().pay(sale())).isSuccess) << "the swapped terminal is refused";
  // From here on the recorded frames come from the renewal alone.
  pax->clearRequests();

  const std::optional<QString> renewed = run(PaymentTerminalService::renewPaxPin(pax->host()));
  ASSERT_TRUE(renewed.has_value());
  EXPECT_EQ(*renewed, pax->fingerprint());
  EXPECT_EQ(PaxCertificatePins::pinOf(pax->host()), pax->fingerprint());
  // This has to run before the next sale, whose own frame would carry T00.
  for (const QByteArray& frame : pax->frames())
    EXPECT_FALSE(frame.contains("T00")) << "no sale was sent to pin it";
  EXPECT_TRUE(run(PaxApi().pay(sale())).isSuccess);

  // After the renewal the pin guards as before: another certificate is refused and the renewed pin
  // stays.
  const QString pinned = pax->fingerprint();
  pax->useNewCertificate();
  EXPECT_FALSE(run(PaxApi().pay(sale())).isSuccess);
  EXPECT_EQ(PaxCertificatePins::pinOf(pax->host()), pinned);
}
