/*
 * Draws sales receipts for one sample order and checks them in two ways: the draw calls give a
 * drawing whose texts and pixel sizes can be searched, and the generate calls give the finished
 * picture as text to decode. Paper, device, card data and store settings vary from test to test,
 * and the changes go into the fixture's data, local storage or the store cache before the drawing
 * that reads them.
 */
#include "print_util/canvas/print_utils_test_support.h"

// The receipt reaches the hand-held's channel as a PNG of its paper's width.
TEST_F(CanvasReceiptTest, SalesReceiptWidthPerPaperThroughTheChannel) {
  auto channel = std::make_shared<FakeDeviceChannel>(QStringLiteral("sunmi"));
  // Any answer will do for the print call to finish; the test reads only what was sent.
  channel->answer = [](const FakeDeviceChannel::Call&) { return Json::object(); };
  DeviceChannel::install(channel);
  struct Case {
    const char* paper;
    int width;
  };
  for (const Case& c : {Case{"sunmiHandPos", 420}, Case{"paxHandpos", 404}, Case{"48mm", 370}, Case{"58mm", 550},
                        Case{"80mm", 576}, Case{"letter", 576}}) {
    SCOPED_TRACE(c.paper);
    const QString base64 = finish(PrintUtils::generateSunmiReceipt(*openOrder(), std::nullopt, context(c.paper)));
    finish(Sunmi::print(base64));
    // Takes the picture from the recorded call and not from the generated text, so the way through
    // Sunmi::print is checked too.
    const QString sent = QString::fromStdString(channel->calls.last().arguments["printData"].get<std::string>());
    const QImage png = decodePng(sent);
    // A picture that did not decode is null, and the checks after it would tell nothing.
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.width(), c.width);
    EXPECT_GT(png.height(), 300);
    EXPECT_TRUE(hasInk(png));
  }
}

TEST_F(CanvasReceiptTest, SalesReceiptContent) {
  const CanvasDrawing hand = finish(PrintUtils::drawSunmiReceipt(*openOrder(), std::nullopt, context("sunmiHandPos")));
  const QStringList texts = textsOf(hand);
  // The amounts hang together: a 3% surcharge on $50.00 is $1.50, which makes $51.50, and the 15%
  // tip of $6.53 makes $56.53.
  for (const char* expected :
       {"#58", "Dine In", "Harbor Street", "Bay City, CA 94000", "Table: T4", "Guests: 3", "Server: Ann",
        "======== Seat 1 ========", "======== Share ========", "3", "$12.00", "Noodle Soup", "汤面",
        "!!! no ice (+$0.50)", "Extra Egg x2 $1.50", "加蛋", "Spring Roll ($5.00) x2", "春卷 ($5.00) x2", "-$1.00",
        "Happy hour", "Not found Item", "Subtotal", "$40.00", "Tax", "Total", "$50.00",
        "Credit card surcharge (3.0%)", "$1.50", "Credit card Total", "$51.50", "Tip Suggestion",
        "15% (Tip: $6.53 Total: $56.53)", "Unpaid", "Thank you"}) {
    // The list is searched for a whole text, not a part of one, so "3" is not found inside
    // "Guests: 3". The names in the second language need the UTF-8 reading.
    EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
  }
  EXPECT_FALSE(texts.contains(QStringLiteral("======== Seat 2 ========")));  // a seat without lines
  // The second language row shows no quantity: the first quantity cell has text "3", the next is empty.
  EXPECT_EQ(texts.count(QStringLiteral("3")), 1);
  // Sizes follow the hand-held's scale of 0.7: the order number at 35 draws at 25 pixels.
  ASSERT_NE(find(hand, QStringLiteral("#58")), nullptr);
  // 35 × 0.7 is 24.5, which rounds up to 25.
  EXPECT_EQ(find(hand, QStringLiteral("#58"))->pixelSize, 25);

  // On desktop paper there is no table row, no seat headers, and the scale is 1.
  const CanvasDrawing desk = finish(PrintUtils::drawSunmiReceipt(*openOrder(), std::nullopt, context("80mm")));
  const QStringList deskTexts = textsOf(desk);
  EXPECT_FALSE(deskTexts.contains(QStringLiteral("Table: T4")));
  EXPECT_FALSE(deskTexts.contains(QStringLiteral("======== Seat 1 ========")));
  EXPECT_EQ(find(desk, QStringLiteral("#58"))->pixelSize, 35);
}

TEST_F(CanvasReceiptTest, PaidOrderWithCardAndRefusals) {
  Order::Ptr order = openOrder();
  order->orderStatus = QStringLiteral("paid");
  order->paymentList = {PaymentDetail::fromJson(Json::parse(
      R"({"paymentType": "credit", "paymentTypeNote": "visa", "paidAmount": 51.5})"))};
  CcTransactionResponse card;
  card.cardNum = QStringLiteral("4111111111114242");  // a server that sends the whole number
  card.cardType = QStringLiteral("visa");
  card.status = QStringLiteral("approved");
  // The field is cut at each bar into label and value in turn, so Entry, Chip, AID and A0000003
  // are found below as four texts of their own.
  card.additionalInfo = QStringLiteral("Entry|Chip|AID|A0000003");
  card.totalAmount = 51.5;
  const CanvasDrawing paid = finish(PrintUtils::drawSunmiReceipt(*order, card, context("paxHandpos")));
  const QStringList texts = textsOf(paid);
  for (const char* expected : {"Paid Visa", "Card Holder", "XXXX4242", "Visa", "Approved", "Entry", "Chip", "AID",
                               "A0000003", "Amount", "$51.50"})
    EXPECT_TRUE(texts.contains(QString::fromLatin1(expected))) << expected;
  // Searches inside each text, so the leading digits are caught even within a longer row.
  for (const QString& text : texts) EXPECT_FALSE(text.contains(QLatin1String("411111"))) << text.toStdString();
  EXPECT_FALSE(texts.contains(QStringLiteral("Unpaid")));
  EXPECT_FALSE(texts.contains(QStringLiteral("Tip Suggestion")));

  // On a Sunmi the extra card rows are not printed.
  StoreDataCache::instance().setPrinters({});
  PosTerminalSetting setting;
  // For the device "sunmi" the drawing finds its sales printer in two steps: the terminal's
  // setting gives the id, and the store cache gives the printer under that id. Both must be set
  // before the drawing.
  setting.localPrinterSetting.salesPrinters = {PosTerminalLocalPrinterSettingOption{.id = QStringLiteral("p1")}};
  ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  OrderedMap<QString, std::shared_ptr<Printer>> cache;
  cache.insert(QStringLiteral("p1"), data->printers.first());
  StoreDataCache::instance().setPrinters(std::move(cache));
  const CanvasDrawing sunmi = finish(PrintUtils::drawSunmiReceipt(*order, card, context("sunmiHandPos", "sunmi")));
  EXPECT_FALSE(textsOf(sunmi).contains(QStringLiteral("Entry")));
  // The setting still names p1, but the cache no longer holds it, so the same drawing as above now
  // fails.
  StoreDataCache::instance().setPrinters({});

  // No branch, or no sales printer: an error and no picture.
  EXPECT_THROW(finish(PrintUtils::drawSunmiReceipt(*order, card, context("sunmiHandPos", "sunmi"))), CanvasReceiptError);
  // Removed last, because the drawings above are made with a branch in place.
  EXPECT_TRUE(LocalStorage::setBranch(std::nullopt));
  EXPECT_THROW(finish(PrintUtils::generateSunmiReceipt(*order, card, context("paxHandpos"))), CanvasReceiptError);
}

// The canvas receipt's card total agrees with the ESC/POS receipts' card price.
TEST_F(CanvasReceiptTest, CardTotalOfCommonTotalsMatchesTheOtherReceipts) {
  for (const CardPriceCase& c : kCardPriceCases) {
    SCOPED_TRACE(c.cardPrice);
    // Each case overwrites the percentage in the fixture's settings, but works on a fresh copy of
    // the order.
    data->tipsSetting->ccSurchargeValue = c.percent;
    Order order = *openOrder();
    order.totalAmount = c.total;
    const QStringList texts = textsOf(finish(PrintUtils::drawSunmiReceipt(order, std::nullopt, context("80mm"))));
    // A row draws its amount first, then its label.
    const qsizetype at = texts.indexOf(QStringLiteral("Credit card Total"));
    // indexOf gives -1 for a label that is missing, and at 0 there would be no amount before it;
    // both stop the test here.
    ASSERT_GE(at, 1);
    EXPECT_EQ(texts.value(at - 1), QLatin1String(c.cardPrice));
    // The label carries the percentage with one decimal, so 3 is searched as "3.0%".
    const qsizetype surchargeAt = texts.indexOf(QStringLiteral("Credit card surcharge (%1%)").arg(c.percent, 0, 'f', 1));
    ASSERT_GE(surchargeAt, 1) << texts.join("\n").toStdString();
    EXPECT_EQ(texts.value(surchargeAt - 1), QLatin1String(c.surcharge));
  }
}

TEST_F(CanvasReceiptTest, TipSuggestionsFollowTheThreshold) {
  TipsSetting tips = *data->tipsSetting;
  Order order = *openOrder();
  // With no tax, the tips can rest on the subtotal alone. At 15 there is one fixed tip of 2.0
  // without a percentage; at 25 there are two percentages, the first 15% of 25, which is 3.75. The
  // threshold lies between the two, and its exact value is not tested here.
  order.subtotalAmount = 15;
  order.totalTaxAmount = 0;
  const QList<CanvasTipSuggestion> amounts = PrintUtils::populateTips(order, tips);
  ASSERT_EQ(amounts.size(), 1);
  EXPECT_FALSE(amounts[0].percentage);
  EXPECT_DOUBLE_EQ(amounts[0].tip, 2.0);
  order.subtotalAmount = 25;
  const QList<CanvasTipSuggestion> percentages = PrintUtils::populateTips(order, tips);
  ASSERT_EQ(percentages.size(), 2);
  EXPECT_DOUBLE_EQ(percentages[0].tip, 3.75);
}
